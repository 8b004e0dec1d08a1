// PDV: a set-point value (DDI and value) of a treatment zone.
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
// DDI and value are Opt fields, so a value of 0 is a real set-point and not the same as none. The
// three references are id strings and give no ownership of their targets.
class ProcessDataVariable : public BaseNode
{
public:
    int type() const override { return NodeType::PDV; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<ProcessDataVariable>(*this); }
    // A PDV may contain another PDV, so code that walks these nodes has to expect nesting.
    void declareChildren(ChildrenMap& children) const override { declareChild(children, NodeType::PDV, 1); }
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const Opt<int>& ddi() const { return m_ddi; }
    void setDdi(int v);
    // Takes the DDI back to absent, which differs from setDdi(0), as 0 is a number within the
    // range.
    void resetDdi() { m_ddi.reset(); }
    const Opt<int>& value() const { return m_value; }
    void setValue(int v);
    void resetValue() { m_value.reset(); }
    const QString& productIdRef() const { return m_productIdRef; }
    void setProductIdRef(const QString& v);
    void clearProductIdRef() { m_productIdRef.clear(); }
    const QString& deviceElementIdRef() const { return m_deviceElementIdRef; }
    void setDeviceElementIdRef(const QString& v);
    void clearDeviceElementIdRef() { m_deviceElementIdRef.clear(); }
    const QString& valuePresentationIdRef() const { return m_valuePresentationIdRef; }
    void setValuePresentationIdRef(const QString& v);
    void clearValuePresentationIdRef() { m_valuePresentationIdRef.clear(); }

private:
    Opt<int> m_ddi;
    Opt<int> m_value;
    QString m_productIdRef;
    QString m_deviceElementIdRef;
    QString m_valuePresentationIdRef;
};
} // namespace IsoXml
