/*
 * Fixes the debug text of the geometry types and enumerators. Points, pairs and boxes follow the
 * stream's precision, which the second argument of text sets, while circles and segments keep a
 * form of their own whatever it is. Enumerators print a name, and values outside the enumeration
 * still print something.
 */
#include "Geometry/CompGeom/CompGeom_DebugOutput.h"

#include "PrintedText.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <iterator>
#include <sstream>

namespace DebugOutputTestFile {

using PrintedText::Case;
using PrintedText::text;
using PrintedText::vCheck;

TEST(GeometryDebugOutput, PointFormsFollowTheStreamPrecision)
{
    EXPECT_EQ(text(xy(1.5, -2), 3), "(E=1.500,N=-2.000)");
    EXPECT_EQ(text(xy(1.5, 2.5), 2), "(E=1.50,N=2.50)");
    EXPECT_EQ(text(xy(1.5, 2.5)), "(E=1.500000,N=2.500000)");
    // Both print as 2 because exact halves round to the even digit.
    EXPECT_EQ(text(xy(1.5, 2.5), 0), "(E=2,N=2)");
    EXPECT_EQ(text(xyPair(xy(0, 1), xy(2, 3)), 1), "[(E=0.0,N=1.0),(E=2.0,N=3.0)]");
    EXPECT_EQ(text(CompGeom::Primitives::SBoundingBox(0, 0, 10, 5), 1), "[ll(E=0.0,N=0.0):ur(E=10.0,N=5.0)]");
}

TEST(GeometryDebugOutput, OneDecimalForms)
{
    // Precision 9 is ignored. 3.25 is an exact half and becomes 3.2, while 12.06 rounds up to
    // 12.1.
    EXPECT_EQ(text(CompGeom::Primitives::SCircle(xy(3.25, -4), 12.06), 9), "[r=12.1,(3.2,-4.0)]");
    // A segment prints as the pair of its ends does.
    const std::pair<std::pair<double, double>, std::pair<double, double>> pp({1, 2}, {3, 4});
    EXPECT_EQ(text(line(1, 2, 3, 4), 5), text(pp));
}

TEST(GeometryDebugOutput, EnumeratorsAndTheirOtherTexts)
{
    using namespace CompGeom::Primitives;
    using namespace CompGeom::Intersections;
    const Case cases[] = {
        {[](std::ostream& os) { os << AtEnd << BeforeStart; }, "AtEndBeforeStart"},
        {[](std::ostream& os) { os << static_cast<EIntersectionLocation>(-1); }, "???"},
        {[](std::ostream& os) { os << Same; }, "Same"},
        {[](std::ostream& os) { os << static_cast<ESide>(7); }, "???"},
        {[](std::ostream& os) { os << StartPoint << EndPoint; }, "StartingEnding"},
        {[](std::ostream& os) { os << static_cast<EWhichPoint>(5); }, "Starting"},
        {[](std::ostream& os) { os << Coincident << None; }, "CoincidentNone"},
        {[](std::ostream& os) { os << static_cast<ELineIntersection>(9); }, "Parallel"},
        {[](std::ostream& os) { os << ExtendLine << SegmentOnly; }, "ExtendLineSegmentOnly"},
        {[](std::ostream& os) { os << NorthWest << SouthWest; }, "NWSW"},
        {[](std::ostream& os) { os << static_cast<EQuadrant>(9); }, "SE"},
    };
    vCheck(cases, std::size(cases));
}

TEST(GeometryDebugOutput, FailedStreamTakesNothing)
{
    std::ostringstream os;
    os.setstate(std::ios::failbit);
    os << xy(1, 2) << CompGeom::Primitives::Left;
    EXPECT_EQ(os.str(), "");
}

}  // namespace DebugOutputTestFile
