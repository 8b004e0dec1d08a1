#include "IsoXml/GridCell.h"

namespace IsoXml
{
void GridCell::setTreatmentZoneIdRef(const QString& v)
{
    setReference(m_treatmentZoneIdRef, v, QStringLiteral("treatment zone identifier reference"), NodeType::TZN);
}

void GridCell::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'A');
    setTreatmentZoneIdRef(readString(attrs, QStringLiteral("A"), true));
}

void GridCell::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), m_treatmentZoneIdRef, true);
}
} // namespace IsoXml
