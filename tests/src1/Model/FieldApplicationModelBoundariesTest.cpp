// Boundaries of the field application model: marking by driving, the edge chosen for field and
// internal boundaries, the virtual copy, the regions' signals and the inside test per fix.
#include "ModelTestSupport.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolygon.h"
#include "Define/CKeyword.h"
#include "Geometry/PSO/CompGeom_PSO_Polygon.h"
#include "Model/BoundaryCollector.h"
#include "Model/BoundedRegion.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace FieldApplicationModelBoundariesTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;
using ModelTest::kE0;
using ModelTest::kN0;
using ModelTest::SignalRecorder;
using ModelTest::StraightDrive;

namespace
{

constexpr double kPi = std::numbers::pi;

class ModelBoundaries : public ::testing::Test
{
protected:
    void SetUp() override { ModelTest::vUseDriveZone(); }

    // Drives around a circle at 10 m/s, 10 fixes a second, from the angle start (math radians)
    // for the given number of fixes. Returns the angle reached.
    double circle(double radius, bool clockwise, double start, int fixes)
    {
        const double step = (clockwise ? -1.0 : 1.0) * 1.0 / radius;
        double a = start;
        for (int i = 0; i < fixes; ++i)
        {
            a += step;
            fix(kE0 + radius * std::cos(a), kN0 + radius * std::sin(a));
        }
        return a;
    }

    void fix(double east, double north)
    {
        clock.advance(std::chrono::milliseconds(100));
        m_ms += 100;
        model().updatePosition(ModelTest::fixAt(east, north, m_ms), 2, 138, 100, false);
    }

    // A field boundary marked around a circle of radius 30 m with auto-close: lead-in, start,
    // then round until the collector closes itself.
    void markCircle(FieldApplicationModel::BoundaryTypes type, bool clockwise, double offset = 0.0)
    {
        Model& m = model();
        double a = circle(30.0, clockwise, 0.0, 10);
        m.boundariesPart().startBoundary(type, FieldApplicationModel::MarkAtSprayWidth, true, offset);
        for (int i = 0; i < 1000 && m.boundariesPart().boundaryCollectionActive(); ++i)
            a = circle(30.0, clockwise, a, 1);
        ASSERT_FALSE(m.boundariesPart().boundaryCollectionActive()) << "closed by itself";
    }

    static std::unique_ptr<CPolygon> polygon(unsigned id, int side, const std::vector<xy>& pts)
    {
        auto p = std::make_unique<CPolygon>(0, 0);
        p->vSetID(id);
        p->vSetSide(side);
        for (const xy& q : pts)
            p->vAddElement(CPosition(CDefine::UTM, xyz(kE0 + q.x, kN0 + q.y, 0.0), timeval{}, CDefine::NOZONE,
                                     CDefine::NOQUADRANT));
        p->vClose();
        return p;
    }

    static std::vector<xy> rect(double x0, double y0, double w, double h)
    {
        return {xy(x0, y0), xy(x0 + w, y0), xy(x0 + w, y0 + h), xy(x0, y0 + h)};
    }

    static std::unique_ptr<CGeoObjectSet> set()
    {
        auto s = std::make_unique<CGeoObjectSet>(0, 0);
        s->vSetFileType(CKeyword::I_FT_BND);
        return s;
    }

    SvClock::ScopedFakeClock clock;
    int m_ms = 36000000;
};

// The newest point of an edge path, relative to the newest centre point (both from the last fix).
xy edgeOffset(int path)
{
    const BoundaryCollector& c = *model().boundariesPart().boundaryCollector();
    return c.path(path).pendingPoint() - c.path(BoundaryCollector::CentrePath).pendingPoint();
}

struct SFractionCase
{
    const char* name;
    std::vector<double> boom;
    double guidanceWidth;
    FieldApplicationModel::MarkBoundaryOptions option;
    double edge1; // east of the centre when driving north
    double edge2;
    double leave;
    double close;
};

class ModelBoundaryFractions : public ModelBoundaries, public ::testing::WithParamInterface<SFractionCase>
{
};

// Driving north, section 0 is on the west: the edges lie 2.5 cm inside the chosen width.
TEST_P(ModelBoundaryFractions, EdgesAndAutoCloseDistances)
{
    const SFractionCase& k = GetParam();
    Model& m = model();
    ModelTest::vSetBoom(k.boom);
    m.boomPart().setGuidanceWidth(k.guidanceWidth);
    StraightDrive drive(clock, kE0, kN0, 0.0, 3.0);
    drive.vDrive(20);
    m.boundariesPart().startBoundary(FieldApplicationModel::External, k.option, true, 0.0);
    drive.vDrive(3);
    const BoundaryCollector& c = *m.boundariesPart().boundaryCollector();
    EXPECT_DOUBLE_EQ(c.leaveDistance2(), k.leave * k.leave);
    EXPECT_DOUBLE_EQ(c.closeDistance2(), k.close * k.close);
    const xy e1 = edgeOffset(BoundaryCollector::Edge1Path);
    const xy e2 = edgeOffset(BoundaryCollector::Edge2Path);
    EXPECT_NEAR(e1.x, k.edge1, 1e-3);
    EXPECT_NEAR(e2.x, k.edge2, 1e-3);
    EXPECT_NEAR(e1.y, 0.0, 1e-3);
    EXPECT_NEAR(e2.y, 0.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Options, ModelBoundaryFractions,
    ::testing::Values(SFractionCase{"SprayWidth12", {12.0}, 5.0, FieldApplicationModel::MarkAtSprayWidth, -5.975,
                                    5.975, 60.0, 12.0},
                      SFractionCase{"GuidanceWidth3", {6.0, 6.0}, 3.0, FieldApplicationModel::MarkAtGuidanceWidth,
                                    -1.475, 1.475, 50.0, 10.0},
                      // No section open: as the spray width.
                      SFractionCase{"ActiveSectionsNoneOpen", {2.0, 2.0, 2.0, 2.0}, 5.0,
                                    FieldApplicationModel::MarkAtActiveSections, -3.975, 3.975, 50.0, 10.0},
                      // A boom without width: both edges on the (empty) boom, no NaN.
                      SFractionCase{"ZeroWidthBoom", {0.0, 0.0, 0.0}, 5.0, FieldApplicationModel::MarkAtSprayWidth,
                                    0.0, 0.0, 50.0, 10.0}),
    [](const ::testing::TestParamInfo<SFractionCase>& info) { return std::string(info.param.name); });

// A boom whose sections all have width 0 (after one with width: its section lines may stay).
TEST_F(ModelBoundaries, ZeroWidthBoomMarksWithoutNaN)
{
    Model& m = model();
    ModelTest::vSetBoom({6.0, 6.0});
    StraightDrive drive(clock, kE0, kN0, 0.0, 3.0);
    drive.vDrive(20);
    ModelTest::vSetBoom({0.0, 0.0});
    drive.vDrive(5);
    m.boundariesPart().startBoundary(FieldApplicationModel::External, FieldApplicationModel::MarkAtActiveSections, true,
                                     0.0);
    drive.vDrive(5);
    for (int path : {BoundaryCollector::Edge1Path, BoundaryCollector::Edge2Path})
    {
        const xy p = m.boundariesPart().boundaryCollector()->path(path).pendingPoint();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << path;
    }
    m.boundariesPart().finishBoundary();
    EXPECT_TRUE(std::isfinite(m.boundariesPart().boundedArea()));
}

// Sections 0 and 1 of four 2 m sections open (the left half inside the field, Auto mode): the
// edges span those two sections.
TEST_F(ModelBoundaries, ActiveSectionsMarkTheOpenSpan)
{
    Model& m = model();
    ModelTest::vSetBoom({2.0, 2.0, 2.0, 2.0});
    auto field = set();
    field->vAppendElement(polygon(1, CPolygon::I_SIDE_EXTERIOR, rect(-200.0, -100.0, 200.0, 400.0)));
    m.boundariesPart().switchBoundedRegionData(std::move(field), nullptr);
    ASSERT_TRUE(m.boundariesPart().haveValidBoundedRegion());
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    StraightDrive drive(clock, kE0, kN0, 0.0, 3.0);
    drive.vDrive(40);
    ASSERT_DOUBLE_EQ(m.boomPart().activeSpanWidth(), 4.0);
    ASSERT_DOUBLE_EQ(m.boomPart().activeSpanOffset(), -2.0);
    m.boundariesPart().startBoundary(FieldApplicationModel::Internal, FieldApplicationModel::MarkAtActiveSections, true,
                                     0.0);
    drive.vDrive(3);
    // Fractions 0.003125 and 0.496875 of the 8 m boom from its west end at -4 m.
    EXPECT_NEAR(edgeOffset(BoundaryCollector::Edge1Path).x, -3.975, 1e-3);
    EXPECT_NEAR(edgeOffset(BoundaryCollector::Edge2Path).x, -0.025, 1e-3);
    EXPECT_DOUBLE_EQ(m.boundariesPart().boundaryCollector()->closeDistance2(), 100.0);
}

// Around a 30 m circle with a 6 m boom: the field boundary is the outer edge (radius 32.975) in
// either direction, a hole the inner edge (radius 27.025); the closing chord costs a little.
TEST_F(ModelBoundaries, MarkedBoundaryTakesTheOuterOrInnerEdge)
{
    struct Case
    {
        FieldApplicationModel::BoundaryTypes type;
        bool clockwise;
        double radius;
    };
    for (const Case& k : {Case{FieldApplicationModel::External, true, 32.975},
                          Case{FieldApplicationModel::External, false, 32.975},
                          Case{FieldApplicationModel::Internal, true, 27.025},
                          Case{FieldApplicationModel::Internal, false, 27.025}})
    {
        SCOPED_TRACE(::testing::Message() << k.type << (k.clockwise ? " clockwise" : " counter-clockwise"));
        Model& m = model();
        m.boundariesPart().clearBoundedRegionData();
        ModelTest::vSetBoom({6.0});
        QSignalSpy added(&m, &Model::boundaryAdded);
        // Each case starts a track of its own: a fix no newer than the last restarts the vehicle
        // model, which would otherwise take the turn round within one fix for backing up.
        m_ms -= 100;
        markCircle(k.type, k.clockwise);
        ASSERT_EQ(added.count(), 1);
        const BoundedRegion& r = *m.boundariesPart().boundedRegion();
        const double expected = kPi * k.radius * k.radius;
        if (k.type == FieldApplicationModel::External)
        {
            EXPECT_NEAR(r.fieldArea(), expected, 0.02 * expected);
            EXPECT_TRUE(m.boundariesPart().haveValidBoundedRegion());
            EXPECT_NEAR(m.boundariesPart().boundedArea(), r.fieldArea(), 1e-9);
        }
        else
        {
            EXPECT_NEAR(r.internalArea(), expected, 0.02 * expected);
            EXPECT_FALSE(m.boundariesPart().haveValidBoundedRegion()) << "a hole alone is no field";
            EXPECT_EQ(m.boundariesPart().boundedArea(), 0.0);
        }
    }
}

TEST_F(ModelBoundaries, SignalsOfAMarkingAndItsRegion)
{
    Model& m = model();
    ModelTest::vSetBoom({6.0});
    SignalRecorder rec(&m);
    QSignalSpy collecting(&m, &Model::boundaryCollectionChanged);
    QSignalSpy valid(&m, &Model::validBoundedRegionChanged);
    QSignalSpy area(&m, &Model::boundedAreaChanged);
    markCircle(FieldApplicationModel::External, true);

    ASSERT_EQ(collecting.count(), 2);
    EXPECT_TRUE(collecting.at(0).at(0).toBool());
    EXPECT_FALSE(collecting.at(1).at(0).toBool());
    ASSERT_EQ(valid.count(), 2) << "first value always, then the change";
    EXPECT_TRUE(valid.at(1).at(0).toBool());
    ASSERT_EQ(area.count(), 1);
    EXPECT_DOUBLE_EQ(area.at(0).at(0).toDouble(), m.boundariesPart().boundedArea());
    EXPECT_EQ(rec.count("boundaryDataChanged"), 1);
    EXPECT_EQ(rec.count("boundaryAdded"), 1);
    EXPECT_EQ(rec.count("invalidBoundaryIgnored"), 0);
    // The auto-close happens inside a fix, before its positionHandled.
    const auto added = std::find(rec.names.begin(), rec.names.end(), "boundaryAdded");
    EXPECT_NE(std::find(added, rec.names.end(), "positionHandled"), rec.names.end());

    // Clearing drops everything and says so.
    rec.names.clear();
    m.boundariesPart().clearBoundedRegionData();
    EXPECT_EQ(rec.count("boundaryDataCleared"), 1);
    EXPECT_EQ(rec.count("dataChanged"), 1);
    EXPECT_FALSE(m.boundariesPart().haveValidBoundedRegion());
    EXPECT_EQ(valid.count(), 3);
    EXPECT_EQ(area.last().at(0).toDouble(), 0.0);
    EXPECT_FALSE(m.boundariesPart().deleteLastBoundary()) << "the region no longer holds it";
}

TEST_F(ModelBoundaries, RefusedBoundaryAndDeleteLast)
{
    Model& m = model();
    StraightDrive drive(clock, kE0, kN0, 0.0, 3.0);
    drive.vDrive(20);
    QSignalSpy ignored(&m, &Model::invalidBoundaryIgnored);
    QSignalSpy added(&m, &Model::boundaryAdded);
    m.boundariesPart().startBoundary(FieldApplicationModel::External, FieldApplicationModel::MarkAtSprayWidth, false,
                                     0.0);
    EXPECT_TRUE(m.boundariesPart().boundaryCollectionActive());
    EXPECT_TRUE(m.boundariesPart().boundaryCollectionActive(FieldApplicationModel::External));
    EXPECT_FALSE(m.boundariesPart().boundaryCollectionActive(FieldApplicationModel::Internal));
    drive.vDrive(30);
    m.boundariesPart().finishBoundary(); // a straight line encloses nothing
    EXPECT_EQ(ignored.count(), 1);
    EXPECT_EQ(added.count(), 0);
    EXPECT_FALSE(m.boundariesPart().boundaryCollectionActive());
    m.boundariesPart().finishBoundary(); // idle: nothing
    EXPECT_EQ(ignored.count(), 1);
    EXPECT_FALSE(m.boundariesPart().deleteLastBoundary());

    // Cancelling forgets the points; the tolerance is only taken while idle.
    m.boundariesPart().startBoundary(FieldApplicationModel::Internal, FieldApplicationModel::MarkAtGuidanceWidth, false,
                                     0.0);
    drive.vDrive(5);
    EXPECT_EQ(m.boundariesPart().boundaryCollector()->state(), BoundaryCollector::Collecting);
    EXPECT_TRUE(m.boundariesPart().boundaryCollector()->path(BoundaryCollector::CentrePath).hasPending());
    m.boundariesPart().cancelBoundary();
    EXPECT_FALSE(m.boundariesPart().boundaryCollectionActive());
    EXPECT_EQ(m.boundariesPart().boundaryCollector()->state(), BoundaryCollector::Empty);
    EXPECT_FALSE(m.boundariesPart().boundaryCollector()->path(BoundaryCollector::CentrePath).hasPending());
    EXPECT_EQ(ignored.count() + added.count(), 1);
}

// 10 ha with a 1 ha hole: 9 ha to work, and the inside test follows the antenna fix by fix.
TEST_F(ModelBoundaries, LoadedRegionAreasAndInsideTestPerFix)
{
    Model& m = model();
    auto field = set();
    field->vAppendElement(polygon(1, CPolygon::I_SIDE_EXTERIOR, rect(-100.0, 0.0, 200.0, 500.0)));
    field->vAppendElement(polygon(2, CPolygon::I_SIDE_INTERIOR, rect(-50.0, 200.0, 100.0, 100.0)));
    QSignalSpy changed(&m, &Model::boundaryDataChanged);
    m.boundariesPart().switchBoundedRegionData(std::move(field), nullptr);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(m.boundariesPart().haveValidBoundedRegion());
    EXPECT_FALSE(m.boundariesPart().haveValidVirtualBoundedRegion());
    EXPECT_NEAR(m.boundariesPart().boundedArea(), 90000.0, 1e-3);
    EXPECT_NEAR(m.boundariesPart().boundedRegion()->fieldArea(), 100000.0, 1e-3);

    // North from below the field, through the hole and out at the top.
    QSignalSpy inside(&m, &Model::insideBoundedRegionChanged);
    StraightDrive drive(clock, kE0, kN0 - 20.0, 0.0, 10.0);
    int mismatches = 0;
    for (int i = 0; i < 560; ++i)
    {
        drive.vDrive(1);
        const double y = drive.north() - kN0;
        const bool expected = y > 0.0 && y < 500.0 && !(y > 200.0 && y < 300.0);
        // Skip the fixes within a step of an edge.
        if (std::fabs(y) > 1.0 && std::fabs(y - 200.0) > 1.0 && std::fabs(y - 300.0) > 1.0 &&
            std::fabs(y - 500.0) > 1.0)
            mismatches += m.boundariesPart().insideBoundedRegion() != expected ? 1 : 0;
    }
    EXPECT_EQ(mismatches, 0);
    ASSERT_EQ(inside.count(), 4);
    const std::vector<bool> values{inside.at(0).at(0).toBool(), inside.at(1).at(0).toBool(),
                                   inside.at(2).at(0).toBool(), inside.at(3).at(0).toBool()};
    EXPECT_EQ(values, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(m.pointOfInterest().bTestFlag(CPosition::BIT_HAVE_DATA));
    EXPECT_NEAR(m.pointOfInterest().dGetNorthing(), kN0 + 250.0, 1e-6) << "the field's centre";
}

TEST_F(ModelBoundaries, InsideEverywhereWithoutAValidRegion)
{
    Model& m = model();
    EXPECT_TRUE(m.boundariesPart().bTestInside(xy(kE0, kN0)));
    // Only a hole (a field too small to keep is not loaded): still everywhere inside.
    auto holes = set();
    holes->vAppendElement(polygon(4, CPolygon::I_SIDE_INTERIOR, rect(0.0, 0.0, 100.0, 100.0)));
    holes->vAppendElement(polygon(5, CPolygon::I_SIDE_EXTERIOR, rect(500.0, 0.0, 7.0, 7.0)));
    m.boundariesPart().switchBoundedRegionData(std::move(holes), nullptr);
    EXPECT_EQ(m.boundariesPart().boundedRegion()->internalBoundaryCount(), 1u);
    EXPECT_EQ(m.boundariesPart().boundedRegion()->fieldBoundaryCount(), 0u);
    EXPECT_FALSE(m.boundariesPart().haveValidBoundedRegion());
    EXPECT_TRUE(m.boundariesPart().bTestInside(xy(kE0 + 50.0, kN0 + 50.0)));
    EXPECT_TRUE(m.boundariesPart().bTestInside(xy(kE0 - 1000.0, kN0)));
}

// With a valid virtual region a point must lie inside both.
TEST_F(ModelBoundaries, VirtualRegionNarrowsTheInsideTest)
{
    Model& m = model();
    auto field = set();
    field->vAppendElement(polygon(1, CPolygon::I_SIDE_EXTERIOR, rect(0.0, 0.0, 100.0, 100.0)));
    auto virt = set();
    virt->vAppendElement(polygon(1, CPolygon::I_SIDE_EXTERIOR, rect(10.0, 10.0, 80.0, 80.0)));
    m.boundariesPart().switchBoundedRegionData(std::move(field), std::move(virt));
    ASSERT_TRUE(m.boundariesPart().haveValidVirtualBoundedRegion());
    EXPECT_TRUE(m.boundariesPart().bTestInside(xy(kE0 + 50.0, kN0 + 50.0)));
    EXPECT_FALSE(m.boundariesPart().bTestInside(xy(kE0 + 5.0, kN0 + 50.0))) << "in the field, outside its virtual copy";
    EXPECT_FALSE(m.boundariesPart().bTestInside(xy(kE0 + 150.0, kN0 + 50.0)));
    // A loaded virtual boundary has no partner number: deleting nothing keeps it.
    EXPECT_FALSE(m.boundariesPart().deleteLastBoundary());
    EXPECT_TRUE(m.boundariesPart().haveValidVirtualBoundedRegion());
    EXPECT_TRUE(m.boundariesPart().deleteBoundary(1));
    EXPECT_FALSE(m.boundariesPart().haveValidBoundedRegion());
    EXPECT_TRUE(m.boundariesPart().bTestInside(xy(kE0 + 5.0, kN0 + 50.0))) << "no valid region: everywhere inside";
}

// A 5 m virtual offset gives a copy of the outer edge 5 m inside the field, whichever way the
// field was driven; deleting the field boundary drops the copy too.
TEST_F(ModelBoundaries, VirtualCopyLiesInsideTheField)
{
    for (bool clockwise : {true, false})
    {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        Model& m = model();
        m.boundariesPart().clearBoundedRegionData();
        ModelTest::vSetBoom({6.0});
        markCircle(FieldApplicationModel::External, clockwise, 5.0);
        ASSERT_TRUE(m.boundariesPart().haveValidVirtualBoundedRegion());
        const double real = m.boundariesPart().boundedRegion()->fieldArea();
        const double copy = m.boundariesPart().virtualBoundedRegion()->fieldArea();
        const double r = std::sqrt(real / kPi);
        EXPECT_NEAR(copy, kPi * (r - 5.0) * (r - 5.0), 0.02 * copy);
        EXPECT_TRUE(m.boundariesPart().bTestInside(xy(kE0, kN0)));
        EXPECT_TRUE(m.boundariesPart().boundedRegion()->contains(xy(kE0 + r - 2.5, kN0)));
        EXPECT_FALSE(m.boundariesPart().bTestInside(xy(kE0 + r - 2.5, kN0))) << "between the copy and the field edge";

        EXPECT_TRUE(m.boundariesPart().deleteLastBoundary());
        EXPECT_FALSE(m.boundariesPart().haveValidVirtualBoundedRegion());
        EXPECT_TRUE(m.boundariesPart().virtualBoundedRegion()->boundaries().empty());
    }
}

// A new field boundary without an offset leaves no virtual copy of the old one behind.
TEST_F(ModelBoundaries, NewFieldBoundaryDropsTheOldVirtualCopy)
{
    Model& m = model();
    ModelTest::vSetBoom({6.0});
    markCircle(FieldApplicationModel::External, true, 5.0);
    ASSERT_TRUE(m.boundariesPart().haveValidVirtualBoundedRegion());
    markCircle(FieldApplicationModel::External, true, 0.0);
    EXPECT_EQ(m.boundariesPart().boundedRegion()->fieldBoundaryCount(), 1u);
    EXPECT_FALSE(m.boundariesPart().haveValidVirtualBoundedRegion());
    const double r = std::sqrt(m.boundariesPart().boundedRegion()->fieldArea() / kPi);
    EXPECT_TRUE(m.boundariesPart().bTestInside(xy(kE0 + r - 2.5, kN0)));
}

} // namespace

}  // namespace FieldApplicationModelBoundariesTestFile
