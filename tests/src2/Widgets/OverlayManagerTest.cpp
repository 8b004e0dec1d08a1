/*
 * Checks how the overlay manager queues, shows, replaces and removes overlays on its back plane,
 * using probe overlays that write their hook calls into a shared log. A test starts the manager
 * through the fixture, adds probes with a priority, closes or destroys them, and then compares the
 * current overlay, the pending list and the log. vClose takes effect only when the event loop
 * runs, so tests poll with bPassUntil after it, while vForceClose and bCloseCurrent are checked
 * straight after the call. Ownership differs between probes: those in a unique_ptr must survive
 * removal, while raw ones set deleteWhenRemoved and go away by themselves.
 */
#include "OverlayFixture.h"

#include "Widgets/CSplashButtonWidget.h"

#include "TestEnv.h"
#include "Tools/AppPaths.h"

#include <QDir>
#include <QImage>

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace OverlayManagerTestFile {

using OverlayTest::CProbe;

namespace
{
class OverlayManager : public OverlayTest::Fixture
{
protected:
    void SetUp() override { vStart(); }

    // The caller owns the probe, so deleteWhenRemoved must stay unset on it, or it would be
    // deleted twice. Tests that want deletion on removal create a raw CProbe instead.
    std::unique_ptr<CProbe> probe(const std::string& name) { return std::make_unique<CProbe>(log, name, &deaths); }
    int deaths = 0;
};

// The first overlay is shown directly because nothing else is up, so only the three added after it
// are sorted.
TEST_F(OverlayManager, QueueOrdersByPriorityThenArrivalAndShowsOneAtATime)
{
    auto shown = probe("shown"), a = probe("a"), b = probe("b"), c = probe("c");
    ASSERT_TRUE(manager->bAddOverlay(shown.get(), 0));
    ASSERT_TRUE(manager->bAddOverlay(a.get(), 0));
    ASSERT_TRUE(manager->bAddOverlay(b.get(), 2));
    ASSERT_TRUE(manager->bAddOverlay(c.get(), 0));
    // b has priority 2 and passes a, which arrived earlier with 0. c also has 0 and goes behind a,
    // giving b, a, c.
    EXPECT_EQ(manager->pending(), (QList<COverlayInterface*>{b.get(), a.get(), c.get()}));
    EXPECT_EQ(b->iGetPriority(), 2);
    EXPECT_TRUE(shown->bIsShown());
    EXPECT_TRUE(a->bIsWaiting());
    EXPECT_TRUE(shown->bOthersWaiting());

    // Each round closes the shown overlay and waits for the next in the queue, so the expected
    // list repeats the pending order checked above.
    for (COverlayInterface* expected : {b.get(), a.get(), c.get()})
    {
        COverlayInterface* current = manager->pclGetCurrent();
        current->vClose();
        ASSERT_TRUE(OverlayTest::bPassUntil([&] { return manager->pclGetCurrent() == expected; }));
        EXPECT_TRUE(expected->isVisible());
        EXPECT_FALSE(current->isVisible());
        // Removal must also clear the parent: a probe still parented to the back plane would be
        // deleted with it, although a unique_ptr owns it.
        EXPECT_EQ(current->parentWidget(), nullptr);
    }
    EXPECT_EQ(shownOrder(), (std::vector<std::string>{"shown", "b", "a", "c"}));
    c->vClose();
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return manager->pclGetCurrent() == nullptr; }));
    EXPECT_FALSE(manager->pclGetBackPlane()->isVisible());
}

TEST_F(OverlayManager, WaitingOverlaysAheadAreToldOthersWaitTheShownOneIsNot)
{
    auto shown = probe("shown"), a = probe("a"), b = probe("b"), c = probe("c");
    manager->bAddOverlay(shown.get(), 0);
    manager->bAddOverlay(a.get(), 0);
    log.clear();
    manager->bAddOverlay(b.get(), 0); // behind a
    manager->bAddOverlay(c.get(), 1); // inserted ahead of both
    // b lands behind a, so a hears that others wait. c lands in front of a and b and hears it for
    // itself, while a is not told a second time and the shown overlay is not told at all.
    EXPECT_EQ(log, (std::vector<std::string>{"b:queued0", "a:others", "c:queued1", "c:others"}));
}

TEST_F(OverlayManager, PriorityThreeShowsAtOnceAndPushesTheShownOneBack)
{
    auto message = probe("message"), waiting = probe("waiting"), first = probe("first"), second = probe("second");
    manager->bAddOverlay(message.get(), 0);
    manager->bAddOverlay(waiting.get(), 0);
    log.clear();

    ASSERT_TRUE(manager->bAddOverlay(first.get(), 3));
    EXPECT_EQ(manager->pclGetCurrent(), first.get());
    // The displaced overlay returns to the front of the queue, ahead of waiting, although both
    // have priority 0.
    EXPECT_EQ(manager->pending(), (QList<COverlayInterface*>{message.get(), waiting.get()}));
    // The new overlay is queued first, then the old one is deactivated, and only then is the new
    // one shown. It hears of others waiting before its show hook because message is already back
    // in the queue.
    EXPECT_EQ(log, (std::vector<std::string>{"first:queued3", "message:deactivate", "first:others", "first:show"}));
    EXPECT_FALSE(message->isVisible());
    EXPECT_TRUE(first->isVisible());

    ASSERT_TRUE(manager->bAddOverlay(second.get(), 3));
    EXPECT_EQ(manager->pclGetCurrent(), second.get());
    // A second overlay of priority 3 displaces the first one in the same way, so the latest
    // arrival shows and the earlier ones come back in reverse order.
    EXPECT_EQ(manager->pending(), (QList<COverlayInterface*>{first.get(), message.get(), waiting.get()}));

    // Exactly one overlay shows over the back plane.
    int visible = 0;
    // Only direct children count, because the inner widgets of a shown overlay are visible too.
    for (QWidget* w : manager->pclGetBackPlane()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        visible += w->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1);

    second->vClose();
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return manager->pclGetCurrent() == first.get(); }));
    first->vClose();
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return manager->pclGetCurrent() == message.get(); }));
    EXPECT_TRUE(message->isVisible());
}

TEST_F(OverlayManager, RefusesUnqueuedPriorityNullAndOverlaysAlreadyManaged)
{
    auto shown = probe("shown"), waiting = probe("waiting"), loose = probe("loose");
    manager->bAddOverlay(shown.get(), 0);
    manager->bAddOverlay(waiting.get(), 0);
    log.clear();
    EXPECT_FALSE(manager->bAddOverlay(loose.get(), -1000));
    EXPECT_FALSE(manager->bAddOverlay(nullptr, 0));
    EXPECT_FALSE(manager->bAddOverlay(shown.get(), 0));
    // A higher priority does not move an overlay that is already waiting; the call is refused and
    // the queue stays as it was.
    EXPECT_FALSE(manager->bAddOverlay(waiting.get(), 3));
    EXPECT_EQ(loose->pclGetManager(), nullptr);
    EXPECT_FALSE(manager->bIsManaged(loose.get()));
    EXPECT_EQ(manager->pending().size(), 1);
    EXPECT_EQ(manager->pclGetCurrent(), shown.get());
    // Refused calls must not run a single hook, neither on the refused overlay nor on the managed
    // ones.
    EXPECT_TRUE(log.empty());
}

TEST_F(OverlayManager, CloseIsDeferredToTheNextPassAndHidesTheBackPlane)
{
    auto shown = probe("shown");
    manager->bAddOverlay(shown.get(), 0);
    EXPECT_TRUE(manager->pclGetBackPlane()->isVisible());
    shown->vClose();
    // Until the event loop runs, the closed overlay is still visible and still current, so code
    // that has just called vClose may go on using it.
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(manager->pclGetCurrent(), shown.get());
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return shown->pclGetManager() == nullptr; }));
    EXPECT_FALSE(manager->pclGetBackPlane()->isVisible());
    EXPECT_EQ(manager->pclGetCurrent(), nullptr);
    EXPECT_EQ(log.back(), "shown:removed");
}

TEST_F(OverlayManager, TwoClosesAndABackPlaneTouchRemoveAndDeleteOnce)
{
    auto* shown = new CProbe(log, "shown", &deaths);
    shown->deleteWhenRemoved = true;
    shown->closeOnPlane = true;
    // The guard turns null when the probe is destroyed, which lets the test wait for a deletion
    // without touching the dead object.
    QPointer<CProbe> guard(shown);
    manager->bAddOverlay(shown, 0);
    shown->vClose();
    shown->vClose();
    QTest::mouseClick(manager->pclGetBackPlane(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return guard.isNull(); }));
    // Further passes give a leftover close the chance to run. A second removal would then show up
    // in the log or in deaths.
    OverlayTest::vPasses();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "shown:removed"), 1);
}

TEST_F(OverlayManager, RequestCloseAsksTheShownOverlayForceCloseDoesNot)
{
    auto query = probe("query"), waiting = probe("waiting");
    // With mayClose unset a probe refuses requests to close, so the calls below separate asking
    // from forcing.
    query->mayClose = false;
    waiting->mayClose = false;
    manager->bAddOverlay(query.get(), 0);
    manager->bAddOverlay(waiting.get(), 0);

    manager->vRequestClose(query.get());
    EXPECT_EQ(manager->pclGetCurrent(), query.get());
    EXPECT_FALSE(manager->bCloseCurrent());
    EXPECT_EQ(manager->pclGetCurrent(), query.get());

    // A waiting overlay is removed at once, whatever it answers.
    manager->vRequestClose(waiting.get());
    EXPECT_EQ(waiting->pclGetManager(), nullptr);
    EXPECT_FALSE(manager->bHasPendingOverlays());

    manager->vForceClose(query.get());
    EXPECT_EQ(query->pclGetManager(), nullptr);
    EXPECT_EQ(manager->pclGetCurrent(), nullptr);
    // With nothing shown the call still returns true, so false means that the shown overlay
    // refused, and true does not prove that something was closed.
    EXPECT_TRUE(manager->bCloseCurrent());
}

TEST_F(OverlayManager, CloseCurrentClosesAClosableOverlayAtOnceAndShowsTheNext)
{
    auto message = probe("message"), next = probe("next");
    manager->bAddOverlay(message.get(), 0);
    manager->bAddOverlay(next.get(), 0);
    EXPECT_TRUE(manager->bCloseCurrent());
    EXPECT_EQ(message->pclGetManager(), nullptr);
    EXPECT_EQ(manager->pclGetCurrent(), next.get());
}

TEST_F(OverlayManager, DestroyingTheShownOverlayHidesTheBackPlaneAndShowsTheNextOnTheNextPass)
{
    auto next = probe("next");
    auto shown = probe("shown");
    manager->bAddOverlay(shown.get(), 0);
    manager->bAddOverlay(next.get(), 0);
    log.clear();
    shown.reset();
    EXPECT_FALSE(manager->pclGetBackPlane()->isVisible());
    // The manager drops its pointer during the destruction itself, but the next overlay comes up
    // only in a later pass.
    EXPECT_EQ(manager->pclGetCurrent(), nullptr);
    EXPECT_TRUE(log.empty()); // no hook of the dying overlay
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return manager->pclGetCurrent() == next.get(); }));
    EXPECT_TRUE(manager->pclGetBackPlane()->isVisible());

    // A waiting overlay that dies simply leaves the queue.
    auto later = probe("later");
    manager->bAddOverlay(later.get(), 0);
    later.reset();
    EXPECT_FALSE(manager->bHasPendingOverlays());
}

TEST_F(OverlayManager, AnOverlayThatDeclinesToShowIsRemovedAndTheNextTriedAtOnce)
{
    auto* declining = new CProbe(log, "declining", &deaths);
    declining->prepare = false;
    declining->deleteWhenRemoved = true;
    auto next = probe("next");
    auto shown = probe("shown");
    manager->bAddOverlay(shown.get(), 0);
    manager->bAddOverlay(declining, 0);
    manager->bAddOverlay(next.get(), 0);
    // Closing shown makes the manager try declining, which refuses through prepare, is removed and
    // deleted, and is followed by next. The whole chain ends before this call returns, so no pass
    // is needed.
    manager->vForceClose(shown.get());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(manager->pclGetCurrent(), next.get());
    // The declining probe is in the order too, because it was asked to show before it refused.
    EXPECT_EQ(shownOrder(), (std::vector<std::string>{"shown", "declining", "next"}));
}

TEST_F(OverlayManager, TouchOutsideTheOverlayReachesItAndNotThePageBelow)
{
    QPushButton pageButton("page", window.get());
    pageButton.setGeometry(0, 0, 60, 40);
    pageButton.show();
    QSignalSpy clicked(&pageButton, &QPushButton::clicked);
    auto shown = probe("shown");
    manager->bAddOverlay(shown.get(), 0);
    // A page made after the manager must still lie below the back plane.
    EXPECT_EQ(window->childAt(10, 10), manager->pclGetBackPlane());
    QSignalSpy released(manager->pclGetBackPlane(), &CSplashButtonWidget::Released);
    // The click goes to the native window, so Qt picks the receiver by stacking order. A click
    // sent to a widget directly would bypass the back plane.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(log.back(), "shown:plane");
}

TEST_F(OverlayManager, ShownOverlayIsCentredOverTheBackPlaneAndFollowsResizes)
{
    auto shown = probe("shown");
    shown->resize(101, 51);
    manager->bAddOverlay(shown.get(), 0);
    EXPECT_EQ(shown->m_plane, QSize(320, 240));
    // Integer division rounds down: (320 - 101) / 2 = 109 and (240 - 51) / 2 = 94.
    EXPECT_EQ(shown->pos(), QPoint((320 - 101) / 2, (240 - 51) / 2));
    shown->resize(200, 100);
    // Resizing a shown overlay centres it again: (320 - 200) / 2 = 60 and (240 - 100) / 2 = 70.
    EXPECT_EQ(shown->pos(), QPoint(60, 70));
    manager->vSetGeometry(400, 300);
    EXPECT_EQ(manager->pclGetBackPlane()->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(shown->pos(), QPoint(100, 100));
}

TEST_F(OverlayManager, ModalOverlaySetsTheSplashBehindIt)
{
    auto modal = probe("modal"), plain = probe("plain");
    modal->modal = true;
    manager->bAddOverlay(modal.get(), 0);
    EXPECT_TRUE(manager->pclGetBackPlane()->bIsSplashShown());
    manager->bAddOverlay(plain.get(), 0);
    manager->vForceClose(modal.get());
    // The splash follows the overlay that is shown now, so it has to be taken back when a plain
    // one replaces a modal one.
    EXPECT_FALSE(manager->pclGetBackPlane()->bIsSplashShown());
}

TEST_F(OverlayManager, DestroyingTheManagerRemovesEveryOverlayAndDeletesThoseThatAsk)
{
    auto kept = probe("kept");
    auto* owned = new CProbe(log, "owned", &deaths);
    owned->deleteWhenRemoved = true;
    manager->bAddOverlay(kept.get(), 0);
    manager->bAddOverlay(owned, 0);
    // Both the shown and the waiting overlay are removed here. Afterwards only static calls and
    // kept are used, since the manager no longer exists.
    COverlayManager::vDestroy();
    EXPECT_FALSE(COverlayManager::bIsInitialized());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->pclGetManager(), nullptr);
    EXPECT_EQ(kept->parentWidget(), nullptr);
}

// There is no SetUp here, because the test has to put its picture on disk before it calls vStart.
class BackPlaneSplash : public OverlayTest::Fixture
{
};

TEST_F(BackPlaneSplash, TheProductFoldersOwnImageWinsOverTheBuiltInOne)
{
    TestEnv::vFreshServices();
    // The display type selects the picture name and has to be set by hand, since vStart has not
    // run yet.
    Geometry::setDisplayType(Geometry::VGA);
    EXPECT_EQ(CSplashButtonWidget::strSplashImagePath(), ":/images/vaxmor_splash_vga.png");
    const QString product = QString::fromStdString(AppPaths::strProductDir());
    ASSERT_TRUE(QDir().mkpath(product));
    QImage own(64, 48, QImage::Format_RGB32);
    // One plain colour stays the same under scaling, so a single pixel is enough to recognise the
    // picture later.
    own.fill(Qt::red);
    ASSERT_TRUE(own.save(product + "/splashscreen_vga.png"));

    vStart(Geometry::VGA);
    EXPECT_EQ(CSplashButtonWidget::strSplashImagePath(), product + "/splashscreen_vga.png");
    const QImage shown = manager->pclGetBackPlane()->splashImage().toImage();
    // The 64x48 picture is scaled up tenfold to fill the 640x480 screen.
    EXPECT_EQ(shown.size(), QSize(640, 480));
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red));
}

// Runs inside the child process of the death test, which has no fixture, so it makes its own
// QApplication. argc and argv must outlive that object, because Qt keeps references to them.
void vInitializeTwice()
{
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    QWidget w;
    COverlayManager::vInitialize(&w);
    COverlayManager::vInitialize(&w);
}

// EXPECT_DEATH runs each statement in a child process and matches its error output. The patterns
// repeat the asserted expressions to the letter, including the spacing, and __null is the null
// constant of GCC and Clang.
TEST(OverlayManagerDeath, SecondInitializeAndUseBeforeInitializeStop)
{
    EXPECT_DEATH(COverlayManager::pclGetInstance(), "s_singleton != __null");
    EXPECT_DEATH(vInitializeTwice(), "s_singleton==__null");
}
} // namespace

}  // namespace OverlayManagerTestFile
