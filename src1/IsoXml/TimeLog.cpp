/*
 * Reads, checks and writes the reference to a log file: a required name and an optional length.
 */
#include "IsoXml/TimeLog.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
void TimeLog::setFileName(const QString& name)
{
    // The name is TLG and five digits without an extension: TLG00001 fits, TLG1 does not.
    setFixedFormFileName(m_fileName, name, QStringLiteral("TLG\\d{5}"),
                         QStringLiteral("May not specify an empty log file reference path."));
}

void TimeLog::setLength(unsigned v)
{
    // The upper limit is one below the largest 32-bit unsigned value, so 4294967295 is out of
    // range.
    setUIntInRange(m_length, v, QStringLiteral("length"), 0u, 4294967294u);
}

namespace
{
const AttributeTable<TimeLog>& timeLogAttributes()
{
    using T = AttributeTable<TimeLog>;
    // resetLength is passed along because length is an optional that can be emptied.
    static const T table(
        'B', {
                 T::text(QStringLiteral("A"), Presence::Required, &TimeLog::setFileName, &TimeLog::fileName),
                 T::unsignedInteger(QStringLiteral("B"), Presence::Optional, &TimeLog::setLength, &TimeLog::length,
                                    &TimeLog::resetLength),
             });
    return table;
}
} // namespace

void TimeLog::readAttributes(const QXmlStreamAttributes& attrs)
{
    timeLogAttributes().read(*this, attrs);
}

void TimeLog::writeAttributes(QXmlStreamAttributes& attrs) const
{
    timeLogAttributes().write(*this, attrs);
}
} // namespace IsoXml
