// FRM: a farm and its address.
#pragma once

#include "IsoXml/BaseNodeWithId.h"

namespace IsoXml
{
// Has members of its own instead of deriving from ContactNode, because its attribute letters
// differ: C is the street here but the first name there.
class Farm : public BaseNodeWithId
{
public:
    int type() const override { return NodeType::FRM; }
    // Passes *this as a Farm, so the copy covers all the members below.
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
    // A farm has no child records; its customer is linked by identifier through customerIdRef.
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& designator() const { return m_designator; }
    // Setters for the texts are defined in the source file, where their limits stand. The clear
    // methods empty the member directly and skip those checks.
    void setDesignator(const QString& v);
    void clearDesignator() { m_designator.clear(); }
    const QString& street() const { return m_street; }
    void setStreet(const QString& v);
    void clearStreet() { m_street.clear(); }
    const QString& poBox() const { return m_poBox; }
    void setPoBox(const QString& v);
    void clearPoBox() { m_poBox.clear(); }
    const QString& postalCode() const { return m_postalCode; }
    void setPostalCode(const QString& v);
    void clearPostalCode() { m_postalCode.clear(); }
    const QString& city() const { return m_city; }
    void setCity(const QString& v);
    void clearCity() { m_city.clear(); }
    const QString& state() const { return m_state; }
    void setState(const QString& v);
    void clearState() { m_state.clear(); }
    const QString& country() const { return m_country; }
    void setCountry(const QString& v);
    void clearCountry() { m_country.clear(); }
    const QString& customerIdRef() const { return m_customerIdRef; }
    void setCustomerIdRef(const QString& v);
    void clearCustomerIdRef() { m_customerIdRef.clear(); }

private:
    QString m_designator;
    QString m_street;
    QString m_poBox;
    QString m_postalCode;
    QString m_city;
    QString m_state;
    QString m_country;
    // Holds the identifier as text, not a pointer, so the farm neither owns the customer nor
    // follows its lifetime.
    QString m_customerIdRef;
};
} // namespace IsoXml
