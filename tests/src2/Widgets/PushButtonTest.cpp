/*
 * Drives the button widgets with synthetic mouse events and checks, through signal spies, which
 * signals come out and in what number. The events go straight to the widget, so the spies can be
 * read as soon as each helper call returns. Only the click sound is different: it comes out
 * through the sound rig, so that test has to wait for it. The fixture selects the VGA display,
 * which doubles scaled lengths, and the pixel values expected below depend on that.
 */
#include "GuiTestApp.h"
#include "Widgets/CHiddenPushButton.h"
#include "Widgets/CIdPushButton.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/QuenmarkSoundManager.h"
#include "SoundTestRig.h"
#include "TestEnv.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Sends one left-button event synchronously. The position is in the widget's own coordinates and
// may lie outside it, which is how a finger sliding off the button is imitated.
void vMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    // The held buttons describe the state after the event, so a release holds none. A move is
    // caused by no button but must still report the left one as held, because Qt's buttons ignore
    // a move without it.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class PushButtons : public testing::Test
{
protected:
    PushButtons()
    {
        // This body runs after rig and app are built, so the services are renewed while both
        // already exist.
        setenv("SV_DISPLAY", "vga", 1); // the cancel margin becomes 100 pixels
        TestEnv::vFreshServices();
    }
    SoundTestRig rig;
    GuiTestApp app;
};

struct SlideCase
{
    // The corner meant is the last pixel inside, so {0, 0} still lies on the button.
    QPoint to; // relative to the button's bottom-right corner
    bool cancels;
};

class SlideOff : public PushButtons, public testing::WithParamInterface<SlideCase>
{
};

// The button is 120 by 70, so its corner pixel is (119, 69). An offset of {100, 0} gives x = 219,
// exactly 100 pixels out, and still acts; {101, 0} cancels. On the other side {-221, 0} gives x =
// -102 and {0, -171} gives y = -102, both past the margin.
TEST_P(SlideOff, CancelsOnlyBeyondFiftyScaledPixels)
{
    QuenmarkPushButton button(7, nullptr);
    button.resize(120, 70);
    QSignalSpy pressed(&button, qOverload<int>(&CIdPushButton::Pressed));
    QSignalSpy cancelled(&button, &CIdPushButton::Cancelled);
    QSignalSpy action(&button, qOverload<int>(&QuenmarkPushButton::takeAction));
    QSignalSpy released(&button, qOverload<int>(&CIdPushButton::Released));

    vMouse(&button, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_TRUE(button.isDown());
    // The count is asserted before the first entry is read, since reading from an empty spy is out
    // of range.
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 7);

    const QPoint to = QPoint(button.width() - 1, button.height() - 1) + GetParam().to;
    vMouse(&button, QEvent::MouseMove, to);
    vMouse(&button, QEvent::MouseButtonRelease, to);

    // The two outcomes exclude each other: a cancelled press sends neither the action nor
    // Released, and a completed one sends no Cancelled. Both leave the button up.
    if (GetParam().cancels)
    {
        ASSERT_EQ(cancelled.count(), 1);
        EXPECT_EQ(cancelled.at(0).at(0).toInt(), 7);
        EXPECT_EQ(action.count(), 0);
        EXPECT_EQ(released.count(), 0);
    }
    else
    {
        EXPECT_EQ(cancelled.count(), 0);
        ASSERT_EQ(action.count(), 1);
        EXPECT_EQ(action.at(0).at(0).toInt(), 7);
        EXPECT_EQ(released.count(), 1);
    }
    EXPECT_FALSE(button.isDown());
}

INSTANTIATE_TEST_SUITE_P(Margins, SlideOff,
                         testing::Values(SlideCase{{0, 0}, false}, SlideCase{{100, 0}, false},
                                         SlideCase{{0, 100}, false}, SlideCase{{60, 60}, false},
                                         SlideCase{{101, 0}, true}, SlideCase{{0, 101}, true},
                                         SlideCase{{-221, 0}, true}, SlideCase{{0, -171}, true}));

// The first press should give tone 0 and the marker tone 2. With the start-up volume that makes
// the three bytes waited for. Any extra click would come before the marker and change the list.
TEST_F(PushButtons, ClickSoundOnPressNotOnRelease)
{
    QuenmarkPushButton button;
    button.resize(60, 30);
    vMouse(&button, QEvent::MouseButtonPress, QPoint(5, 5));
    vMouse(&button, QEvent::MouseButtonPress, QPoint(5, 5)); // a second press while down is ignored
    vMouse(&button, QEvent::MouseButtonRelease, QPoint(5, 5));
    button.setClickSound(false);
    vMouse(&button, QEvent::MouseButtonPress, QPoint(5, 5));
    vMouse(&button, QEvent::MouseButtonRelease, QPoint(5, 5));
    // A marker tone shows that everything before it has been read.
    QMSoundManager::QuenmarkSoundManager::instance()->play(QMSoundManager::Alarm1);
    rig.waitFor(3);
    EXPECT_EQ(rig.tones(), (std::vector<int>{0, 2}));
}

// Toggled carries the id and the state after the click, so two clicks give true and then false.
// Released and clicked come once per click in either state. The zero margin shows that the 100
// pixels above belong to QuenmarkPushButton, not to its base class.
TEST_F(PushButtons, CheckableButtonReportsItsNewState)
{
    CIdPushButton button(3, "Auto", nullptr);
    button.setCheckable(true);
    button.resize(60, 30);
    QSignalSpy toggled(&button, &CIdPushButton::Toggled);
    QSignalSpy released(&button, qOverload<>(&CIdPushButton::Released));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    for (int i = 0; i < 2; ++i)
    {
        vMouse(&button, QEvent::MouseButtonPress, QPoint(5, 5));
        vMouse(&button, QEvent::MouseButtonRelease, QPoint(5, 5));
    }
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_EQ(toggled.at(0), (QList<QVariant>{3, true}));
    EXPECT_EQ(toggled.at(1), (QList<QVariant>{3, false}));
    EXPECT_EQ(released.count(), 2);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(button.iCancelMargin(), 0);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

TEST_F(PushButtons, IdsAndIconsFromTheCache)
{
    QuenmarkPushButton button(4, nullptr);
    EXPECT_EQ(button.iId(), 4);
    // The id is changed before the click, so the signal must carry 9 and not the constructor's 4.
    // One click fires both overloads of takeAction.
    button.vSetId(9);
    QSignalSpy action(&button, qOverload<int>(&QuenmarkPushButton::takeAction));
    QSignalSpy plain(&button, qOverload<>(&QuenmarkPushButton::takeAction));
    button.resize(60, 30);
    vMouse(&button, QEvent::MouseButtonPress, QPoint(5, 5));
    vMouse(&button, QEvent::MouseButtonRelease, QPoint(5, 5));
    ASSERT_EQ(action.count(), 1);
    EXPECT_EQ(action.at(0).at(0).toInt(), 9);
    EXPECT_EQ(plain.count(), 1);

    button.setIconFromString(":/images/keyboard.svg", QSize(40, 40));
    EXPECT_EQ(button.iconSize(), QSize(40, 40));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.contentsMargins(), QMargins(4, 4, 4, 4)); // 2 scaled pixels at VGA
    EXPECT_EQ(button.autoRepeatDelay(), 400);

    CIdPushButton rendered(2, ":/images/check.svg", QSize(24, 24), nullptr);
    EXPECT_EQ(rendered.iId(), 2);
    // value(0) yields an invalid size when the icon holds no pixmap, so an image that failed to
    // load fails the comparison instead of reading out of range.
    EXPECT_EQ(rendered.icon().availableSizes().value(0), QSize(24, 24));
}

// A full touch must give one signal for each half, although the widget marks itself as
// transparent.
TEST_F(PushButtons, HiddenButtonReportsTouches)
{
    CHiddenPushButton area;
    area.resize(50, 50);
    QSignalSpy pressed(&area, &CHiddenPushButton::Pressed);
    QSignalSpy released(&area, &CHiddenPushButton::Released);
    vMouse(&area, QEvent::MouseButtonPress, QPoint(5, 5));
    vMouse(&area, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
    EXPECT_TRUE(area.property("transparent").toBool());
    EXPECT_EQ(area.focusPolicy(), Qt::NoFocus);
}
} // namespace
