// The map math helpers and the camera's input rules.
#include "MapTestSupport.h"

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVBaseView.h"
#include "MapView/CMVControlFRP.h"
#include "MapView/CMVRendererGL.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVViewFRP.h"
#include "MapView/CMVViewRTP.h"
#include "MapView/MVMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace MathAndCameraTestFile {

using namespace MapView;

namespace
{
// Checks the map helpers, the cameras and the edge index builder against fixed numbers.
// Single-value checks are rows of a table: each holds a function to call, the expected result and
// a tolerance, and one parameterised test runs them all. Checks that need several outputs,
// in-place buffers or captured text are separate tests below the table. Camera rows build their
// own camera, so no setting carries over from one row to another.
struct SCase
{
    const char* name;
    // Stored as a function so that the work is done when the row's test runs, not while the table
    // is being built.
    std::function<double()> actual;
    double expected;
    double tolerance;
};

// Takes n ids and returns the last one. NextLayerId has no argument to start it over, so the
// expected numbers hold only if no id was taken earlier in the same process. The rows expect one
// bit per id: the 32nd is 2147483648, the top bit, and the 33rd is 1 again.
double nthLayerId(int n)
{
    uint32_t id = 0;
    for (int i = 0; i < n; ++i)
        id = CMVBaseLayer::NextLayerId();
    return id;
}

// A fresh camera after the given steps, read back through the getter.
double camera(const std::function<void(CMVBaseView&)>& steps, float (CMVBaseView::*get)() const)
{
    // The member pointer selects which value is read, so one helper serves yaw, pitch, distance
    // and the other getters. They return float, which is why computed values such as 7 - 2 * M_PI
    // need a tolerance.
    CMVBaseView v(CMVBaseView::RTP);
    steps(v);
    return static_cast<double>((v.*get)());
}

// A tolerance of 0 demands an exact match. The counts of unfilled indices are two per edge: a fan
// of 6 vertices has 5 spokes and 4 outer edges, 9 in all and so 18 indices; a strip of 5 has 4 + 3
// edges, so 14.
const SCase CASES[] = {
    {"FirstLayerId", [] { return nthLayerId(1); }, 1, 0},
    {"SecondLayerId", [] { return nthLayerId(2); }, 2, 0},
    {"ThirdLayerId", [] { return nthLayerId(3); }, 4, 0},
    {"ThirtySecondLayerId", [] { return nthLayerId(32); }, 2147483648.0, 0},
    {"ThirtyThirdLayerIdWraps", [] { return nthLayerId(33); }, 1, 0},
    {"YawReducedByFullTurns", [] { return camera([](CMVBaseView& v) { v.SetYaw(7); }, &CMVBaseView::GetYaw); },
     7 - 2 * M_PI, 1e-5},
    {"NegativeYawKeepsItsSign", [] { return camera([](CMVBaseView& v) { v.SetYaw(-1); }, &CMVBaseView::GetYaw); }, -1,
     0},
    {"PitchClampedToHorizontal", [] { return camera([](CMVBaseView& v) { v.SetPitch(2); }, &CMVBaseView::GetPitch); },
     M_PI / 2, 1e-6},
    {"NegativePitchClampedToZero",
     [] {
         return camera(
             [](CMVBaseView& v) {
                 // Moves the pitch off zero first; if the negative value were merely ignored, the
                 // result would be 0.3 and the row would fail.
                 v.SetPitch(0.3f);
                 v.SetPitch(-0.5f);
             },
             &CMVBaseView::GetPitch);
     },
     0, 0},
    {"DistanceRaisedToNear",
     [] { return camera([](CMVBaseView& v) { v.SetDistance(0.5f); }, &CMVBaseView::GetDistance); }, 1, 0},
    {"Fovy180Ignored", [] { return camera([](CMVBaseView& v) { v.SetFovy(180); }, &CMVBaseView::GetFovy); }, 45, 0},
    {"NearZeroIgnored", [] { return camera([](CMVBaseView& v) { v.SetNear(0); }, &CMVBaseView::GetNear); }, 1, 0},
    {"FarNotAboveNearIgnored", [] { return camera([](CMVBaseView& v) { v.SetFar(0.5f); }, &CMVBaseView::GetFar); },
     1000, 0},
    {"FreshPlanZoomLevel", [] { return static_cast<double>(CMVViewFRP().GetZoomLevel()); }, 20, 0},
    {"PlanZoomInFromFresh",
     [] {
         CMVViewFRP v;
         // A fresh camera reports level 20, and the first step in goes straight to 1 instead of a
         // little below 20.
         v.ZoomIn();
         return static_cast<double>(v.GetZoomLevel());
     },
     1, 0},
    {"PlanZoomInTwice",
     [] {
         CMVViewFRP v;
         v.ZoomIn();
         // The second step starts from 1 and takes off 0.025, giving 0.975.
         v.ZoomIn();
         return static_cast<double>(v.GetZoomLevel());
     },
     0.975, 1e-6},
    {"InterpolatePitchTableHalfway",
     [] { return static_cast<double>(CMVViewRTP::Interpolate(0.5f, 12, CMVViewRTP::PITCH_TABLE)); }, 0.7, 1e-6},
    {"InterpolateFollowTableAt0_9",
     [] { return static_cast<double>(CMVViewRTP::Interpolate(0.9f, 12, CMVViewRTP::FOLLOW_TABLE)); }, 0.55, 1e-5},
    {"InterpolateBelowRange",
     [] { return static_cast<double>(CMVViewRTP::Interpolate(-1, 12, CMVViewRTP::DISTANCE_TABLE)); }, 0, 0},
    {"UnfilledFanIndexCount",
     [] { return static_cast<double>(CMVRendererGL::EdgeIndices(CMVRendererGL::EPrimitive::Fan, 0, 6).size()); },
     18, 0},
    {"UnfilledStripIndexCount",
     [] { return static_cast<double>(CMVRendererGL::EdgeIndices(CMVRendererGL::EPrimitive::Strip, 3, 5).size()); },
     14, 0},
    {"UnfilledTrianglesIndexCount",
     [] {
         // Nine vertices are three separate triangles; three edges each at two indices per edge
         // make 18.
         return static_cast<double>(CMVRendererGL::EdgeIndices(CMVRendererGL::EPrimitive::Triangles, 0, 9).size());
     },
     18, 0},
    {"PlanHalfSizeClosest", [] { return static_cast<double>(CMVViewFRP::HalfSize(0, 24, 400)); }, 30, 0},
    {"PlanHalfSizeWholeField", [] { return static_cast<double>(CMVViewFRP::HalfSize(1, 24, 400)); }, 480, 0},
    {"PlanHalfSizeHalfway", [] { return static_cast<double>(CMVViewFRP::HalfSize(0.5f, 24, 400)); }, 109.5, 0.05},
    {"PlanHalfSizeWideImplement", [] { return static_cast<double>(CMVViewFRP::HalfSize(0, 60, 400)); }, 45, 0},
};

class MathAndCamera : public ::testing::TestWithParam<SCase>
{
};
} // namespace

TEST_P(MathAndCamera, Value)
{
    const SCase& c = GetParam();
    EXPECT_NEAR(c.actual(), c.expected, c.tolerance) << c.name;
}

// The generator puts the row's name in the test name, as in
// Table/MathAndCamera.Value/FirstLayerId. Names must therefore be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MathAndCamera, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

TEST(MapMath, MinMaxAndProjection)
{
    float lo = 0, hi = 0;
    MinMax4(3.0f, 1.0f, 5.0f, 2.0f, lo, hi);
    EXPECT_EQ(lo, 1.0f);
    EXPECT_EQ(hi, 5.0f);
    double dlo = 0, dhi = 0;
    // The same call with doubles; the smallest value is now third and the largest last, so
    // position must not matter.
    MinMax4(-1.0, 4.0, -7.0, 4.5, dlo, dhi);
    EXPECT_EQ(dlo, -7.0);
    EXPECT_EQ(dhi, 4.5);

    const MVMatrix4f identity;
    const float p[2] = {3, -4};
    // Starts at 9 so that an output left unwritten would be noticed.
    float out[2] = {9, 9};
    ASSERT_TRUE(ProjectXY(p, identity.m, out, 1.0f));
    EXPECT_EQ(out[0], 3.0f);
    EXPECT_EQ(out[1], -4.0f);

    // w of 0.25 would enlarge the point four times; it is raised to 1.
    MVMatrix4f shrink;
    // Element 15 alone sets w for this point. Dividing by 0.25 would give x = 12; with the floor
    // of 1, x stays 3.
    shrink[15] = 0.25f;
    ASSERT_TRUE(ProjectXY(p, shrink.m, out, 1.0f));
    EXPECT_EQ(out[0], 3.0f);
    // Without a floor, w of 0 gives a zero result and false.
    MVMatrix4f flat;
    flat[15] = 0;
    // The floor of -5 lies below w, so w stays 0 and there is nothing to divide by. The earlier 3
    // in out must be overwritten too.
    EXPECT_FALSE(ProjectXY(p, flat.m, out, -5.0f));
    EXPECT_EQ(out[0], 0.0f);

    const float q[3] = {1, 2, 3};
    float r[3];
    MVMatrix4f translate;
    // The matrix is stored by columns, so elements 12 to 14 hold the translation: x becomes 1 + 10
    // = 11 and z becomes 3 - 1 = 2.
    translate[12] = 10;
    translate[14] = -1;
    ASSERT_TRUE(ProjectXYZ(q, translate.m, r, 1.0f));
    EXPECT_EQ(r[0], 11.0f);
    EXPECT_EQ(r[1], 2.0f);
    EXPECT_EQ(r[2], 2.0f);
}

TEST(MapMath, WideLineVerticesOffsetAcrossTheLine)
{
    // Horizontal: every point is moved in y only, by the y half width.
    float h[12] = {0, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0};
    // Works in place on four floats per point. On entry the first two are the point; on return the
    // four hold two vertices, one on each side of the line. The point (10, 0) becomes (10, 0.2)
    // and (10, -0.2).
    BuildWideLineVertices(0.1f, 0.2f, 3, h);
    for (int i = 0; i < 3; ++i)
    {
        const float x = 10.0f * static_cast<float>(i);
        EXPECT_FLOAT_EQ(h[4 * i + 0], x);
        EXPECT_FLOAT_EQ(h[4 * i + 1], 0.2f);
        EXPECT_FLOAT_EQ(h[4 * i + 2], x);
        EXPECT_FLOAT_EQ(h[4 * i + 3], -0.2f);
    }
    // Vertical, running south: x offsets only, on the same side from point to point.
    float v[8] = {5, 10, 0, 0, 5, 0, 0, 0};
    // The point (5, 10) becomes (4.5, 10) and (5.5, 10), with the lower x first at both points; a
    // swap between points would twist the strip.
    BuildWideLineVertices(0.5f, 0.5f, 2, v);
    EXPECT_FLOAT_EQ(v[0], 4.5f);
    EXPECT_FLOAT_EQ(v[1], 10.0f);
    EXPECT_FLOAT_EQ(v[2], 5.5f);
    EXPECT_FLOAT_EQ(v[3], 10.0f);
    EXPECT_FLOAT_EQ(v[4], 4.5f);
    EXPECT_FLOAT_EQ(v[5], 0.0f);
    EXPECT_FLOAT_EQ(v[6], 5.5f);

    // All three points equal: both offsets stay.
    const float pt[2] = {1, 1};
    float out[4];
    // With no direction to go by, neither offset is dropped: (1, 1) becomes (1 - 0.3, 1 + 0.4) and
    // (1 + 0.3, 1 - 0.4).
    OffsetWideLineVertex(0.3f, 0.4f, pt, pt, pt, out);
    EXPECT_FLOAT_EQ(out[0], 0.7f);
    EXPECT_FLOAT_EQ(out[1], 1.4f);
    EXPECT_FLOAT_EQ(out[2], 1.3f);
    EXPECT_FLOAT_EQ(out[3], 0.6f);
}

TEST(MapMath, Printers)
{
    const float values[5] = {1, 2, 3, 4, 5};
    testing::internal::CaptureStdout();
    // Four values go on a row, and later rows are indented by the prefix length plus one: one
    // space here, three after "ab".
    Print(values, 5);
    Print("ab", values, 5);
    Print(static_cast<const float*>(nullptr), 3);
    Print("x", static_cast<const float*>(nullptr), 3);
    Print("y", values, 0);
    // Null and empty arrays printed with a prefix end without a newline, so the bar shows where
    // their output stops.
    std::printf("|\n");
    // A null matrix prints the word Identity, whereas the real identity matrix further down is
    // written out in full.
    Print(static_cast<const MVMatrix4f*>(nullptr));
    const MVVec3f v(1, 2, 3);
    Print("V=", &v);
    const MVMatrix4f m;
    Print("M=", &m);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "{1.000000, 2.000000, 3.000000, 4.000000,\n 5.000000}\n"
              "ab{1.000000, 2.000000, 3.000000, 4.000000,\n   5.000000}\n"
              "null\n"
              "xnullyempty|\n"
              "Identity\n"
              "V={1.000000, 2.000000, 3.000000}\n"
              "M=[[1.000000, 0.000000, 0.000000, 0.000000],\n"
              "   [0.000000, 1.000000, 0.000000, 0.000000],\n"
              "   [0.000000, 0.000000, 1.000000, 0.000000],\n"
              "   [0.000000, 0.000000, 0.000000, 1.000000]]\n");
}

TEST(MapMath, UnfilledEdgesOfAFan)
{
    // The first edge is 0-1; each later vertex k then adds 0-k and k-(k-1), so vertex 2 adds 0, 2,
    // 2, 1. Shared spokes are listed once.
    const std::vector<uint32_t> expected = {0, 1, 0, 2, 2, 1, 0, 3, 3, 2, 0, 4, 4, 3, 0, 5, 5, 4};
    EXPECT_EQ(CMVRendererGL::EdgeIndices(CMVRendererGL::EPrimitive::Fan, 0, 6), expected);
    // Far past 256 vertices the numbers are not reduced.
    const auto big = CMVRendererGL::EdgeIndices(CMVRendererGL::EPrimitive::Strip, 70000, 3);
    // Indices of 16 bits would turn 70000 into 4464. The closing pair joins the third vertex back
    // to the first.
    EXPECT_EQ(big, (std::vector<uint32_t>{70000, 70001, 70001, 70002, 70002, 70000}));
}

}  // namespace MathAndCameraTestFile
