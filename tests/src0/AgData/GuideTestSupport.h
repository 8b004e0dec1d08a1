// Positions on a local grid and guide files in the test sandbox, for the guide tests.
#pragma once

#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Geodetic/CPosition.h"
#include "TestEnv.h"

#include <fstream>
#include <string>

namespace GuideTest
{

// Grid origin in UTM zone 14 north; the local coordinates stay small integers so that the
// geometry under test is exact.
constexpr double kE0 = 535000.0;
constexpr double kN0 = 4250000.0;

inline void vFixWorkingZone()
{
    if (CPosition::bUTMValid())
        return;
    CPosition seed;
    seed.vSetLatLonPos(CPosition::SLatLonPos(38.4, -98.6, 0.0F, timeval{}));
}

// The position x metres east and y metres north of the origin.
inline CPosition pos(double x, double y)
{
    vFixWorkingZone();
    CPosition::SUTMPos u;
    u.dEasting = kE0 + x;
    u.dNorthing = kN0 + y;
    CPosition p;
    p.vSetUTMPos(u);
    return p;
}

inline xy local(const xy& p)
{
    return xy(p.x - kE0, p.y - kN0);
}

inline std::string pathOf(const char* name)
{
    return TestEnv::root() + "/" + name;
}

// A guidelines file holding the given data records.
inline std::string writeGuideFile(const char* name, const std::string& records)
{
    const std::string p = pathOf(name);
    std::ofstream(p, std::ios::binary)
        << "$FH___,\"Quarrowden GLN File\"\r\n$FV___,1.4\r\n$MDAT_,02152014\r\n$SDATA\r\n"
        << records << "$EDATA\r\n";
    return p;
}

// Opens the file for reading and skips to the first data record.
inline bool bOpenAtData(CGMFile& f)
{
    if (f.iOpen(CFileBase::Read) != 0)
        return false;
    char line[CDefine::I_MAXLENGTH + 1];
    return f.iGetString(line, CDefine::I_MAXLENGTH) == 0 && std::string(line) == "$SDATA";
}

} // namespace GuideTest
