#include "Tools/DebugOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <sstream>

namespace
{
template <class T> std::string text(const T& v, int precision = -1)
{
    std::ostringstream os;
    if (precision >= 0)
        os << std::setprecision(precision);
    os << v;
    return os.str();
}
} // namespace

TEST(DebugOutput, UtmRecordsShowTheWorkingZone)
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

TEST(DebugOutput, PointFormsFollowTheStreamPrecision)
{
    EXPECT_EQ(text(xy(1.5, -2), 3), "(E=1.500,N=-2.000)");
    EXPECT_EQ(text(xy(1.5, 2.5), 2), "(E=1.50,N=2.50)");
    EXPECT_EQ(text(xy(1.5, 2.5)), "(E=1.500000,N=2.500000)");
    EXPECT_EQ(text(xy(1.5, 2.5), 0), "(E=2,N=2)");
    EXPECT_EQ(text(xyPair(xy(0, 1), xy(2, 3)), 1), "[(E=0.0,N=1.0),(E=2.0,N=3.0)]");
    EXPECT_EQ(text(CompGeom::Primitives::SBoundingBox(0, 0, 10, 5), 1), "[ll(E=0.0,N=0.0):ur(E=10.0,N=5.0)]");
    const Guidance::CWindow w(xy(0, 0), xy(1, 0), xy(1, 1), xy(0, 1));
    EXPECT_EQ(text(w, 0), "CWindow(A=(E=0,N=0),B=(E=1,N=0),C=(E=1,N=1),D=(E=0,N=1))");
}

TEST(DebugOutput, OneDecimalForms)
{
    EXPECT_EQ(text(CompGeom::Primitives::SCircle(xy(3.25, -4), 12.06), 9), "[r=12.1,(3.2,-4.0)]");
    EXPECT_EQ(text(std::pair<double, double>(1.25, 2.75)), "(E=1.2,N=2.8)");
    const std::pair<std::pair<double, double>, std::pair<double, double>> pp({1, 2}, {3, 4});
    EXPECT_EQ(text(pp), "[(E=1.0,N=2.0),(E=3.0,N=4.0)]");
    EXPECT_EQ(text(line(1, 2, 3, 4), 5), text(pp));
}

TEST(DebugOutput, EnumeratorsAndTheirOtherTexts)
{
    using namespace CompGeom::Primitives;
    using namespace CompGeom::Intersections;
    struct Case
    {
        std::function<void(std::ostream&)> write;
        const char* expected;
    };
    const Case cases[] = {
        {[](std::ostream& os) { os << Partial; }, "Partial"},
        {[](std::ostream& os) { os << static_cast<EMatchKind>(3); }, "???"},
        {[](std::ostream& os) { os << AtEnd << BeforeStart; }, "AtEndBeforeStart"},
        {[](std::ostream& os) { os << static_cast<EIntersectionLocation>(-1); }, "???"},
        {[](std::ostream& os) { os << LowToHighYIgnoreX << HighToLowXHighToLowY; },
         "LowToHighYIgnoreXHighToLowXHighToLowY"},
        {[](std::ostream& os) { os << LowToHighXLowToHighY; }, "LowToHighXLowToHighY"},
        {[](std::ostream& os) { os << static_cast<ESortOrder>(12); }, "???"},
        {[](std::ostream& os) { os << Downstream; }, "Downstream"},
        {[](std::ostream& os) { os << static_cast<EStreamDirection>(2); }, "Unknown"},
        {[](std::ostream& os) { os << Same; }, "Same"},
        {[](std::ostream& os) { os << static_cast<ESide>(7); }, "???"},
        {[](std::ostream& os) { os << StartPoint << EndPoint; }, "StartingEnding"},
        {[](std::ostream& os) { os << static_cast<EWhichPoint>(5); }, "Starting"},
        {[](std::ostream& os) { os << Guidance::MoveToLeft << Guidance::OnLine; }, "MoveToLeftOnLine"},
        {[](std::ostream& os) { os << static_cast<Guidance::CrossTrackDirection>(-3); }, "MoveToLeft"},
        {[](std::ostream& os) { os << Coincident << None; }, "CoincidentNone"},
        {[](std::ostream& os) { os << static_cast<ELineIntersection>(9); }, "Parallel"},
        {[](std::ostream& os) { os << ExtendLine << SegmentOnly; }, "ExtendLineSegmentOnly"},
        {[](std::ostream& os) { os << NorthWest << SouthWest; }, "NWSW"},
        {[](std::ostream& os) { os << static_cast<EQuadrant>(9); }, "SE"},
    };
    for (const Case& c : cases)
    {
        std::ostringstream os;
        c.write(os);
        EXPECT_EQ(os.str(), c.expected);
    }
}

TEST(DebugOutput, FailedStreamTakesNothing)
{
    std::ostringstream os;
    os.setstate(std::ios::failbit);
    os << xy(1, 2) << CompGeom::Primitives::Left;
    EXPECT_EQ(os.str(), "");
}

TEST(DebugOutput, BinaryDigits)
{
    struct Case
    {
        uint32_t value;
        int minDigits;
        const char* expected;
    };
    const Case cases[] = {
        {5, 0, "101"},
        {5, 8, "00000101"},
        {0, 0, "0"},
        {0, -1, ""},
        {1, 1, "1"},
        {2, 1, "10"},
        {2, 5, "00010"},
        {0, 3, "000"},
        {0x80000000u, 0, "10000000000000000000000000000000"},
        {0xFFFFFFFFu, 4, "11111111111111111111111111111111"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strToBinary(c.value, c.minDigits), c.expected) << c.value << " " << c.minDigits;
}
