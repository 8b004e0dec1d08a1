// A journal of the geometry kernel carried across UTM zones by the projection.
#include "Geodetic/Geodetic.h"
#include "Geometry/CompGeom/CompGeom_Deltas.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

namespace DeltasAcrossZonesTestFile {

using namespace CompGeom::Deltas;

namespace
{
std::string textOf(const Deltas& d)
{
    std::ostringstream os;
    os << d;
    return os.str();
}
} // namespace

TEST(Deltas, JournalOfAnotherZoneMovesIntoTheWorkingZone)
{
    // 45 N 12 E in zones 32 and 33, as GeographicLib's GeoConvert gives them.
    Deltas d;
    d.recordAddPoint(xy(736446.03, 4987329.50));
    // Both ends equal the recorded point, so after the move they must land exactly where the point
    // does.
    d.recordAddLine(line(736446.03, 4987329.50, 736446.03, 4987329.50));
    d.recordAreaChange(12.5);
    d.transform(TranslatorXY<CGeodetic::TransformAcrossZones>(
        CGeodetic::TransformAcrossZones(32, CDefine::NORTH, 33, CDefine::NORTH)));
    // The casts rely on the recording order: first the point, then the line.
    const xy p = static_cast<const DeltaPointEntry*>(*d.begin())->point();
    EXPECT_NEAR(p.x, 263553.97, 0.01);
    EXPECT_NEAR(p.y, 4987329.50, 0.01);
    const line l = static_cast<const DeltaLineEntry*>(*std::next(d.begin()))->segment();
    EXPECT_EQ(l.stP1, p);
    EXPECT_EQ(l.stP2, p);

    d.transform(TranslatorXY<CGeodetic::TransformAcrossZones>(
        CGeodetic::TransformAcrossZones(33, CDefine::NORTH, 32, CDefine::NORTH)));
    const xy back = static_cast<const DeltaPointEntry*>(*d.begin())->point();
    EXPECT_NEAR(back.x, 736446.03, 1e-6);
    EXPECT_NEAR(back.y, 4987329.50, 1e-6);
    // An area is no coordinate, so two moves leave 12.5 as recorded. The text after the last
    // newline is the last entry; without a newline, npos + 1 wraps to 0 and the whole text is
    // compared.
    EXPECT_EQ(textOf(d).substr(textOf(d).rfind('\n') + 1), "Area(12.5)");
}

}  // namespace DeltasAcrossZonesTestFile
