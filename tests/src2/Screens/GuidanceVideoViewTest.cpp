// Guidance over the live video: the guide lines against a pinhole camera worked out by hand for a
// few poses, the horizon and the zoom, the turn arrow's smoothing and the cases without an arrow,
// what a hidden overlay computes, and pictures of the page over the key colour.
#include "../../src1/Model/ModelTestSupport.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelPosition.h"
#include "Platform/DeviceIo.h"
#include "Platform/ImageHub.h"
#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "Screens/GovGuidelineWidget.h"
#include "Screens/GovTurnIndicatorWidget.h"
#include "Screens/GuidanceVideoView.h"
#include "ShotDir.h"
#include "TestEnv.h"
#include "simservices/SimDisplay.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace GuidanceVideoViewTestFile {

using FieldApplicationModel::Model;
using GovWidgets::GovGuidelineWidget;
using GovWidgets::GovTurnIndicatorWidget;

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kNorth = kPi / 2; // the model's direction of travel: counter-clockwise from east
constexpr double kDeg = kPi / 180;

// The virtual camera of the overlay, from first principles: eye half a metre behind the antenna at
// its height, looking along the travel tilted up by (zoom - 0.5) x 40 degrees, a vertical field of
// view of 40 degrees and square pixels.
struct Pinhole
{
    Pinhole(double east, double north, double direction, double height, float zoom, QSize view)
        : dx(std::cos(direction)), dy(std::sin(direction)), ex(east - 0.5 * dx), ey(north - 0.5 * dy), h(height),
          phi((static_cast<double>(zoom) - 0.5) * 40 * kDeg), W(view.width()), H(view.height()),
          F(H / 2 / std::tan(20 * kDeg))
    {
    }
    bool project(double x, double y, QPointF& out) const
    {
        const double px = x - ex, py = y - ey, pz = -h;
        const double ahead = px * dx + py * dy;
        const double depth = std::cos(phi) * ahead + std::sin(phi) * pz;
        if (depth <= 0)
            return false;
        const double right = px * dy - py * dx;
        const double up = -std::sin(phi) * ahead + std::cos(phi) * pz;
        out = QPointF(W / 2 + F * right / depth, H / 2 - F * up / depth);
        return true;
    }
    double horizon() const { return H / 2 + F * std::tan(phi); }

    double dx, dy, ex, ey, h, phi, W, H, F;
};

// A pass of the guideline as a picture line: through the images of two of its points ahead.
struct ImageLine
{
    QPointF a, b;
    double distance(const QPointF& p) const
    {
        const QPointF d = b - a;
        return std::fabs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / std::hypot(d.x(), d.y());
    }
};

class GuidanceVideo : public testing::Test
{
protected:
    void start(const char* display = "qvga")
    {
        setenv("SV_DISPLAY", display, 1);
        TestEnv::vFreshServices();
        LibPlatform::Device::vSetBackend(&sim);
        ModelTest::vUseDriveZone();
        app = std::make_unique<QApplication>(m_argc, m_argv);
        page = std::make_unique<GuidanceVideoView>();
        page->resize(Geometry::screenWidth(), Geometry::screenHeight());
    }
    void TearDown() override
    {
        page.reset();
        app.reset();
        LibPlatform::Device::vSetBackend(nullptr);
    }
    GovGuidelineWidget* lines() const { return page->guidelineOverlay(); }
    GovTurnIndicatorWidget* arrow() const { return page->turnIndicatorOverlay(); }

    // A straight line to the north marked on the way, and the vehicle on it.
    void driveOntoLine()
    {
        Model& m = FieldApplicationModel::model();
        m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
        drive.vDrive(20);
        m.guidancePart().markStraightABAzimuth(0.0);
        drive.vDrive(10);
        ASSERT_TRUE(m.guidancePart().haveGuidance());
        lineA = QPointF(m.guidancePart().startOfStraightABLine().dGetEasting(),
                        m.guidancePart().startOfStraightABLine().dGetNorthing());
        const QPointF b(m.guidancePart().endOfStraightABLine().dGetEasting(),
                        m.guidancePart().endOfStraightABLine().dGetNorthing());
        const QPointF d = b - lineA;
        lineDir = d / std::hypot(d.x(), d.y());
    }

    // The antenna along lineDir from the marked point and to its right; the model keeps its own
    // fix, so the current pass stays the marked line.
    void pose(double along, double right, double direction)
    {
        const QPointF rightDir(lineDir.y(), -lineDir.x());
        const QPointF at = lineA + along * lineDir + right * rightDir;
        FieldModelPosition& p = FieldApplicationModel::positionPart();
        emit p.antennaPositionChanged(
            CPosition(CDefine::UTM, xyz(at.x(), at.y(), 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT));
        emit p.velocityChanged(3.0, direction);
        emit p.positionHandled();
        antenna = at;
    }

    ImageLine passImage(const Pinhole& cam, int pass) const
    {
        const QPointF rightDir(lineDir.y(), -lineDir.x());
        const double width = FieldApplicationModel::boomPart().guidanceWidth();
        const QPointF base = lineA + pass * width * rightDir;
        // The foot of the eye on the pass, then two points well ahead of the camera.
        const QPointF eye(cam.ex, cam.ey);
        const double t = QPointF::dotProduct(eye - base, lineDir);
        const double ahead = QPointF::dotProduct(lineDir, QPointF(cam.dx, cam.dy)) >= 0 ? 1 : -1;
        ImageLine out;
        const QPointF p1 = base + (t + ahead * 50) * lineDir;
        const QPointF p2 = base + (t + ahead * 200) * lineDir;
        EXPECT_TRUE(cam.project(p1.x(), p1.y(), out.a));
        EXPECT_TRUE(cam.project(p2.x(), p2.y(), out.b));
        return out;
    }

    SimServices::CSimDisplay sim{800, 600, 32, &LibPlatform::Device::simBackend()};
    SvClock::ScopedFakeClock clock;
    ModelTest::StraightDrive drive{clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0};
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<GuidanceVideoView> page;
    QPointF lineA;
    QPointF lineDir;
    QPointF antenna;
};

struct PoseCase
{
    const char* name;
    double along, right; // antenna from the marked point, metres
    double direction;    // of travel, counter-clockwise from east
    float zoom;
    float height;
};

TEST_F(GuidanceVideo, LinesFallWhereAPinholeCameraSeesThePasses)
{
    start();
    driveOntoLine();
    page->show();
    page->setGovGuidelineVisibility(true);
    const QSize view = Quenmark::Common::pageSize();
    const PoseCase cases[] = {
        {"on the line, level", 30, 0, kNorth, 0.5F, 3.81F},
        {"1.5 m right of the line", 30, 1.5, kNorth, 0.5F, 3.81F},
        {"turned 20 degrees left, tilted down", 40, -0.8, kNorth + 20 * kDeg, 0.34F, 3.81F},
        {"going south, low, 20 degrees down", 60, 0.5, -kNorth, 0.0F, 2.0F},
        {"tilted well up, high", 10, 0, kNorth - 10 * kDeg, 0.9F, 6.0F},
    };
    for (const PoseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        lines()->setZoomLevel(c.zoom);
        ConfigSettings::Vehicle::antennaHeight()->setValue(c.height);
        pose(c.along, c.right, c.direction);
        const Pinhole cam(antenna.x(), antenna.y(), c.direction, c.height, c.zoom, view);

        EXPECT_NEAR(lines()->camera().dGetHorizon(), cam.horizon(), 1e-6);
        const QVector<QLineF>& current = lines()->currentLines();
        ASSERT_FALSE(current.isEmpty());
        const ImageLine own = passImage(cam, 0);
        for (const QLineF& l : current)
            for (const QPointF& p : {l.p1(), l.p2()})
            {
                EXPECT_LT(own.distance(p), 0.01) << p.x() << "," << p.y();
                EXPECT_GT(p.y(), cam.horizon()); // on the ground, below the skyline
                EXPECT_LE(p.y(), view.height() + 0.01);
            }

        // Two neighbours on each side, each on its own pass.
        std::vector<ImageLine> neighbours;
        for (int pass : {-2, -1, 1, 2})
            neighbours.push_back(passImage(cam, pass));
        std::vector<int> hits(4, 0);
        for (const QLineF& l : lines()->neighbourLines())
        {
            double best = 1e9;
            size_t which = 0;
            for (size_t i = 0; i < neighbours.size(); ++i)
            {
                const double d = std::max(neighbours[i].distance(l.p1()), neighbours[i].distance(l.p2()));
                if (d < best)
                {
                    best = d;
                    which = i;
                }
            }
            EXPECT_LT(best, 0.01);
            ++hits[which];
        }
        if (c.zoom == 0.5F)
        {
            EXPECT_EQ(hits, (std::vector<int>{1, 1, 1, 1}));
        }
    }
}

// Driving on the pass at level view: the line runs up the middle from the bottom row to the top
// of the ground the camera uses, 10 pixels under the skyline.
TEST_F(GuidanceVideo, OnThePassTheLineRunsUpTheMiddle)
{
    start("svga");
    driveOntoLine();
    page->show();
    page->setGovGuidelineVisibility(true);
    lines()->setZoomLevel(0.5F);
    pose(30, 0, kNorth);
    const QSize view = Quenmark::Common::pageSize();
    ASSERT_EQ(lines()->currentLines().size(), 1);
    const QLineF l = lines()->currentLines().front();
    EXPECT_NEAR(l.x1(), view.width() / 2.0, 0.01);
    EXPECT_NEAR(l.x2(), view.width() / 2.0, 0.01);
    EXPECT_NEAR(std::min(l.y1(), l.y2()), view.height() / 2.0 + 10, 0.01);
    EXPECT_GT(std::max(l.y1(), l.y2()), view.height() - 1.01);
}

TEST_F(GuidanceVideo, ZoomTiltsTheViewAndIsKept)
{
    start();
    EXPECT_FLOAT_EQ(lines()->zoomLevel(), 0.34F); // the setting's default
    const double H = Quenmark::Common::pageSize().height();

    struct ZoomCase
    {
        float set, stored;
        bool signalled;
        double horizon; // picture row of the skyline
    } const cases[] = {
        {0.5F, 0.5F, true, H / 2}, {0.0F, 0.0F, true, 0},  {1.0F, 1.0F, true, H},
        {1.3F, 1.0F, false, H},    {-0.2F, 0.0F, true, 0}, {0.0F, 0.0F, false, 0},
    };
    page->setGovGuidelineVisibility(true);
    page->show();
    for (const ZoomCase& c : cases)
    {
        SCOPED_TRACE(c.set);
        QSignalSpy changed(lines(), &GovGuidelineWidget::zoomLevelChanged);
        lines()->setZoomLevel(c.set);
        EXPECT_FLOAT_EQ(lines()->zoomLevel(), c.stored);
        EXPECT_EQ(changed.count(), c.signalled ? 1 : 0);
        EXPECT_FLOAT_EQ(ConfigSettings::GuidanceOverVideo::zoomLevel()->value(), c.stored);
        EXPECT_NEAR(lines()->camera().dGetHorizon(), c.horizon, 1e-6);
    }

    // Steps of 0.02 through the page's slots, down to 0 and no further.
    lines()->setZoomLevel(0.05F);
    QSignalSpy changed(lines(), &GovGuidelineWidget::zoomLevelChanged);
    page->govGuidelineZoomIn();
    page->govGuidelineZoomIn();
    EXPECT_NEAR(lines()->zoomLevel(), 0.01, 1e-6);
    EXPECT_NEAR(ConfigSettings::GuidanceOverVideo::zoomLevel()->value(), 0.01, 1e-6);
    page->govGuidelineZoomIn();
    EXPECT_EQ(lines()->zoomLevel(), 0.0F);
    page->govGuidelineZoomIn();
    EXPECT_EQ(changed.count(), 3);
    page->govGuidelineZoomOut();
    EXPECT_NEAR(lines()->zoomLevel(), 0.02, 1e-6);
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(GuidanceVideo, StoredZoomIsTakenAtStart)
{
    setenv("SV_DISPLAY", "qvga", 1);
    {
        int argc = 1;
        char arg0[8] = "test";
        char* argv[2] = {arg0, nullptr};
        QCoreApplication core(argc, argv);
        ConfigSettings::GuidanceOverVideo::zoomLevel()->setValue(0.72F);
    }
    start();
    EXPECT_FLOAT_EQ(lines()->zoomLevel(), 0.72F);
}

// Nothing is worked out for an overlay nobody sees; showing it catches up at once.
TEST_F(GuidanceVideo, HiddenOverlayWaitsForItsShowing)
{
    start();
    page->show();
    driveOntoLine();
    EXPECT_TRUE(lines()->isDirty());
    EXPECT_EQ(lines()->clippingWindow(), nullptr);
    EXPECT_TRUE(lines()->currentLines().isEmpty());
    page->setGovGuidelineVisibility(true);
    EXPECT_FALSE(lines()->isDirty());
    EXPECT_NE(lines()->clippingWindow(), nullptr);
    EXPECT_FALSE(lines()->currentLines().isEmpty());

    // A visible overlay on a hidden page is hidden too.
    page->hide();
    drive.vDrive(3);
    EXPECT_TRUE(lines()->isDirty());
    page->show();
    EXPECT_FALSE(lines()->isDirty());

    // Without guidance only the skyline is left.
    FieldApplicationModel::guidancePart().clearGuidelineData();
    drive.vDrive(2);
    EXPECT_TRUE(lines()->currentLines().isEmpty());
    EXPECT_TRUE(lines()->neighbourLines().isEmpty());
}

TEST_F(GuidanceVideo, AntennaHeightOutsideTheCameraRangeKeepsThePrevious)
{
    start();
    page->show();
    page->setGovGuidelineVisibility(true);
    driveOntoLine();
    auto* height = ConfigSettings::Vehicle::antennaHeight();
    height->setValue(2.5F);
    drive.vDrive(1);
    EXPECT_DOUBLE_EQ(lines()->camera().GetEyeHeight(), 2.5F);
    height->setValue(0.5F); // below the near plane
    drive.vDrive(1);
    EXPECT_DOUBLE_EQ(lines()->antennaHeight(), 0.5F);
    EXPECT_DOUBLE_EQ(lines()->camera().GetEyeHeight(), 2.5F);
}

// The arrow's target is the angle to the line a few seconds ahead; the arrow eases towards it.
TEST_F(GuidanceVideo, ArrowEasesTowardsTheSteeringAngle)
{
    start();
    driveOntoLine();
    Model& m = FieldApplicationModel::model();
    struct ArrowCase
    {
        const char* name;
        double offset; // guidance point to the right of the antenna, metres
        double speed;
        double expectTarget; // degrees, size only; the side comes from the guidance
        double tolerance;
    } const cases[] = {
        {"1 m at 2 m/s", 1.0, 2.0, std::atan2(1.0, 4.0) / kDeg, 1.0},
        {"far off at 1 m/s is clamped", 0.4 * m.boomPart().guidanceWidth(), 1.0, 45.0, 0.0},
    };
    page->show();
    for (const ArrowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        page->setGovTurnIndicatorVisibility(false);
        m.positionPart().setLateralGuidePointOffset(c.offset);
        drive.vSetSpeed(c.speed);
        drive.vDrive(30);
        double first = 0, crossTrack = 0;
        int side = 0;
        bool onApplied = false;
        ASSERT_TRUE(m.guidancePart().guidanceState(first, crossTrack, side, onApplied));
        const double signedError = side == 0 ? -crossTrack : crossTrack;
        const double target =
            std::clamp(std::atan2(signedError, m.positionPart().dGetSpeed() * 2.0) / kDeg, -45.0, 45.0);
        EXPECT_NEAR(std::fabs(target), c.expectTarget, c.tolerance);

        page->setGovTurnIndicatorVisibility(true); // the first step happens on showing
        EXPECT_TRUE(arrow()->indication());
        EXPECT_NEAR(arrow()->angle(), 0.65 * 0.65 * target, 1e-9);
        EXPECT_NEAR(arrow()->rate(), 0.65 * target, 1e-9);
        drive.vDrive(40);
        ASSERT_TRUE(m.guidancePart().guidanceState(first, crossTrack, side, onApplied));
        const double later = std::clamp(
            std::atan2(side == 0 ? -crossTrack : crossTrack, m.positionPart().dGetSpeed() * 2.0) / kDeg, -45.0, 45.0);
        EXPECT_NEAR(arrow()->angle(), later, 0.2);
    }
}

TEST_F(GuidanceVideo, NoArrowWhenTheErrorSaysNothing)
{
    start();
    driveOntoLine();
    Model& m = FieldApplicationModel::model();
    m.positionPart().setLateralGuidePointOffset(1.0);
    page->show();
    page->setGovTurnIndicatorVisibility(true);
    struct QuietCase
    {
        const char* name;
        std::function<void()> quieten;
        std::function<void()> restore;
    } const cases[] = {
        {"0.39 m/s",
         [&]
         {
             drive.vSetSpeed(0.39);
             drive.vDrive(30);
             ASSERT_TRUE(m.positionPart().bKnowVelocity());
             ASSERT_LT(m.positionPart().dGetSpeed(), 0.4);
         },
         [&]
         {
             drive.vSetSpeed(3.0);
             drive.vDrive(30);
         }},
        {"reversing", [&] { m.positionPart().setVehicleInReverse(true); },
         [&] { m.positionPart().setVehicleInReverse(false); }},
        {"no guidance", [&] { m.guidancePart().clearGuidelineData(); }, [] {}},
    };
    for (const QuietCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        drive.vDrive(1);
        ASSERT_TRUE(arrow()->indication());
        c.quieten();
        drive.vDrive(1);
        EXPECT_FALSE(arrow()->indication());
        c.restore();
    }
}

// The page: the key colour everywhere but the lines and the arrow; the video follows the page.
class GuidanceVideoPicture : public GuidanceVideo, public testing::WithParamInterface<const char*>
{
};

TEST_P(GuidanceVideoPicture, KeyColourUnderTheOverlays)
{
    start(GetParam());
    EXPECT_EQ(page->background()->geometry(), QRect(Quenmark::Common::scaledSize0x30(), Quenmark::Common::pageSize()));
    EXPECT_EQ(lines()->geometry(), page->background()->geometry());
    EXPECT_EQ(arrow()->geometry(), page->background()->geometry());
    EXPECT_TRUE(page->background()->autoFillBackground());
    EXPECT_FALSE(lines()->isVisibleTo(page.get()));
    EXPECT_FALSE(arrow()->isVisibleTo(page.get()));

    driveOntoLine();
    FieldApplicationModel::positionPart().setLateralGuidePointOffset(1.0);
    page->show();
    EXPECT_TRUE(LibPlatform::ImageHub::isVideoShown());
    EXPECT_TRUE(sim.overlayOn);
    EXPECT_EQ(LibPlatform::ImageHub::uiOverlayAlpha(), 255);
    page->toggleGovGuidelineVisibility();
    page->toggleGovTurnIndicatorVisibility();
    EXPECT_TRUE(lines()->isVisible());
    EXPECT_TRUE(arrow()->isVisible());
    lines()->setZoomLevel(0.5F);
    drive.vDrive(5);

    const QImage image = page->grab().toImage();
    image.save(TestShots::dir("Screens") + QString("/GuidanceVideoView_%1.png").arg(GetParam()));
    const QPoint top = Quenmark::Common::scaledSize0x30();
    const QSize view = Quenmark::Common::pageSize();
    const QColor key(8, 4, 8);
    for (const QPoint& p : {QPoint(1, 1), QPoint(view.width() - 2, 1), QPoint(view.width() / 2, 5)})
        EXPECT_EQ(image.pixelColor(top + p), key) << p.x() << "," << p.y();
    int keyed = 0;
    for (int y = top.y(); y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            keyed += image.pixelColor(x, y) == key ? 1 : 0;
    EXPECT_GT(keyed, view.width() * view.height() * 7 / 10);
    // The skyline across the middle, the current pass in orange near the bottom.
    EXPECT_EQ(image.pixelColor(top + QPoint(3, static_cast<int>(lines()->camera().dGetHorizon()))), QColor(Qt::black));
    ASSERT_FALSE(lines()->currentLines().isEmpty());
    const QLineF l = lines()->currentLines().front();
    const QPointF low = l.y1() > l.y2() ? l.p1() : l.p2();
    const QPointF high = l.y1() > l.y2() ? l.p2() : l.p1();
    const QColor orange = image.pixelColor(top + (low + (high - low) * 0.1).toPoint());
    EXPECT_GT(orange.red(), 200);
    EXPECT_GT(orange.green(), 100);
    EXPECT_LT(orange.blue(), 80);
    // The scale of the arrow sits on the base line.
    EXPECT_NE(image.pixelColor(top + arrow()->pivot() + QPoint(-view.width() / 8, 0)), key);

    // Laid over the stand-in camera's picture as the display does it: the picture wherever the
    // page shows the key colour, the lines and the arrow everywhere else.
    sim.evenPixel = sim.oddPixel = 0x00505a70; // bytes Y, Cr, Cb: a dull green field
    std::vector<uint8_t> buffer(static_cast<size_t>(LibPlatform::ImageHub::getBufferSize()));
    ASSERT_TRUE(LibPlatform::ImageHub::captureVideoFrame(buffer.data()));
    const QImage frame = QImage(buffer.data(), LibPlatform::ImageHub::getScreenWidth(),
                                LibPlatform::ImageHub::getScreenHeight(), QImage::Format_RGB32)
                             .scaled(image.size());
    QImage composite = image.convertToFormat(QImage::Format_RGB32);
    for (int y = top.y(); y < composite.height(); ++y)
        for (int x = 0; x < composite.width(); ++x)
            if (composite.pixelColor(x, y) == key)
                composite.setPixelColor(x, y, frame.pixelColor(x, y));
    composite.save(TestShots::dir("Screens") + QString("/GuidanceVideoView_over_camera_%1.png").arg(GetParam()));
    const QColor field = frame.pixelColor(top + QPoint(1, 1));
    EXPECT_NE(field, key);
    EXPECT_GT(field.green(), field.blue());
    EXPECT_EQ(composite.pixelColor(top + QPoint(1, 1)), field);
    EXPECT_EQ(composite.pixelColor(top + (low + (high - low) * 0.1).toPoint()), orange);

    page->hide();
    EXPECT_TRUE(LibPlatform::ImageHub::isVideoShown()); // one event later
    QCoreApplication::processEvents();
    EXPECT_FALSE(LibPlatform::ImageHub::isVideoShown());
    EXPECT_FALSE(sim.overlayOn);
}

INSTANTIATE_TEST_SUITE_P(Displays, GuidanceVideoPicture, testing::Values("qvga", "svga"));
} // namespace

}  // namespace GuidanceVideoViewTestFile
