// The video camera model: setters and change flags, skyline row, the ground in view, and guide
// segments carried into picture pixels.
#include "MapView/CPerspectiveCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using MapView::MVVec3d;

namespace
{
constexpr double PI = 3.14159265358979323846;

CPerspectiveCamera updated(std::function<void(CPerspectiveCamera&)> setUp = {})
{
    CPerspectiveCamera camera;
    if (setUp)
        setUp(camera);
    camera.vUpdate();
    return camera;
}

// Takes a field point to picture pixels along the same path the overlay uses.
void toPixel(const CPerspectiveCamera& camera, double x, double y, double z, double& px, double& py)
{
    double w = 1;
    camera.vTransform(x, y, z, w);
    ASSERT_TRUE(CPerspectiveCamera::bDivideByW(x, y, z, w));
    camera.vToScreen(x, y);
    px = x;
    py = y;
}
} // namespace

TEST(PerspectiveCamera, DefaultsAndUpdateMarks)
{
    CPerspectiveCamera camera;
    EXPECT_EQ(camera.GetDirty(), 255U);
    EXPECT_FALSE(camera.IsChanged());
    EXPECT_EQ(camera.GetWidth(), 100);
    EXPECT_EQ(camera.GetHeight(), 100);
    EXPECT_DOUBLE_EQ(camera.GetPitch(), PI / 4);
    EXPECT_DOUBLE_EQ(camera.GetFieldOfView(), PI / 4);
    EXPECT_EQ(camera.GetEyeHeight(), 2);
    EXPECT_EQ(camera.GetNear(), 1);
    EXPECT_EQ(camera.GetFar(), 500);
    EXPECT_EQ(camera.dGetHorizon(), -200000);
    camera.vUpdate();
    EXPECT_TRUE(camera.IsChanged());
    EXPECT_EQ(camera.GetDirty(), 0U);
    camera.vUpdate();
    EXPECT_FALSE(camera.IsChanged());
    camera.vForceUpdate();
    EXPECT_TRUE(camera.IsChanged());
    EXPECT_EQ(camera.GetDirty(), 0U);
}

// For each setter on a freshly updated camera: accepted or not, and the flag it raises.
TEST(PerspectiveCamera, SettersTakeValidValuesAndMarkThem)
{
    struct SCase
    {
        const char* what;
        std::function<bool(CPerspectiveCamera&)> set;
        bool accepted;
        unsigned dirty;
        std::function<bool(const CPerspectiveCamera&)> holds;
    } const cases[] = {
        {"fov 90", [](auto& c) { return c.bSetFieldOfView(90); }, false, 0, {}},
        {"fov 0", [](auto& c) { return c.bSetFieldOfView(0); }, false, 0, {}},
        {"fov 60", [](auto& c) { return c.bSetFieldOfView(60); }, true, 8,
         [](auto& c) { return std::fabs(c.GetFieldOfView() - PI / 3) < 1e-15; }},
        {"fov 45 unchanged", [](auto& c) { return c.bSetFieldOfView(45); }, true, 0, {}},
        {"height 0.5 below near", [](auto& c) { return c.bSetHeight(0.5); }, false, 0, {}},
        {"height 600 beyond far", [](auto& c) { return c.bSetHeight(600); }, false, 0, {}},
        {"height 1", [](auto& c) { return c.bSetHeight(1); }, true, 4, [](auto& c) { return c.GetEyeHeight() == 1; }},
        {"near 0", [](auto& c) { return c.bSetNearFar(0, 5); }, false, 0, {}},
        {"near = far", [](auto& c) { return c.bSetNearFar(5, 5); }, false, 0, {}},
        {"near far", [](auto& c) { return c.bSetNearFar(0.5, 300); }, true, 16,
         [](auto& c) { return c.GetNear() == 0.5 && c.GetFar() == 300; }},
        {"viewport 0 wide", [](auto& c) { return c.bSetViewport(0, 10); }, false, 0, {}},
        {"viewport negative", [](auto& c) { return c.bSetViewport(10, -1); }, false, 0, {}},
        {"viewport", [](auto& c) { return c.bSetViewport(640, 480); }, true, 32,
         [](auto& c) { return c.GetWidth() == 640 && c.GetHeight() == 480; }},
        {"viewport unchanged", [](auto& c) { return c.bSetViewport(100, 100); }, true, 0, {}},
        {"yaw -pi/2",
         [](auto& c)
         {
             c.vSetYaw(-PI / 2);
             return true;
         },
         true, 1, [](auto& c) { return std::fabs(c.GetYaw() - 3 * PI / 2) < 1e-15; }},
        {"yaw full turn",
         [](auto& c)
         {
             c.vSetYaw(2 * PI);
             return true;
         },
         true, 0, [](auto& c) { return c.GetYaw() == 0; }},
        {"pitch 5pi/2",
         [](auto& c)
         {
             c.vSetPitch(5 * PI / 2);
             return true;
         },
         true, 2, [](auto& c) { return std::fabs(c.GetPitch() - PI / 2) < 1e-12; }},
        {"location",
         [](auto& c)
         {
             c.vSetLocation(3, 4);
             return true;
         },
         true, 4, [](auto& c) { return c.GetEyeX() == 3 && c.GetEyeY() == 4; }},
    };
    for (const SCase& c : cases)
    {
        CPerspectiveCamera camera = updated();
        EXPECT_EQ(c.set(camera), c.accepted) << c.what;
        EXPECT_EQ(camera.GetDirty(), c.dirty) << c.what;
        if (c.holds)
        {
            EXPECT_TRUE(c.holds(camera)) << c.what;
        }
        camera.vUpdate();
        EXPECT_EQ(camera.IsChanged(), c.dirty != 0) << c.what;
    }
    EXPECT_DOUBLE_EQ(CPerspectiveCamera::dWrap(-0.5, 2), 1.5);
    EXPECT_DOUBLE_EQ(CPerspectiveCamera::dWrap(5, 2), 1);
}

// Skyline row, and the band of rows under it that the ground quad is taken from.
TEST(PerspectiveCamera, HorizonByPitchAndFieldOfView)
{
    struct SCase
    {
        double pitch, fov;
        double horizon; // row, 480-row picture
        double top;
    } const cases[] = {
        {PI / 2, 45, 240, 250},
        {PI / 3, 60, 0, 10},
        {PI / 4, 60, 480 * (0.5 - 1 / (2 * std::tan(PI / 6))), 0},
        {0, 60, -200000, 0},
        {2 * PI / 3, 60, 480, 479}, // tilted up: skyline on the last row
    };
    for (const SCase& c : cases)
    {
        CPerspectiveCamera camera = updated(
            [&](CPerspectiveCamera& cam)
            {
                cam.bSetViewport(640, 480);
                cam.vSetPitch(c.pitch);
                cam.bSetFieldOfView(c.fov);
            });
        EXPECT_NEAR(camera.dGetHorizon(), c.horizon, 1e-9) << c.pitch;
        const MapView::MVQuad2d& q = camera.GetScreenQuad();
        EXPECT_NEAR(q.p[0][1], c.top, 1e-9) << c.pitch;
        EXPECT_EQ(q.p[0][0], 639);
        EXPECT_EQ(q.p[1][0], 0);
        EXPECT_EQ(q.p[2][1], 479);
    }
    const CPerspectiveCamera above = updated([](CPerspectiveCamera& c) { c.bSetFieldOfView(60); });
    EXPECT_LT(above.dGetHorizon(), 0);
}

// Level, the top row looks at sky; tilted, the centre pixel meets the ground height x tan(pitch)
// away in the direction the yaw points.
TEST(PerspectiveCamera, GroundPoints)
{
    CPerspectiveCamera level = updated(
        [](CPerspectiveCamera& c)
        {
            c.vSetPitch(PI / 2);
            c.bSetViewport(320, 240);
        });
    double x = 0, y = 0;
    EXPECT_FALSE(level.bGroundPoint(160, 0, x, y));
    EXPECT_FALSE(level.bGroundPoint(160, 119, x, y));
    EXPECT_TRUE(level.bGroundPoint(160, 239, x, y));
    EXPECT_LT(y, 0);

    for (double yaw : {0.0, 0.7, PI, 4.0})
    {
        CPerspectiveCamera c = updated(
            [&](CPerspectiveCamera& cam)
            {
                cam.bSetViewport(320, 240);
                cam.vSetLocation(100, 200);
                cam.bSetHeight(3);
                cam.vSetYaw(yaw);
                cam.vSetPitch(1.1);
            });
        ASSERT_TRUE(c.bGroundPoint(160, 120, x, y));
        const double ahead = 3 * std::tan(1.1);
        EXPECT_NEAR(x, 100 - ahead * std::sin(yaw), 1e-9) << yaw;
        EXPECT_NEAR(y, 200 - ahead * std::cos(yaw), 1e-9) << yaw;
    }

    // Straight down from 10 m with 60°: the picture's top edge lies tan(30°) x 10 south, its
    // left edge as far east (the picture is not mirrored).
    CPerspectiveCamera down = updated(
        [](CPerspectiveCamera& c)
        {
            c.vSetPitch(0);
            c.bSetHeight(10);
            c.vSetLocation(5, 7);
            c.bSetFieldOfView(60);
        });
    const double half = 10 * std::tan(PI / 6);
    ASSERT_TRUE(down.bGroundPoint(0, 0, x, y));
    EXPECT_NEAR(x, 5 + half, 1e-9);
    EXPECT_NEAR(y, 7 - half, 1e-9);
    const MapView::MVBox2d& box = down.GetVisibleBox();
    EXPECT_NEAR(box.minX, 5 - 0.98 * half, 1e-9);
    EXPECT_NEAR(box.maxX, 5 + half, 1e-9);
    EXPECT_NEAR(box.minY, 7 - half, 1e-9);
    EXPECT_NEAR(box.maxY, 7 + 0.98 * half, 1e-9);
    const MapView::MVQuad2d* quad = down.pGetVisibleQuad();
    EXPECT_NEAR(quad->p[1][0], 5 + half, 1e-9);
}

// What the camera reports on the ground projects back to the same pixel through the drawing path,
// whatever the near plane.
TEST(PerspectiveCamera, GroundPointsProjectBackToTheirPixels)
{
    for (double nearValue : {0.3, 1.0, 2.5})
    {
        CPerspectiveCamera c = updated(
            [&](CPerspectiveCamera& cam)
            {
                cam.bSetViewport(320, 240);
                cam.vSetLocation(10, 20);
                cam.bSetNearFar(nearValue, 400);
                cam.bSetHeight(3);
                cam.vSetYaw(0.7);
                cam.vSetPitch(1.2);
                cam.bSetFieldOfView(50);
            });
        for (const auto& pixel : {std::array<double, 2>{30, 200}, {160, 120}, {300, 230}, {5, 100}})
        {
            double x = 0, y = 0;
            ASSERT_TRUE(c.bGroundPoint(pixel[0], pixel[1], x, y)) << nearValue;
            double px = 0, py = 0;
            toPixel(c, x, y, 0, px, py);
            EXPECT_NEAR(px, pixel[0], 1e-6) << nearValue;
            EXPECT_NEAR(py, pixel[1], 1e-6) << nearValue;
        }
        // Ground quad corners come from the picture band's corners.
        const MapView::MVQuad2d* v = c.pGetVisibleQuad();
        for (int i = 0; i < 4; ++i)
        {
            double px = 0, py = 0;
            toPixel(c, v->p[i][0], v->p[i][1], 0, px, py);
            EXPECT_NEAR(px, c.GetScreenQuad().p[i][0], 1e-6) << i;
            EXPECT_NEAR(py, c.GetScreenQuad().p[i][1], 1e-6) << i;
        }
        // Depth -1 comes back on the near plane, +1 on the far one.
        MVVec3d p;
        ASSERT_TRUE(c.bUnproject(100, 50, -1, p));
        double w = 1, px = p.x, py = p.y, pz = p.z;
        c.vTransform(px, py, pz, w);
        EXPECT_NEAR(w, nearValue, 1e-9);
        ASSERT_TRUE(c.bUnproject(100, 50, 1, p));
        w = 1, px = p.x, py = p.y, pz = p.z;
        c.vTransform(px, py, pz, w);
        EXPECT_NEAR(w, 400, 1e-6);
    }
    double x = 1, y = 2, z = 3;
    EXPECT_FALSE(CPerspectiveCamera::bDivideByW(x, y, z, 0));
    EXPECT_EQ(x, 1);
}

TEST(PerspectiveCamera, ClipSegmentsToTheCube)
{
    struct SCase
    {
        MVVec3d a, b;
        bool inside;
        MVVec3d ca, cb;
    } const cases[] = {
        {{-2, 0, 0}, {2, 0, 0}, true, {-1, 0, 0}, {1, 0, 0}},
        {{0.1, 0.2, 0.3}, {-0.5, 0.5, 0.9}, true, {0.1, 0.2, 0.3}, {-0.5, 0.5, 0.9}},
        {{0, 0, -3}, {0, 0.5, 1}, true, {0, 0.25, -1}, {0, 0.5, 1}},
        {{-2, -2, 0}, {-1.5, 2, 0}, false, {}, {}},
        {{0, 0, 2}, {0.5, 0.5, 1.5}, false, {}, {}},
        {{0, 3, 0}, {0, 0, 0}, true, {0, 1, 0}, {0, 0, 0}},
        // Passes the cube's corner on the outside, crossing no face: this clipper keeps it.
        {{0, 2, 0}, {2, 0, 0}, true, {1, 1, 0}, {1, 1, 0}},
    };
    for (const SCase& c : cases)
    {
        MVVec3d a = c.a, b = c.b;
        EXPECT_EQ(CPerspectiveCamera::bClipSegment(a, b), c.inside) << c.a.x << " " << c.a.y << " " << c.a.z;
        if (!c.inside)
            continue;
        EXPECT_NEAR(a.x, c.ca.x, 1e-12);
        EXPECT_NEAR(a.y, c.ca.y, 1e-12);
        EXPECT_NEAR(a.z, c.ca.z, 1e-12);
        EXPECT_NEAR(b.x, c.cb.x, 1e-12);
        EXPECT_NEAR(b.y, c.cb.y, 1e-12);
        EXPECT_NEAR(b.z, c.cb.z, 1e-12);
    }
}

// A guide segment on the ground ahead, through the whole drawing path, lands in the picture.
TEST(PerspectiveCamera, GuideSegmentIntoPixels)
{
    CPerspectiveCamera c = updated(
        [](CPerspectiveCamera& cam)
        {
            cam.bSetViewport(640, 480);
            cam.vSetLocation(0, 0);
            cam.bSetHeight(2.5);
            cam.vSetYaw(PI); // looking north
            cam.vSetPitch(1.3);
        });
    // A line 1 m east of the camera from 5 m to 300 m north, drawn up to the far plane.
    MVVec3d a(1, 5, 0), b(1, 600, 0);
    double aw = 1, bw = 1;
    c.vTransform(a.x, a.y, a.z, aw);
    c.vTransform(b.x, b.y, b.z, bw);
    ASSERT_TRUE(CPerspectiveCamera::bDivideByW(a.x, a.y, a.z, aw));
    ASSERT_TRUE(CPerspectiveCamera::bDivideByW(b.x, b.y, b.z, bw));
    EXPECT_GT(b.z, 1);
    ASSERT_TRUE(CPerspectiveCamera::bClipSegment(a, b));
    EXPECT_NEAR(b.z, 1, 1e-12);
    c.vToScreen(a.x, a.y);
    c.vToScreen(b.x, b.y);
    // East is on the right when looking north; the far end rises towards the horizon.
    EXPECT_GT(a.x, 320);
    EXPECT_GT(b.x, 320);
    EXPECT_LT(b.x, a.x);
    EXPECT_LT(b.y, a.y);
    EXPECT_GT(b.y, c.dGetHorizon());
}
