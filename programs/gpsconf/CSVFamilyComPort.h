// The configurator's serial port: a termios port that knows the board's three on-board serial
// devices by name.
#pragma once

#include "Hardware/CLinuxComPort.h"

#include <string>

class CSVFamilyComPort : public CLinuxComPort
{
public:
    // The name must be one of the board's device names (bIsKnownName).
    explicit CSVFamilyComPort(const std::string& strDeviceName);
    explicit CSVFamilyComPort(EComPort ePort);
    ~CSVFamilyComPort() override;

    // The device opened: the board's name, under the device root when tests set one; "BadPort"
    // for a number outside the table.
    const char* pcGetDeviceName() override;

    static EComPort ePortOfName(const std::string& strName);
    static const char* pcNameOfPort(int iPort);
    static bool bIsKnownName(const std::string& strName);

private:
    std::string m_strDevice;
};
