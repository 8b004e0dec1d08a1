// The pan panel: which buttons a console gets, where they sit, what each one says, and that a
// held button keeps repeating without clicking.
#include "../Widgets/SoundTestRig.h"

#include "Platform/SoundThread.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Screens/PanButtonPanel.h"
#include "ShotDir.h"
#include "TestEnv.h"

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
struct ButtonSpec
{
    const char* name;
    int row, column;
    void (PanButtonPanel::*signal)();
};

const std::vector<ButtonSpec> kButtons = {
    {"btnPanUp", 0, 1, &PanButtonPanel::panUp},
    {"btnPanLeft", 1, 0, &PanButtonPanel::panLeft},
    {"btnZoomExtents", 1, 1, &PanButtonPanel::zoomExtents},
    {"btnPanRight", 1, 2, &PanButtonPanel::panRight},
    {"btnPanDown", 2, 1, &PanButtonPanel::panDown},
    {"btnZoomIn", 3, 1, &PanButtonPanel::zoomIn},
    {"btnZoomOut", 4, 1, &PanButtonPanel::zoomOut},
};

class PanPanel : public testing::TestWithParam<const char*>
{
protected:
    void start()
    {
        setenv("SV_DISPLAY", GetParam(), 1);
        TestEnv::vFreshServices();
        app = std::make_unique<QApplication>(m_argc, m_argv);
        // Inside a holder, as on the main view: a window would grow to its buttons' wishes.
        holder = std::make_unique<QWidget>();
        holder->resize(Geometry::scaleSize(113, 140));
        panel = new PanButtonPanel(holder.get());
        panel->resize(Geometry::scaleSize(113, 140));
    }
    // Only the SVGA console here has hardware Up and Down keys.
    bool hardKeys() const { return std::string(GetParam()) == "svga"; }

    SoundTestRig rig;
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> holder;
    PanButtonPanel* panel = nullptr;
};

TEST_P(PanPanel, ButtonsPlacesAndSignals)
{
    start();
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    ASSERT_NE(grid, nullptr);
    const size_t expected = hardKeys() ? 5 : 7;
    EXPECT_EQ(panel->findChildren<QuenmarkPushButton*>().size(), static_cast<qsizetype>(expected));
    for (size_t i = 0; i < kButtons.size(); ++i)
    {
        const ButtonSpec& b = kButtons[i];
        auto* button = panel->findChild<QuenmarkPushButton*>(QString::fromLatin1(b.name));
        if (i >= expected)
        {
            EXPECT_EQ(button, nullptr) << b.name;
            continue;
        }
        ASSERT_NE(button, nullptr) << b.name;
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rows, &columns);
        EXPECT_EQ(row, b.row) << b.name;
        EXPECT_EQ(column, b.column) << b.name;
        EXPECT_TRUE(button->autoRepeat());
        EXPECT_FALSE(button->clickSound());
        EXPECT_FALSE(button->icon().isNull()) << b.name;

        // Each button says its own thing and nothing else.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const ButtonSpec& other : kButtons)
            spies.push_back(std::make_unique<QSignalSpy>(panel, other.signal));
        button->click();
        for (size_t j = 0; j < kButtons.size(); ++j)
            EXPECT_EQ(spies[j]->count(), j == i ? 1 : 0) << b.name << " -> " << kButtons[j].name;
    }
    // With the hard keys the arrows keep to the top of the panel.
    EXPECT_EQ(grid->rowStretch(3), hardKeys() ? 2 : 0);
}

TEST_P(PanPanel, HeldArrowRepeatsSilently)
{
    start();
    holder->show();
    auto* up = panel->findChild<QuenmarkPushButton*>(QStringLiteral("btnPanUp"));
    ASSERT_NE(up, nullptr);
    QSignalSpy pans(panel, &PanButtonPanel::panUp);
    const QPointF at(up->width() / 2, up->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, up->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(up, &press);
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            pans.wait(200);
            return pans.count() >= 3;
        }));
    QMouseEvent release(QEvent::MouseButtonRelease, at, up->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(up, &release);
    const qsizetype held = pans.count();
    EXPECT_GE(held, 4); // the release reports once more

    // A marker tone behind whatever the button queued: nothing came before it.
    LibPlatform::SoundThread::playTone(2);
    EXPECT_TRUE(TestEnv::bEventually([&] { return !rig.tones().empty(); }));
    EXPECT_EQ(rig.tones(), std::vector<int>{2});
}

TEST_P(PanPanel, Picture)
{
    start();
    holder->show();
    QImage image = panel->grab().toImage();
    image.save(TestShots::dir("Screens") + QString("/PanButtonPanel_%1.png").arg(GetParam()));
    ASSERT_EQ(image.size(), Geometry::scaleSize(113, 140));
    // The up arrow's green sits in the middle of its button; the zoom-to-field frame is dark grey.
    auto* up = panel->findChild<QuenmarkPushButton*>(QStringLiteral("btnPanUp"));
    const QColor arrow = image.pixelColor(up->geometry().center() + QPoint(0, 2));
    EXPECT_GT(arrow.green(), 110);
    EXPECT_LT(arrow.red(), 90);
    // Nothing is drawn below the arrows on a console with hard keys.
    auto* down = panel->findChild<QuenmarkPushButton*>(QStringLiteral("btnPanDown"));
    if (hardKeys())
        EXPECT_LT(down->geometry().bottom(), image.height() * 3 / 4);
    else
        EXPECT_NE(panel->findChild<QuenmarkPushButton*>(QStringLiteral("btnZoomOut")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Displays, PanPanel, testing::Values("qvga", "svga"));
} // namespace
