// OEM-Star receivers (with or without GLONASS): the V1 message commands, plus the firmware version
// from the version log, the channel layout for GPS only or GPS + GLONASS, and SBAS on channels 12
// and 13.
#pragma once

#include "CAutonomousV1.h"

#include <vector>

class COEMStar : public CAutonomousV1
{
public:
    explicit COEMStar(CComPort* pclPort);

    void vSetGpsGlonass(bool bGpsGlonass) override;
    std::string strGetVersion() override;
    void vSetSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool bAllowType0) override;

    // The version log's reply line with its line end, or empty.
    std::string strQueryVersionLine();
    bool bHasGlonass();

    // Answers "log versiona once" with a version line of this family (and, when bGlonass, one that
    // names GLONASS); tried at 9600 then 19200, each time asking the receiver for 19200 first.
    static bool bProbe(CComPort& port, bool bGlonass);
    // The version log's body fields, or empty when the line is not a version reply of this family.
    static std::vector<std::string> versionFields(const std::string& strLine);
    static bool bIsVersionLine(const std::string& strLine);
};
