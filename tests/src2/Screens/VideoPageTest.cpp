// The plain video page and the hand-over between the two video pages: the page is the key colour
// all over, the video is on while a video page shows and goes off one event after the last one
// hides, so a change from one video page to the other never blanks the picture.
#include "Platform/DeviceIo.h"
#include "Platform/ImageHub.h"
#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "Screens/GuidanceVideoView.h"
#include "Screens/NormalVideoView.h"
#include "ShotDir.h"
#include "TestEnv.h"
#include "simservices/SimDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace IH = LibPlatform::ImageHub;

namespace
{
class VideoPages : public testing::TestWithParam<const char*>
{
protected:
    void start(const char* display)
    {
        setenv("SV_DISPLAY", display, 1);
        TestEnv::vFreshServices();
        LibPlatform::Device::vSetBackend(&sim);
        app = std::make_unique<QApplication>(m_argc, m_argv);
        plain = std::make_unique<NormalVideoView>();
        guidance = std::make_unique<GuidanceVideoView>();
        for (QWidget* w : {static_cast<QWidget*>(plain.get()), static_cast<QWidget*>(guidance.get())})
            w->resize(Geometry::screenWidth(), Geometry::screenHeight());
    }
    void TearDown() override
    {
        plain.reset();
        guidance.reset();
        app.reset();
        LibPlatform::Device::vSetBackend(nullptr);
    }
    static void settle() { QCoreApplication::processEvents(); }

    SimServices::CSimDisplay sim{800, 600, 32, &LibPlatform::Device::simBackend()};
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<NormalVideoView> plain;
    std::unique_ptr<GuidanceVideoView> guidance;
};

TEST_P(VideoPages, PlainPageIsTheKeyColourAllOver)
{
    start(GetParam());
    const QSize screen(Quenmark::Common::screenWidth(), Quenmark::Common::screenHeight());
    QLabel* background = plain->background();
    EXPECT_EQ(background->geometry(), QRect(QPoint(0, 0), screen));
    EXPECT_EQ(background->contentsMargins(), QMargins());
    EXPECT_TRUE(background->autoFillBackground());
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(background->palette().color(g, QPalette::Window), QColor(8, 4, 8)) << g;

    plain->show();
    const QImage image = plain->grab().toImage();
    image.save(TestShots::dir("Screens") + QString("/NormalVideoView_%1.png").arg(GetParam()));
    ASSERT_EQ(image.size(), screen);
    int other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            other += image.pixelColor(x, y) == QColor(8, 4, 8) ? 0 : 1;
    EXPECT_EQ(other, 0);
}

INSTANTIATE_TEST_SUITE_P(Displays, VideoPages, testing::Values("qvga", "svga"));

// Each step shows or hides pages within one event pass; then the events run.
TEST_F(VideoPages, VideoFollowsThePagesAcrossAHandOver)
{
    start("qvga");
    const struct
    {
        const char* name;
        std::function<void()> step;
        bool videoBeforeEvents, videoAfterEvents;
    } steps[] = {
        {"plain shown", [&] { plain->show(); }, true, true},
        {"plain hidden", [&] { plain->hide(); }, true, false},
        {"guidance shown", [&] { guidance->show(); }, true, true},
        {"guidance to plain",
         [&]
         {
             guidance->hide();
             plain->show();
         },
         true, true},
        {"plain to guidance",
         [&]
         {
             plain->hide();
             guidance->show();
         },
         true, true},
        {"guidance hidden", [&] { guidance->hide(); }, true, false},
    };
    EXPECT_FALSE(IH::isVideoShown());
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.name);
        s.step();
        EXPECT_EQ(IH::isVideoShown(), s.videoBeforeEvents);
        settle();
        EXPECT_EQ(IH::isVideoShown(), s.videoAfterEvents);
        EXPECT_EQ(sim.overlayOn, s.videoAfterEvents);
        EXPECT_EQ(IH::uiOverlayAlpha(), 255);
    }
}
// The main view changes pages through a tab widget, which hides the old page before it shows the
// new one: the switch-off queued by the first must not win.
TEST_F(VideoPages, TabChangeBetweenVideoPagesKeepsTheVideo)
{
    start("qvga");
    QTabWidget tabs;
    auto* other = new QWidget;
    tabs.addTab(other, QString());
    tabs.addTab(guidance.release(), QString());
    tabs.addTab(plain.release(), QString());
    tabs.show();
    settle();
    EXPECT_FALSE(IH::isVideoShown());
    const struct
    {
        int tab;
        bool video;
    } steps[] = {{1, true}, {2, true}, {1, true}, {0, false}, {2, true}, {0, false}};
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.tab);
        tabs.setCurrentIndex(s.tab);
        settle();
        EXPECT_EQ(IH::isVideoShown(), s.video);
        EXPECT_EQ(sim.overlayOn, s.video);
    }
}
} // namespace
