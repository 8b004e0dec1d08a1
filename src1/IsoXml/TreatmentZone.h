// TZN: a treatment zone of a task.
#pragma once

#include "IsoXml/BaseNodeWithId.h"

namespace IsoXml
{
// Describes a zone by id, name and colour. Tasks point to it by that id, in their treatment zone
// reference.
class TreatmentZone : public BaseNodeWithId
{
public:
    int type() const override { return NodeType::TZN; }
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
    void declareChildren(ChildrenMap& children) const override;
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& designator() const { return m_designator; }
    void setDesignator(const QString& v);
    void clearDesignator() { m_designator.clear(); }
    const Opt<int>& color() const { return m_color; }
    void setColor(int v);
    void resetColor() { m_color.reset(); }

private:
    QString m_designator;
    // Empty means no colour; 0 can't serve for that because it is a valid colour.
    Opt<int> m_color;
};
} // namespace IsoXml
