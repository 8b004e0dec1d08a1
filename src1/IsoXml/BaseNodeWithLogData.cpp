/*
 * Controls whether a node may mark values as variable entries.
 */
#include "IsoXml/BaseNodeWithLogData.h"

namespace IsoXml
{
void BaseNodeWithLogData::setVariableEntriesPermitted(bool permitted)
{
    m_variableEntriesPermitted = permitted;
    if (!permitted)
    {
        clearVariableEntries();
    }
}

// Permission is off at first and must be granted before a mark is set; a false variable passes
// either way.
void BaseNodeWithLogData::checkVariableEntryPermitted(const QString& label, bool variable) const
{
    if (variable && !m_variableEntriesPermitted)
    {
        raiseNodeError(QStringLiteral("Variable entries, \"%3\", are not permitted for this node at this time."),
                       {label});
    }
}
} // namespace IsoXml
