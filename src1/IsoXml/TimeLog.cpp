#include "IsoXml/TimeLog.h"

#include "IsoXml/AttributeTable.h"

#include <QRegularExpression>

namespace IsoXml
{
void TimeLog::setFileName(const QString& name)
{
    static const QString pattern = QStringLiteral("TLG\\d{5}");
    if (name.isEmpty())
    {
        raiseNodeError(QStringLiteral("May not specify an empty log file reference path."));
    }
    // The name becomes part of a path, so only the fixed form is let through.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    if (!re.match(name).hasMatch())
    {
        raiseNodeError(
            QStringLiteral("May not set the external file reference path to \"%3\". It must be in the form \"%4\"."),
            {name, pattern});
    }
    m_fileName = name;
}

void TimeLog::setLength(unsigned v)
{
    setUIntInRange(m_length, v, QStringLiteral("length"), 0u, 4294967294u);
}

namespace
{
const AttributeTable<TimeLog>& timeLogAttributes()
{
    using T = AttributeTable<TimeLog>;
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
