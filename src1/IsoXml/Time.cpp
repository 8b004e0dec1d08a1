/*
 * Moves the four values of a time span between XML attributes, log records and fields. In a log
 * header an empty attribute marks its row as variable; readLogEntry then fills only the marked
 * rows from each record, and writeLogEntry writes only those. So the header must be read before
 * its records.
 */
#include "IsoXml/Time.h"

#include "IsoXml/AttributeTable.h"

#include "IsoXml/LogEntryReader.h"
#include "IsoXml/LogEntryWriter.h"

namespace IsoXml
{
namespace
{
// Indexed by Time::Row, so the order must match the enum: label(Duration) takes index 2,
// "duration". RowCount has no label.
constexpr const char* kLabels[] = {"start", "stop", "duration", "time type"};
}

QString Time::label(Row row)
{
    return QString::fromLatin1(kLabels[row]);
}

void Time::declareChildren(ChildrenMap& children) const
{
    declareChild(children, NodeType::PTN, 2);
    declareChild(children, NodeType::DLV, 2);
}

void Time::setVariableEntry(Row row, bool variable)
{
    // Checked before the store, so if the check raises, the flag keeps its old state.
    checkVariableEntryPermitted(label(row), variable);
    m_variable[row] = variable;
}

void Time::clearVariableEntries()
{
    for (bool& v : m_variable)
    {
        v = false;
    }
}

void Time::setTimeType(int v)
{
    setEnumeration(m_timeType, v, label(TimeType), 10);
}

namespace
{
// A null QDateTime is the unset state. These three helpers exist because the class has a reset
// method only for the time type.
void clearStart(Time& t)
{
    t.setStart(QDateTime());
}

void clearStop(Time& t)
{
    t.setStop(QDateTime());
}

void clearDuration(Time& t)
{
    t.setDuration(QDateTime());
}

const AttributeTable<Time>& timeAttributes()
{
    using T = AttributeTable<Time>;
    // In a log header an empty value leaves the row to the records.
    const auto logged = [](Time::Row row, auto reset, T::Attribute plain)
    {
        // Wraps a plain attribute with a test for the variable flag and an action that sets it.
        // The lambdas capture by value because the static table outlives this call.
        return T::variable(
            std::move(plain), [row](const Time& t) { return t.isVariableEntry(row); },
            [row, reset](Time& t)
            {
                // std::invoke lets reset be either a free function or a member such as
                // resetTimeType. With A="" the start becomes null and its flag true, so no old
                // value stays behind.
                std::invoke(reset, t);
                t.setVariableEntry(row, true);
            });
    };
    static const T table(
        'D',
        {
            logged(Time::Start, clearStart,
                   T::date(QStringLiteral("A"), Presence::Optional, &Time::setStart, &Time::start)),
            logged(Time::Stop, clearStop,
                   T::date(QStringLiteral("B"), Presence::Optional, &Time::setStop, &Time::stop)),
            logged(Time::Duration, clearDuration,
                   T::duration(QStringLiteral("C"), Presence::Optional, &Time::setDuration, &Time::duration)),
            logged(Time::TimeType, &Time::resetTimeType,
                   T::integer(QStringLiteral("D"), Presence::Required, &Time::setTimeType, nonZero(&Time::timeType))),
        });
    return table;
}
} // namespace

void Time::readAttributes(const QXmlStreamAttributes& attrs)
{
    timeAttributes().read(*this, attrs);
}

void Time::writeAttributes(QXmlStreamAttributes& attrs) const
{
    timeAttributes().write(*this, attrs);
}

void Time::readLogEntry(LogEntryReader& entry)
{
    // The order start, stop, duration, time type is the record layout and must match
    // writeLogEntry. With only Start and TimeType marked, two values are read and the other two
    // fields keep what the header gave.
    if (m_variable[Start])
    {
        setStart(entry.readDateTime(label(Start)));
    }
    if (m_variable[Stop])
    {
        setStop(entry.readDateTime(label(Stop)));
    }
    if (m_variable[Duration])
    {
        setDuration(entry.readDuration(label(Duration)));
    }
    if (m_variable[TimeType])
    {
        setTimeType(entry.readInt(label(TimeType)));
    }
}

void Time::writeLogEntry(LogEntryWriter& entry) const
{
    if (m_variable[Start])
    {
        entry.writeDate(label(Start), m_start);
    }
    if (m_variable[Stop])
    {
        entry.writeDate(label(Stop), m_stop);
    }
    if (m_variable[Duration])
    {
        entry.writeDuration(label(Duration), m_duration);
    }
    if (m_variable[TimeType])
    {
        // 0 means no time type, so the last argument reports whether there is a value.
        entry.writeInt(label(TimeType), m_timeType, m_timeType != 0);
    }
}
} // namespace IsoXml
