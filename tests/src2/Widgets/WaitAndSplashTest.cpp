/*
 * Checks wait messages and the splash screen as overlays of one manager, on a fake clock. Showing
 * one of them covers the current overlay; once the covering one goes, the event loop has to run
 * before the covered one returns, hence the bPassUntil calls. vAdvance moves the time by which
 * timed overlays count down. Lifetime is part of what is tested: local wait messages leave with
 * their scope, while a QPointer turns null when its object has been deleted.
 */
#include "OverlayFixture.h"

#include "Widgets/CFormWidget.h"
#include "Widgets/COverlayTimer.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CSplashScreenOverlay.h"
#include "Widgets/CWaitMessage.h"

#include "Tools/SvClock.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace WaitAndSplashTestFile {

using namespace std::chrono_literals;

namespace
{
class WaitAndSplash : public OverlayTest::ClockedFixture
{
};

TEST_F(WaitAndSplash, WaitMessageShowsAtOnceAndGoesWithItsLocalObject)
{
    // Its 9 seconds must still be whole when it is shown again, which the steps of 8999 ms and 1
    // ms at the end verify.
    QPointer<CPopupMessage> message = CPopupMessage::pclShowPlain("T", "under it", 9, 3, 21, 0);
    {
        CWaitMessage wait("Saving", "Please wait", false, CWaitMessage::SOUND_NONE);
        ASSERT_TRUE(wait.bShow(3));
        EXPECT_TRUE(wait.bIsShown());
        EXPECT_TRUE(wait.isVisible());
        EXPECT_FALSE(message->isVisible());
        EXPECT_EQ(wait.pclGetForm()->title(), "Saving");
        EXPECT_FALSE(wait.pclGetForm()->pixmap(true).isNull()); // the hourglass
        wait.vSetText("Step 2 of 3");
        EXPECT_EQ(wait.pclGetForm()->text(), "Step 2 of 3");

        // It cannot be closed by a request or a touch on the back plane.
        manager->vRequestClose(&wait);
        EXPECT_FALSE(manager->bCloseCurrent());
        QTest::mouseClick(manager->pclGetBackPlane(), Qt::LeftButton, {}, QPoint(2, 2));
        OverlayTest::vPasses();
        EXPECT_TRUE(wait.bIsShown());
        // The message behind it does not count down meanwhile.
        vAdvance(1h);
        EXPECT_FALSE(message.isNull());
    }
    // Destroying the wait message leaves no current overlay at first; the message behind it
    // returns in a later pass.
    EXPECT_EQ(manager->pclGetCurrent(), nullptr);
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return message && message->bIsShown(); }));
    vAdvance(8999ms);
    EXPECT_FALSE(message.isNull());
    vAdvance(1ms);
    EXPECT_TRUE(message.isNull());
}

TEST_F(WaitAndSplash, SecondWaitMessageCoversTheFirstUntilItGoes)
{
    CWaitMessage first("First", "", false, CWaitMessage::SOUND_NONE);
    first.bShow(3);
    {
        CWaitMessage second("Second", "", true, CWaitMessage::SOUND_NONE);
        second.bShow(3);
        EXPECT_TRUE(second.bIsShown());
        // The first message is still alive and stands at the front of the pending list, from where
        // it returns when the second one's scope ends.
        EXPECT_EQ(manager->pending().value(0), &first);
        EXPECT_TRUE(manager->pclGetBackPlane()->bIsSplashShown()); // modal
        EXPECT_FALSE(first.isVisible());
    }
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return first.bIsShown(); }));
    EXPECT_FALSE(manager->pclGetBackPlane()->bIsSplashShown());
    EXPECT_TRUE(first.isVisible());
}

TEST_F(WaitAndSplash, WaitMessageMadeWithNewIsDeletedWhenForcedClosed)
{
    // No delete follows here: vForceClose destroys the object, and the QPointer shows it by
    // turning null.
    QPointer<CWaitMessage> wait = new CWaitMessage("Loading", "", false, CWaitMessage::SOUND_NONE);
    wait->bShow(3);
    manager->vForceClose(wait);
    EXPECT_TRUE(wait.isNull());
}

TEST_F(WaitAndSplash, WaitMessageSoundsAreThoseOfThePopUps)
{
    {
        CWaitMessage silent("Quiet", "", false, CWaitMessage::SOUND_NONE);
        silent.bShow(3);
    }
    CWaitMessage loud("Loud", "", false, CWaitMessage::SOUND_2);
    loud.bShow(3);
    // The whole list is compared, so a single tone also proves that the silent message added none.
    EXPECT_TRUE(TestEnv::bEventually([&] { return rig->tones() == std::vector<int>{1}; }));
}

TEST_F(WaitAndSplash, SplashShowsTheTextOverTheSplashImageForItsTime)
{
    ASSERT_TRUE(CSplashScreenOverlay::bShowSplash("Starting", 2.5f));
    auto* splash = qobject_cast<CSplashScreenOverlay*>(manager->pclGetCurrent());
    ASSERT_NE(splash, nullptr);
    QPointer<CSplashScreenOverlay> guard(splash);
    EXPECT_EQ(splash->size(), QSize(320, 240));
    ASSERT_NE(splash->pclGetLabel(), nullptr);
    EXPECT_EQ(splash->pclGetLabel()->text(), "Starting\r\nDevelopment version\r\n");
    EXPECT_EQ(splash->pclGetLabel()->property("fontsize").toString(), "small");
    EXPECT_EQ(splash->pclGetLabel()->geometry(), QRect(0, 0, 320, 240));
    EXPECT_TRUE(manager->pclGetBackPlane()->bIsSplashShown());
    EXPECT_FALSE(manager->pclGetBackPlane()->splashImage().isNull());
    // A close request leaves the splash up; it goes when its 2.5 seconds are over, at 2499 + 1 =
    // 2500 ms.
    manager->vRequestClose(splash);
    EXPECT_FALSE(guard.isNull());
    vAdvance(2499ms);
    EXPECT_FALSE(guard.isNull());
    vAdvance(1ms);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(WaitAndSplash, SplashVersionLineOfAReleaseBuild)
{
    EXPECT_EQ(CSplashScreenOverlay::strLabelText("Hi", true, "3.05"), "Hi\r\nv3.05\r\n");
    EXPECT_EQ(CSplashScreenOverlay::strLabelText("Hi", false, "3.05"), "Hi\r\nDevelopment version\r\n");
}

TEST_F(WaitAndSplash, SplashPushedBackLosesItsLabelUntilShownAgain)
{
    CSplashScreenOverlay::bShowSplash("Starting", 5);
    auto* splash = qobject_cast<CSplashScreenOverlay*>(manager->pclGetCurrent());
    {
        CWaitMessage wait("Busy", "", false, CWaitMessage::SOUND_NONE);
        wait.bShow(3);
        // While covered, the splash has no label but stays alive, so the splash pointer taken
        // above can still be used after the wait message has gone.
        EXPECT_EQ(splash->pclGetLabel(), nullptr);
    }
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return splash->bIsShown(); }));
    EXPECT_NE(splash->pclGetLabel(), nullptr);
}

void vSplashOfNoTime()
{
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    // The constructor itself must end the process. The application is created in this function
    // because widgets need one and the death test runs the function in a child process.
    CSplashScreenOverlay splash("x", 0.0f);
}

TEST(SplashDeath, ATimeOfZeroStops)
{
    EXPECT_DEATH(vSplashOfNoTime(), "timeOut>0.0f");
}
} // namespace

}  // namespace WaitAndSplashTestFile
