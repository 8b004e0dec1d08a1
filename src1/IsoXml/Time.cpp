#include "IsoXml/Time.h"

#include "IsoXml/LogEntryReader.h"
#include "IsoXml/LogEntryWriter.h"

namespace IsoXml
{
namespace
{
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

void Time::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'D');
    const QString names[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    QDateTime* dates[] = {&m_start, &m_stop, &m_duration};
    for (int r = 0; r < RowCount; ++r)
    {
        const Row row = Row(r);
        if (isVariableEntry(attrs, names[r]))
        {
            if (row == TimeType)
            {
                resetTimeType();
            }
            else
            {
                *dates[r] = QDateTime();
            }
            setVariableEntry(row, true);
            continue;
        }
        switch (row)
        {
        case Start:
            setStart(readDate(attrs, names[r], false));
            break;
        case Stop:
            setStop(readDate(attrs, names[r], false));
            break;
        case Duration:
            setDuration(readDuration(attrs, names[r], false));
            break;
        case TimeType:
        {
            int v = 0;
            if (readInt(v, attrs, names[r], true))
            {
                setTimeType(v);
            }
            break;
        }
        case RowCount:
            break;
        }
    }
}

void Time::writeAttributes(QXmlStreamAttributes& attrs) const
{
    const QString names[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    for (int r = 0; r < RowCount; ++r)
    {
        if (m_variable[r])
        {
            writeVariableEntry(attrs, names[r]);
            continue;
        }
        switch (Row(r))
        {
        case Start:
            writeDate(attrs, names[r], m_start, false);
            break;
        case Stop:
            writeDate(attrs, names[r], m_stop, false);
            break;
        case Duration:
            writeDuration(attrs, names[r], m_duration, false);
            break;
        case TimeType:
            writeInt(attrs, names[r], m_timeType, m_timeType != 0, true);
            break;
        case RowCount:
            break;
        }
    }
}

void Time::readLogEntry(LogEntryReader& entry)
{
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
        entry.writeInt(label(TimeType), m_timeType, m_timeType != 0);
    }
}
} // namespace IsoXml
