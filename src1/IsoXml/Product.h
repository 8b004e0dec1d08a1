// PDT: a product with its group and value presentation.
#pragma once

#include "IsoXml/BaseNodeWithId.h"

namespace IsoXml
{
// Other nodes refer to a product by the id kept in the base class: the productIdRef setters of PDV
// and PAN expect type PDT. The product's own links to its group and value presentation are id
// strings too.
class Product : public BaseNodeWithId
{
public:
    int type() const override { return NodeType::PDT; }
    // The node is passed on with its concrete type, and the caller owns the copy that comes back.
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
    // A product takes no children, so the map is left as it is.
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& designator() const { return m_designator; }
    void setDesignator(const QString& v);
    void clearDesignator() { m_designator.clear(); }
    const QString& productGroupIdRef() const { return m_productGroupIdRef; }
    void setProductGroupIdRef(const QString& v);
    void clearProductGroupIdRef() { m_productGroupIdRef.clear(); }
    const QString& valuePresentationIdRef() const { return m_valuePresentationIdRef; }
    void setValuePresentationIdRef(const QString& v);
    void clearValuePresentationIdRef() { m_valuePresentationIdRef.clear(); }

private:
    QString m_designator;
    QString m_productGroupIdRef;
    QString m_valuePresentationIdRef;
};
} // namespace IsoXml
