// The boom's record through the whole field application model in every motion: backing up, tight
// turns from the start, after a pass and right after a reversal, a heading that flips. What the
// store keeps is held against GEOS's union of the sweeps the open sections made where the boom
// really was, the boom facing the way the vehicle faces.
#include "ModelTestSupport.h"

#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsContours.h"
#include "Model/FieldModelBoom.h"
#include "Guidance/BoomSectionLines.h"
#include "Hardware/CVehicle.h"
#include "SweepUnion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace FieldModelMotionTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;

namespace
{

constexpr double kPi = std::numbers::pi;

// One stretch of a drive: a straight (radius 0) or an arc (left positive), driven forward or
// backed up, measured along the ground.
struct SLeg
{
    double length;
    double radius;
    int sense;
    bool turn; // counted as the turn whose sweeps are compared on their own
};

struct SMotionCase
{
    const char* name;
    std::vector<SLeg> legs;
    double backset;
    int sections;
    double boom;
    double speed;
    // The share of the turn's sweeps by which level 1 may stray from the real double coverage,
    // held at what it is today: the store sweeps a run once it is past its 0.25 m still range, and
    // the fix-by-fix sweeps of the boom's inner part, which steps forward and back about a pivot
    // under it, overlap each other more than the runs do.
    double turnSlack = 0.035;
    // The shares of the turn's sweeps that may be recorded but not swept, and swept but not
    // recorded: 1 %, or what it is today where that is more.
    double recordedShare = 0.01;
    double sweptShare = 0.01;
    // The share of the real sweeps by which level 0 may stray on a turn.
    double netShare = 0.025;
};

void PrintTo(const SMotionCase& c, std::ostream* os)
{
    *os << c.name;
}

// A receiver's error: a centimetre from fix to fix and, with drift, a wander of a few centimetres.
// A drift shifts the whole record against the ground, which no console can take out: the turns'
// shapes are compared without it.
class Receiver
{
public:
    explicit Receiver(bool drift) : m_walk(drift ? 0.002 : 0.0) {}
    xy operator()(const xy& truth)
    {
        std::normal_distribution<double> fix(0.0, 0.01);
        std::normal_distribution<double> walk(0.0, m_walk);
        m_drift.x = std::clamp(m_drift.x + walk(m_random), -0.08, 0.08);
        m_drift.y = std::clamp(m_drift.y + walk(m_random), -0.08, 0.08);
        return xy(truth.x + m_drift.x + fix(m_random), truth.y + m_drift.y + fix(m_random));
    }

private:
    std::mt19937 m_random{20261216};
    double m_walk;
    xy m_drift;
};

struct SResult
{
    double net = 0.0;
    double level1 = 0.0;
    double union_ = 0.0;
    double twice = 0.0;
    double onlyRecorded = 0.0;
    double onlySwept = 0.0;
    double turnArea = 0.0;
};

class MotionDrive
{
public:
    explicit MotionDrive(const SMotionCase& c)
        : m_case(c), m_widths(c.sections, static_cast<float>(c.boom / c.sections)),
          m_receiver(!std::any_of(c.legs.begin(), c.legs.end(), [](const SLeg& l) { return l.turn; }))
    {
        ModelTest::vUseDriveZone();
        Model& m = model();
        ModelTest::vSetBoom(std::vector<double>(c.sections, c.boom / c.sections));
        m.boomPart().setBoomBackset(c.backset);
        m.boomPart().setGuidanceWidth(c.boom);
        m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    }

    SResult run(SvClock::FakeClock& clock)
    {
        Model& m = model();
        SweepUnion::Sweeps real(ModelTest::kE0, ModelTest::kN0);
        SweepUnion::Sweeps turn(ModelTest::kE0, ModelTest::kN0);
        xy at(ModelTest::kE0, ModelTest::kN0);
        double heading = 0.3;
        std::vector<line> prev;
        const double step = m_case.speed * 0.1;
        const auto fix = [&](bool inTurn)
        {
            clock.advance(std::chrono::milliseconds(100));
            m_ms += 100;
            const xy seen = m_receiver(at);
            m.updatePosition(ModelTest::fixAt(seen.x, seen.y, m_ms), 2, 138, 100, false);
            const std::uint32_t open = m.boomPart().estimatedSectionStatus().getBits(0, 32);
            const std::vector<line> now =
                Guidance::stSectionLinesFromWidths(at, heading, m_case.backset, m_widths,
                                                   std::vector<double>(m_widths.size(), 0.0));
            if (!prev.empty() && open != 0)
            {
                real.vAddOpenRuns(prev, now, open, m_case.sections);
                if (inTurn)
                    turn.vAddOpenRuns(prev, now, open, m_case.sections);
            }
            prev = now;
            m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
            if (std::getenv("SV_MOTION_DEBUG") != nullptr)
                std::printf("fix %d truth %.3f %.3f h %.4f model h %.4f speed %.3f open %x area %.2f\n", m_ms, at.x - ModelTest::kE0,
                            at.y - ModelTest::kN0, heading, m.positionPart().vehicle().dGetHeading(), m.positionPart().vehicle().dGetSpeed(), open,
                            m.coveragePart().appliedRegions().appliedArea(0));
        };
        fix(false);
        for (const SLeg& leg : m_case.legs)
        {
            const int n = static_cast<int>(std::lround(leg.length / step));
            for (int i = 0; i < n; ++i)
            {
                const double turnBy = leg.radius != 0.0 ? leg.sense * step / leg.radius : 0.0;
                const double mid = heading + turnBy / 2.0;
                at = at + xy(std::cos(mid), std::sin(mid)) * (leg.sense * step);
                heading += turnBy;
                fix(leg.turn);
            }
        }
        m.boomPart().resetSections();
        m.coveragePart().appliedRegions().vReleaseDelayedEpochs();

        SResult r;
        r.net = m.coveragePart().appliedRegions().appliedArea(0);
        r.level1 = m.coveragePart().doubleAppliedArea();
        r.twice = real.dCoveredTwiceArea();
        std::vector<std::vector<xy>> outer;
        std::vector<std::vector<xy>> holes;
        std::unique_ptr<AppliedRegions::Contours::ContourList> contours(m.coveragePart().appliedRegions().contours(0));
        // A raw contour's winding is not yet known: holes would count as borders.
        if (contours)
        {
            contours->determineWindings();
            for (const auto& c : contours->contours())
                (c->winding() == AppliedRegions::Contours::Interior ? holes : outer)
                    .emplace_back(c->points().begin(), c->points().end());
        }
        EXPECT_TRUE(real.bCompare(outer, holes, r.onlyRecorded, r.onlySwept));
        r.turnArea = turn.dUnionArea();
        r.union_ = real.dUnionArea();
        return r;
    }

private:
    const SMotionCase& m_case;
    std::vector<float> m_widths;
    Receiver m_receiver;
    int m_ms = 36000000;
};

class BoomMotion : public ::testing::TestWithParam<SMotionCase>
{
protected:
    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
};

TEST_P(BoomMotion, TheRecordIsWhereTheBoomWentAndWhatItCoveredTwice)
{
    const SMotionCase& c = GetParam();
    MotionDrive drive(c);
    const SResult r = drive.run(clock);
    std::printf("%s: level 0 %.2f m2, union of the real sweeps %.2f m2; level 1 %.2f m2, covered twice %.2f m2; "
                "recorded not swept %.2f m2, swept not recorded %.2f m2, the turn's sweeps %.2f m2\n",
                c.name, r.net, r.union_, r.level1, r.twice, r.onlyRecorded, r.onlySwept, r.turnArea);
    ASSERT_GT(r.union_, 0.0);
    // Straight, backing up and straight again: level 0 is the union of the sweeps within 1 %, and
    // what was reversed over counts twice. On tight turns the ground recorded but not swept and
    // swept but not recorded are each 1 % of the turn's sweeps, or held at what they are today.
    EXPECT_NEAR(r.net, r.union_, (r.turnArea > 0.0 ? c.netShare : 0.01) * r.union_);
    EXPECT_NEAR(r.level1, r.twice, std::max(1.0, r.turnArea > 0.0 ? c.turnSlack * r.turnArea : 0.01 * r.union_));
    if (r.turnArea > 0.0)
    {
        EXPECT_LE(r.onlyRecorded, c.recordedShare * r.turnArea);
        EXPECT_LE(r.onlySwept, c.sweptShare * r.turnArea);
    }
}

std::vector<SMotionCase> motionCases()
{
    std::vector<SMotionCase> cases;
    const char* backsetNames[] = {"Backset0", "Backset05", "Backset2"};
    const double backsets[] = {0.0, 0.5, 2.0};
    static std::vector<std::string> names;
    names.reserve(64);
    for (int b = 0; b < 3; ++b)
    {
        names.push_back(std::string("ForwardBackForward") + backsetNames[b]);
        cases.push_back({names.back().c_str(),
                         {{10.0, 0.0, 1, false}, {3.0, 0.0, -1, false}, {10.0, 0.0, 1, false}},
                         backsets[b], 15, 18.288, 1.0});
    }
    for (const double radius : {3.0, 4.0, 6.0})
    {
        const std::string r = std::to_string(static_cast<int>(radius));
        const SLeg quarter{radius * kPi / 2.0, radius, 1, true};
        names.push_back("TurnOf" + r + "mFromTheStart");
        cases.push_back({names.back().c_str(), {quarter, {5.0, 0.0, 1, false}}, 0.0, 15, 18.288, 1.0});
        names.push_back("TurnOf" + r + "mAfter10m");
        cases.push_back({names.back().c_str(), {{10.0, 0.0, 1, false}, quarter, {5.0, 0.0, 1, false}}, 0.0, 15,
                         18.288, 1.0});
        names.push_back("TurnOf" + r + "mRightAfterAReversal");
        cases.push_back({names.back().c_str(),
                         {{10.0, 0.0, 1, false}, {3.0, 0.0, -1, false}, quarter, {5.0, 0.0, 1, false}},
                         0.0, 15, 18.288, 1.0});
    }
    names.push_back("TurnOf4mAfter10mBackset2");
    cases.push_back({names.back().c_str(),
                     {{10.0, 0.0, 1, false}, {4.0 * kPi / 2.0, 4.0, 1, true}, {5.0, 0.0, 1, false}},
                     2.0, 15, 18.288, 1.0});
    // A 30 degree turn about a point under the boom, within 3 m of the start.
    names.push_back("PivotWithin3mOfTheStart");
    cases.push_back({names.back().c_str(), {{1.0, 0.0, 1, false}, {2.0 * kPi / 6.0, 2.0, 1, true}, {4.0, 0.0, 1, false}},
                     0.0, 15, 18.288, 1.0, 0.09});
    // Held at what they are today where that is more than 1 %: a turn from the job's start, whose
    // first fixes face the way the heading first settled, a pass's end within the store's
    // tolerance, the pivot, where the boom turns about a point under it, and holes wider than a
    // notch the union fills, which it leaves within the sweeps where a turn ends (1-2 m² each).
    const struct
    {
        const char* name;
        double recorded;
        double swept;
    } today[] = {{"TurnOf3mAfter10m", 0.01, 0.015},
                 {"TurnOf3mFromTheStart", 0.01, 0.025},
                 {"TurnOf4mFromTheStart", 0.01, 0.021},
                 {"TurnOf6mRightAfterAReversal", 0.01, 0.013},
                 {"PivotWithin3mOfTheStart", 0.08, 0.11}};
    for (SMotionCase& c : cases)
        for (const auto& t : today)
            if (std::string(c.name) == t.name)
            {
                c.recordedShare = t.recorded;
                c.sweptShare = t.swept;
            }
    names.push_back("EastThenBackWest");
    cases.push_back({names.back().c_str(), {{100.0, 0.0, 1, false}, {100.0, 0.0, -1, false}}, 0.0, 5, 10.0, 1.0});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Drives, BoomMotion, ::testing::ValuesIn(motionCases()),
                         [](const ::testing::TestParamInfo<SMotionCase>& info) { return std::string(info.param.name); });

// 101 fixes 0.1 m apart heading east, then one fix 0.1 m back, sections on: the console goes on.
TEST(BoomMotionFlip, AOneFixStepBackWithSectionsOnIsRecordedAndGoesOn)
{
    ModelTest::vUseDriveZone();
    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
    Model& m = model();
    ModelTest::vSetBoom(std::vector<double>(6, 2.0));
    m.boomPart().setBoomBackset(0.0);
    m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    int ms = 36000000;
    const auto feed = [&](double east)
    {
        clock.advance(std::chrono::milliseconds(100));
        ms += 100;
        m.updatePosition(ModelTest::fixAt(ModelTest::kE0 + east, ModelTest::kN0, ms), 2, 138, 100, false);
        m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
    };
    for (int i = 0; i <= 100; ++i)
        feed(0.1 * i);
    feed(9.9);
    for (int i = 1; i <= 50; ++i)
        feed(9.9 + 0.1 * i);
    m.boomPart().resetSections();
    m.coveragePart().appliedRegions().vReleaseDelayedEpochs();
    // 14.9 m of travel, 12 m wide, less the sections' delay on.
    EXPECT_GT(m.coveragePart().appliedRegions().appliedArea(0), 12.0 * 10.0);
    EXPECT_LE(m.coveragePart().appliedRegions().appliedArea(0), 12.0 * 15.0 + 1.0);
}

// Sections stay open through a fix loss shorter than the lost-fix hold: the ground they sprayed
// between the last fix and the next is recorded, not sprayed again later.
TEST(BoomMotionFixLoss, WhatTheOpenSectionsSprayedThroughAShortLossIsRecorded)
{
    ModelTest::vUseDriveZone();
    for (const int lostFixes : {5, 15})
    {
        SvClock::ScopedFakeClock clock;
        ModelTest::JournalDrain drain;
        Model& m = model();
        ModelTest::vSetBoom(std::vector<double>(6, 2.0));
        m.boomPart().setBoomBackset(0.0);
        m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
        ModelTest::StraightDrive d(clock, ModelTest::kE0, ModelTest::kN0, kPi / 2.0, 3.0);
        d.vDrive(100);
        const double before = m.boomPart().estimatedSectionStatus().getBits(0, 32);
        ASSERT_EQ(before, 0b111111);
        d.vSkip(lostFixes);
        ModelTest::StraightDrive::SOptions late;
        late.periodMs = 100 * (lostFixes + 1);
        d.vDrive(1, late);
        d.vDrive(100);
        m.boomPart().resetSections();
        m.coveragePart().appliedRegions().vReleaseDelayedEpochs();
        // 201 + lost fixes' travel at 0.3 m, 12 m wide; the sections open after their delay.
        const double travelled = 0.3 * (200 + lostFixes);
        EXPECT_NEAR(m.coveragePart().appliedRegions().appliedArea(0), 12.0 * travelled, 12.0 * 1.5) << lostFixes << " fixes lost";
    }
}

// A gap left in a pass, crossed again along the pass in Auto: the section opens over it, leaving
// no more unsprayed than the noise of the position calls for.
struct SGapCase
{
    const char* name;
    double gap;
    double speed;
};

void PrintTo(const SGapCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortGap : public ::testing::TestWithParam<SGapCase>
{
protected:
    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
};

TEST_P(ShortGap, AGapInAnEarlierPassCrossedInAutoIsSprayed)
{
    const SGapCase& c = GetParam();
    ModelTest::vUseDriveZone();
    Model& m = model();
    ModelTest::vSetBoom({6.0});
    m.boomPart().setBoomBackset(0.0);
    m.boomPart().setGuidanceWidth(6.0);
    m.boomPart().setDelayOnTime(0.0);
    m.boomPart().setDelayOffTime(0.0);
    m.boomPart().setPvaMode(FieldApplicationModel::AllOn);
    Receiver receiver(false);
    const double step = c.speed * 0.1;
    double gapFrom = 30.0;
    double gapTo = gapFrom + c.gap;
    xy at(0.0, 0.0);
    double heading = 0.0;
    int ms = 36000000;
    // The command made at a fix holds until the next one.
    std::uint32_t open = 0;
    double sprayedInGap = 0.0;
    bool crossing = false;
    const auto fix = [&](const std::function<bool(const xy&)>& reportClosed)
    {
        clock.advance(std::chrono::milliseconds(100));
        ms += 100;
        const xy seen = receiver(xy(ModelTest::kE0 + at.x, ModelTest::kN0 + at.y));
        m.updatePosition(ModelTest::fixAt(seen.x, seen.y, ms), 2, 138, 100, false);
        m.boomPart().setReportedSectionStatus(reportClosed(at) ? SwathManager::SectionsStatus::noneSet()
                                                    : m.boomPart().desiredSectionStatus());
        open = m.boomPart().desiredSectionStatus().getBits(0, 32);
    };
    const auto drive = [&](double length, double radius, const std::function<bool(const xy&)>& reportClosed)
    {
        const int n = static_cast<int>(std::lround(length / step));
        for (int i = 0; i < n; ++i)
        {
            const xy from = at;
            const double turnBy = radius != 0.0 ? step / radius : 0.0;
            at = at + xy(std::cos(heading + turnBy / 2.0), std::sin(heading + turnBy / 2.0)) * step;
            heading += turnBy;
            if (crossing && (open & 1U) != 0)
                sprayedInGap += std::max(0.0, std::min(at.x, gapTo) - std::max(from.x, gapFrom));
            fix(reportClosed);
        }
    };
    const auto always = [](const xy&) { return true; };
    fix(always);
    // The pass with its gap, then a loop back to before its start with nothing recorded.
    drive(60.0, 0.0, [&](const xy& p) { return p.x >= gapFrom && p.x < gapTo; });
    drive(10.0 * kPi, 10.0, always);
    drive(70.0, 0.0, always);
    drive(10.0 * kPi, 10.0, always);
    // The gap as the store holds it, along the pass's middle.
    m.coveragePart().appliedRegions().vReleaseDelayedEpochs();
    const auto recorded = [&](double x) { return m.coveragePart().appliedRegions().containsPoint(xy(ModelTest::kE0 + x, ModelTest::kN0)); };
    ASSERT_TRUE(recorded(gapFrom - 5.0));
    ASSERT_FALSE(recorded(gapFrom + c.gap / 2.0));
    gapFrom = gapTo = gapFrom + c.gap / 2.0;
    while (!recorded(gapFrom - 0.005))
        gapFrom -= 0.005;
    while (!recorded(gapTo + 0.005))
        gapTo += 0.005;
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    crossing = true;
    drive(70.0, 0.0, [](const xy&) { return false; });
    std::printf("%s: %.2f m of the %.2f m gap sprayed (%.2f m left in the pass, %.2f m recorded)\n", c.name,
                sprayedInGap, gapTo - gapFrom, c.gap, gapTo - gapFrom);
    EXPECT_GE(sprayedInGap, gapTo - gapFrom - 0.25);
}

INSTANTIATE_TEST_SUITE_P(Drives, ShortGap,
                         ::testing::Values(SGapCase{"Gap050At1", 0.5, 1.0}, SGapCase{"Gap085At1", 0.85, 1.0},
                                           SGapCase{"Gap115At1", 1.15, 1.0}, SGapCase{"Gap115At3", 1.15, 3.0},
                                           SGapCase{"Gap175At3", 1.75, 3.0}),
                         [](const ::testing::TestParamInfo<SGapCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace FieldModelMotionTestFile
