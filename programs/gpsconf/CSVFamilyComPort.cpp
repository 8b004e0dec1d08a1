/*
 * Ties the board's three serial device names to port numbers and opens the base port under the
 * matching name. Both constructors end in the one taking a number, which stores the device path
 * that pcGetDeviceName later hands out. Callers with a name from outside check it with
 * bIsKnownName first, because the name constructor asserts.
 */
#include "CSVFamilyComPort.h"

#include "Tools/HostPaths.h"
#include "Tools/SvAssert.h"

#include <iostream>
#include <unistd.h>

namespace
{
struct SPortRow
{
    const char* pcName;
    CComPort::EComPort ePort;
};
// Searched in both directions, by name and by number. GpsConf::iRun spells out the same three
// names in its refusal message, so keep them in step.
constexpr SPortRow A_PORTS[] = {
    {"/dev/ttymxc0", CComPort::Com1},
    {"/dev/ttymxc1", CComPort::Com2},
    {"/dev/ttymxc2", CComPort::Com3},
};
constexpr const char* PC_BAD_PORT = "BadPort";

void vWarnIfReserved(CComPort::EComPort ePort)
{
    if (ePort == CComPort::Com3)
        std::cout << "Warning:  Application opened the reserved RS232 port for the IOC8051" << std::endl;
}
} // namespace

CComPort::EComPort CSVFamilyComPort::ePortOfName(const std::string& strName)
{
    for (const SPortRow& r : A_PORTS)
        if (strName == r.pcName)
            return r.ePort;
    return NoPort;
}

// Takes a plain int so that a number outside the table can be asked about; it gets the BadPort
// text rather than a null pointer.
const char* CSVFamilyComPort::pcNameOfPort(int iPort)
{
    for (const SPortRow& r : A_PORTS)
        if (iPort == r.ePort)
            return r.pcName;
    return PC_BAD_PORT;
}

bool CSVFamilyComPort::bIsKnownName(const std::string& strName)
{
    return ePortOfName(strName) != NoPort;
}

CSVFamilyComPort::CSVFamilyComPort(const std::string& strDeviceName) : CSVFamilyComPort(ePortOfName(strDeviceName))
{
    // The program checks the name first: an unknown one here is a programming error.
    SV_ASSERT(ePort() != NoPort);
}

CSVFamilyComPort::CSVFamilyComPort(EComPort ePort) : CLinuxComPort(ePort)
{
    const std::string name = pcNameOfPort(ePort);
    // The BadPort text is kept bare, since it is a marker and not a path to place under the device
    // root.
    m_strDevice = name == PC_BAD_PORT ? name : HostPaths::device(name);
    vWarnIfReserved(ePort);
}

CSVFamilyComPort::~CSVFamilyComPort()
{
    // Released quietly: the base's close would announce it.
    if (fd() != -1)
        ::close(fd());
}

const char* CSVFamilyComPort::pcGetDeviceName()
{
    // The pointer belongs to m_strDevice and ends with this object.
    return m_strDevice.c_str();
}
