/*
 * Translates between port identities and device paths through one table, and lets an open port
 * move to another identity. The table is searched in both directions, so each identity and each
 * path should appear once.
 */
#include "Hardware/RCComPort.h"

#include "Tools/HostPaths.h"

#include <cstring>

namespace
{
struct SPortPath
{
    CComPort::EComPort ePort;
    const char* pcPath;
};
const SPortPath astPaths[] = {
    {CComPort::Com1, "/dev/ttyS0"},      {CComPort::Com2, "/dev/ttyS1"},      {CComPort::Com3, "/dev/ttyS2"},
    {CComPort::Com4, "/dev/ttyS3"},      {CComPort::UsbCom1, "/dev/ttyUSB0"}, {CComPort::UsbCom2, "/dev/ttyUSB1"},
    {CComPort::MxcCom1, "/dev/ttymxc0"}, {CComPort::SpiCom1, "/dev/ttyspi0"},
};
} // namespace

RCComPort::RCComPort(EComPort ePort)
    : CLinuxComPort(ePort)
{
}

RCComPort::~RCComPort()
{
    // The owner closes the port; the destructor only keeps the descriptor from leaking.
    if (iIsOpen())
        iClose();
}

const char* RCComPort::pcBoardPath(EComPort ePort)
{
    for (const SPortPath& st : astPaths)
        if (st.ePort == ePort)
            return st.pcPath;
    return "UNRECOGNIZED_PORT";
}

const char* RCComPort::pcGetDeviceName()
{
    const char* pcPath = pcBoardPath(m_ePort);
    // The marker for an unknown port has no leading slash and is passed on unmapped. The returned
    // pointer refers to m_strDevice and holds until the next call or the end of the object.
    m_strDevice = pcPath[0] == '/' ? HostPaths::device(pcPath) : std::string(pcPath);
    return m_strDevice.c_str();
}

int RCComPort::iSetPort(EComPort ePort)
{
    // Closed while m_ePort still names the old port. The port is opened afterwards even if it was
    // closed before, and the result is that of iOpen.
    if (iIsOpen())
        iClose();
    m_ePort = ePort;
    return iOpen();
}

CComPort::EComPort RCComPort::ePortFromTty(const char* pcTty)
{
    if (pcTty == nullptr)
        return SpiCom1;
    // The text must match a table path exactly.
    for (const SPortPath& st : astPaths)
        if (std::strcmp(st.pcPath, pcTty) == 0)
            return st.ePort;
    return NoPort;
}
