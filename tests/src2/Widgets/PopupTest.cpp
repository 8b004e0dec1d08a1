/*
 * Checks the message and query popups: their convenience builders, timing, sounds, touches and
 * answers. Popups made with PRIORITY_NOT_QUEUED are only built, so the test owns and inspects
 * them; with a queue priority they go to the manager, show or wait behind a blocking probe, and
 * delete themselves on removal unless told otherwise. Time moves only through vAdvance on the
 * fixture's clock, which lets limits be tested to the millisecond. Touches go through the window,
 * and QPointers and signal spies tell what happened to a popup that may already be gone.
 */
#include "OverlayFixture.h"

#include "Widgets/CFormWidget.h"
#include "Widgets/CHiddenPushButton.h"
#include "Widgets/COverlayTimer.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"

#include "Tools/SvClock.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace PopupTestFile {

using namespace std::chrono_literals;
using OverlayTest::CProbe;

namespace
{
class Popups : public OverlayTest::ClockedFixture
{
protected:
    // A touch through the window, as the touch screen delivers it.
    void vTouch(QWidget* w, QPoint at = QPoint(-1, -1))
    {
        // The point (-1, -1) stands for the centre of the widget, so it cannot be used as a real
        // position.
        const QPoint local = at == QPoint(-1, -1) ? w->rect().center() : at;
        // The click enters at the window and Qt looks for the receiver, so a cover or back plane
        // on top gets it rather than the widget named here. The widget has to be inside the window
        // for mapTo to work.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window.get(), local));
    }
    // Missing pictures are equal to each other, so a null first pixmap counts as a difference.
    static bool bSameImage(const QPixmap& a, const QPixmap& b) { return !a.isNull() && a.toImage() == b.toImage(); }
};

struct MessageCase
{
    // Printed when a check fails, to tell which row of the table it was.
    const char* name;
    // Builds the message only when the loop calls it, so each one is made and destroyed in its own
    // round.
    std::function<CPopupMessage*()> make;
    const char* title;
    const char* icon; // nullptr: none
    CPopupMessage::EPopupMessageSounds sound;
};

TEST_F(Popups, ConvenienceMessagesCarryTheirTitleIconAndSound)
{
    using M = CPopupMessage;
    const QPixmap own = M::iconPixmap(":/images/hourglass.svg");
    const int p = COverlayManager::PRIORITY_NOT_QUEUED;
    const char* W = ":/images/msg_warning.svg";
    const char* E = ":/images/msg_error.svg";
    const char* I = ":/images/msg_information.svg";
    // A marker that is compared by address and not by its text, so the table has to use this
    // variable and not a second literal.
    const char* OWN = "own";
    const std::vector<MessageCase> cases = {
        {"message all", [&] { return M::pclShowMessage("T", "x", own, M::SOUND_ERROR, 9, 3, 21, p); }, "T", OWN,
         M::SOUND_ERROR},
        {"message no title", [&] { return M::pclShowMessage("x", own, M::SOUND_WARNING, 9, 3, 21, p); }, "", OWN,
         M::SOUND_WARNING},
        {"message silent", [&] { return M::pclShowMessage("T", "x", own, 9, 3, 21, p); }, "T", OWN, M::SOUND_NONE},
        {"message silent no title", [&] { return M::pclShowMessage("x", own, 9, 3, 21, p); }, "", OWN, M::SOUND_NONE},
        {"message no icon", [&] { return M::pclShowMessage("T", "x", M::SOUND_INFORMATION, 9, 3, 21, p); }, "T",
         nullptr, M::SOUND_INFORMATION},
        {"message text only", [&] { return M::pclShowMessage("x", M::SOUND_WARNING, 9, 3, 21, p); }, "", nullptr,
         M::SOUND_WARNING},
        {"plain", [&] { return M::pclShowPlain("T", "x", 9, 3, 21, p); }, "T", nullptr, M::SOUND_NONE},
        {"plain no title", [&] { return M::pclShowPlain("x", 9, 3, 21, p); }, "", nullptr, M::SOUND_NONE},
        {"warning", [&] { return M::pclShowWarning("T", "x", 9, 3, 21, p); }, "T", W, M::SOUND_WARNING},
        {"warning default", [&] { return M::pclShowWarning("x", 9, 3, 21, p); }, "Warning", W, M::SOUND_WARNING},
        {"error", [&] { return M::pclShowError("T", "x", 9, 3, 21, p); }, "T", E, M::SOUND_ERROR},
        {"error default", [&] { return M::pclShowError("x", 9, 3, 21, p); }, "Error", E, M::SOUND_ERROR},
        {"information", [&] { return M::pclShowInformation("T", "x", 9, 3, 21, p); }, "T", I, M::SOUND_INFORMATION},
        {"information no title", [&] { return M::pclShowInformation("x", 9, 3, 21, p); }, "", I, M::SOUND_INFORMATION},
    };
    for (const MessageCase& c : cases)
    {
        // The unique_ptr may own the message although it is set to delete itself on removal: it is
        // not queued, so no removal takes place.
        std::unique_ptr<CPopupMessage> m(c.make());
        EXPECT_EQ(m->pclGetManager(), nullptr) << c.name; // -1000 builds without queuing
        EXPECT_EQ(m->pclGetForm()->title(), QString(c.title)) << c.name;
        EXPECT_EQ(m->pclGetForm()->text(), QString("x")) << c.name;
        EXPECT_EQ(m->eGetSound(), c.sound) << c.name;
        const QPixmap icon = m->pclGetForm()->pixmap(true);
        if (!c.icon)
            EXPECT_TRUE(icon.isNull()) << c.name;
        else if (c.icon == OWN)
            EXPECT_TRUE(bSameImage(icon, own)) << c.name;
        else
            EXPECT_TRUE(bSameImage(icon, M::iconPixmap(c.icon))) << c.name;
        EXPECT_TRUE(m->bDeleteWhenRemoved());
        EXPECT_TRUE(m->bMayClose());
    }
    EXPECT_EQ(M::iconPixmap(W).size(), Quenmark::Common::messageIconSize());
}

TEST_F(Popups, EmptyTitleAndTextShowOnlyTheIconAndANullPixmapNoIconLabel)
{
    std::unique_ptr<CPopupMessage> iconOnly(new CPopupMessage(
        "", "", CPopupMessage::iconPixmap(":/images/msg_error.svg"), CPopupMessage::SOUND_NONE, 0, 0, -1));
    EXPECT_EQ(iconOnly->pclGetForm()->titleLabel(), nullptr);
    EXPECT_EQ(iconOnly->pclGetForm()->textLabel(), nullptr);
    EXPECT_FALSE(iconOnly->pclGetForm()->pixmap(true).isNull());

    std::unique_ptr<CPopupMessage> textOnly(
        new CPopupMessage("", "words", QPixmap(), CPopupMessage::SOUND_NONE, 0, 0, -1));
    EXPECT_TRUE(textOnly->pclGetForm()->pixmap(true).isNull());
    // The search goes through nested children too, so an empty icon or title label anywhere in the
    // form would be counted.
    EXPECT_EQ(textOnly->pclGetForm()->findChildren<QLabel*>().size(), 1);
}

TEST_F(Popups, InformationHelpStaysUntilTouchedAndGivesUpAfterWaiting21Seconds)
{
    QPointer<CPopupMessage> help = CPopupMessage::pclShowInformation("Help", "Text");
    // Without explicit times the help has no limit on how long it shows; even an hour leaves it
    // up.
    vAdvance(1h);
    ASSERT_TRUE(help && help->bIsShown());
    vTouch(help);
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return help.isNull(); }));

    // Occupies the screen so that the message after it has to wait and its waiting limit starts to
    // count.
    CProbe blocker(log, "blocker");
    manager->bAddOverlay(&blocker, 0);
    QPointer<CPopupMessage> late = CPopupMessage::pclShowInformation("Help", "Text");
    // 20999 ms plus the 1 ms below make exactly 21 s, so the limit is tested from both sides.
    vAdvance(20999ms);
    EXPECT_FALSE(late.isNull());
    vAdvance(1ms);
    EXPECT_TRUE(late.isNull()); // closed, never shown, and deleted
}

TEST_F(Popups, ShortTimeAfterAnotherWasQueuedBehindItAndTheKindsSound)
{
    CProbe blocker(log, "blocker");
    manager->bAddOverlay(&blocker, 0);
    // The three numbers are the seconds shown when nothing waits, the seconds shown when another
    // overlay waits, and the longest wait in the queue.
    QPointer<CPopupMessage> warning = CPopupMessage::pclShowWarning("Low tank", 9, 3, 21, 0);
    QPointer<CPopupMessage> next = CPopupMessage::pclShowPlain("next", 9, 3, 21, 0);
    // The sound belongs to showing, so a message that is still queued must be silent.
    EXPECT_TRUE(rig->tones().empty());
    blocker.vClose();
    OverlayTest::vPasses();
    ASSERT_TRUE(warning && warning->bIsShown());
    // The tone may arrive a little after the message appears, so it is polled for.
    EXPECT_TRUE(TestEnv::bEventually([&] { return rig->tones() == std::vector<int>{1}; }));
    // next is waiting behind the warning, so the short time applies: 2999 + 1 ms = 3 s instead of
    // 9 s.
    vAdvance(2999ms);
    EXPECT_FALSE(warning.isNull());
    vAdvance(1ms);
    EXPECT_TRUE(warning.isNull());
    ASSERT_TRUE(next && next->bIsShown());
    // The plain message makes no sound; one queued after it was shown keeps its 9 s.
    QPointer<CPopupMessage> third = CPopupMessage::pclShowPlain("third", 9, 3, 21, 0);
    // next came up with nothing behind it and so got the long time; third arrives later and does
    // not shorten it: 8999 + 1 ms = 9 s.
    vAdvance(8999ms);
    EXPECT_FALSE(next.isNull());
    vAdvance(1ms);
    EXPECT_TRUE(next.isNull());
    EXPECT_EQ(rig->tones(), std::vector<int>{1});
}

TEST_F(Popups, ATouchOnTheMessageOrTheBackPlaneClosesItOnce)
{
    QPointer<CPopupMessage> message = CPopupMessage::pclShowPlain("T", "on the message", 0, 0, -1, 0);
    QSignalSpy plane(manager->pclGetBackPlane(), &CSplashButtonWidget::Released);
    // The spies are set up before the touch and keep their counts even if the message is deleted
    // while the touch is handled.
    QSignalSpy cover(message->pclGetCover(), &CHiddenPushButton::Released);
    // The release reaches the cover and travels on to the back plane: two closes, one removal.
    vTouch(message);
    EXPECT_EQ(cover.count(), 1);
    EXPECT_EQ(plane.count(), 1);
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return message.isNull(); }));

    QPointer<CPopupMessage> second = CPopupMessage::pclShowPlain("T", "on the plane", 0, 0, -1, 0);
    // A point near the corner lies beside the centred message, so only the back plane gets the
    // touch.
    vTouch(manager->pclGetBackPlane(), QPoint(3, 3));
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return second.isNull(); }));
    EXPECT_FALSE(manager->pclGetBackPlane()->isVisible());
}

TEST_F(Popups, AKeptMessageIsReusedWithNewTextAndTimer)
{
    std::unique_ptr<CPopupMessage> kept(CPopupMessage::pclShowMessage("Alarm", "first", CPopupMessage::SOUND_WARNING, 5,
                                                                      3, 21, COverlayManager::PRIORITY_NOT_QUEUED));
    // Has to come before the first show: otherwise the removal would delete the message, and the
    // unique_ptr would delete it again.
    kept->vSetDeleteOnClose(false);
    for (const char* text : {"first", "second"})
    {
        kept->vSetText(text);
        // The first round uses up the 5 s, so the timer has to be set back before the message can
        // be shown for its full time again.
        kept->vRestartTimer();
        ASSERT_TRUE(kept->bShow(0));
        EXPECT_EQ(kept->pclGetForm()->text(), QString(text));
        vAdvance(5s);
        EXPECT_EQ(kept->pclGetManager(), nullptr); // removed, not deleted
    }
}

TEST_F(Popups, QueryReturnsTheButtonPressedOnceAndIgnoresOtherTouches)
{
    // 10, 20 and 30 are the responses for Yes, No and Cancel, chosen so that they differ from the
    // button indexes.
    QPointer<CPopupQuery> query =
        CPopupQuery::pclAskYesNoCancel("Save", "Save the job?", 10, 20, 30, CPopupQuery::SOUND_NONE, 0);
    QSignalSpy answers(query.data(), &CPopupQuery::ResponseReceived);
    CFormWidget* form = query->pclGetForm();
    ASSERT_EQ(form->iButtonCount(), 3);
    EXPECT_EQ(form->pclGetButton(0)->text(), "Yes");
    EXPECT_EQ(form->pclGetButton(1)->text(), "No");
    EXPECT_EQ(form->pclGetButton(2)->text(), "Cancel");

    // Touches beside the buttons, on the back plane and a request to close do nothing.
    vTouch(manager->pclGetBackPlane(), QPoint(3, 3));
    vTouch(form->titleLabel());
    manager->vRequestClose(query);
    // A query refuses a polite close, because that would end it without an answer.
    EXPECT_FALSE(manager->bCloseCurrent());
    OverlayTest::vPasses();
    ASSERT_FALSE(query.isNull());
    EXPECT_TRUE(query->bIsShown());
    EXPECT_EQ(answers.count(), 0);

    // Two releases before the close takes effect (a touch runs the event loop, so click here).
    form->pclGetButton(1)->click();
    form->pclGetButton(0)->click();
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.at(0).at(0).value<CPopupQuery*>(), query.data());
    // Button 1 was clicked first and reports 20; the click on button 0 comes too late to be heard.
    EXPECT_EQ(answers.at(0).at(1).toInt(), 20);
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return query.isNull(); }));
}

TEST_F(Popups, ConvenienceQueriesBuildOneRowOfButtons)
{
    const QIcon icon(CPopupMessage::iconPixmap(":/images/msg_information.svg"));
    const int p = COverlayManager::PRIORITY_NOT_QUEUED;
    using Q = CPopupQuery;
    struct Case
    {
        std::function<Q*()> make;
        // There is one entry per button, so the length is also the expected button count.
        std::vector<QString> texts; // empty text: an icon button
        std::vector<int> ids;
        const char* title;
    };
    // A null icon falls back to the text: pclAskYesNo with an icon and a null QIcon gives an icon
    // button and one that reads "No".
    const std::vector<Case> cases = {
        {[&] { return Q::pclAskOk(icon, "T", "x", QPixmap(), 7, Q::SOUND_1, p); }, {""}, {7}, "T"},
        {[&] { return Q::pclAskOk(icon, "T", "x", 7, Q::SOUND_1, p); }, {""}, {7}, "T"},
        {[&] { return Q::pclAskOk(icon, "x", 7, Q::SOUND_1, p); }, {""}, {7}, ""},
        {[&] { return Q::pclAskOk("T", "x", QPixmap(), 7, Q::SOUND_1, p); }, {"OK"}, {7}, "T"},
        {[&] { return Q::pclAskOk("T", "x", 7, Q::SOUND_1, p); }, {"OK"}, {7}, "T"},
        {[&] { return Q::pclAskOk("x", 7, Q::SOUND_1, p); }, {"OK"}, {7}, ""},
        {[&] { return Q::pclAskYesNo(icon, QIcon(), "T", "x", QPixmap(), 1, 2, Q::SOUND_2, p); },
         {"", "No"},
         {1, 2},
         "T"},
        {[&] { return Q::pclAskYesNo(icon, icon, "T", "x", 1, 2, Q::SOUND_2, p); }, {"", ""}, {1, 2}, "T"},
        {[&] { return Q::pclAskYesNo(icon, icon, "x", 1, 2, Q::SOUND_2, p); }, {"", ""}, {1, 2}, ""},
        {[&] { return Q::pclAskYesNo("T", "x", QPixmap(), 1, 2, Q::SOUND_2, p); }, {"Yes", "No"}, {1, 2}, "T"},
        {[&] { return Q::pclAskYesNo("T", "x", 1, 2, Q::SOUND_2, p); }, {"Yes", "No"}, {1, 2}, "T"},
        {[&] { return Q::pclAskYesNo("x", 1, 2, Q::SOUND_2, p); }, {"Yes", "No"}, {1, 2}, ""},
        {[&] { return Q::pclAskYesNoCancel(QIcon(), QIcon(), icon, "T", "x", QPixmap(), 1, 2, 3, Q::SOUND_3, p); },
         {"Yes", "No", ""},
         {1, 2, 3},
         "T"},
        {[&] { return Q::pclAskYesNoCancel("T", "x", QPixmap(), 1, 2, 3, Q::SOUND_3, p); },
         {"Yes", "No", "Cancel"},
         {1, 2, 3},
         "T"},
        {[&] { return Q::pclAskYesNoCancel("T", "x", 1, 2, 3, Q::SOUND_3, p); },
         {"Yes", "No", "Cancel"},
         {1, 2, 3},
         "T"},
        {[&] { return Q::pclAskYesNoCancel("x", 1, 2, 3, Q::SOUND_3, p); }, {"Yes", "No", "Cancel"}, {1, 2, 3}, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        std::unique_ptr<Q> q(cases[i].make());
        CFormWidget* form = q->pclGetForm();
        EXPECT_EQ(q->pclGetManager(), nullptr) << i;
        EXPECT_EQ(form->title(), QString(cases[i].title)) << i;
        ASSERT_EQ(form->iButtonCount(), static_cast<int>(cases[i].texts.size())) << i;
        EXPECT_EQ(form->iButtonRows(), 1) << i;
        for (size_t b = 0; b < cases[i].texts.size(); ++b)
        {
            EXPECT_EQ(form->pclGetButton(static_cast<int>(b))->text(), cases[i].texts[b]) << i << "/" << b;
            // A button has either an icon or a text, so the icon must be null exactly when the
            // text is not empty.
            EXPECT_EQ(form->pclGetButton(static_cast<int>(b))->icon().isNull(), !cases[i].texts[b].isEmpty())
                << i << "/" << b;
            QuenmarkPushButton* button = form->pclGetButton(static_cast<int>(b));
            // The spy watches the button and not the query, because a query reports only its first
            // answer and the second button would go unheard. Released has more than one overload,
            // hence the choice of the int one.
            QSignalSpy released(button, qOverload<int>(&CIdPushButton::Released));
            button->click();
            ASSERT_EQ(released.count(), 1);
            EXPECT_EQ(released.at(0).at(0).toInt(), cases[i].ids[b]) << i << "/" << b;
        }
    }
}

TEST_F(Popups, AutomaticResponseCountsFromShowingAndANegativeTimeCancelsIt)
{
    CProbe blocker(log, "blocker");
    manager->bAddOverlay(&blocker, 0);
    QPointer<CPopupQuery> query = CPopupQuery::pclAskOk("Calibrate", "Keep it?", 1, CPopupQuery::SOUND_NONE, 0);
    // The automatic response 2 differs from the 1 of the OK button, so the answer shows which of
    // them gave it.
    query->vSetAutomaticResponse(10, 2);
    QSignalSpy answers(query.data(), &CPopupQuery::ResponseReceived);
    vAdvance(1h); // not shown yet: not counting
    EXPECT_EQ(answers.count(), 0);
    blocker.vClose();
    OverlayTest::vPasses();
    ASSERT_TRUE(query->bIsShown());
    // The hour spent waiting counts for nothing: the 10 s start with showing and end at 9999 + 1
    // ms.
    vAdvance(9999ms);
    EXPECT_EQ(answers.count(), 0);
    vAdvance(1ms);
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.at(0).at(1).toInt(), 2);
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return query.isNull(); }));

    QPointer<CPopupQuery> cancelled = CPopupQuery::pclAskOk("Keep it?", 1, CPopupQuery::SOUND_NONE, 0);
    QSignalSpy none(cancelled.data(), &CPopupQuery::ResponseReceived);
    cancelled->vSetAutomaticResponse(10, 2);
    EXPECT_TRUE(cancelled->pclGetAutomaticTimer()->bIsActive()); // shown: starts at once
    // A negative time stops the running timer, but the new response 5 is stored all the same.
    cancelled->vSetAutomaticResponse(-1, 5);
    vAdvance(1h);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(cancelled->iGetAutomaticResponse(), 5);
    // With the timer stopped nothing else would end this query, and it refuses a normal close, so
    // it is forced.
    manager->vForceClose(cancelled);
}

TEST_F(Popups, AQueryOfTwoByTwoButtonsReportsTheResponsesGiven)
{
    auto* query = new CPopupQuery("Boom", "Which side?", QPixmap(), CPopupQuery::SOUND_NONE);
    // The count comes first, because texts and responses are set by button index and need the four
    // buttons to exist.
    query->vSetButtonCount(2, 2);
    const char* texts[] = {"Left", "Right", "Both", "None"};
    for (int i = 0; i < 4; ++i)
    {
        query->vSetButtonText(i, texts[i]);
        // Button 2, "Both", gets 100 + 2 = 102, the value expected below.
        query->vSetButtonResponse(i, 100 + i);
    }
    QSignalSpy answers(query, &CPopupQuery::ResponseReceived);
    query->vSetDeleteOnClose(false);
    ASSERT_TRUE(query->bShow(0));
    vTouch(query->pclGetForm()->pclGetButton(2));
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.at(0).at(1).toInt(), 102);
    // The query may be deleted only after the manager has let go of it, and that takes another
    // pass after the touch.
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return query->pclGetManager() == nullptr; }));
    delete query; // the caller keeps a query whose delete-on-close it cleared
}
} // namespace

}  // namespace PopupTestFile
