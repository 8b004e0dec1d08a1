#include "IsoXml/OperationTechniqueLinks.h"

namespace IsoXml
{
// The labels keep the spelling that stored messages and translations already use.
void OperationTechniquePractice::setCulturalPracticeIdRef(const QString& v)
{
    setReference(m_culturalPracticeIdRef, v, QStringLiteral("cultural proctice identifer reference"), NodeType::CPC);
}

void OperationTechniquePractice::setOperationTechniqueIdRef(const QString& v)
{
    setReference(m_operationTechniqueIdRef, v, QStringLiteral("operation technique identifer reference"),
                 NodeType::OTQ);
}

void OperationTechniquePractice::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'B');
    setCulturalPracticeIdRef(readString(attrs, QStringLiteral("A"), true));
    setOperationTechniqueIdRef(readString(attrs, QStringLiteral("B"), false));
}

void OperationTechniquePractice::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), m_culturalPracticeIdRef, true);
    writeString(attrs, QStringLiteral("B"), m_operationTechniqueIdRef, false);
}

void OperationTechniqueReference::setOperationTechniqueIdRef(const QString& v)
{
    setReference(m_operationTechniqueIdRef, v, QStringLiteral("operation technique identifer reference"),
                 NodeType::OTQ);
}

void OperationTechniqueReference::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'A');
    setOperationTechniqueIdRef(readString(attrs, QStringLiteral("A"), true));
}

void OperationTechniqueReference::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), m_operationTechniqueIdRef, true);
}
} // namespace IsoXml
