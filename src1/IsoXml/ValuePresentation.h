// VPN: how a process value is shown (offset, scale, decimals, unit).
#pragma once

#include "IsoXml/BaseNodeWithId.h"

namespace IsoXml
{
// Carries four display settings as attributes of a node that has no children. readAttributes and
// writeAttributes exchange them with the XML, and the accessors let callers read, set or drop one
// setting at a time. Dropping a setting empties it, except for the scale, which falls back to 1.0.
class ValuePresentation : public BaseNodeWithId
{
public:
    // The present flag is left alone, so 1.0 is a fallback value here and not a scale that was
    // given.
    ValuePresentation() { m_scale.value = 1.0; }
    int type() const override { return NodeType::VPN; }
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const Opt<int>& offset() const { return m_offset; }
    void setOffset(int v);
    void resetOffset() { m_offset.reset(); }
    const Opt<double>& scale() const { return m_scale; }
    void setScale(double v);
    // Back to 1.0, the neutral scale, not 0.0.
    void resetScale()
    {
        m_scale.value = 1.0;
        m_scale.present = false;
    }
    const Opt<int>& numberOfDecimals() const { return m_decimals; }
    void setNumberOfDecimals(int v);
    void resetNumberOfDecimals() { m_decimals.reset(); }
    const QString& unitDesignator() const { return m_unit; }
    void setUnitDesignator(const QString& v);
    void clearUnitDesignator() { m_unit.clear(); }

private:
    Opt<int> m_offset;
    Opt<double> m_scale;
    Opt<int> m_decimals;
    QString m_unit;
};
} // namespace IsoXml
