// The serial rate controller's port: a Linux serial port named by its port identity.
#pragma once

#include "Hardware/CLinuxComPort.h"

#include <string>

class RCComPort : public CLinuxComPort
{
public:
    explicit RCComPort(EComPort ePort);
    ~RCComPort() override;

    // The board path of the identity, or "UNRECOGNIZED_PORT", mapped through HostPaths::device.
    const char* pcGetDeviceName() override;
    // Closes the port when open, takes the new identity and opens it again.
    int iSetPort(EComPort ePort);

    // The identity a TPRC_TTY text names: unset is the SPI port, an unknown text no port.
    static EComPort ePortFromTty(const char* pcTty);
    // The board path of an identity, unmapped.
    static const char* pcBoardPath(EComPort ePort);

private:
    std::string m_strDevice;
};
