// The recorded drives through the whole field application model, in Auto: the field drive's
// applied area against GEOS's union of the sweeps the open sections made, and guidance kept on the
// curve and pivot drives.
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "ModelTestSupport.h"

#include "../../src0/Guidance/DriveReplay.h"
#include "AgData/AppliedRegions.h"
#include "Guidance/CGuidance.h"
#include "SweepUnion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace FieldApplicationModelReplayTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;

namespace
{

constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr int kSections = 15;
constexpr double kSpacing = 18.288;

// A field point by the drive's field coordinates (data/drives/README.md).
xy fieldPoint(double along, double across)
{
    const double s = std::sin(20.0 * std::numbers::pi / 180.0);
    const double c = std::cos(20.0 * std::numbers::pi / 180.0);
    return xy(ModelTest::kE0 + along * s + across * c, ModelTest::kN0 + along * c - across * s);
}

class ModelReplay : public ::testing::Test
{
protected:
    // The console's set-up: a boom of the drive's width in 15 sections, guidance on the pass width.
    void SetUp() override
    {
        Model& m = model();
        ModelTest::vSetBoom(std::vector<double>(kSections, kSpacing / kSections));
        m.boomPart().setGuidanceWidth(kSpacing);
        m.boomPart().setDelayOnTime(0.6);
        m.boomPart().setDelayOffTime(0.4);
        m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    }

    // One fix as the GPS controller hands it over; then the boom-section loop.
    void vFeed(const CGPSPosition& fix)
    {
        Model& m = model();
        clock.advance(std::chrono::milliseconds(100));
        m.updatePosition(fix, 2, 138, 100, false);
        m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
    }

    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
};

TEST_F(ModelReplay, FieldDriveSpraysEveryPassAndMatchesTheUnionOfItsSweeps)
{
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
    ASSERT_GT(fixes.size(), 11000U);
    Model& m = model();

    // What the engine recorded on each fix: the section lines and the estimated open sections.
    SweepUnion::Sweeps sweeps(ModelTest::kE0, ModelTest::kN0);
    std::vector<line> prev;
    int openFixes = 0;
    QObject::connect(&m, &Model::positionHandled,
                     [&]
                     {
                         const std::vector<line> now = m.boomPart().sectionLines();
                         const std::uint32_t open = m.boomPart().estimatedSectionStatus().getBits(0, 32);
                         if (!prev.empty() && prev.size() == now.size() && open != 0)
                         {
                             ++openFixes;
                             sweeps.vAddOpenRuns(prev, now, open, kSections);
                         }
                         prev = now;
                     });
    for (const CGPSPosition& fix : fixes)
        vFeed(fix);
    m.boomPart().resetSections();
    m.coveragePart().appliedRegions().vReleaseDelayedEpochs();

    const double applied = m.coveragePart().appliedRegions().appliedArea(0);
    const double oracle = sweeps.dUnionArea();
    std::printf("applied %.1f m2, union of sweeps %.1f m2, overlap %.1f m2, %d fixes spraying\n", applied, oracle,
                m.coveragePart().appliedRegions().count() > 1 ? m.coveragePart().appliedRegions().appliedArea(1) : 0.0,
                openFixes);
    // Eleven passes of 326.8 m at 18.288 m, plus their run-outs: about 7 ha.
    EXPECT_GT(oracle, 60000.0);
    EXPECT_LT(oracle, 90000.0);
    EXPECT_NEAR(applied, oracle, 0.01 * oracle);

    // Every pass sprayed, along its length.
    for (int k = 1; k <= 11; ++k)
        for (double along : {60.0, 200.0, 340.0})
            EXPECT_TRUE(m.coveragePart().appliedRegions().containsPoint(fieldPoint(along, kSpacing * (k - 0.5))))
                << k << " " << along;
    // The unworked part of the field stays dry.
    EXPECT_FALSE(m.coveragePart().appliedRegions().containsPoint(fieldPoint(200.0, 300.0)));
    // The sections go off over the headland turns' covered ground: little is sprayed twice.
    EXPECT_LT(m.coveragePart().doubleAppliedArea(), 0.05 * applied);
    EXPECT_NEAR(m.coveragePart().singleAppliedArea(), applied, 1e-6);
}

// The fix count share with guidance after the guide was marked.
double dGuidedShare(const std::vector<CGPSPosition>& fixes, size_t from, const std::function<void(size_t)>& at,
                    ModelReplay& self)
{
    (void)self;
    size_t guided = 0;
    size_t counted = 0;
    for (size_t i = 0; i < fixes.size(); ++i)
    {
        at(i);
        model().updatePosition(fixes[i], 2, 138, 100, false);
        model().boomPart().setReportedSectionStatus(model().boomPart().desiredSectionStatus());
        if (i >= from)
        {
            ++counted;
            guided += model().guidancePart().haveGuidance() ? 1U : 0U;
        }
    }
    return counted == 0 ? 0.0 : static_cast<double>(guided) / static_cast<double>(counted);
}

TEST_F(ModelReplay, PivotDriveKeepsGuidanceOnTheMarkedCircle)
{
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("circle.nmea", kJune12);
    ASSERT_GT(fixes.size(), 2000U);
    Model& m = model();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_CIRCLE);
    // Marked over the first 120 degrees of the lap, then followed for the rest.
    const double share = dGuidedShare(
        fixes, 700,
        [&](size_t i) {
            clock.advance(std::chrono::milliseconds(100));
            if (i == 20)
                m.guidancePart().startCircle();
            if (i == 650)
                m.guidancePart().finishCircle();
        },
        *this);
    EXPECT_GT(share, 0.95);
}

TEST_F(ModelReplay, CurveDriveKeepsGuidanceOnTheRecordedCurve)
{
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("curve.nmea", kJune12);
    ASSERT_GT(fixes.size(), 2000U);
    Model& m = model();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
    // The whole drive is recorded as the curve, then driven again along it.
    dGuidedShare(
        fixes, fixes.size(),
        [&](size_t i) {
            clock.advance(std::chrono::milliseconds(100));
            if (i == 5)
                m.guidancePart().startCurvedAB();
        },
        *this);
    m.guidancePart().finishCurvedAB();
    ASSERT_NE(m.guidancePart().curvedABGuidance(), nullptr);
    const double share = dGuidedShare(
        fixes, 50, [&](size_t) { clock.advance(std::chrono::milliseconds(100)); }, *this);
    EXPECT_GT(share, 0.95);
}

} // namespace

}  // namespace FieldApplicationModelReplayTestFile
