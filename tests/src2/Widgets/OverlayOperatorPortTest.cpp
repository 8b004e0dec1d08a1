/*
 * Checks that questions, messages and wait notices sent through Operator::port() appear as
 * overlays and that answers find their way back. ask, tell and wait go to the overlay port while a
 * manager exists; the test then takes the current overlay from the manager, inspects its form and
 * clicks its buttons. An answer returns through the callback tied to a receiver object, and a wait
 * notice lasts as long as the object returned for it. Once the manager is destroyed, a different
 * port that does nothing takes over.
 */
#include "OverlayFixture.h"

#include "Common/OperatorPort.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CWaitMessage.h"
#include "Widgets/OverlayOperatorPort.h"
#include "Widgets/QuenmarkPushButton.h"

#include <QPointer>

#include <optional>
#include <vector>

namespace OverlayOperatorPortTestFile {

using namespace std::chrono_literals;

namespace
{
class OperatorOverlays : public OverlayTest::ClockedFixture
{
protected:
    // Gives null both when nothing is shown and when another kind of overlay is shown, so callers
    // check the result before using it.
    template <class T> T* current() const { return dynamic_cast<T*>(manager->pclGetCurrent()); }
    // Two null pixmaps would compare equal, so the null check keeps a missing icon from passing as
    // a match.
    static bool bSameImage(const QPixmap& a, const QPixmap& b) { return !a.isNull() && a.toImage() == b.toImage(); }
};

TEST_F(OperatorOverlays, ThePortIsTheOverlaysWhileTheManagerLives)
{
    EXPECT_EQ(&Operator::port(), &OverlayOperatorPort::instance());
    EXPECT_TRUE(Operator::port().present());

    COverlayManager::vDestroy();
    EXPECT_NE(&Operator::port(), &OverlayOperatorPort::instance());
    EXPECT_FALSE(Operator::port().present());
    // Nobody there: nothing is shown, nothing is answered, nothing breaks.
    int answers = 0;
    QObject receiver;
    Operator::port().ask({std::nullopt, "q", {{"Yes", 1}}, 1}, &receiver, [&](int) { ++answers; });
    Operator::port().tell({Operator::Kind::Error, std::nullopt, "x", 9, 3, 21});
    // wait may return null, so its callers have to cope with having no notice object.
    EXPECT_EQ(Operator::port().wait("t", "w"), nullptr);
    // The GUI port itself stays safe to call once its manager is gone.
    EXPECT_FALSE(OverlayOperatorPort::instance().present());
    EXPECT_EQ(OverlayOperatorPort::instance().wait("t", "w"), nullptr);
    OverlayOperatorPort::instance().ask({std::nullopt, "q", {{"Yes", 1}}, 1}, &receiver, [&](int) { ++answers; });
    // An answer could also arrive through the event loop, so it gets the chance to run before the
    // count is checked.
    OverlayTest::vPasses();
    EXPECT_EQ(answers, 0);
}

TEST_F(OperatorOverlays, AQuestionShowsItsAnswersInRowsAndReportsTheOneTouchedOnce)
{
    struct Case
    {
        // No value means the default title, while an empty string means no title at all.
        std::optional<QString> title;
        std::vector<Operator::Answer> answers;
        int rows;
        // Follows from the answers spread over the rows: four answers in two rows give two
        // columns, three in one row give three.
        int columns;
        QString expectedTitle;
    };
    // The default title is static and shared with other tests, which is why it is cleared again at
    // the end.
    CPopupQuery::s_strDefaultTitle = "Console";
    const Case cases[] = {
        {std::nullopt, {{"Yes", 7}, {"No", 8}}, 1, 2, "Console"},
        {QString("Pick"), {{"PDF", 0}, {"SHP", 2}, {"KML", 1}, {"ALL", 3}}, 2, 2, "Pick"},
        {QString(), {{"A", 5}, {"B", 6}, {"C", 9}}, 1, 3, ""},
    };
    for (const Case& c : cases)
    {
        QObject receiver;
        std::vector<int> heard;
        Operator::port().ask({c.title, "text", c.answers, c.rows}, &receiver, [&](int a) { heard.push_back(a); });
        auto* query = current<CPopupQuery>();
        ASSERT_NE(query, nullptr);
        CFormWidget* form = query->pclGetForm();
        EXPECT_EQ(form->title(), c.expectedTitle);
        EXPECT_EQ(form->text(), "text");
        ASSERT_EQ(form->iButtonRows(), c.rows);
        ASSERT_EQ(form->iButtonColumns(), c.columns);
        for (std::size_t i = 0; i < c.answers.size(); ++i)
            EXPECT_EQ(form->pclGetButton(static_cast<int>(i))->text(), c.answers[i].text);
        const int last = static_cast<int>(c.answers.size()) - 1;
        QPointer<CPopupQuery> watched(query);
        form->pclGetButton(last)->click();
        // No event loop runs between the two clicks, so the query is still there for the second
        // one and must ignore it.
        form->pclGetButton(0)->click();
        ASSERT_EQ(heard.size(), 1U);
        // The callback gets the id and not the button index: in the third case the last button has
        // index 2 and reports 9.
        EXPECT_EQ(heard[0], c.answers.back().id);
        // The query must be gone before the next round, or the next question would wait behind it
        // and current() would return the old one.
        ASSERT_TRUE(OverlayTest::bPassUntil([&] { return watched.isNull(); }));
    }
    CPopupQuery::s_strDefaultTitle.clear();
}

TEST_F(OperatorOverlays, AnAnswerAfterItsReceiverWentReachesNoOne)
{
    auto receiver = std::make_unique<QObject>();
    int heard = 0;
    Operator::port().ask({std::nullopt, "q", {{"Yes", 1}, {"No", 2}}, 1}, receiver.get(), [&](int) { ++heard; });
    auto* query = current<CPopupQuery>();
    ASSERT_NE(query, nullptr);
    // The question stays on screen without its receiver and its buttons still work; only the
    // callback is dropped.
    receiver.reset();
    query->pclGetForm()->pclGetButton(0)->click();
    OverlayTest::vPasses();
    EXPECT_EQ(heard, 0);
}

TEST_F(OperatorOverlays, AMessageTakesItsKindsTitleIconSoundAndTimes)
{
    using M = CPopupMessage;
    CPopupMessage::s_strDefaultTitle = "Console";
    struct Case
    {
        Operator::Kind kind;
        // As with questions, no value selects the default of the kind, such as "Warning", and an
        // empty string leaves the title empty.
        std::optional<QString> title;
        QString expectedTitle;
        const char* icon;
        M::EPopupMessageSounds sound;
    };
    const Case cases[] = {
        {Operator::Kind::Information, std::nullopt, "Console", ":/images/msg_information.svg", M::SOUND_INFORMATION},
        {Operator::Kind::Information, QString("T"), "T", ":/images/msg_information.svg", M::SOUND_INFORMATION},
        {Operator::Kind::Warning, std::nullopt, "Warning", ":/images/msg_warning.svg", M::SOUND_WARNING},
        {Operator::Kind::Warning, QString(), "", ":/images/msg_warning.svg", M::SOUND_WARNING},
        {Operator::Kind::Error, std::nullopt, "Error", ":/images/msg_error.svg", M::SOUND_ERROR},
        {Operator::Kind::Error, QString("T"), "T", ":/images/msg_error.svg", M::SOUND_ERROR},
    };
    for (const Case& c : cases)
    {
        // The first two times are equal, so the message stays 3 s whether or not another overlay
        // is waiting.
        Operator::port().tell({c.kind, c.title, "x", 3.0F, 3.0F, 8.0F});
        QPointer<M> message(current<M>());
        ASSERT_FALSE(message.isNull());
        EXPECT_EQ(message->pclGetForm()->title(), c.expectedTitle);
        EXPECT_EQ(message->pclGetForm()->text(), "x");
        EXPECT_EQ(message->eGetSound(), c.sound);
        EXPECT_TRUE(bSameImage(message->pclGetForm()->pixmap(true), M::iconPixmap(c.icon)));
        // Shown for its first time, then gone.
        vAdvance(2900ms);
        EXPECT_FALSE(message.isNull());
        // 2900 + 200 = 3100 ms, just past the 3 s.
        vAdvance(200ms);
        ASSERT_TRUE(OverlayTest::bPassUntil([&] { return message.isNull(); }));
    }
    CPopupMessage::s_strDefaultTitle.clear();
}

TEST_F(OperatorOverlays, AWaitNoticeGoesInFrontAtOnceAndLeavesWithItsObject)
{
    Operator::port().tell({Operator::Kind::Information, std::nullopt, "first", 9.0F, 3.0F, 21.0F});
    // A plain pointer is enough, because the message is only pushed back into the queue and not
    // deleted while the notice shows.
    auto* first = current<CPopupMessage>();
    ASSERT_NE(first, nullptr);

    auto notice = Operator::port().wait("Reports", "Generating report...");
    ASSERT_NE(notice, nullptr);
    QPointer<CWaitMessage> wait(current<CWaitMessage>());
    ASSERT_FALSE(wait.isNull());
    EXPECT_EQ(wait->pclGetForm()->title(), "Reports");
    EXPECT_EQ(wait->pclGetForm()->text(), "Generating report...");

    notice.reset();
    // The overlay disappears together with its notice object, without a pass, while the message
    // behind it returns in a later one.
    EXPECT_TRUE(wait.isNull());
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return manager->pclGetCurrent() == first; }));
}

TEST_F(OperatorOverlays, AWaitNoticeTheManagerClosedFirstIsNotDeletedTwice)
{
    auto notice = Operator::port().wait(QString(), "Saving job data, please wait.");
    ASSERT_NE(current<CWaitMessage>(), nullptr);
    COverlayManager::vDestroy();
    // No expectation follows: the test passes if releasing the notice after its overlay has gone
    // does no harm.
    notice.reset();
}
} // namespace

}  // namespace OverlayOperatorPortTestFile
