#include "IsoXml/Position.h"

#include "IsoXml/LogEntryReader.h"
#include "IsoXml/LogEntryWriter.h"

namespace IsoXml
{
namespace
{
constexpr const char* kLabels[] = {
    "north", "east", "up", "status", "PDOP", "HDOP", "number of satellites", "GPS UTC time", "GPS UTC date"};

QString letter(Position::Row row)
{
    return QString(QLatin1Char(char('A' + row)));
}
} // namespace

QString Position::label(Row row)
{
    return QString::fromLatin1(kLabels[row]);
}

void Position::setVariableEntry(Row row, bool variable)
{
    checkVariableEntryPermitted(label(row), variable);
    m_variable[row] = variable;
}

void Position::clearVariableEntries()
{
    for (bool& v : m_variable)
    {
        v = false;
    }
}

void Position::setNorth(double v)
{
    setDoubleInRange(m_north, v, label(North), -90.0, 90.0);
}

void Position::setEast(double v)
{
    setDoubleInRange(m_east, v, label(East), -180.0, 180.0);
}

void Position::setUp(int v)
{
    setIntInRange(m_up, v, label(Up), -2147483647, 2147483647);
}

void Position::setStatus(int v)
{
    setEnumeration(m_status, v, label(Status), 4);
}

void Position::setPdop(double v)
{
    setDoubleInRange(m_pdop, v, label(Pdop), 0.0, 99.9);
}

void Position::setHdop(double v)
{
    setDoubleInRange(m_hdop, v, label(Hdop), 0.0, 99.9);
}

void Position::setNumberOfSatellites(int v)
{
    setIntInRange(m_satellites, v, label(NumberOfSatellites), 0, 254);
}

void Position::setGpsUtcTime(unsigned v)
{
    setUIntInRange(m_gpsTime, v, label(GpsUtcTime), 0u, 4294967294u);
}

void Position::setGpsUtcDate(unsigned v)
{
    setUIntInRange(m_gpsDate, v, label(GpsUtcDate), 0u, 4294967294u);
}

void Position::resetRow(Row row)
{
    switch (row)
    {
    case North:
        resetNorth();
        break;
    case East:
        resetEast();
        break;
    case Up:
        resetUp();
        break;
    case Status:
        resetStatus();
        break;
    case Pdop:
        resetPdop();
        break;
    case Hdop:
        resetHdop();
        break;
    case NumberOfSatellites:
        resetNumberOfSatellites();
        break;
    case GpsUtcTime:
        resetGpsUtcTime();
        break;
    case GpsUtcDate:
        resetGpsUtcDate();
        break;
    case RowCount:
        break;
    }
}

void Position::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'I');
    for (int r = 0; r < RowCount; ++r)
    {
        const Row row = Row(r);
        const QString name = letter(row);
        if (isVariableEntry(attrs, name))
        {
            resetRow(row);
            setVariableEntry(row, true);
            continue;
        }
        const bool required = row == North || row == East;
        double d = 0.0;
        int i = 0;
        unsigned u = 0;
        bool read = false;
        switch (row)
        {
        case North:
            if ((read = readDouble(d, attrs, name, required)))
            {
                setNorth(d);
            }
            break;
        case East:
            if ((read = readDouble(d, attrs, name, required)))
            {
                setEast(d);
            }
            break;
        case Up:
            if ((read = readInt(i, attrs, name, required)))
            {
                setUp(i);
            }
            break;
        case Status:
            if ((read = readInt(i, attrs, name, required)))
            {
                setStatus(i);
            }
            break;
        case Pdop:
            if ((read = readDouble(d, attrs, name, required)))
            {
                setPdop(d);
            }
            break;
        case Hdop:
            if ((read = readDouble(d, attrs, name, required)))
            {
                setHdop(d);
            }
            break;
        case NumberOfSatellites:
            if ((read = readInt(i, attrs, name, required)))
            {
                setNumberOfSatellites(i);
            }
            break;
        case GpsUtcTime:
            if ((read = readUInt(u, attrs, name, required)))
            {
                setGpsUtcTime(u);
            }
            break;
        case GpsUtcDate:
            if ((read = readUInt(u, attrs, name, required)))
            {
                setGpsUtcDate(u);
            }
            break;
        case RowCount:
            break;
        }
        if (!read)
        {
            resetRow(row);
        }
    }
}

void Position::writeAttributes(QXmlStreamAttributes& attrs) const
{
    for (int r = 0; r < RowCount; ++r)
    {
        const Row row = Row(r);
        const QString name = letter(row);
        if (m_variable[row])
        {
            writeVariableEntry(attrs, name);
            continue;
        }
        switch (row)
        {
        case North:
            writeDouble(attrs, name, m_north.value, m_north.present, true);
            break;
        case East:
            writeDouble(attrs, name, m_east.value, m_east.present, true);
            break;
        case Up:
            writeInt(attrs, name, m_up.value, m_up.present, false);
            break;
        case Status:
            writeInt(attrs, name, m_status, m_status != 0, false);
            break;
        case Pdop:
            writeDouble(attrs, name, m_pdop.value, m_pdop.present, false);
            break;
        case Hdop:
            writeDouble(attrs, name, m_hdop.value, m_hdop.present, false);
            break;
        case NumberOfSatellites:
            writeInt(attrs, name, m_satellites.value, m_satellites.present, false);
            break;
        case GpsUtcTime:
            writeUInt(attrs, name, m_gpsTime.value, m_gpsTime.present, false);
            break;
        case GpsUtcDate:
            writeUInt(attrs, name, m_gpsDate.value, m_gpsDate.present, false);
            break;
        case RowCount:
            break;
        }
    }
}

void Position::readLogEntry(LogEntryReader& entry)
{
    for (int r = 0; r < RowCount; ++r)
    {
        const Row row = Row(r);
        if (!m_variable[row])
        {
            continue;
        }
        const QString l = label(row);
        switch (row)
        {
        case North:
            setNorth(entry.readDouble(l));
            break;
        case East:
            setEast(entry.readDouble(l));
            break;
        case Up:
            setUp(entry.readInt(l));
            break;
        case Status:
            setStatus(entry.readInt(l));
            break;
        case Pdop:
            setPdop(entry.readDouble(l));
            break;
        case Hdop:
            setHdop(entry.readDouble(l));
            break;
        case NumberOfSatellites:
            setNumberOfSatellites(entry.readInt(l));
            break;
        case GpsUtcTime:
            setGpsUtcTime(entry.readUInt(l));
            break;
        case GpsUtcDate:
            setGpsUtcDate(entry.readUInt(l));
            break;
        case RowCount:
            break;
        }
    }
}

void Position::writeLogEntry(LogEntryWriter& entry) const
{
    for (int r = 0; r < RowCount; ++r)
    {
        const Row row = Row(r);
        if (!m_variable[row])
        {
            continue;
        }
        const QString l = label(row);
        switch (row)
        {
        case North:
            entry.writeDouble(l, m_north.value, m_north.present);
            break;
        case East:
            entry.writeDouble(l, m_east.value, m_east.present);
            break;
        case Up:
            entry.writeInt(l, m_up.value, m_up.present);
            break;
        case Status:
            entry.writeInt(l, m_status, m_status != 0);
            break;
        case Pdop:
            entry.writeDouble(l, m_pdop.value, m_pdop.present);
            break;
        case Hdop:
            entry.writeDouble(l, m_hdop.value, m_hdop.present);
            break;
        case NumberOfSatellites:
            entry.writeInt(l, m_satellites.value, m_satellites.present);
            break;
        case GpsUtcTime:
            entry.writeUInt(l, m_gpsTime.value, m_gpsTime.present);
            break;
        case GpsUtcDate:
            entry.writeUInt(l, m_gpsDate.value, m_gpsDate.present);
            break;
        case RowCount:
            break;
        }
    }
}
} // namespace IsoXml
