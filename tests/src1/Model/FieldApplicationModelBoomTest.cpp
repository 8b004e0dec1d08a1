// The boom of the field application model: its type by geometry, the section hysteresis, the
// deferral guard, the automation modes and the road of the reported status through the valves.
#include "ModelTestSupport.h"

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedRegions.h"
#include "Guidance/CGuidance.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace FieldApplicationModelBoomTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;
using ModelTest::SignalRecorder;
using ModelTest::StraightDrive;
using SectionsStatus = SwathManager::SectionsStatus;

namespace
{

class ModelBoom : public ::testing::Test
{
protected:
    void SetUp() override { ModelTest::vUseDriveZone(); }

    SvClock::ScopedFakeClock clock;
};

struct SBoomCase
{
    const char* name;
    std::vector<double> backsets;
    std::vector<double> lengths;
    AppliedPaths::BoomType type;
    double timeDelay;     // seconds, for the time-based delay
    double distanceDelay; // metres, for the distance-based one
};

class ModelBoomType : public ModelBoom, public ::testing::WithParamInterface<SBoomCase>
{
};

TEST_P(ModelBoomType, FollowsTheBacksetsAndLengths)
{
    const SBoomCase& c = GetParam();
    Model& m = model();
    QSignalSpy typeChanged(&m, &Model::boomTypeChanged);
    {
        Model::DeferUpdatePva guard;
        for (size_t i = 0; i < c.backsets.size(); ++i)
        {
            m.boomPart().setSectionWidth(static_cast<int>(i), 3.0);
            m.boomPart().setSectionBackset(static_cast<int>(i), c.backsets[i]);
            m.boomPart().setSectionLength(static_cast<int>(i), c.lengths[i]);
        }
        m.boomPart().setBoomSections(static_cast<int>(c.backsets.size()));
    }
    EXPECT_EQ(m.boomPart().boomType(), c.type);
    EXPECT_EQ(typeChanged.count(), c.type == AppliedPaths::StraightType ? 0 : 1);
    const AppliedPaths::DelayPolicy* delay = m.coveragePart().appliedRegions().delayPolicy();
    if (c.timeDelay > 0.0)
    {
        const auto* time = dynamic_cast<const AppliedPaths::TimeBasedDelay*>(delay);
        ASSERT_NE(time, nullptr);
        EXPECT_DOUBLE_EQ(time->delay(), c.timeDelay);
    }
    else
    {
        const auto* distance = dynamic_cast<const AppliedPaths::DistanceBasedDelay*>(delay);
        ASSERT_NE(distance, nullptr);
        EXPECT_DOUBLE_EQ(distance->distance(), c.distanceDelay);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelBoomType,
    ::testing::Values(
        SBoomCase{"AllZero", {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, AppliedPaths::StraightType, 3.0, 0.0},
        SBoomCase{"WithinATenthOfSectionZero", {0.0, 0.05, -0.1}, {0.0, 0.0, 0.0}, AppliedPaths::StraightType, 3.0,
                  0.0},
        SBoomCase{"ElevenCentimetresBack", {0.0, 0.11, 0.0}, {0.0, 0.0, 0.0}, AppliedPaths::StaggeredType, 0.0, 0.22},
        SBoomCase{"StaggeredByTwoMetres", {0.0, 2.0, 0.0}, {0.0, 0.0, 0.0}, AppliedPaths::StaggeredType, 0.0, 4.0},
        SBoomCase{"Spreader", {0.0, 0.0, 0.0}, {1.0, 3.0, 1.0}, AppliedPaths::SpreaderType, 0.0, 6.0},
        SBoomCase{"SpreaderWhateverTheBacksets", {0.0, 2.0, 0.0}, {0.5, 0.0, 0.0}, AppliedPaths::SpreaderType, 0.0,
                  1.0}),
    [](const ::testing::TestParamInfo<SBoomCase>& info) { return std::string(info.param.name); });

TEST(ModelSections, HysteresisKeepsASectionOnWhileEitherTestWantsIt)
{
    struct SCase
    {
        bool previous, a, b, on;
    };
    const SCase cases[] = {{false, false, false, false}, {false, true, false, false}, {false, false, true, false},
                           {false, true, true, true},    {true, false, false, false}, {true, true, false, true},
                           {true, false, true, true},    {true, true, true, true}};
    for (const SCase& c : cases)
    {
        SectionsStatus prev;
        SectionsStatus a;
        SectionsStatus b;
        prev.setBit(3, c.previous);
        a.setBit(3, c.a);
        b.setBit(3, c.b);
        const SectionsStatus out = FieldModelBoom::combineDecisions(prev, a, b);
        EXPECT_EQ(out.getBit(3), c.on) << c.previous << c.a << c.b;
        EXPECT_FALSE(out.getBit(2));
    }
}

TEST_F(ModelBoom, TenSettersInsideOneGuardRebuildTheBoomOnce)
{
    Model& m = model();
    const int before = m.boomPart().boomRebuilds();
    {
        Model::DeferUpdatePva outer;
        {
            Model::DeferUpdatePva inner;
            for (int i = 0; i < 4; ++i)
                m.boomPart().setSectionWidth(i, 2.5);
        }
        m.boomPart().setBoomSections(4);
        m.boomPart().setSectionBackset(1, 0.05);
        m.boomPart().setSectionLength(2, 0.0);
        m.boomPart().setBoomBackset(1.0);
        m.boomPart().setValveProtectionDelay(0.5F);
        m.boomPart().setAbscTestPointMultiplier(0.25);
        EXPECT_EQ(m.boomPart().boomRebuilds(), before);
    }
    EXPECT_EQ(m.boomPart().boomRebuilds(), before + 1);
    EXPECT_EQ(m.boomPart().boomSections(), 4);
    EXPECT_DOUBLE_EQ(m.boomPart().sprayWidth(), 10.0);
    // Without a guard every setter rebuilds.
    m.boomPart().setSectionBackset(0, 0.0);
    EXPECT_EQ(m.boomPart().boomRebuilds(), before + 2);
    // A length within 0.1 mm of the stored one changes nothing.
    QSignalSpy lengths(&m, &Model::sectionLengthsChanged);
    m.boomPart().setSectionLength(2, 0.00005);
    EXPECT_EQ(m.boomPart().boomRebuilds(), before + 2);
    EXPECT_EQ(lengths.count(), 0);
}

TEST_F(ModelBoom, ReportedStatusKeepsOnlyPresentSections)
{
    Model& m = model();
    ModelTest::vSetBoom({2.0, 2.0, 2.0, 2.0});
    QSignalSpy reported(&m, &Model::reportedSectionStatusChanged);
    QSignalSpy width(&m, &Model::actualReportedActiveWidthChanged);
    // All off at start-up is what the record already holds.
    m.boomPart().setReportedSectionStatus(SectionsStatus());
    EXPECT_EQ(reported.count(), 0);
    m.boomPart().setReportedSectionStatus(SectionsStatus(0x35U)); // sections 0, 2 and the absent 4, 5
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(m.boomPart().reportedSectionStatus().getBits(0, 32), 0x5U);
    ASSERT_EQ(width.count(), 1);
    EXPECT_DOUBLE_EQ(width.last().at(0).toDouble(), 4.0);
    // The same status again but for absent bits: nothing new.
    m.boomPart().setReportedSectionStatus(SectionsStatus(0x15U));
    EXPECT_EQ(reported.count(), 1);
}

// The modules count the zero-width sections the model leaves out: the part announces its wish in
// their numbering whenever the wish or the count changes, and takes their report back in it.
TEST_F(ModelBoom, ModuleNumberingShiftsPastTheZeroWidthSectionsBothWays)
{
    Model& m = model();
    FieldModelBoom& boom = m.boomPart();
    ModelTest::vSetBoom({3.0, 3.0, 3.0});
    QSignalSpy desired(&m, &Model::desiredSectionStatusChanged);
    QSignalSpy toModules(&boom, &FieldModelBoom::desiredModuleStatusChanged);
    const auto announced = [&] { return toModules.last().at(0).value<SectionsStatus>().getBits(0, 32); };

    m.boomPart().setNumZeroWidthSections(2);
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(30);
    ASSERT_EQ(m.boomPart().desiredSectionStatus().getBits(0, 32), 0x7U);
    EXPECT_EQ(boom.desiredModuleStatus().getBits(0, 32), 0x1CU);
    ASSERT_GE(toModules.count(), 1);
    EXPECT_EQ(announced(), 0x1CU);

    // The same wish on later fixes: nothing new for the modules either.
    const int before = toModules.count();
    drive.vDrive(5);
    EXPECT_EQ(toModules.count(), before);

    // Another count moves the wish on the modules' outputs, the model's own wish stays.
    const int desiredBefore = desired.count();
    m.boomPart().setNumZeroWidthSections(1);
    ASSERT_EQ(toModules.count(), before + 1);
    EXPECT_EQ(announced(), 0xEU);
    EXPECT_EQ(desired.count(), desiredBefore);

    // All on in the modules' numbering leaves the zero-width outputs shut.
    m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    drive.vDrive(1);
    EXPECT_FALSE(boom.desiredModuleStatus().getBit(0));
    EXPECT_TRUE(boom.desiredModuleStatus().getBit(1));
    EXPECT_TRUE(boom.desiredModuleStatus().getBit(40));

    // Lost: every output off, announced once.
    m.handleLostPosition();
    EXPECT_EQ(announced(), 0U);

    // Back from the modules: their zero-width output drops out, the rest lands on the model's sections.
    m.boomPart().setReportedSectionStatus(SectionsStatus());
    boom.setReportedModuleStatus(SectionsStatus(0xBU)); // outputs 0, 1 and 3
    EXPECT_EQ(m.boomPart().reportedSectionStatus().getBits(0, 32), 0x5U);
}

TEST_F(ModelBoom, PvaModeStartsManualAndSignalsItsFirstSetting)
{
    Model& m = model();
    EXPECT_EQ(m.boomPart().pvaMode(), FieldApplicationModel::Manual);
    QSignalSpy mode(&m, &Model::pvaModeChanged);
    m.boomPart().setPvaMode(FieldApplicationModel::Manual);
    m.boomPart().setPvaMode(FieldApplicationModel::Manual);
    EXPECT_EQ(mode.count(), 1);
}

struct SModeCase
{
    const char* name;
    FieldApplicationModel::PvaMode mode;
    bool allOn;
};

class ModelPvaMode : public ModelBoom, public ::testing::WithParamInterface<SModeCase>
{
};

// On open ground, in each mode, and the estimated status that reaches the applied area.
TEST_P(ModelPvaMode, DecidesTheSectionsAndTheAppliedArea)
{
    const SModeCase& c = GetParam();
    Model& m = model();
    ModelTest::vSetBoom({3.0, 3.0, 3.0, 3.0, 3.0});
    m.boomPart().setDelayOnTime(0.3);
    m.boomPart().setDelayOffTime(0.2);
    m.boomPart().setPvaMode(c.mode);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(100);
    if (c.mode == FieldApplicationModel::Manual)
    {
        EXPECT_TRUE(m.boomPart().desiredSectionStatus().isAll(false));
        EXPECT_EQ(m.boomPart().estimatedSectionStatus().getBits(0, 32), 0U);
        EXPECT_DOUBLE_EQ(m.coveragePart().totalAppliedArea(), 0.0);
        return;
    }
    EXPECT_EQ(m.boomPart().desiredSectionStatus().isAll(true), c.allOn);
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_TRUE(m.boomPart().desiredSectionStatus().getBit(i)) << i;
    // Reported on, the simulated valves open after their delay and the engine records the area.
    EXPECT_EQ(m.boomPart().reportedSectionStatus().getBits(0, 32), 0x1FU);
    EXPECT_EQ(m.boomPart().estimatedSectionStatus().getBits(0, 32), 0x1FU);
    EXPECT_EQ(m.boomPart().uiGetOpenMask(), 0x1FU);
    EXPECT_DOUBLE_EQ(m.boomPart().actualReportedActiveWidth(), 15.0);
    m.boomPart().resetSections();
    m.guidancePart().engine().clGetAppliedRegions().vReleaseDelayedEpochs();
    // About 25 m of the 30 m driven at 15 m wide (the valves and the first fixes take the rest).
    EXPECT_GT(m.coveragePart().appliedRegions().appliedArea(0), 15.0 * 20.0);
    EXPECT_LT(m.coveragePart().appliedRegions().appliedArea(0), 15.0 * 31.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelPvaMode,
                         ::testing::Values(SModeCase{"Manual", FieldApplicationModel::Manual, false},
                                           SModeCase{"Auto", FieldApplicationModel::Auto, false},
                                           SModeCase{"AllOn", FieldApplicationModel::AllOn, true}),
                         [](const ::testing::TestParamInfo<SModeCase>& info) { return std::string(info.param.name); });

TEST_F(ModelBoom, AutoSwitchesOffOverCoveredGroundAllOnDoesNot)
{
    for (FieldApplicationModel::PvaMode mode : {FieldApplicationModel::Auto, FieldApplicationModel::AllOn})
    {
        Model& m = model();
        m.coveragePart().clearAppliedData();
        ModelTest::vSetBoom({3.0, 3.0, 3.0});
        m.boomPart().setPvaMode(mode);
        StraightDrive out(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
        out.vDrive(200);
        m.boomPart().resetSections();
        // Back over the same ground.
        StraightDrive back(clock, out.east(), out.north() - 5.0, std::numbers::pi, 3.0);
        back.vDrive(100);
        EXPECT_EQ(m.boomPart().desiredSectionStatus().isAll(false), mode == FieldApplicationModel::Auto) << mode;
        m.boomPart().resetSections();
    }
}

// With a marked field, AllOn sprays wherever the GPS is usable; Auto only inside.
TEST_F(ModelBoom, AllOnSpraysOutsideTheFieldAutoDoesNot)
{
    for (FieldApplicationModel::PvaMode mode : {FieldApplicationModel::Auto, FieldApplicationModel::AllOn})
    {
        Model& m = model();
        m.boundariesPart().clearBoundedRegionData();
        m.boomPart().setPvaMode(FieldApplicationModel::Manual);
        ModelTest::vSetBoom({2.0, 2.0, 2.0});
        // A 60 m square, driven clockwise.
        StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
        drive.vDrive(10);
        m.boundariesPart().startBoundary(FieldApplicationModel::External, FieldApplicationModel::MarkAtGuidanceWidth,
                                         false, 0.0);
        for (int side = 0; side < 4; ++side)
        {
            drive.vDrive(200);
            drive.vTurn(std::numbers::pi / 2.0);
        }
        m.boundariesPart().finishBoundary();
        ASSERT_TRUE(m.boundariesPart().haveValidBoundedRegion()) << mode;
        // On out of the field, westward.
        drive.vTurn(-std::numbers::pi / 2.0);
        m.boomPart().setPvaMode(mode);
        drive.vDrive(150);
        EXPECT_FALSE(m.boundariesPart().insideBoundedRegion()) << mode;
        EXPECT_TRUE(m.positionPart().haveUsableGps());
        EXPECT_EQ(m.boomPart().desiredSectionStatus().isAll(true), mode == FieldApplicationModel::AllOn) << mode;
        EXPECT_EQ(m.boomPart().desiredSectionStatus().isAll(false), mode == FieldApplicationModel::Auto) << mode;
        m.boomPart().resetSections();
    }
}

TEST_F(ModelBoom, ZeroWidthBoomMakesNoNaN)
{
    Model& m = model();
    ModelTest::vSetBoom({0.0, 0.0, 0.0});
    m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    QSignalSpy handled(&m, &Model::positionHandled);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(30);
    EXPECT_EQ(handled.count(), 30);
    EXPECT_EQ(m.boomPart().boomSections(), 3);
    EXPECT_DOUBLE_EQ(m.boomPart().sprayWidth(), 0.0);
    for (const line& l : m.boomPart().sectionLines())
        for (double v : {l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y})
            EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(std::isfinite(m.boomPart().activeSpanOffset()));
    EXPECT_TRUE(std::isfinite(m.coveragePart().totalAppliedArea()));
}

// The lines of the last boom with width must not outlive it: a boom of more sections that are
// all 0 wide would otherwise be decided over too few lines.
TEST_F(ModelBoom, BoomLosingItsWidthDropsItsSectionLines)
{
    Model& m = model();
    ModelTest::vSetBoom({6.0});
    m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    QSignalSpy handled(&m, &Model::positionHandled);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(20);
    ASSERT_EQ(m.boomPart().sectionLines().size(), 1u);
    ModelTest::vSetBoom({0.0, 0.0});
    drive.vDrive(20);
    EXPECT_EQ(handled.count(), 40);
    EXPECT_EQ(m.boomPart().boomSections(), 2);
    EXPECT_TRUE(m.boomPart().sectionLines().empty());
    EXPECT_TRUE(m.boomPart().desiredSectionStatus().isAll(false));
}

} // namespace

}  // namespace FieldApplicationModelBoomTestFile
