/*
 * Carries the attributes of OTP and OTR nodes between XML and their fields. Reading and writing go
 * through one table per class, which pairs an attribute letter with a setter, a getter and a
 * presence rule, so the two directions cannot drift apart. The setters hand the value to
 * setReference with a label and the node type it refers to. Because the table is given those same
 * setters, references from XML and from code take one path.
 */
#include "IsoXml/OperationTechniqueLinks.h"

#include "IsoXml/AttributeTable.h"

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

namespace
{
// The table is a function-local static, so it is built once, on the first call, even with several
// threads, and then shared by all OTP nodes. It holds no node data; the node is passed in with
// each read or write.
const AttributeTable<OperationTechniquePractice>& practiceAttributes()
{
    using T = AttributeTable<OperationTechniquePractice>;
    // This letter matches the last attribute in the list, so the two change together.
    static const T table(
        'B',
        {
            T::text(QStringLiteral("A"), Presence::Required, &OperationTechniquePractice::setCulturalPracticeIdRef,
                    &OperationTechniquePractice::culturalPracticeIdRef),
            T::text(QStringLiteral("B"), Presence::Optional, &OperationTechniquePractice::setOperationTechniqueIdRef,
                    &OperationTechniquePractice::operationTechniqueIdRef),
        });
    return table;
}
} // namespace

void OperationTechniquePractice::readAttributes(const QXmlStreamAttributes& attrs)
{
    practiceAttributes().read(*this, attrs);
}

void OperationTechniquePractice::writeAttributes(QXmlStreamAttributes& attrs) const
{
    practiceAttributes().write(*this, attrs);
}

void OperationTechniqueReference::setOperationTechniqueIdRef(const QString& v)
{
    setReference(m_operationTechniqueIdRef, v, QStringLiteral("operation technique identifer reference"),
                 NodeType::OTQ);
}

namespace
{
const AttributeTable<OperationTechniqueReference>& techniqueReferenceAttributes()
{
    using T = AttributeTable<OperationTechniqueReference>;
    // OTR keeps under letter A the technique reference that OTP keeps under B, so the classes need
    // separate tables.
    static const T table('A', {
                                  T::text(QStringLiteral("A"), Presence::Required,
                                          &OperationTechniqueReference::setOperationTechniqueIdRef,
                                          &OperationTechniqueReference::operationTechniqueIdRef),
                              });
    return table;
}
} // namespace

void OperationTechniqueReference::readAttributes(const QXmlStreamAttributes& attrs)
{
    techniqueReferenceAttributes().read(*this, attrs);
}

void OperationTechniqueReference::writeAttributes(QXmlStreamAttributes& attrs) const
{
    techniqueReferenceAttributes().write(*this, attrs);
}
} // namespace IsoXml
