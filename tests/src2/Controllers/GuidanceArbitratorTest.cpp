// The guidance arbitrator: the buttons' rules by state, Mark B's 10 m rule, the marks in the GPS
// log, cancel returning to the guideline active before, the return point, the job stop and the
// forced finish of a curved AB line when memory runs short.
#include "ArbiterFixture.h"

#include "AgData/CGuideline.h"
#include "Controllers/GuidanceArbitrator.h"
#include "MapBinding/MapViewDriver.h"
#include "MapView/CMVBaseLayer.h"
#include "TextPattern.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"

#include <QSignalSpy>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace GuidanceArbitratorTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::guidancePart;
using FieldApplicationModel::positionPart;
using QMGuidanceArbitrator::GuidanceArbitrator;
using QMGuidanceArbitrator::arbitrator;

namespace
{

// Vehicle movement comes from the inherited drive, where one step is 0.5 m northwards: vDrive(20)
// covers 10 m. The first step after a loss also brings GPS back, which most buttons need.
class Guidance_ : public ArbiterTest::Fixture
{
protected:
    // The buttons that are shown and not greyed, in the panel's order.
    static std::string enabled()
    {
        GuidanceArbitrator* g = arbitrator();
        std::string out;
        // Greyed buttons are left out altogether, so a missing name means either hidden or
        // disabled. Buttons passed with a constant false have no disabling rule and count as soon
        // as they are shown.
        auto add = [&out](bool shown, bool disabled, const char* name)
        {
            if (shown && !disabled)
                out += out.empty() ? name : std::string(" ") + name;
        };
        add(g->showMarkA(), g->disableMarkA(), "MarkA");
        add(g->showMarkB(), g->disableMarkB(), "MarkB");
        add(g->showCancelMarkAB(), false, "Cancel");
        add(g->showMarkAAzimuth(), g->disableMarkAAzimuth(), "Azimuth");
        add(g->showAPlus(), g->disableAPlus(), "Move");
        add(g->showNextAB(), false, "NextAB");
        add(g->showNextCurveAB(), false, "NextCurve");
        add(g->showNextCircle(), false, "NextCircle");
        add(g->showMarkR2PLocation(), g->disableMarkR2PLocation(), "MarkR2P");
        add(g->showDeleteR2PLocation(), g->disableDeleteR2PLocation(), "DeleteR2P");
        add(g->showGuideToPoint(), g->disableGuideToPoint(), "GuideToPoint");
        add(g->showCancelGuideToPoint(), g->disableCancelGuideToPoint(), "CancelGuideToPoint");
        return out;
    }
};

// XOR of the characters between '$' and '*', as NMEA defines it.
std::string nmeaChecksum(const std::string& line)
{
    const size_t star = line.find('*');
    // The line must contain a '*', since its position ends the loop. Counting starts at 1 to leave
    // out the '$', and the '*' itself is not included either.
    unsigned char x = 0;
    for (size_t i = 1; i < star; ++i)
        x ^= static_cast<unsigned char>(line[i]);
    // Room for two digits and the terminator. Small values keep their leading zero, so 5 becomes
    // "05".
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", x);
    return hex;
}

TEST_F(Guidance_, ButtonRulesByState)
{
    struct SCase
    {
        const char* state;
        std::function<void(Guidance_&)> enter;
        const char* buttons;
    };
    // Each entry brings the arbitrator into its state from the common reset below and names the
    // buttons that must then be usable. The first one never drives, so it has no GPS and no button
    // is left, not even the return point's.
    const std::vector<SCase> cases{
        {"no GPS, straight AB", [](Guidance_&) { guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB); }, ""},
        {"straight AB, idle",
         [](Guidance_& t)
         {
             guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
             t.drive.vDrive(20);
         },
         "MarkA Azimuth MarkR2P"},
        {"straight AB, recording",
         [](Guidance_& t)
         {
             guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
             t.drive.vDrive(20);
             arbitrator()->markA();
             // Twenty steps are 10 m from A, just enough for Mark B to be usable.
             t.drive.vDrive(20);
         },
         "MarkB Cancel MarkR2P"},
        {"straight AB, marked",
         [](Guidance_& t)
         {
             guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
             t.drive.vDrive(20);
             arbitrator()->markA();
             t.drive.vDrive(30);
             arbitrator()->markB();
         },
         "MarkA Azimuth Move MarkR2P"},
        {"curved AB, recording",
         [](Guidance_& t)
         {
             guidancePart().setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
             t.drive.vDrive(20);
             arbitrator()->markA();
             // Five steps are only 2.5 m from A, so Mark B is greyed and missing from the expected
             // text.
             t.drive.vDrive(5);
         },
         "Cancel MarkR2P"},
        {"circle, recording, too few points",
         [](Guidance_& t)
         {
             guidancePart().setGuidancePattern(Guidance::I_PATTERN_CIRCLE);
             t.drive.vDrive(20);
             // No movement follows Mark A, so there are too few points to define a circle and
             // neither Mark B nor a next circle is offered.
             arbitrator()->markA();
         },
         "Cancel MarkR2P"},
        {"next row, too little to define it",
         [](Guidance_& t)
         {
             guidancePart().setGuidancePattern(Guidance::I_PATTERN_NEXTROW);
             t.drive.vDrive(2);
         },
         "MarkR2P"},
        {"free form",
         [](Guidance_& t)
         {
             guidancePart().setGuidancePattern(Guidance::I_PATTERN_FREEFORM);
             t.drive.vDrive(20);
         },
         "MarkR2P"},
        {"return point, moving",
         [](Guidance_& t)
         {
             guidancePart().setGuidancePattern(Guidance::I_PATTERN_NONE);
             // The point is marked after driving because guide to point stays greyed for a vehicle
             // that has never moved.
             t.drive.vDrive(20);
             arbitrator()->markR2PLocation();
         },
         "DeleteR2P GuideToPoint"},
        {"return point, guiding to it",
         [](Guidance_& t)
         {
             guidancePart().setGuidancePattern(Guidance::I_PATTERN_NONE);
             t.drive.vDrive(20);
             arbitrator()->markR2PLocation();
             // While guiding to the point, only cancelling is offered; the point cannot be deleted
             // until guidance is back on the line.
             arbitrator()->setGuidanceMode(QMGuidanceArbitrator::GuidanceToPoint);
         },
         "CancelGuideToPoint"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.state);
        // Each case from a fresh start: nothing recorded, no return point, guidance to the line.
        if (guidancePart().haveReturnToPoint())
            guidancePart().clearReturnToPoint();
        // Several cases end in the middle of a recording. It is aborted before the guideline data
        // is cleared, so that the next case does not inherit an open mark.
        if (guidancePart().collectingAnyGuideline())
            guidancePart().abortMarkGuideline();
        guidancePart().clearGuidelineData();
        arbitrator()->setGuidanceMode(QMGuidanceArbitrator::GuidanceToLine);
        // GPS is dropped as the last step of the reset. Cases that need it regain it by driving,
        // while the first case relies on its absence.
        model().handleLostPosition();
        c.enter(*this);
        EXPECT_EQ(enabled(), c.buttons);
    }
}

TEST_F(Guidance_, MarkBWaitsForTenMetresFromTheStart)
{
    for (const Guidance::EGuidePattern pattern : {Guidance::I_PATTERN_AB, Guidance::I_PATTERN_CURVE_AB})
    {
        SCOPED_TRACE(pattern);
        guidancePart().setGuidancePattern(pattern);
        drive.vDrive(20);
        arbitrator()->markA();
        ASSERT_TRUE(arbitrator()->showMarkB());
        // The distance counts from Mark A, not from the start of the drive: the 10 m driven before
        // it do not help.
        drive.vDrive(19); // 9.5 m
        EXPECT_TRUE(arbitrator()->disableMarkB());
        drive.vDrive(1); // exactly 10 m
        EXPECT_FALSE(arbitrator()->disableMarkB());
        // The recording has to end here, or the second pattern would start with the first one's
        // mark still open.
        arbitrator()->cancelMarkAB();
    }
}

TEST_F(Guidance_, MarksGoToTheGpsLogWithAValidChecksum)
{
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    drive.vDrive(20);
    // The marks are written to standard output, so it is captured from before Mark A until after
    // Mark B, and both lines land in one string.
    testing::internal::CaptureStdout();
    arbitrator()->markA();
    const CPosition a = guidancePart().startOfStraightABLine();
    drive.vDrive(40);
    arbitrator()->markB();
    const CPosition b = guidancePart().endOfStraightABLine();
    const std::string out = testing::internal::GetCapturedStdout();

    // Group 1 runs from '$' through '*' and is what the checksum is computed from. Groups 2 to 6
    // are the mark, easting, northing, zone and hemisphere, and group 7 is the checksum as logged.
    const TestEnv::CTextPattern line(R"((\$DUDO,CON,(MarkA|MarkB),(-?\d+\.\d\d),(-?\d+\.\d\d),(\d\d)([NS])\*)([0-9A-F]{2})\r\n)");
    const std::vector<TestEnv::CTextPattern::Match> found = line.all(out);
    ASSERT_EQ(found.size(), 2U) << out;
    EXPECT_EQ(found[0][2], "MarkA");
    EXPECT_EQ(found[1][2], "MarkB");
    // The log has two decimals, so a coordinate may differ from the model's by up to half a
    // centimetre.
    EXPECT_NEAR(std::stod(found[0][3]), a.dGetEasting(), 0.005);
    EXPECT_NEAR(std::stod(found[0][4]), a.dGetNorthing(), 0.005);
    EXPECT_NEAR(std::stod(found[1][4]), b.dGetNorthing(), 0.005);
    // Forty steps of 0.5 m make 20 m, all of it northwards.
    EXPECT_NEAR(b.dGetNorthing() - a.dGetNorthing(), 20.0, 1e-6);
    for (const TestEnv::CTextPattern::Match& m : found)
    {
        EXPECT_EQ(m[5], "14");
        EXPECT_EQ(m[6], "N");
        EXPECT_EQ(m[7], nmeaChecksum(m[1])) << m[1];
    }
    // The nearest double to 1.005 lies slightly below it, so it prints as 1.00 and not 1.01. A
    // zone of one digit is padded to 05, and 1 as the last argument gives S. The first 31
    // characters end at the '*', leaving the checksum out.
    EXPECT_EQ(QMGuidanceArbitrator::strMarkLogLine("MarkA", 1.005, -2.0, 5, 1).substr(0, 31),
              "$DUDO,CON,MarkA,1.00,-2.00,05S*");
    EXPECT_FALSE(jobFile("guidelines.gln").empty()) << "Mark B saves the guidelines";
}

TEST_F(Guidance_, CancelReturnsToTheEarlierLineWithoutSaving)
{
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    drive.vDrive(20);
    arbitrator()->markA();
    drive.vDrive(40);
    arbitrator()->markB();
    const unsigned first = guidancePart().straightABGuidance()->uiGetID();
    // Mark B has already saved the file, so it is overwritten with a marker; any save made by the
    // cancelled marking would remove it.
    vWriteJobFile("guidelines.gln", "before");

    arbitrator()->markA();
    // Mark A puts the active line aside for the time of the recording. It is not lost, as
    // cancelling brings back the line with the same identifier.
    EXPECT_EQ(guidancePart().straightABGuidance(), nullptr);
    drive.vDrive(30);
    arbitrator()->cancelMarkAB();
    ASSERT_NE(guidancePart().straightABGuidance(), nullptr);
    EXPECT_EQ(guidancePart().straightABGuidance()->uiGetID(), first);
    EXPECT_FALSE(guidancePart().collectingAnyGuideline());
    EXPECT_EQ(jobFile("guidelines.gln"), "before");
}

TEST_F(Guidance_, AzimuthInDegreesWithoutGps)
{
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    drive.vDrive(20);
    // The Azimuth button is not usable without GPS, but the call itself still works once the
    // vehicle has had a position, and it saves the line at once.
    model().handleLostPosition();
    ASSERT_FALSE(positionPart().haveUsableGps());
    vWriteJobFile("guidelines.gln", "before");
    arbitrator()->markStraightABAzimuth(90.0);
    const CGuideline* line = guidancePart().straightABGuidance();
    ASSERT_NE(line, nullptr);
    const double de = line->clGetPointB().dGetEasting() - line->clGetPointA().dGetEasting();
    const double dn = line->clGetPointB().dGetNorthing() - line->clGetPointA().dGetNorthing();
    // atan2(dn, de) measures from east, so a heading of 90 degrees from north becomes an angle of
    // 0.
    EXPECT_NEAR(std::atan2(dn, de), 0.0, 1e-9) << "90 degrees from north points east";
    // atan2 also returns 0 when both differences are 0, so this rules out a line whose two points
    // coincide.
    EXPECT_GT(de, 0.0);
    EXPECT_NE(jobFile("guidelines.gln"), "before");
}

TEST_F(Guidance_, ReturnPointIsKeptWithTheJob)
{
    ArbiterTest::FakeJobManager jobs;
    arbitrator()->setJobManager(&jobs);
    // The first fix: no velocity yet and never moved, so guide to point is greyed.
    drive.vDrive(1);
    ASSERT_TRUE(positionPart().haveUsableGps());
    arbitrator()->markR2PLocation();
    ASSERT_TRUE(guidancePart().haveReturnToPoint());
    // Marking hands the position to the job manager as well as to the model, and the fake keeps
    // each one it receives.
    ASSERT_EQ(jobs.returnPoints.size(), 1U);
    EXPECT_EQ(jobs.returnPoints[0].dGetNorthing(), positionPart().position(0).dGetNorthing());
    EXPECT_TRUE(arbitrator()->showGuideToPoint());
    EXPECT_TRUE(arbitrator()->disableGuideToPoint());
    drive.vDrive(20);
    EXPECT_FALSE(arbitrator()->disableGuideToPoint());

    QSignalSpy modes(arbitrator(), &GuidanceArbitrator::guidanceModeChanged);
    arbitrator()->setGuidanceMode(QMGuidanceArbitrator::GuidanceToPoint);
    arbitrator()->cancelGuideToPoint();
    // One change is to the point, the other is the return to the line caused by cancelling.
    EXPECT_EQ(modes.count(), 2);
    EXPECT_EQ(arbitrator()->guidanceMode(), QMGuidanceArbitrator::GuidanceToLine);

    arbitrator()->deleteR2PLocation();
    EXPECT_FALSE(guidancePart().haveReturnToPoint());
    ASSERT_EQ(jobs.returnPoints.size(), 2U);
    // Deleting is passed on as a position without data, which tells the job to forget its point.
    EXPECT_FALSE(jobs.returnPoints[1].bTestFlag(CPosition::BIT_HAVE_DATA));
    arbitrator()->setJobManager(nullptr);
}

TEST_F(Guidance_, JobStopAbortsTheCurveAndKeepsThePattern)
{
    ArbiterTest::FakeJobManager jobs;
    arbitrator()->setJobManager(&jobs);
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
    drive.vDrive(20);
    arbitrator()->markA();
    // The memory check runs only while a curve is being recorded, as that is the line that keeps
    // growing.
    EXPECT_TRUE(arbitrator()->lowMemoryTimerActive());
    drive.vDrive(20);
    // Choosing another pattern does not end the curve's recording. The stop therefore has to find
    // the open curve behind the AB pattern, end it and leave AB selected.
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    arbitrator()->setGuidanceMode(QMGuidanceArbitrator::GuidanceToPoint);

    jobs.vStop();
    EXPECT_FALSE(guidancePart().collectingGuideline(Guidance::I_PATTERN_CURVE_AB));
    EXPECT_FALSE(arbitrator()->lowMemoryTimerActive());
    EXPECT_EQ(guidancePart().currentGuidancePattern(), Guidance::I_PATTERN_AB);
    EXPECT_EQ(arbitrator()->guidanceMode(), QMGuidanceArbitrator::GuidanceToLine);
    // The stop writes the guidelines although no line was finished in this test.
    EXPECT_FALSE(jobFile("guidelines.gln").empty());
    arbitrator()->setJobManager(nullptr);
}

TEST_F(Guidance_, FailedHeapProbeFinishesTheCurveOnce)
{
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
    drive.vDrive(20);
    arbitrator()->markA();
    // Thirty steps are 15 m, past the 10 m limit, so distance cannot be what prevents the forced
    // finish later on.
    drive.vDrive(30);
    QSignalSpy forced(arbitrator(), &GuidanceArbitrator::forcedMarkB);

    // Memory to spare: the check changes nothing.
    QMetaObject::invokeMethod(arbitrator(), "checkLowMemory");
    // The check is called by its slot name rather than waiting for the timer, and it runs
    // immediately.
    EXPECT_EQ(forced.count(), 0);
    EXPECT_TRUE(guidancePart().collectingGuideline(Guidance::I_PATTERN_CURVE_AB));

    bool heapFull = true;
    // A probe that returns false means the memory could not be obtained. It keeps failing from
    // here on, so the later checks differ only in whether there is GPS.
    arbitrator()->setHeapProbe([&heapFull] { return !heapFull; });
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB); // the operator looks at another pattern

    // Without GPS the line cannot be finished: nothing is claimed, the check comes again.
    model().handleLostPosition();
    QMetaObject::invokeMethod(arbitrator(), "checkLowMemory");
    vPasses();
    EXPECT_EQ(forced.count(), 0);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(guidancePart().collectingGuideline(Guidance::I_PATTERN_CURVE_AB));
    // The timer must stay active after the failed attempt, or the curve would never be finished
    // once GPS returns.
    EXPECT_TRUE(arbitrator()->lowMemoryTimerActive());
    EXPECT_EQ(guidancePart().currentGuidancePattern(), Guidance::I_PATTERN_AB);

    drive.vDrive(1);
    QMetaObject::invokeMethod(arbitrator(), "checkLowMemory");
    vPasses();
    EXPECT_EQ(forced.count(), 1);
    EXPECT_FALSE(guidancePart().collectingGuideline(Guidance::I_PATTERN_CURVE_AB));
    EXPECT_FALSE(arbitrator()->lowMemoryTimerActive());
    // Finishing the curve must not switch the operator's view: the line that ended was a curve,
    // yet AB is still the selected pattern.
    EXPECT_EQ(guidancePart().currentGuidancePattern(), Guidance::I_PATTERN_AB);
    EXPECT_FALSE(jobFile("guidelines.gln").empty());
    EXPECT_EQ(text(), "Low memory detected, auto-finishing current AB guideline.");
    // Nothing waits behind the message on screen, so the operator is told once.
    EXPECT_EQ(COverlayManager::pclGetInstance()->pending().size(), 0);
}

// What the map's return-point layers are told.
class ModeLayer : public MapView::CMVBaseLayer
{
public:
    ModeLayer() : CMVBaseLayer("Mode", MapView::CMVBaseLayer::LayerIdFor("ModeLayer")) {}
    void Render(MapView::CMVBaseView*, MapView::IMVBaseRenderer*) override {}
    void Reset() override {}
    void ClearJobData() override {}
    // Each call is kept in order, so a repeated or missing notification shows up in the
    // comparison, not just a wrong final mode.
    void SetReturnToPointMode(bool on) override { modes.push_back(on); }
    std::vector<bool> modes;
};

TEST_F(Guidance_, MapDriverFollowsTheGuidanceMode)
{
    MapView::Driver::SetOptions({true, 0x2A});
    auto owned = std::make_unique<ModeLayer>();
    // The plain pointer is taken before ownership moves to the driver, because owned is null
    // afterwards. The driver then keeps the layer alive for the checks.
    ModeLayer* layer = owned.get();
    MapView::Driver::instance().AddLayer(std::move(owned));
    drive.vDrive(20);
    arbitrator()->markR2PLocation();
    arbitrator()->setGuidanceMode(QMGuidanceArbitrator::GuidanceToPoint);
    arbitrator()->cancelGuideToPoint();
    // Guiding to the point is announced as true and cancelling as false; marking the point alone
    // announces nothing.
    EXPECT_EQ(layer->modes, (std::vector<bool>{true, false}));
}

} // namespace

}  // namespace GuidanceArbitratorTestFile
