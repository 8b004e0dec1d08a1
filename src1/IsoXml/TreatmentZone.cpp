#include "IsoXml/TreatmentZone.h"

namespace IsoXml
{
void TreatmentZone::declareChildren(ChildrenMap& children) const
{
    declareChild(children, NodeType::PDV, 2);
    declareChild(children, NodeType::PLN, 2);
}

void TreatmentZone::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

void TreatmentZone::setColor(int v)
{
    setIntInRange(m_color, v, QStringLiteral("color"), 0, 254);
}

void TreatmentZone::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'C');
    setId(readString(attrs, QStringLiteral("A"), true));
    setDesignator(readString(attrs, QStringLiteral("B"), false));
    int v = 0;
    if (readInt(v, attrs, QStringLiteral("C"), false))
    {
        setColor(v);
    }
    else
    {
        resetColor();
    }
}

void TreatmentZone::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), id(), true);
    writeString(attrs, QStringLiteral("B"), m_designator, false);
    writeInt(attrs, QStringLiteral("C"), m_color.value, m_color.present, false);
}
} // namespace IsoXml
