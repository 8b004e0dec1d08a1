/*
 * Checks how a BoundedRegion stores one field outline and the holes in it, and what it derives
 * from them: numbers, areas, containment and extent. Outlines enter through a closed
 * BoundaryCollector ring, or as polygons in a CGeoObjectSet that was read from a file or built by
 * hand. A number of 0 means the boundary was refused. The file tests need the UTM zone and
 * hemisphere set before any position is made, and they write the file completely before reading it
 * back.
 */
#include "Model/BoundedRegion.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolygonBoundary.h"
#include "AgData/CPolygon.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Geodetic/CPosition.h"
#include "Geometry/PSO/CompGeom_PSO_Polygon.h"
#include "Model/BoundaryCollector.h"
#include "TestEnv.h"

// Boost 1.74's geometry pulls in a header it has deprecated itself; its note is noise here.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace BoundedRegionTestFile {

namespace bg = boost::geometry;

namespace
{

// A closed ring in a collector of its own, on the centre path.
std::unique_ptr<BoundaryCollector> ring(const std::vector<xy>& pts)
{
    // Auto-close is off in a new collector, so it records from the first point and close() has to
    // end the ring.
    auto c = std::make_unique<BoundaryCollector>(0.0);
    for (const xy& p : pts)
        c->addPoint(p);
    c->close();
    return c;
}

std::vector<xy> square(double x0, double y0, double s, bool clockwise = false)
{
    // Corners run counter-clockwise. Reversing all but the first flips the direction and keeps the
    // start: (0,0), (0,s), (s,s), (s,0) for a square at the origin.
    std::vector<xy> pts{xy(x0, y0), xy(x0 + s, y0), xy(x0 + s, y0 + s), xy(x0, y0 + s)};
    if (clockwise)
        std::reverse(pts.begin() + 1, pts.end());
    return pts;
}

std::vector<xy> rectangle(double x0, double y0, double w, double h)
{
    return {xy(x0, y0), xy(x0 + w, y0), xy(x0 + w, y0 + h), xy(x0, y0 + h)};
}

unsigned addField(BoundedRegion& r, const std::vector<xy>& pts)
{
    // The temporary collector lives until the end of this statement, so the region cannot rely on
    // it afterwards and must hold a polygon of its own.
    return r.addFieldBoundary(ring(pts).get(), BoundaryCollector::CentrePath, 0.0);
}

unsigned addHole(BoundedRegion& r, const std::vector<xy>& pts)
{
    return r.addInternalBoundary(ring(pts).get(), BoundaryCollector::CentrePath, 0.0);
}

class BoundedRegionTest : public ::testing::Test
{
protected:
    // Smallest area in square metres that a boundary may have; a 5 m square (25) is refused, a 10
    // m square (100) is kept.
    BoundedRegion region{50.0};
};

} // namespace

TEST_F(BoundedRegionTest, NumbersOnlyGrowAndAFieldReplacesTheField)
{
    // A null collector is refused with 0 and uses up no number, so the next boundary still gets 1.
    EXPECT_EQ(region.addFieldBoundary(nullptr, 0, 0.0), 0u);
    EXPECT_EQ(addField(region, square(0, 0, 100)), 1u);
    EXPECT_EQ(addHole(region, square(10, 10, 10)), 2u);
    EXPECT_EQ(addHole(region, square(40, 40, 10, true)), 3u);
    EXPECT_EQ(region.fieldBoundaryCount(), 1u);
    EXPECT_EQ(region.internalBoundaryCount(), 2u);

    // A second field boundary takes the place of the first; the holes stay.
    EXPECT_EQ(addField(region, square(0, 0, 200, true)), 4u);
    EXPECT_EQ(region.fieldBoundaryCount(), 1u);
    EXPECT_EQ(region.internalBoundaryCount(), 2u);
    // Number 1 went with the replaced field; asking for a number that is gone gives 0 instead of
    // failing.
    EXPECT_EQ(region.boundaryArea(1), 0.0);
    EXPECT_NEAR(region.boundaryArea(4), 40000.0, 1e-6);
    EXPECT_NEAR(region.boundaryArea(3), 100.0, 1e-6) << "absolute value of the hole's area";

    EXPECT_TRUE(region.removeBoundary(2));
    EXPECT_FALSE(region.removeBoundary(2));
    EXPECT_EQ(region.internalBoundaryCount(), 1u);

    // A refused boundary leaves everything, the count included, as it was.
    EXPECT_EQ(addField(region, square(0, 0, 5)), 0u);
    // The refused 25 m² field neither took number 5 nor removed the field stored under 4.
    EXPECT_EQ(region.lastNumber(), 4u);
    EXPECT_NEAR(region.fieldArea(), 40000.0, 1e-6);

    region.clear();
    EXPECT_TRUE(region.boundaries().empty());
    EXPECT_EQ(addHole(region, square(0, 0, 10)), 5u) << "a clear does not reset the numbers";

    // From here the two kinds are removed separately, and each removal must leave the other kind
    // alone.
    region.removeInternalBoundaries();
    EXPECT_FALSE(region.haveInternalBoundary());
    addField(region, square(0, 0, 100));
    addHole(region, square(10, 10, 10));
    region.removeFieldBoundaries();
    EXPECT_FALSE(region.haveFieldBoundary());
    EXPECT_TRUE(region.haveInternalBoundary());
}

TEST_F(BoundedRegionTest, MinimumAreaForHoles)
{
    ASSERT_NE(addField(region, square(0, 0, 100)), 0u);
    EXPECT_EQ(addHole(region, rectangle(10, 10, 6, 5)), 0u) << "30 m² is refused";
    EXPECT_EQ(region.internalBoundaryCount(), 0u);
    const unsigned hole = addHole(region, rectangle(10, 10, 10, 6));
    ASSERT_NE(hole, 0u) << "60 m² is stored";
    // Holes are stored with a negative area, whichever way they were driven; boundaryArea() and
    // internalArea() give it without the sign.
    EXPECT_NEAR(region.boundaries().at(hole)->area, -60.0, 1e-6);
}

TEST_F(BoundedRegionTest, Areas)
{
    EXPECT_EQ(region.netArea(), 0.0);
    // Only a hole: nothing to work.
    addHole(region, square(0, 0, 100));
    EXPECT_EQ(region.fieldArea(), 0.0);
    EXPECT_NEAR(region.internalArea(), 10000.0, 1e-6);
    // Plain subtraction would give -10000 here; without a field the net area stays at 0.
    EXPECT_EQ(region.netArea(), 0.0);

    region.clear();
    addField(region, rectangle(0, 0, 500, 200)); // 10 ha
    addHole(region, square(100, 50, 100));       // 1 ha
    EXPECT_NEAR(region.fieldArea(), 100000.0, 1e-6);
    EXPECT_NEAR(region.internalArea(), 10000.0, 1e-6);
    EXPECT_NEAR(region.netArea(), 90000.0, 1e-6);
}

// A noisy driven loop: the region's area against Boost.Geometry's area of the same points.
TEST_F(BoundedRegionTest, AreaOfAnIrregularFieldMatchesBoost)
{
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    std::vector<xy> pts;
    // The two false arguments declare a counter-clockwise, open ring, which matches the points
    // below: the angle grows and the first point is not repeated. With other settings the
    // reference area could change sign or miss the last side.
    bg::model::polygon<bg::model::d2::point_xy<double>, false, false> reference;
    for (int i = 0; i < 360; i += 3)
    {
        const double a = i * M_PI / 180.0;
        // The radius stays between 109.5 and 190.5 m while the angle only increases, so the
        // three-lobed outline of 120 points cannot cross itself.
        const double r = 150.0 + 40.0 * std::sin(3.0 * a) + noise(gen);
        pts.emplace_back(500.0 + r * std::cos(a), 800.0 + r * std::sin(a));
        bg::append(reference.outer(), bg::model::d2::point_xy<double>(pts.back().x, pts.back().y));
    }
    ASSERT_NE(addField(region, pts), 0u);
    EXPECT_NEAR(region.fieldArea(), bg::area(reference), 1e-6 * bg::area(reference));
}

TEST_F(BoundedRegionTest, ContainsAndExtent)
{
    // With no boundary at all, no point is inside and the extent is a box of zeros.
    EXPECT_FALSE(region.contains(xy(0, 0)));
    EXPECT_EQ(region.extent(), CompGeom::Primitives::SBoundingBox(0.0, 0.0, 0.0, 0.0));

    addField(region, square(0, 0, 100, true));
    addHole(region, square(40, 40, 20));
    struct Case
    {
        xy p;
        bool inside;
    };
    // The hole spans 40 to 60 both ways: (50, 50) falls in it, while (35, 50) is 5 m to its left
    // and still in the field.
    for (const Case& k : {Case{xy(10, 10), true}, Case{xy(50, 50), false}, Case{xy(150, 50), false},
                          Case{xy(-1, 50), false}, Case{xy(35, 50), true}, Case{xy(99, 99), true}})
        EXPECT_EQ(region.contains(k.p), k.inside) << k.p.x << "," << k.p.y;

    const CompGeom::Primitives::SBoundingBox box = region.extent();
    EXPECT_DOUBLE_EQ(box.minX, 0.0);
    EXPECT_DOUBLE_EQ(box.minY, 0.0);
    EXPECT_DOUBLE_EQ(box.maxX, 100.0);
    EXPECT_DOUBLE_EQ(box.maxY, 100.0);

    // Only holes: inside none of them is not yet inside a field, but the test asks nothing more.
    region.removeFieldBoundaries();
    // Without a field a point counts as contained unless a hole covers it, unlike in an entirely
    // empty region, which contains nothing.
    EXPECT_TRUE(region.contains(xy(10, 10)));
    EXPECT_FALSE(region.contains(xy(50, 50)));
    addHole(region, square(200, -30, 10));
    // With no field the box spans the holes: 40 to 60 on both axes joined with x 200 to 210 and y
    // -30 to -20.
    const CompGeom::Primitives::SBoundingBox holes = region.extent();
    EXPECT_DOUBLE_EQ(holes.minX, 40.0);
    EXPECT_DOUBLE_EQ(holes.minY, -30.0);
    EXPECT_DOUBLE_EQ(holes.maxX, 210.0);
    EXPECT_DOUBLE_EQ(holes.maxY, 60.0);
}

namespace
{

class BoundedRegionFile : public BoundedRegionTest
{
protected:
    void SetUp() override
    {
        // Positions need a working zone; each test runs in a process of its own.
        CPosition::iUTMZONE = 32;
        CPosition::iUTMHEMISPHERE = CDefine::NORTH;
        // Named after the running test, so that tests do not overwrite each other's files.
        path = TestEnv::root() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bnd";
    }

    // Gives back the result of writeToFile(), which is false when there was nothing to write. The
    // data section is opened and ended around it either way, and the file is closed so that read()
    // finds it complete. EXPECT is used because ASSERT cannot return from a function with a
    // result.
    bool write(const BoundedRegion& r)
    {
        CGMFile f(path.c_str(), 0);
        EXPECT_EQ(f.iCreate(), 0);
        EXPECT_EQ(f.iOpen(CFileBase::Write), 0);
        f.vWriteStartData();
        const bool ok = r.writeToFile(&f);
        f.vWriteEndData();
        EXPECT_EQ(f.iClose(), 0);
        return ok;
    }

    std::unique_ptr<CGeoObjectSet> read()
    {
        auto set = std::make_unique<CGeoObjectSet>(0, 0);
        // The set is told that it holds boundary data before the file is read into it.
        set->vSetFileType(CKeyword::I_FT_BND);
        CGMFile f(path.c_str(), 0);
        EXPECT_EQ(f.iOpen(CFileBase::Read), 0);
        EXPECT_EQ(set->iReadFromFile(&f, 0, nullptr), 0);
        f.iClose();
        return set;
    }

    // Builds a polygon as a loader would meet it, with ID and side chosen by the test. The points
    // do not repeat the first one; passing false for close leaves the ring open.
    static std::unique_ptr<CPolygon> polygon(unsigned id, int side, const std::vector<xy>& pts, bool close = true)
    {
        auto p = std::make_unique<CPolygon>(0, 0);
        p->vSetID(id);
        p->vSetSide(side);
        for (const xy& q : pts)
            p->vAddElement(CPosition(CDefine::UTM, xyz(q.x, q.y, 0.0), timeval{}, CDefine::NOZONE,
                                     CDefine::NOQUADRANT));
        if (close)
            p->vClose();
        return p;
    }

    std::string path;
};

} // namespace

TEST_F(BoundedRegionFile, RoundTripKeepsNumbersKindsAndOutlines)
{
    // Easting and northing inside the zone chosen in SetUp, since the file stores latitude and
    // longitude and small local coordinates would not be realistic positions.
    const double e0 = 500000.0, n0 = 5300000.0;
    addHole(region, square(e0 + 10, n0 + 10, 10));          // 1, stays when the field is replaced
    addField(region, square(e0, n0, 100));                   // 2
    addField(region, square(e0, n0, 120, true));             // 3 replaces 2
    addHole(region, rectangle(e0 + 50, n0 + 50, 20, 10));    // 4
    ASSERT_EQ(region.boundaries().size(), 3u);
    ASSERT_TRUE(write(region));

    // The file holds one polygon per boundary with its number and kind.
    std::unique_ptr<CGeoObjectSet> set = read();
    // Keyed by ID, so the order of the polygons in the file does not matter. Side 1 marks the
    // field and side 2 a hole; number 2, replaced by 3, must be absent.
    std::map<unsigned, int> kinds;
    for (auto it = set->begin(CGeoData::I_CLASS_POLYGON); it != set->end(); ++it)
        kinds[it->uiGetID()] = static_cast<const CPolygon&>(*it).iGetSide();
    EXPECT_EQ(kinds, (std::map<unsigned, int>{{1, 2}, {3, 1}, {4, 2}}));

    BoundedRegion loaded(50.0);
    // This field gets number 1, which is also the number of a hole in the file. After the load, 1
    // must be the hole and nothing of this square may remain.
    addField(loaded, square(0, 0, 1000)); // replaced by the load
    ASSERT_TRUE(loaded.loadFromSet(std::move(set)));
    EXPECT_EQ(loaded.lastNumber(), 4u);
    ASSERT_EQ(loaded.boundaries().size(), region.boundaries().size());
    for (const auto& [number, polygon] : region.boundaries())
    {
        SCOPED_TRACE(number);
        ASSERT_EQ(loaded.boundaries().count(number), 1u);
        const auto& other = *loaded.boundaries().at(number);
        const std::vector<xy> a = BoundedRegion::outline(*polygon);
        std::vector<xy> b = BoundedRegion::outline(other);
        // The file keeps positions (as latitude and longitude) to a few millimetres.
        double perimeter = 0.0;
        // The modulo joins the last point to the first, so the closing side is counted too.
        for (std::size_t i = 0; i < a.size(); ++i)
            perimeter += std::hypot(a[(i + 1) % a.size()].x - a[i].x, a[(i + 1) % a.size()].y - a[i].y);
        // Shifting an outline by 5 mm all round changes its area by about 0.005 times its
        // perimeter: 2.4 m² for the 120 m field with its 480 m.
        EXPECT_NEAR(other.area, polygon->area, 0.005 * perimeter);
        ASSERT_EQ(a.size(), b.size());
        // Same ring, perhaps from another vertex or the other way round.
        const auto at = std::find_if(b.begin(), b.end(), [&](const xy& q) {
            return std::hypot(q.x - a[0].x, q.y - a[0].y) < 0.01;
        });
        // Stops here if no vertex matches, because the rotation below needs a valid starting
        // point.
        ASSERT_NE(at, b.end());
        // Brings the matching vertex to the front. If the second vertex then differs, the ring
        // runs the other way, and reversing the rest lines both up for the comparison point by
        // point.
        std::rotate(b.begin(), at, b.end());
        if (a.size() > 2 && std::hypot(b[1].x - a[1].x, b[1].y - a[1].y) > 0.01)
            std::reverse(b.begin() + 1, b.end());
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_LT(std::hypot(b[i].x - a[i].x, b[i].y - a[i].y), 0.01) << i;
    }
    // The net area is 14400 - 100 - 200 = 14100 m². The single tolerances of 2.4, 0.2 and 0.3 add
    // up to 2.9, within the 5 allowed.
    EXPECT_NEAR(loaded.netArea(), region.netArea(), 5.0);
}

TEST_F(BoundedRegionFile, LoadSkipsWhatCannotBeABoundary)
{
    const double e0 = 400000.0, n0 = 6000000.0;
    // The set is filled by hand, without a file, so each polygon can break one condition: no ID,
    // under 50 m², not closed, or an ID used twice.
    auto set = std::make_unique<CGeoObjectSet>(0, 0);
    set->vAppendElement(polygon(3, CPolygon::I_SIDE_EXTERIOR, square(e0, n0, 100)));
    set->vAppendElement(polygon(0, CPolygon::I_SIDE_INTERIOR, square(e0 + 10, n0 + 10, 10)));  // no ID
    set->vAppendElement(polygon(5, CPolygon::I_SIDE_INTERIOR, square(e0 + 10, n0 + 10, 5)));   // too small
    set->vAppendElement(polygon(6, CPolygon::I_SIDE_INTERIOR, square(e0 + 40, n0 + 40, 10), false)); // open
    set->vAppendElement(polygon(2, CPolygon::I_SIDE_INTERIOR, square(e0 + 60, n0 + 60, 10)));
    set->vAppendElement(polygon(2, CPolygon::I_SIDE_INTERIOR, square(e0 + 70, n0 + 70, 20))); // replaces 2
    // A boundary object of another class with a free ID is not a bounded-region polygon.
    auto other = std::make_unique<CPolygonBoundary>(*polygon(9, CPolygon::I_SIDE_EXTERIOR, square(e0, n0, 50)));
    // Given an ID of its own, so that it is the class and not a missing ID that keeps this object
    // out.
    other->vSetID(9);
    set->vAppendElement(std::move(other));
    ASSERT_TRUE(region.loadFromSet(std::move(set)));
    // Skipped objects do not raise the counter, although IDs 5, 6 and 9 were in the set.
    EXPECT_EQ(region.lastNumber(), 3u);
    ASSERT_EQ(region.boundaries().size(), 2u);
    EXPECT_NEAR(region.boundaries().at(3)->area, 10000.0, 1e-3);
    // The later polygon with ID 2 wins: 20 x 20 m instead of 10 x 10, negative as a hole.
    EXPECT_NEAR(region.boundaries().at(2)->area, -400.0, 1e-3);
    EXPECT_EQ(addHole(region, square(e0 + 20, n0 + 20, 10)), 4u) << "numbers go on from the highest loaded";

    // Without a set nothing changes.
    EXPECT_FALSE(region.loadFromSet(nullptr));
    // The two loaded boundaries and the hole added just above are still there.
    EXPECT_EQ(region.boundaries().size(), 3u);
}

TEST_F(BoundedRegionFile, EmptyRegionWritesAnEmptyDataSection)
{
    EXPECT_FALSE(write(region)) << "nothing was written";
    std::unique_ptr<CGeoObjectSet> set = read();
    EXPECT_EQ(set->uiGetObjCount(), 0u);
    // An empty set is a valid load and returns true; it is the null set that is refused.
    ASSERT_TRUE(region.loadFromSet(std::move(set)));
    EXPECT_TRUE(region.boundaries().empty());
    EXPECT_EQ(region.lastNumber(), 0u);
}

}  // namespace BoundedRegionTestFile
