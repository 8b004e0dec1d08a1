/*
 * Holds a logged value whose three parts can each be fixed in the XML or supplied by log records.
 * Reading the attributes of a log header sets a variable flag for each part left empty. Afterwards
 * readLogEntry and writeLogEntry handle just the flagged parts, in the order of Row. Reading a
 * record leaves the flags alone, so the same node can take one record after another.
 */
#include "IsoXml/DataLogValue.h"

#include "IsoXml/AttributeTable.h"

#include "IsoXml/LogEntryReader.h"
#include "IsoXml/LogEntryWriter.h"

namespace IsoXml
{
namespace
{
// Indexed by DataLogValue::Row, so the order must match that enum.
constexpr const char* kLabels[] = {"DDI", "value", "device element identifer reference"};
const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");
const QString kC = QStringLiteral("C");
} // namespace

QString DataLogValue::label(Row row)
{
    return QString::fromLatin1(kLabels[row]);
}

// The check comes before the assignment, so if it throws, the flag keeps its old value.
void DataLogValue::setVariableEntry(Row row, bool variable)
{
    checkVariableEntryPermitted(label(row), variable);
    m_variable[row] = variable;
}

void DataLogValue::clearVariableEntries()
{
    for (bool& v : m_variable)
    {
        v = false;
    }
}

void DataLogValue::setDdi(int v)
{
    setIntInRange(m_ddi, v, label(Ddi), 0, 65535);
}

// The lower bound is one above the smallest 32-bit int, so -2147483648 is out of range.
void DataLogValue::setValue(int v)
{
    setIntInRange(m_value, v, label(Value), -2147483647, 2147483647);
}

void DataLogValue::setDeviceElementIdRef(const QString& v)
{
    setReference(m_deviceElementIdRef, v, label(DeviceElementIdRef), NodeType::DET);
}

namespace
{
const AttributeTable<DataLogValue>& dataLogValueAttributes()
{
    using T = AttributeTable<DataLogValue>;
    using D = DataLogValue;
    // In a log header an empty value leaves the row to the records.
    const auto logged = [](D::Row row, void (D::*reset)(), T::Attribute plain)
    {
        // Wraps a plain row with a test for the flag and an action that marks the part as
        // variable. The action resets the stored value first, so a value from an earlier read does
        // not linger beside the flag.
        return T::variable(
            std::move(plain), [row](const D& d) { return d.isVariableEntry(row); },
            [row, reset](D& d)
            {
                (d.*reset)();
                d.setVariableEntry(row, true);
            });
    };
    static const T table(
        'C', {
                 logged(D::Ddi, &D::resetDdi, T::hex(kA, Presence::Required, &D::setDdi, &D::ddi)),
                 logged(D::Value, &D::resetValue, T::integer(kB, Presence::Required, &D::setValue, &D::value)),
                 logged(D::DeviceElementIdRef, &D::clearDeviceElementIdRef,
                        T::text(kC, Presence::Required, &D::setDeviceElementIdRef, &D::deviceElementIdRef)),
             });
    return table;
}
} // namespace

void DataLogValue::readAttributes(const QXmlStreamAttributes& attrs)
{
    dataLogValueAttributes().read(*this, attrs);
}

void DataLogValue::writeAttributes(QXmlStreamAttributes& attrs) const
{
    dataLogValueAttributes().write(*this, attrs);
}

// Values are taken in the order DDI, value, reference, and writeLogEntry uses the same order;
// change both together. Each value goes through its normal setter, so records meet the same limits
// as attributes.
void DataLogValue::readLogEntry(LogEntryReader& entry)
{
    if (m_variable[Ddi])
    {
        setDdi(entry.readHex(label(Ddi)));
    }
    if (m_variable[Value])
    {
        setValue(entry.readInt(label(Value)));
    }
    if (m_variable[DeviceElementIdRef])
    {
        setDeviceElementIdRef(entry.readString(label(DeviceElementIdRef)));
    }
}

void DataLogValue::writeLogEntry(LogEntryWriter& entry) const
{
    if (m_variable[Ddi])
    {
        // A flagged part is passed on even when it has no value; the present flag tells the writer
        // which case it is.
        entry.writeHex(label(Ddi), m_ddi.value, m_ddi.present);
    }
    if (m_variable[Value])
    {
        entry.writeInt(label(Value), m_value.value, m_value.present);
    }
    if (m_variable[DeviceElementIdRef])
    {
        entry.writeString(label(DeviceElementIdRef), m_deviceElementIdRef);
    }
}
} // namespace IsoXml
