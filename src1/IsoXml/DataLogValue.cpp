#include "IsoXml/DataLogValue.h"

#include "IsoXml/LogEntryReader.h"
#include "IsoXml/LogEntryWriter.h"

namespace IsoXml
{
namespace
{
constexpr const char* kLabels[] = {"DDI", "value", "device element identifer reference"};
const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");
const QString kC = QStringLiteral("C");
} // namespace

QString DataLogValue::label(Row row)
{
    return QString::fromLatin1(kLabels[row]);
}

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

void DataLogValue::setValue(int v)
{
    setIntInRange(m_value, v, label(Value), -2147483647, 2147483647);
}

void DataLogValue::setDeviceElementIdRef(const QString& v)
{
    setReference(m_deviceElementIdRef, v, label(DeviceElementIdRef), NodeType::DET);
}

void DataLogValue::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'C');
    int v = 0;
    if (isVariableEntry(attrs, kA))
    {
        resetDdi();
        setVariableEntry(Ddi, true);
    }
    else if (readHex(v, attrs, kA, true))
    {
        setDdi(v);
    }
    if (isVariableEntry(attrs, kB))
    {
        resetValue();
        setVariableEntry(Value, true);
    }
    else if (readInt(v, attrs, kB, true))
    {
        setValue(v);
    }
    if (isVariableEntry(attrs, kC))
    {
        clearDeviceElementIdRef();
        setVariableEntry(DeviceElementIdRef, true);
    }
    else
    {
        setDeviceElementIdRef(readString(attrs, kC, true));
    }
}

void DataLogValue::writeAttributes(QXmlStreamAttributes& attrs) const
{
    if (m_variable[Ddi])
    {
        writeVariableEntry(attrs, kA);
    }
    else
    {
        writeHex(attrs, kA, m_ddi.value, m_ddi.present, true, false);
    }
    if (m_variable[Value])
    {
        writeVariableEntry(attrs, kB);
    }
    else
    {
        writeInt(attrs, kB, m_value.value, m_value.present, true);
    }
    if (m_variable[DeviceElementIdRef])
    {
        writeVariableEntry(attrs, kC);
    }
    else
    {
        writeString(attrs, kC, m_deviceElementIdRef, true);
    }
}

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
