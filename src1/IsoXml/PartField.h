// PFD: a field or part of one, with its records and parent.
#pragma once

#include "IsoXml/BaseNodeWithId.h"

namespace IsoXml
{
// Keeps its links to customer, farm, crop type, crop variety and parent as id strings. Deleting a
// node it refers to therefore changes nothing here; the string stays until it is set or cleared.
class PartField : public BaseNodeWithId
{
public:
    int type() const override { return NodeType::PFD; }
    // Goes through the helper for nodes with an id instead of calling make_unique on this class
    // directly. The caller owns the copy.
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
    void declareChildren(ChildrenMap& children) const override;
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& code() const { return m_code; }
    void setCode(const QString& v);
    void clearCode() { m_code.clear(); }
    const QString& designator() const { return m_designator; }
    void setDesignator(const QString& v);
    void clearDesignator() { m_designator.clear(); }
    // Returns the Opt itself, so a caller can tell an area of 0 from no area at all.
    const Opt<unsigned>& area() const { return m_area; }
    void setArea(unsigned v);
    void resetArea() { m_area.reset(); }
    const QString& customerIdRef() const { return m_customerIdRef; }
    void setCustomerIdRef(const QString& v);
    void clearCustomerIdRef() { m_customerIdRef.clear(); }
    const QString& farmIdRef() const { return m_farmIdRef; }
    void setFarmIdRef(const QString& v);
    void clearFarmIdRef() { m_farmIdRef.clear(); }
    const QString& cropTypeIdRef() const { return m_cropTypeIdRef; }
    void setCropTypeIdRef(const QString& v);
    void clearCropTypeIdRef() { m_cropTypeIdRef.clear(); }
    const QString& cropVarietyIdRef() const { return m_cropVarietyIdRef; }
    void setCropVarietyIdRef(const QString& v);
    void clearCropVarietyIdRef() { m_cropVarietyIdRef.clear(); }
    const QString& parentIdRef() const { return m_parentIdRef; }
    void setParentIdRef(const QString& v);
    void clearParentIdRef() { m_parentIdRef.clear(); }

private:
    QString m_code;
    QString m_designator;
    // After resetArea the area is absent, not 0. The strings around it have no such flag and are
    // simply emptied by their clear methods.
    Opt<unsigned> m_area;
    QString m_customerIdRef;
    QString m_farmIdRef;
    QString m_cropTypeIdRef;
    QString m_cropVarietyIdRef;
    QString m_parentIdRef;
};
} // namespace IsoXml
