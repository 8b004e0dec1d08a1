// PAN: a product allocated to a task.
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
// A missing value shows in three ways, depending on the field: a reference is an empty string, an
// amount field is an Opt without a value, and the transfer mode is 0.
class ProductAllocation : public BaseNode
{
public:
    int type() const override { return NodeType::PAN; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<ProductAllocation>(*this); }
    // TIM is the one child type declared here; the product itself is linked by id and not nested.
    void declareChildren(ChildrenMap& children) const override { declareChild(children, NodeType::TIM, 2); }
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& productIdRef() const { return m_productIdRef; }
    void setProductIdRef(const QString& v);
    void clearProductIdRef() { m_productIdRef.clear(); }
    const Opt<int>& amountDdi() const { return m_amountDdi; }
    void setAmountDdi(int v);
    // The DDI and the amount value are separate fields, and resetting one leaves the other alone,
    // so a caller who wants both gone resets both.
    void resetAmountDdi() { m_amountDdi.reset(); }
    const Opt<unsigned>& amountValue() const { return m_amountValue; }
    void setAmountValue(unsigned v);
    void resetAmountValue() { m_amountValue.reset(); }
    int transferMode() const { return m_transferMode; }
    void setTransferMode(int v);
    // Writes 0 instead of clearing an Opt, which is the same state as in a newly built node.
    void resetTransferMode() { m_transferMode = 0; }
    const QString& deviceElementIdRef() const { return m_deviceElementIdRef; }
    void setDeviceElementIdRef(const QString& v);
    void clearDeviceElementIdRef() { m_deviceElementIdRef.clear(); }
    const QString& valuePresentationIdRef() const { return m_valuePresentationIdRef; }
    void setValuePresentationIdRef(const QString& v);
    void clearValuePresentationIdRef() { m_valuePresentationIdRef.clear(); }

private:
    QString m_productIdRef;
    Opt<int> m_amountDdi;
    Opt<unsigned> m_amountValue;
    int m_transferMode = 0;
    QString m_deviceElementIdRef;
    QString m_valuePresentationIdRef;
};
} // namespace IsoXml
