/*
 * Holds a GPS position whose values come from XML attributes or, row by row, from time-log
 * records. Reading a log header marks a row as variable when its attribute is empty; readLogEntry
 * then fills the marked rows from a record, and writeLogEntry writes those rows out. The Row
 * numbers tie this together, giving the attribute letters, labels, flags and order of access.
 * Flags must be set before log entries are handled, since without them both entry methods do
 * nothing.
 */
#include "IsoXml/Position.h"

#include "IsoXml/AttributeTable.h"

#include "IsoXml/LogEntryReader.h"
#include "IsoXml/LogEntryWriter.h"

namespace IsoXml
{
namespace
{
constexpr const char* kLabels[] = {
    "north", "east", "up", "status", "PDOP", "HDOP", "number of satellites", "GPS UTC time", "GPS UTC date"};

// Counts from 'A': North is 0 and gives A, Status is 3 and gives D, GpsUtcDate is 8 and gives I.
// Moving a row in the enum therefore changes the XML attribute it belongs to.
QString letter(Position::Row row)
{
    return QString(QLatin1Char(char('A' + row)));
}
} // namespace

// The labels are indexed by row and must stay in enum order. RowCount has no label and must not be
// passed.
QString Position::label(Row row)
{
    return QString::fromLatin1(kLabels[row]);
}

void Position::setVariableEntry(Row row, bool variable)
{
    // The check comes before the store, so if it throws, the flag keeps its old value.
    checkVariableEntryPermitted(label(row), variable);
    m_variable[row] = variable;
}

// Stops rows from being taken from records but leaves their current values in place. The flags are
// written directly, without the permission check in setVariableEntry.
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

namespace
{
const AttributeTable<Position>& positionAttributes()
{
    using T = AttributeTable<Position>;
    using P = Position;
    // In a log header an empty value leaves the row to the records.
    const auto logged = [](P::Row row, void (P::*reset)(), T::Attribute plain)
    {
        // row and reset are captured by value because the static table keeps these lambdas long
        // after the helper has returned.
        return T::variable(
            std::move(plain), [row](const P& p) { return p.isVariableEntry(row); },
            [row, reset](P& p)
            {
                (p.*reset)();
                // The old value is already gone here, so a row marked as variable shows no earlier
                // value until a record supplies one.
                p.setVariableEntry(row, true);
            });
    };
    static const T table(
        'I',
        {
            logged(P::North, &P::resetNorth,
                   T::real(letter(P::North), Presence::Required, &P::setNorth, &P::north, &P::resetNorth)),
            logged(P::East, &P::resetEast,
                   T::real(letter(P::East), Presence::Required, &P::setEast, &P::east, &P::resetEast)),
            logged(P::Up, &P::resetUp, T::integer(letter(P::Up), Presence::Optional, &P::setUp, &P::up, &P::resetUp)),
            logged(
                P::Status, &P::resetStatus,
                T::integer(letter(P::Status), Presence::Optional, &P::setStatus, nonZero(&P::status), &P::resetStatus)),
            logged(P::Pdop, &P::resetPdop,
                   T::real(letter(P::Pdop), Presence::Optional, &P::setPdop, &P::pdop, &P::resetPdop)),
            logged(P::Hdop, &P::resetHdop,
                   T::real(letter(P::Hdop), Presence::Optional, &P::setHdop, &P::hdop, &P::resetHdop)),
            logged(P::NumberOfSatellites, &P::resetNumberOfSatellites,
                   T::integer(letter(P::NumberOfSatellites), Presence::Optional, &P::setNumberOfSatellites,
                              &P::numberOfSatellites, &P::resetNumberOfSatellites)),
            logged(P::GpsUtcTime, &P::resetGpsUtcTime,
                   T::unsignedInteger(letter(P::GpsUtcTime), Presence::Optional, &P::setGpsUtcTime, &P::gpsUtcTime,
                                      &P::resetGpsUtcTime)),
            logged(P::GpsUtcDate, &P::resetGpsUtcDate,
                   T::unsignedInteger(letter(P::GpsUtcDate), Presence::Optional, &P::setGpsUtcDate, &P::gpsUtcDate,
                                      &P::resetGpsUtcDate)),
        });
    return table;
}
} // namespace

void Position::readAttributes(const QXmlStreamAttributes& attrs)
{
    positionAttributes().read(*this, attrs);
}

void Position::writeAttributes(QXmlStreamAttributes& attrs) const
{
    positionAttributes().write(*this, attrs);
}

// Rows are read in enum order, with a fixed type for each. writeLogEntry follows the same order
// and types, so the two switches must change together. With North, East and Status marked, the
// calls are a double, a double and an int. The flags stay set, so the same node can take the next
// record.
void Position::readLogEntry(LogEntryReader& entry)
{
    for (int r = 0; r < RowCount; ++r)
    {
        const Row row = Row(r);
        if (!m_variable[row])
        {
            // An unmarked row takes nothing from the entry and keeps the value it had, such as one
            // from the header.
            continue;
        }
        const QString l = label(row);
        switch (row)
        {
        case North:
            // Going through the setters gives values from records the same range limits as values
            // from attributes.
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

// A marked row is handed to the writer even when its value is absent; the present flag goes along
// so that the writer can tell.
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
            // Status is a plain int, so being nonzero serves as its present flag: 0 goes out as
            // absent, 1 as present.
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
