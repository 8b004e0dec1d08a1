/*
 * Turns questions, messages and wait notices into overlay widgets. Every request first checks that
 * the overlay manager is initialized; without it a question is never answered, a message is
 * dropped and a wait returns null. An answer comes back later through a signal, while a wait
 * notice is tied to the object handed to the caller.
 */
#include "Widgets/OverlayOperatorPort.h"

#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CWaitMessage.h"

#include <QPixmap>
#include <QPointer>

namespace
{

// Shows the wait overlay on construction and deletes it on destruction, so the caller ends the
// notice by letting go of it. The QPointer turns null when the overlay is deleted elsewhere, and
// deleting null does nothing.
class OverlayWait final : public Operator::WaitNotice
{
public:
    OverlayWait(const QString& title, const QString& text)
        : m_message(new CWaitMessage(title, text, false, CWaitMessage::SOUND_NONE))
    {
        m_message->bShow(Operator::PRIORITY_AT_ONCE);
    }
    // The manager deletes the overlays it still holds when it goes first.
    ~OverlayWait() override { delete m_message.data(); }
    // With a copy, the first of the two to be destroyed would take the overlay away from the
    // other.
    OverlayWait(const OverlayWait&) = delete;
    OverlayWait& operator=(const OverlayWait&) = delete;

private:
    QPointer<CWaitMessage> m_message;
};

} // namespace

OverlayOperatorPort& OverlayOperatorPort::instance()
{
    static OverlayOperatorPort s_port;
    return s_port;
}

bool OverlayOperatorPort::present() const
{
    return COverlayManager::bIsInitialized();
}

void OverlayOperatorPort::ask(const Operator::Question& question, QObject* receiver, std::function<void(int)> answered)
{
    if (!present())
        return;
    auto* query = new CPopupQuery(question.title.value_or(CPopupQuery::s_strDefaultTitle), question.text, QPixmap(),
                                  CPopupQuery::SOUND_NONE);
    const int count = static_cast<int>(question.answers.size());
    const int rows = question.rows < 1 ? 1 : question.rows;
    // The columns round up so that every answer has a button: 5 answers in 2 rows give (5 + 1) / 2
    // = 3 columns. The lower limit of one row also prevents a division by zero.
    query->vSetButtonCount(rows, (count + rows - 1) / rows);
    int index = 0;
    for (const Operator::Answer& answer : question.answers)
    {
        query->vSetButtonText(index, answer.text);
        // The response is the answer's own id, not its position, and that id is what the callback
        // receives.
        query->vSetButtonResponse(index, answer.id);
        ++index;
    }
    // The receiver as context: a question outliving it answers no one.
    QObject::connect(query, &CPopupQuery::ResponseReceived, receiver,
                     [answered = std::move(answered)](CPopupQuery*, int response) { answered(response); });
    // A query that was not shown is deleted here, and the receiver then hears nothing.
    if (!query->bShow(0))
        delete query;
}

void OverlayOperatorPort::tell(const Operator::Message& m)
{
    if (!present())
        return;
    const float t0 = m.showFor;
    const float t1 = m.showForWhileOthersWait;
    const float t2 = m.giveUpAfter;
    // Priorities are passed to the manager as plain numbers, so both constants must stay equal.
    static_assert(Operator::PRIORITY_AT_ONCE == COverlayManager::PRIORITY_AT_ONCE);
    // The manager's "build, do not queue" value would leave the message with no owner.
    const int priority = m.priority == COverlayManager::PRIORITY_NOT_QUEUED ? Operator::PRIORITY_NORMAL : m.priority;
    switch (m.kind)
    {
    case Operator::Kind::Information:
        if (m.title)
            CPopupMessage::pclShowInformation(*m.title, m.text, t0, t1, t2, priority);
        else
            CPopupMessage::pclShowInformation(m.text, t0, t1, t2, priority);
        break;
    case Operator::Kind::Warning:
        if (m.title)
            CPopupMessage::pclShowWarning(*m.title, m.text, t0, t1, t2, priority);
        else
            CPopupMessage::pclShowWarning(m.text, t0, t1, t2, priority);
        break;
    case Operator::Kind::Error:
        if (m.title)
            CPopupMessage::pclShowError(*m.title, m.text, t0, t1, t2, priority);
        else
            CPopupMessage::pclShowError(m.text, t0, t1, t2, priority);
        break;
    }
}

std::unique_ptr<Operator::WaitNotice> OverlayOperatorPort::wait(const QString& title, const QString& text)
{
    if (!present())
        return nullptr;
    return std::make_unique<OverlayWait>(title, text);
}
