/*
 * Checks the text printed for UTM positions: easting and northing to one decimal, then zone and
 * hemisphere, which come from CPosition's statics and not from the record. The first check needs
 * those statics still at their starting values, so it must precede the assignments.
 */
#include "Geodetic/CPosition.h"

#include "PrintedText.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace PositionDebugOutputTestFile {

using PrintedText::text;

TEST(PositionDebugOutput, UtmRecordsShowTheWorkingZone)
{
    CPosition::SUTMPos utm;
    utm.dEasting = 512.36;
    utm.dNorthing = 77.04;
    EXPECT_EQ(text(utm), "(E=512.4,N=77.0  0S)"); // no working zone yet
    CPosition::iUTMZONE = 14;
    CPosition::iUTMHEMISPHERE = CDefine::NORTH;
    EXPECT_EQ(text(utm), "(E=512.4,N=77.0  14N)");
    CPosition::iUTMHEMISPHERE = CDefine::SOUTH;
    EXPECT_EQ(text(utm, 9), "(E=512.4,N=77.0  14S)"); // one decimal whatever the stream's precision

    CPosition::iUTMZONE = 32;
    CPosition::iUTMHEMISPHERE = CDefine::NORTH;
    const CPosition p(CDefine::UTM, xyz(736446.03, 4987329.56, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    EXPECT_EQ(text(p), "(E=736446.0,N=4987329.6  32N)");
}

}  // namespace PositionDebugOutputTestFile
