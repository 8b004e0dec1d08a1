// The recorded field drive replayed into the model with the map drawn offscreen through the
// driver: plan and perspective pictures at the middle and the end of the drive, written into the
// build folder for people to look at, and checked on what they must show.
#include "../../src0/Guidance/DriveReplay.h"
#include "../../src1/Model/ModelTestSupport.h"
#include "Model/FieldModelBoom.h"
#include "ShotDir.h"

#include "MapBinding/MapViewDriver.h"
#include "MapView/CMVBufferQGL.h"
#include "MapView/CMVControlFRP.h"
#include "MapView/CMVControlRTP.h"
#include "MapView/IMVDelayTimer.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace MapViewDriverShotTestFile {

using FieldApplicationModel::model;
using MapView::CMVBufferQGL;
using MapView::Driver;

namespace
{

constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr int kSections = 15;
constexpr double kSpacing = 18.288;

class MapWidget : public QWidget
{
public:
    MapView::IMVBaseBuffer* buffer = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (buffer)
            buffer->Paint();
    }
};

// Shows a rendered frame only when told, so a picture is taken of exactly one frame.
class ManualDelay : public MapView::IMVDelayTimer
{
public:
    void Start(int, std::function<void()> f) override { m_fire = std::move(f); }
    void Stop() override { m_fire = nullptr; }
    bool IsActive() const override { return static_cast<bool>(m_fire); }
    void Fire()
    {
        auto f = std::move(m_fire);
        m_fire = nullptr;
        if (f)
            f();
    }

private:
    std::function<void()> m_fire;
};

QString shotDir()
{
    return TestShots::dir("MapDriver");
}

// Share of pixels close to the colour (0-255 per channel).
double share(const QImage& image, int r, int g, int b)
{
    long hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            hits += std::abs(c.red() - r) <= 12 && std::abs(c.green() - g) <= 12 && std::abs(c.blue() - b) <= 12;
        }
    return static_cast<double>(hits) / (static_cast<double>(image.width()) * image.height());
}

// One map widget with its buffer and control, as the main screens hold them.
struct MapPage
{
    MapPage(int w, int h, bool perspective)
    {
        auto delay = std::make_unique<ManualDelay>();
        timer = delay.get();
        widget = std::make_unique<MapWidget>();
        widget->resize(w, h);
        widget->show();
        buffer = new CMVBufferQGL(widget.get(), CMVBufferQGL::EOutput::Pbuffer, std::move(delay));
        widget->buffer = buffer;
        if (perspective)
            control = std::make_unique<MapView::CMVControlRTP>(&Driver::instance(), buffer, false);
        else
            control = std::make_unique<MapView::CMVControlFRP>(&Driver::instance(), buffer, false);
        control->Deactivate();
    }
    ~MapPage()
    {
        control.reset();
        widget.reset();
    }

    QImage shoot(const QString& name)
    {
        control->Activate();
        timer->Fire();
        const QImage image = buffer->GetImage();
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_TRUE(image.save(shotDir() + "/" + name + ".png")) << name.toStdString();
        control->Deactivate();
        return image;
    }

    std::unique_ptr<MapWidget> widget;
    CMVBufferQGL* buffer = nullptr; // owned by the widget
    ManualDelay* timer = nullptr;   // owned by the buffer
    std::unique_ptr<MapView::CMVBaseControl> control;
};

TEST(MapDriverShots, FieldDriveInPlanAndPerspectiveAtItsMiddleAndEnd)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QApplication app(argc, argv);
    ModelTest::vUseDriveZone();
    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;

    FieldApplicationModel::Model& m = model();
    ModelTest::vSetBoom(std::vector<double>(kSections, kSpacing / kSections));
    m.boomPart().setGuidanceWidth(kSpacing);
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    Driver::SetOptions({true, 0x2A});
    Driver::instance();

    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
    ASSERT_GT(fixes.size(), 11000U);
    MapPage plan(320, 240, false);
    MapPage perspective(320, 240, true);
    const auto feedUpTo = [&](size_t end, size_t& next)
    {
        for (; next < end; ++next)
        {
            clock.advance(std::chrono::milliseconds(100));
            m.updatePosition(fixes[next], 2, 138, 100, false);
            m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
        }
    };

    // Applied ground is drawn in the fill colour (0.15, 0.25, 1.0).
    size_t next = 0;
    feedUpTo(fixes.size() / 2, next);
    const QImage planMiddle = plan.shoot("plan_middle_qvga");
    perspective.shoot("perspective_middle_qvga");
    feedUpTo(fixes.size(), next);
    const QImage planEnd = plan.shoot("plan_end_qvga");
    const QImage perspectiveEnd = perspective.shoot("perspective_end_qvga");
    MapPage large(800, 600, false);
    large.shoot("plan_end_svga");

    const double middle = share(planMiddle, 38, 64, 255);
    const double end = share(planEnd, 38, 64, 255);
    EXPECT_GT(middle, 0.02);
    EXPECT_GT(end, 0.02);
    // The perspective view looks over the ground to the horizon: its top row is not ground.
    const QColor top = perspectiveEnd.pixelColor(perspectiveEnd.width() / 2, 2);
    const QColor bottom = perspectiveEnd.pixelColor(perspectiveEnd.width() / 2, perspectiveEnd.height() - 3);
    EXPECT_NE(top, bottom);
}

} // namespace

}  // namespace MapViewDriverShotTestFile
