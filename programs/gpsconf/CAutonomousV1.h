// Receivers that take plain text LOG/UNLOG commands on a fixed period, "COM" for the line rate,
// "sbascontrol" and "ASSIGN" for SBAS. The OEM-Star family shares the message commands.
#pragma once

#include "CGPSConfigurer.h"

class CAutonomousV1 : public CGPSConfigurer
{
public:
    // Moves the receiver and the port to 19200 when the port is slower, then starts GGA.
    explicit CAutonomousV1(CComPort* pclPort);

    void vOutputGGA(bool bOn) override;
    void vOutputGSA(bool bOn) override;
    void vOutputGSV(bool bOn) override;
    void vOutputVTG(bool bOn) override;
    void vOutputZDA(bool bOn) override;
    void vSetSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool bAllowType0) override;

    // "LOG <name> ONTIME <period>" or "UNLOG <name>", then the pause and drain every command gets.
    static int iSendLog(CComPort& port, const std::string& strName, const std::string& strPeriod, bool bOn);
    // The period of a rate, "%.1f" of 1/rate ("inf" for 0).
    static std::string strPeriod(float fHz);
    // Answers "log version once" with "<OK" at 9600 or 19200; the port stays at the rate that worked.
    static bool bProbe(CComPort& port);

protected:
    // A command line, then the pause and the drain.
    void vSendCommand(const std::string& strCommand);
    // SBAS on two tracking channels starting at iFirstChannel.
    void vAssignSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool bAllowType0, int iFirstChannel);

    CComPort* m_pclPort;
};
