/*
 * Checks an identifier before storing it, so a refused one leaves the old value.
 */
#include "IsoXml/BaseNodeWithId.h"

namespace IsoXml
{
void BaseNodeWithId::setId(const QString& id)
{
    checkIdentifier(QStringLiteral("node's id"), id, type(), false);
    m_id = id;
}
} // namespace IsoXml
