// GCL: one cell of a treatment-zone grid, made by the grid reader.
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
class GridCell : public BaseNode
{
public:
    int type() const override { return NodeType::GCL; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<GridCell>(*this); }
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& treatmentZoneIdRef() const { return m_treatmentZoneIdRef; }
    void setTreatmentZoneIdRef(const QString& v);
    void clearTreatmentZoneIdRef() { m_treatmentZoneIdRef.clear(); }

private:
    QString m_treatmentZoneIdRef;
};
} // namespace IsoXml
