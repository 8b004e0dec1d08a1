// The auto-steer viewer and controller against the simulated steering controller: the curvature
// towards the guideline, one permission and one curvature per handled fix, the withdrawals and the
// rules that hold permission back, the warning and the engage sound, and the settings push.
#include "BoomSectionTestRig.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "Hardware/CantrelProtocol.h"
#include "HardwareQt/PowerNotifier.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupMessage.h"
#include "Controllers/AutoSteerController.h"
#include "Model/FieldModelGuidance.h"
#include "Controllers/AutoSteerViewer.h"
#include "TestEnv.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelPosition.h"

#include <chrono>
#include <cmath>
#include <optional>

namespace AutoSteerControlTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::boomPart;
using FieldApplicationModel::positionPart;
using Frames = std::vector<std::vector<uint8_t>>;

namespace
{

// ---- curvature ----

TEST(AutoSteerCurvature, PurePursuitWithTheFullTurnRuleAndTheFieldLimits)
{
    struct SCase
    {
        double e0, lookAhead, e, perKm, tolerance;
    } cases[] = {
        {3.2, 10.0, 3.2, 100.0, 0.0},           // beyond 3 m: a 10 m radius
        {-3.2, 10.0, -3.2, -100.0, 0.0},        //
        {3.0, 10.0, 3.0, 6000.0 / 109.0, 1e-9}, // 3 m itself still steers by the look-ahead
        {0.5, 10.0, 0.5, 9.975, 1e-3},          // R = 100.25 m
        {-0.5, 10.0, -0.5, -9.975, 1e-3},       //
        {1.0, 0.0, 1.0, 2000.0, 1e-9},          // standing still: 2000/e
        {0.0, 10.0, 0.0, 2e-10, 1e-12},         // on the line
        {-1e-13, 10.0, -1e-13, 2e-10, 1e-12},   // a tiny error counts as a tiny positive one
        {0.1, 0.0, 0.1, 8351.75, 0.0},          // 20000 1/km does not fit the field
        {-0.1, 0.0, -0.1, -8032.0, 0.0},        //
        {0.0, 0.0, 0.0, 8351.75, 0.0},          // 2e14 1/km
    };
    for (const SCase& c : cases)
    {
        const double got = AutoSteerViewer::dCurvature(c.e0, c.lookAhead, c.e);
        EXPECT_NEAR(got, c.perKm, c.tolerance) << c.e0 << " " << c.lookAhead << " " << c.e;
        // What goes out must be what was meant: no wrapped code.
        EXPECT_NEAR(CantrelProtocol::Codec::dDecodeCurvature(CantrelProtocol::Codec::usEncodeCurvature(got)), got,
                    0.125)
            << got;
    }
    EXPECT_EQ(CantrelProtocol::Codec::usEncodeCurvature(0.0), 32128);
}

// ---- on the bus ----

const std::vector<uint8_t> kPermit = {20, 1};
const std::vector<uint8_t> kWithhold = {20, 0};
const std::vector<uint8_t> kStraight = {102, 0x7D, 0x80};
constexpr uint8_t kSync = 19;

class AutoSteer : public SectionRig::Fixture
{
protected:
    void SetUp() override
    {
        SectionRig::Fixture::SetUp();
        SectionRig::vQuietGpsNotifier();
        ModelTest::vSetBoom({3.0, 3.0});
        controller = std::make_unique<AutoSteerController>();
        viewer = std::make_unique<AutoSteerViewer>();
        ASSERT_TRUE(SectionRig::bLoopUntil([&] { return viewer->armed(); }));
    }
    void TearDown() override
    {
        viewer.reset();
        controller.reset();
        SectionRig::Fixture::TearDown();
    }

    // A job with a straight AB line marked by driving north 30 m, and a few fixes along it.
    void vOnTheLine()
    {
        SectionRig::vStartJob();
        FieldApplicationModel::Model& m = model();
        m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
        drive.vDrive(20);
        m.guidancePart().startStraightAB();
        drive.vDrive(100);
        m.guidancePart().finishStraightAB();
        drive.vDrive(5);
        ASSERT_TRUE(m.guidancePart().haveGuidance());
    }

    // The frames the controller gets from here on. The bus keeps the order, so once a cross-track
    // command sent now has arrived, everything sent before it has too. A send does not wait for
    // room on a busy bus, so the mark goes out again until one arrives; a late copy is no command.
    void vMark()
    {
        ASSERT_TRUE(TestEnv::bEventually(
            [&]
            {
                VaxmorModules::autoSteer()->sendXtrack(0.0f);
                return TestEnv::bEventually(
                    [&]
                    {
                        const Frames all = steering.commands();
                        return all.size() > m_mark && all.back().front() == kSync;
                    },
                    std::chrono::milliseconds(500));
            }));
        m_mark = steering.commands().size();
    }
    Frames afterMark()
    {
        const Frames all = steering.commands();
        Frames out;
        for (std::size_t i = std::min(m_mark, all.size()); i < all.size(); ++i)
            if (all[i].empty() || all[i].front() != kSync)
                out.push_back(all[i]);
        return out;
    }
    Frames since(size_t n)
    {
        TestEnv::bEventually([&] { return afterMark().size() >= n; });
        return afterMark();
    }
    // One fix and what it sent: permission twice (the provider doubles it) and maybe a curvature.
    Frames fix(size_t expected, int quality = 2)
    {
        vMark();
        ModelTest::StraightDrive::SOptions o;
        o.quality = quality;
        drive.vDrive(1, o);
        return since(expected);
    }

    SvClock::ScopedFakeClock clock;
    ModelTest::StraightDrive drive{clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0};
    std::unique_ptr<AutoSteerController> controller;
    std::unique_ptr<AutoSteerViewer> viewer;
    size_t m_mark = 0;
};

TEST_F(AutoSteer, EachFixOnTheLineSendsPermissionThenTheCurvature)
{
    vOnTheLine();
    drive.vDrive(2);
    const Frames f = fix(3);
    ASSERT_EQ(f.size(), 3U);
    EXPECT_EQ(f[0], kPermit);
    EXPECT_EQ(f[1], kPermit);
    const uint16_t code = CantrelProtocol::Codec::usEncodeCurvature(viewer->calculateCurvature());
    EXPECT_EQ(f[2], (std::vector<uint8_t>{102, static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)}));
    // Driving on the line asks for hardly any turn.
    EXPECT_LT(std::fabs(viewer->calculateCurvature()), 5.0);
}

TEST_F(AutoSteer, PermissionIsHeldBackWhileSteeringIsOffOrAGuardLives)
{
    vOnTheLine();
    drive.vDrive(2);
    // Steering switched off: permission false and no curvature at all.
    ConfigSettings::AutoSteer::enable()->setValue(false);
    EXPECT_EQ(fix(2), (Frames{kWithhold, kWithhold}));
    ConfigSettings::AutoSteer::enable()->setValue(true);
    const Frames back = fix(3);
    ASSERT_EQ(back.size(), 3U);
    EXPECT_EQ(back[0], kPermit);
    {
        VaxmorModules::AutoSteerProvider::PreventEngage guard;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(fix(3), (Frames{kWithhold, kWithhold, kStraight}));
    }
    EXPECT_EQ(fix(3)[0], kPermit);
}

TEST_F(AutoSteer, WithdrawalsTakePermissionAwayAtOnceAndForTheNextFix)
{
    vOnTheLine();
    drive.vDrive(2);
    struct SCase
    {
        const char* what;
        std::function<void()> event;
    } cases[] = {
        {"lost fix", [] { emit LibPlatformHardware::gpsNotifier()->lostGga(); }},
        {"moved line", [] { emit FieldApplicationModel::guidancePart().straightABGuidelineMoved(); }},
        {"changed circle", [] { emit FieldApplicationModel::guidancePart().circleGuidelineChanged(); }},
        {"power-down", [] { emit LibPlatformHardware::powerNotifier()->powerDown(10); }},
        // Last: the model has no guidance for a while after it.
        {"guidance width", [] { boomPart().setGuidanceWidth(7.5); }},
    };
    for (const SCase& c : cases)
    {
        // Steering engages again once the guidance has settled.
        bool permitted = false;
        for (int i = 0; i < 20 && !permitted; ++i)
            permitted = fix(3)[0] == kPermit;
        ASSERT_TRUE(permitted) << c.what;
        vMark();
        c.event();
        EXPECT_EQ(since(2), (Frames{kWithhold, kWithhold})) << c.what;
        EXPECT_TRUE(viewer->disengagePending()) << c.what;
        EXPECT_EQ(fix(3), (Frames{kWithhold, kWithhold, kStraight})) << c.what;
        EXPECT_FALSE(viewer->disengagePending()) << c.what;
    }
    // Other stages of a power-down leave steering alone.
    vMark();
    const size_t before = m_mark;
    emit LibPlatformHardware::powerNotifier()->powerDown(5);
    EXPECT_FALSE(viewer->disengagePending());
    vMark();
    EXPECT_EQ(m_mark, before + 1) << "only the marker went out";
}

TEST_F(AutoSteer, OnlyAChangeBetweenTheTwoRtkQualitiesKeepsPermission)
{
    vOnTheLine();
    drive.vDrive(2, {4, 100, false});
    for (int quality : {5, 4, 5, 4})
        EXPECT_EQ(fix(3, quality)[0], kPermit) << quality;
    // 4 to 2: withdrawn on the change, then the withdrawal with zero curvature in the same fix.
    EXPECT_EQ(fix(5, 2), (Frames{kWithhold, kWithhold, kWithhold, kWithhold, kStraight}));
    EXPECT_EQ(fix(3, 2)[0], kPermit);
}

TEST_F(AutoSteer, WarningOnlyWhenSteeringWasEngagedAndOneSoundPerEngagement)
{
    vOnTheLine();
    COverlayManager* overlays = COverlayManager::pclGetInstance();
    auto warnings = [&]
    {
        int n = 0;
        QList<COverlayInterface*> all = overlays->pending();
        all.prepend(overlays->pclGetCurrent());
        for (COverlayInterface* o : all)
            if (auto* p = qobject_cast<CPopupMessage*>(o))
                n += p->pclGetForm()->text() == "Auto Steering Disengaged" ? 1 : 0;
        return n;
    };
    emit LibPlatformHardware::gpsNotifier()->lostGga(); // never engaged yet
    OverlayTest::vPasses();
    EXPECT_EQ(warnings(), 0);

    auto status = [&](std::initializer_list<uint8_t> report, uint32_t word)
    {
        steering.vReport(report);
        return SectionRig::bLoopUntil([&] { return VaxmorModules::autoSteer()->engine().ulGetStatus() == word; });
    };

    // The sound first: a warning would bring its own.
    const size_t tonesBefore = rig->tones().size();
    ASSERT_TRUE(status({32, 0, 0, 0, 1}, 1U)); // engaged
    EXPECT_TRUE(SectionRig::bLoopUntil([&] { return rig->tones().size() == tonesBefore + 1; }));
    viewer->statusChanged(1);                      // the same word again
    ASSERT_TRUE(status({32, 0, 0, 4, 0}, 0x400U)); // disengaged, enabled
    ASSERT_TRUE(status({32, 0, 0, 4, 1}, 0x401U)); // engaged again
    EXPECT_TRUE(SectionRig::bLoopUntil([&] { return rig->tones().size() == tonesBefore + 2; }));
    OverlayTest::vPasses();
    EXPECT_EQ(rig->tones().size(), tonesBefore + 2);

    // Engaged: the loss of the fix warns the operator.
    emit LibPlatformHardware::gpsNotifier()->lostGga();
    EXPECT_TRUE(SectionRig::bLoopUntil([&] { return warnings() == 1; }));
    // Not engaged: no warning.
    ASSERT_TRUE(status({32, 0, 0, 4, 0}, 0x400U));
    emit LibPlatformHardware::gpsNotifier()->lostGga();
    OverlayTest::vPasses();
    EXPECT_EQ(warnings(), 1);
}

TEST_F(AutoSteer, FoundControllerGetsEverySettingAndThenEachChange)
{
    // Arming sent the whole configuration once, each value twice, in this order.
    vMark();
    const Frames all = steering.commands();
    std::vector<int> ids;
    for (size_t i = 0; i < all.size(); ++i)
        if (!all[i].empty() && all[i][0] >= 64 && (i == 0 || all[i] != all[i - 1]))
            ids.push_back(all[i][0]);
    EXPECT_EQ(ids, (std::vector<int>{65, 64, 66, 69, 70, 71, 103, 104, 106, 107, 72, 74, 73}));

    vMark();
    ConfigSettings::AutoSteer::lookAhead()->setValue(2.5f);
    EXPECT_EQ(since(2).front().front(), 64);
    // The minimum duties go out only with the whole configuration.
    vMark();
    ConfigSettings::AutoSteer::minDutyLeft()->setValue(12.0f);
    ConfigSettings::AutoSteer::sensitivity()->setValue(3);
    const Frames after = since(2);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), (std::vector<uint8_t>{69, 3}));
}

TEST_F(AutoSteer, StatusReportsKeepTheVehicleGoingForwards)
{
    positionPart().setVehicleInReverse(true);
    ASSERT_TRUE(positionPart().vehicleInReverse());
    steering.vReport({32, 0, 0, 0, 0x20}); // the controller reports reverse
    EXPECT_TRUE(SectionRig::bLoopUntil([] { return !positionPart().vehicleInReverse(); }));
}

} // namespace

}  // namespace AutoSteerControlTestFile
