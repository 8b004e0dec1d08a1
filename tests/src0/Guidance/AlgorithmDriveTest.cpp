// Both guidance algorithms followed over the recorded drives, fix by fix, against the guides they
// stand for driven over the same fixes, and against the passes the field drive is known to take.
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideline.h"
#include "AlgorithmTestSupport.h"
#include "DriveReplay.h"
#include "FakeMotion.h"
#include "Guidance/Guidance_AB.h"
#include "Guidance/Guidance_CurvedAB.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace AlgorithmDriveTestFile {

using AlgorithmTest::at;

namespace
{
constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr double kSpacing = 18.288;
// A and B of the field's first pass (data/drives/README.md).
const xy kA(534948.487, 4250304.340);
const xy kB(535060.276, 4250611.476);
constexpr int kPasses = 11;
constexpr int kPassFirstFix[kPasses] = {17, 1125, 2184, 3320, 4356, 5439, 6604, 7662, 8771, 9807, 10943};
constexpr int kPassLastFix[kPasses] = {950, 2009, 3145, 4181, 5264, 6428, 7487, 8596, 9632, 10767, 11850};

// The velocity of travel from the previous fix, as the vehicle model would see it at 10 Hz.
void vMoveAlong(FakeMotion::Velocity& v, const xy& from, const xy& to)
{
    if (from == to)
        return;
    v.heading = std::atan2(to.y - from.y, to.x - from.x);
    v.speed = CompGeom::Primitives::dDistance(from, to) / 0.1;
}

// The pass the field drive is on at fix i, or -1 between passes (a margin at both ends, where the
// recorded position may still lie a little outside the pass).
int iTruePass(int i)
{
    for (int k = 0; k < kPasses; ++k)
        if (i >= kPassFirstFix[k] + 10 && i <= kPassLastFix[k] - 10)
            return k;
    return -1;
}
} // namespace

TEST(AlgorithmDrive, StraightABOverTheFieldDrive)
{
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
    ASSERT_EQ(fixes.size(), 11867u);

    AlgorithmTest::ShiftedGuidePoint guidePoint;
    FakeMotion::Velocity velocity;
    Guidance::StraightAB ab(&guidePoint, &velocity);
    ab.setGuidanceWidth(kSpacing);
    ab.startCollectingGuide(at(kA.x, kA.y), 0.1);
    ASSERT_EQ(ab.finishCollectingGuide(at(kB.x, kB.y)), 1);
    ASSERT_TRUE(ab.setCurrentGuide(1));
    ab.setActive(true);

    CGuideline guide(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    guide.vSetBoomWidth(kSpacing);
    guide.vAddElement(at(kA.x, kA.y));
    guide.vSetActive(true);
    guide.vAddElement(at(kB.x, kB.y));

    int iPassMismatches = 0;
    int iDirectionChecks = 0;
    double dWorstOnPass = 0.0;
    std::vector<bool> seen(kPasses, false);
    for (std::size_t i = 0; i < fixes.size(); ++i)
    {
        const CPosition& p = fixes[i];
        if (i > 0)
            vMoveAlong(velocity, fixes[i - 1].stGetXY(), p.stGetXY());
        ab.newPosition(p);
        guide.bUpdateAndSwitch(p, velocity.dGetBearing());
        double dGuideDistance = 0.0;
        Guidance::CrossTrackDirection eGuideDirection = Guidance::OnLine;
        guide.vGetDirectionsToLine(&dGuideDistance, &eGuideDirection, nullptr, nullptr);

        const int iPass = ab.pstGuide(1)->iCurrentPass;
        // Both keep a pass until the fix is 0.55 of a width from it; they may round differently
        // only in the band between half a width and that.
        if (iPass != guide.lGetCurrentLine())
        {
            ++iPassMismatches;
            continue;
        }
        ASSERT_NEAR(ab.crossTrack(), dGuideDistance, 1e-6) << "fix " << i;

        const int k = iTruePass(static_cast<int>(i));
        if (k < 0)
            continue;
        seen[k] = true;
        ASSERT_EQ(iPass, k) << "fix " << i;
        dWorstOnPass = std::max(dWorstOnPass, ab.crossTrack());
        // Alongside the pass the two agree on the side to steer to as well.
        EXPECT_EQ(ab.crossTrackDirection(), eGuideDirection) << "fix " << i;
        ++iDirectionChecks;
    }
    EXPECT_EQ(iPassMismatches, 0);
    EXPECT_EQ(seen, std::vector<bool>(kPasses, true));
    EXPECT_GT(iDirectionChecks, 9000);
    // The receiver wanders by up to about 0.25 m around the true track.
    EXPECT_LT(dWorstOnPass, 0.35);
}

TEST(AlgorithmDrive, CurvedABOverTheCurvedDrive)
{
    const std::vector<CGPSPosition> all = DriveReplay::readFixes("curve.nmea", kJune12);
    ASSERT_EQ(all.size(), 2095u);
    // The line at 60 degrees, the 80 m arc and the line north: a path that keeps moving away
    // from its start along the chord, as a curved AB guide needs.
    const std::vector<CGPSPosition> fixes(all.begin() + 921, all.begin() + 1502);
    constexpr double kWidth = 12.0;
    constexpr double kTolerance = 0.4;

    AlgorithmTest::ShiftedGuidePoint guidePoint;
    FakeMotion::Velocity velocity;
    Guidance::CurvedAB ab(&guidePoint, &velocity);
    ab.setGuidanceWidth(kWidth);

    // The same curve recorded by hand from the same points.
    CGuideCurvedAB curve(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    curve.vSetRecordingTolerance(kTolerance);
    curve.vSetBoomWidth(kWidth);
    curve.vReset();

    ab.startCollectingGuide(kTolerance);
    for (const CGPSPosition& p : fixes)
    {
        ab.newPosition(p);
        const CPosition q = at(p.dGetEasting(), p.dGetNorthing());
        curve.vAddElement(&q);
    }
    ASSERT_TRUE(ab.canFinishCollectingGuide());
    ASSERT_EQ(ab.finishCollectingGuide(), 1);
    curve.vEndCurve();

    std::vector<xy> kept;
    for (Guidance::Algorithm::GuidePointIterator it = ab.guidePointsBegin(1); !(it == ab.guidePointsEnd(1)); ++it)
        kept.push_back(*it);
    std::vector<xy> expected;
    for (const CPosition& p : curve)
        expected.push_back(p.stGetXY());
    ASSERT_EQ(kept, expected);
    // Thinned, but more than the ends.
    EXPECT_GT(kept.size(), 10u);
    EXPECT_LT(kept.size(), fixes.size() / 4);

    ASSERT_TRUE(ab.setCurrentGuide(1));
    ab.setActive(true);
    // Along the recording, then the whole drive shifted east by one and a half widths: the
    // algorithm must report what its curve reports for the same fixes and travel.
    for (const double dShift : {0.0, 1.5 * kWidth})
    {
        int iOffPass = 0;
        double dWorst = 0.0;
        for (std::size_t i = 0; i < fixes.size(); ++i)
        {
            const CPosition p = at(fixes[i].dGetEasting() + dShift, fixes[i].dGetNorthing());
            if (i > 0)
                vMoveAlong(velocity, fixes[i - 1].stGetXY(), fixes[i].stGetXY());
            ab.newPosition(p);
            curve.vUpdatePosition(p, velocity.dGetBearing(), true);
            double dDistance = 0.0;
            Guidance::CrossTrackDirection eDirection = Guidance::OnLine;
            curve.vGetDirectionsToLine(&dDistance, &eDirection, nullptr, nullptr);
            ASSERT_EQ(ab.pclGuide(1)->lGetCurrentLine(), curve.lGetCurrentLine()) << "fix " << i;
            ASSERT_EQ(ab.crossTrack(), dDistance) << "fix " << i;
            ASSERT_EQ(ab.crossTrackDirection(), eDirection) << "fix " << i;
            if (curve.lGetCurrentLine() != 0)
                ++iOffPass;
            dWorst = std::max(dWorst, dDistance);
        }
        if (dShift == 0.0)
        {
            // On the recorded path: pass 0, off it by no more than the thinning lets it.
            EXPECT_EQ(iOffPass, 0);
            EXPECT_LT(dWorst, 0.5);
        }
        else
            EXPECT_GT(iOffPass, 0);
    }
}

}  // namespace AlgorithmDriveTestFile
