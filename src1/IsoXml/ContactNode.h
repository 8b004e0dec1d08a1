// Shared layout of the customer (CTR) and worker (WKR) records: identifier plus "B" to "M" texts.
// They differ only in what "L" holds.
#pragma once

#include "IsoXml/BaseNodeWithId.h"

namespace IsoXml
{
// A forward declaration is enough here, because the header only names the table in a reference
// return type.
template <class N> class AttributeTable;

// Keeps all texts in one array, so the named accessors below are thin wrappers around a Field
// index. Storage, limits and attribute mapping are shared; a concrete class supplies its node
// type, its clone and the meaning of L.
class ContactNode : public BaseNodeWithId
{
public:
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& designator() const { return text(B); }
    void setDesignator(const QString& v) { setText(B, v); }
    // Clears the array entry directly, without the length check in setText.
    void clearDesignator() { m_texts[B].clear(); }
    const QString& firstName() const { return text(C); }
    void setFirstName(const QString& v) { setText(C, v); }
    void clearFirstName() { m_texts[C].clear(); }
    const QString& street() const { return text(D); }
    void setStreet(const QString& v) { setText(D, v); }
    void clearStreet() { m_texts[D].clear(); }
    const QString& poBox() const { return text(E); }
    void setPoBox(const QString& v) { setText(E, v); }
    void clearPoBox() { m_texts[E].clear(); }
    const QString& postalCode() const { return text(F); }
    void setPostalCode(const QString& v) { setText(F, v); }
    void clearPostalCode() { m_texts[F].clear(); }
    const QString& city() const { return text(G); }
    void setCity(const QString& v) { setText(G, v); }
    void clearCity() { m_texts[G].clear(); }
    const QString& state() const { return text(H); }
    void setState(const QString& v) { setText(H, v); }
    void clearState() { m_texts[H].clear(); }
    const QString& country() const { return text(I); }
    void setCountry(const QString& v) { setText(I, v); }
    void clearCountry() { m_texts[I].clear(); }
    const QString& phone() const { return text(J); }
    void setPhone(const QString& v) { setText(J, v); }
    void clearPhone() { m_texts[J].clear(); }
    const QString& mobile() const { return text(K); }
    void setMobile(const QString& v) { setText(K, v); }
    void clearMobile() { m_texts[K].clear(); }
    const QString& email() const { return text(M); }
    void setEmail(const QString& v) { setText(M, v); }
    void clearEmail() { m_texts[M].clear(); }

protected:
    // Index of each text: attribute letter minus 'B'.
    enum Field
    {
        // Starts at 0 and must stay in step with kRows and with the letters computed in
        // attributes(): H is 6, the seventh row, and 'B' + 6 is 'H'.
        B,
        C,
        D,
        E,
        F,
        G,
        H,
        I,
        J,
        K,
        L,
        M,
        // Must stay last, since it sizes m_texts and ends the loop that builds the attribute rows.
        FieldCount
    };

    // Stores the label pointer, not a copy of the text, so the string must outlive the node. The
    // string literals passed by the two subclasses do.
    ContactNode(const char* labelOfL, int maxOfL) : m_labelOfL(labelOfL), m_maxOfL(maxOfL) {}

    // There is no bounds check, so FieldCount is not a valid argument.
    const QString& text(Field f) const { return m_texts[f]; }
    void setText(Field f, const QString& v);

private:
    static const AttributeTable<ContactNode>& attributes();

    QString m_texts[FieldCount];
    // Kept per object because the attribute table and kRows are shared by customers and workers.
    const char* m_labelOfL;
    int m_maxOfL;
};

class Customer : public ContactNode
{
public:
    // Here L is the fax number, limited to 20.
    Customer() : ContactNode("fax", 20) {}
    int type() const override { return NodeType::CTR; }
    std::unique_ptr<BaseNode> clone() const override;

    const QString& fax() const { return text(L); }
    void setFax(const QString& v) { setText(L, v); }
    // m_texts is private to the base class, so clearing L from here goes through setText with a
    // null string.
    void clearFax() { setText(L, QString()); }
};

class Worker : public ContactNode
{
public:
    // Here L is the licence text, limited to 32.
    Worker() : ContactNode("lic", 32) {}
    int type() const override { return NodeType::WKR; }
    std::unique_ptr<BaseNode> clone() const override;

    const QString& licenseNumber() const { return text(L); }
    void setLicenseNumber(const QString& v) { setText(L, v); }
    void clearLicenseNumber() { setText(L, QString()); }
};
} // namespace IsoXml
