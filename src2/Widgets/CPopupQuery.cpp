/*
 * Puts a question on the screen as an overlay and turns either a button release or a time-out into
 * one ResponseReceived signal. The setters pass their values on to the form, bShow hands the
 * object to the overlay manager, and bPrepareToShow plays the sound and starts the timer. Both
 * kinds of answer meet in vAnswer, which emits the signal and closes the query. The static
 * functions fill in missing titles, pixmaps and icons and end in pclAsk, which builds and queues
 * the query.
 */
#include "CPopupQuery.h"

#include "CFormWidget.h"
#include "COverlayManager.h"
#include "COverlayTimer.h"
#include "CWaitMessage.h"
#include "QuenmarkPushButton.h"

#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

// Shared by all queries: the overloads without a title read it at each call, so one assignment
// serves the later calls of that kind.
QString CPopupQuery::s_strDefaultTitle;

// Builds the form and connects it, but queues nothing; the sound is only kept here and played when
// the query is shown.
CPopupQuery::CPopupQuery(const QString& title, const QString& text, const QPixmap& pixmap, EPopupQuerySounds sound)
    : m_sound(sound), m_form(CFormWidget::pclCreateOverlayBody(this, title, text, pixmap))
{
    m_form->vSetButtonSpacing(20);
    svCheckConnected(connect(m_form, &CFormWidget::ButtonReleased, this, &CPopupQuery::vButtonReleased));
}

bool CPopupQuery::bShow(int priority)
{
    return COverlayManager::pclGetInstance()->bAddOverlay(this, priority);
}

void CPopupQuery::vSetButtonCount(int rows, int columns)
{
    m_form->vSetButtonCount(rows, columns);
}

void CPopupQuery::vSetButtonCount(int columns)
{
    m_form->vSetButtonCount(1, columns);
}

void CPopupQuery::vSetButtonText(int index, const QString& text)
{
    m_form->vSetButtonText(index, text);
}

void CPopupQuery::vSetButtonIcon(int index, const QIcon& icon)
{
    m_form->vSetButtonIcon(index, icon);
}

void CPopupQuery::vSetButtonEnabled(int index, bool enabled)
{
    m_form->vSetButtonEnabled(index, enabled);
}

// The response replaces the button's own id instead of being kept in a table here, so the form
// reports it directly on release. The button must already exist, so set the button count first.
void CPopupQuery::vSetButtonResponse(int index, int response)
{
    m_form->pclGetButton(index)->vSetId(response);
}

void CPopupQuery::vSetTextScrollable(bool scrollable)
{
    m_form->vSetTextScrollable(scrollable);
}

// Does nothing without a timer, so vAnswer and a negative time may both call it. Setting the
// pointer to null lets vSetAutomaticResponse create a new timer later.
void CPopupQuery::vDropTimer()
{
    if (!m_timer)
        return;
    m_timer->vStop();
    // The timer object lives on until the event loop deletes it; cutting the connection keeps it
    // from answering in the meantime.
    disconnect(m_timer, nullptr, this, nullptr);
    // It may be the very timer whose time-out is being delivered.
    m_timer->deleteLater();
    m_timer = nullptr;
}

// May be called before or during the showing. Zero seconds counts as a time, not as removal; only
// a negative value drops the timer.
void CPopupQuery::vSetAutomaticResponse(float seconds, int response)
{
    if (seconds < 0)
    {
        vDropTimer();
    }
    else
    {
        if (!m_timer)
        {
            // Created and connected on the first call only; later calls reuse it, so one time-out
            // does not reach vTimerTicked twice.
            m_timer = new COverlayTimer(this);
            svCheckConnected(connect(m_timer, &COverlayTimer::timeout, this, &CPopupQuery::vTimerTicked));
        }
        // Fractions of a millisecond are cut off: 2.5 seconds give 2500, 1.2345 seconds give 1234.
        const int ms = static_cast<int>(seconds * 1000.0f);
        m_automaticInterval = ms;
        // A timer that runs (shown, or pushed back by a priority-3 overlay) starts again with the
        // new time; otherwise it starts when the query is shown.
        if (bIsShown() || m_timer->bIsActive())
            m_timer->vStart(ms);
    }
    // Stored for a negative time too, where no timer is left to send it but iGetAutomaticResponse
    // still returns it.
    m_automaticResponse = response;
}

void CPopupQuery::vPlaySound(int sound)
{
    CWaitMessage::vPlaySound(sound);
}

// The automatic time counts from the showing, not from the asking. Each further call plays the
// sound again and starts the full interval anew.
bool CPopupQuery::bPrepareToShow(int, int)
{
    vPlaySound(m_sound);
    if (m_timer)
        m_timer->vStart(m_automaticInterval);
    return true;
}

// The number is the id given by vSetButtonResponse, not a position: if the second button has the
// response 7, 7 arrives here and goes out unchanged.
void CPopupQuery::vButtonReleased(CFormWidget*, int buttonIndex)
{
    vAnswer(buttonIndex);
}

// Reads the response only now, so the last vSetAutomaticResponse before the time-out decides.
void CPopupQuery::vTimerTicked()
{
    vAnswer(m_automaticResponse);
}

// The one way out for both the buttons and the timer. The signal goes out before vClose because a
// closed query may be deleted, and receivers get it as their sender.
void CPopupQuery::vAnswer(int response)
{
    // Once only: a second release before the close takes effect is ignored.
    if (m_answered)
        return;
    // Set before the signal, so that a receiver that causes another release or time-out cannot
    // produce a second answer.
    m_answered = true;
    vDropTimer();
    disconnect(m_form, nullptr, this, nullptr);
    emit ResponseReceived(this, response);
    vClose();
}

// Every static function ends here. The buttons stand in one row in the order of the list, and each
// gets its response under the same index as its text or icon.
CPopupQuery* CPopupQuery::pclAsk(const QString& title, const QString& text, const QPixmap& pixmap,
                                 std::initializer_list<Button> buttons, EPopupQuerySounds sound, int priority)
{
    auto* query = new CPopupQuery(title, text, pixmap, sound);
    // Must come before the loop, which addresses the buttons by index.
    query->vSetButtonCount(static_cast<int>(buttons.size()));
    int index = 0;
    for (const Button& button : buttons)
    {
        if (button.icon.isNull())
            query->vSetButtonText(index, button.text);
        else
            query->vSetButtonIcon(index, button.icon);
        query->vSetButtonResponse(index, button.response);
        ++index;
    }
    query->bShow(priority);
    return query;
}

// The fullest of the OK versions, in which the other overloads end. The button takes the
// translated text when the icon is null.
CPopupQuery* CPopupQuery::pclAskOk(const QIcon& okIcon, const QString& title, const QString& text,
                                   const QPixmap& pixmap, int response, EPopupQuerySounds sound, int priority)
{
    return pclAsk(title, text, pixmap, {{okIcon, tr("OK"), response}}, sound, priority);
}

CPopupQuery* CPopupQuery::pclAskOk(const QIcon& okIcon, const QString& title, const QString& text, int response,
                                   EPopupQuerySounds sound, int priority)
{
    return pclAskOk(okIcon, title, text, QPixmap(), response, sound, priority);
}

// Goes straight to the fullest version with the default title and a null pixmap.
CPopupQuery* CPopupQuery::pclAskOk(const QIcon& okIcon, const QString& text, int response, EPopupQuerySounds sound,
                                   int priority)
{
    return pclAskOk(okIcon, s_strDefaultTitle, text, QPixmap(), response, sound, priority);
}

// The null icon makes the button show its text.
CPopupQuery* CPopupQuery::pclAskOk(const QString& title, const QString& text, const QPixmap& pixmap, int response,
                                   EPopupQuerySounds sound, int priority)
{
    return pclAskOk(QIcon(), title, text, pixmap, response, sound, priority);
}

CPopupQuery* CPopupQuery::pclAskOk(const QString& title, const QString& text, int response, EPopupQuerySounds sound,
                                   int priority)
{
    return pclAskOk(QIcon(), title, text, QPixmap(), response, sound, priority);
}

// A single string is the text; where two strings are given, the first is the title.
CPopupQuery* CPopupQuery::pclAskOk(const QString& text, int response, EPopupQuerySounds sound, int priority)
{
    return pclAskOk(QIcon(), s_strDefaultTitle, text, QPixmap(), response, sound, priority);
}

// Yes has index 0 and No index 1; the icons are judged one by one, so one button may show an icon
// and the other its text.
CPopupQuery* CPopupQuery::pclAskYesNo(const QIcon& yesIcon, const QIcon& noIcon, const QString& title,
                                      const QString& text, const QPixmap& pixmap, int responseYes, int responseNo,
                                      EPopupQuerySounds sound, int priority)
{
    return pclAsk(title, text, pixmap, {{yesIcon, tr("Yes"), responseYes}, {noIcon, tr("No"), responseNo}}, sound,
                  priority);
}

CPopupQuery* CPopupQuery::pclAskYesNo(const QIcon& yesIcon, const QIcon& noIcon, const QString& title,
                                      const QString& text, int responseYes, int responseNo, EPopupQuerySounds sound,
                                      int priority)
{
    return pclAskYesNo(yesIcon, noIcon, title, text, QPixmap(), responseYes, responseNo, sound, priority);
}

CPopupQuery* CPopupQuery::pclAskYesNo(const QIcon& yesIcon, const QIcon& noIcon, const QString& text, int responseYes,
                                      int responseNo, EPopupQuerySounds sound, int priority)
{
    return pclAskYesNo(yesIcon, noIcon, s_strDefaultTitle, text, QPixmap(), responseYes, responseNo, sound, priority);
}

CPopupQuery* CPopupQuery::pclAskYesNo(const QString& title, const QString& text, const QPixmap& pixmap, int responseYes,
                                      int responseNo, EPopupQuerySounds sound, int priority)
{
    return pclAskYesNo(QIcon(), QIcon(), title, text, pixmap, responseYes, responseNo, sound, priority);
}

CPopupQuery* CPopupQuery::pclAskYesNo(const QString& title, const QString& text, int responseYes, int responseNo,
                                      EPopupQuerySounds sound, int priority)
{
    return pclAskYesNo(QIcon(), QIcon(), title, text, QPixmap(), responseYes, responseNo, sound, priority);
}

// Null icons give text buttons, and the title is the default one.
CPopupQuery* CPopupQuery::pclAskYesNo(const QString& text, int responseYes, int responseNo, EPopupQuerySounds sound,
                                      int priority)
{
    return pclAskYesNo(QIcon(), QIcon(), s_strDefaultTitle, text, QPixmap(), responseYes, responseNo, sound, priority);
}

// Yes, No and Cancel take the indexes 0, 1 and 2, which matters to a caller that later uses
// vSetButtonEnabled on the returned query.
CPopupQuery* CPopupQuery::pclAskYesNoCancel(const QIcon& yesIcon, const QIcon& noIcon, const QIcon& cancelIcon,
                                            const QString& title, const QString& text, const QPixmap& pixmap,
                                            int responseYes, int responseNo, int responseCancel,
                                            EPopupQuerySounds sound, int priority)
{
    return pclAsk(
        title, text, pixmap,
        {{yesIcon, tr("Yes"), responseYes}, {noIcon, tr("No"), responseNo}, {cancelIcon, tr("Cancel"), responseCancel}},
        sound, priority);
}

CPopupQuery* CPopupQuery::pclAskYesNoCancel(const QString& title, const QString& text, const QPixmap& pixmap,
                                            int responseYes, int responseNo, int responseCancel,
                                            EPopupQuerySounds sound, int priority)
{
    return pclAskYesNoCancel(QIcon(), QIcon(), QIcon(), title, text, pixmap, responseYes, responseNo, responseCancel,
                             sound, priority);
}

CPopupQuery* CPopupQuery::pclAskYesNoCancel(const QString& title, const QString& text, int responseYes, int responseNo,
                                            int responseCancel, EPopupQuerySounds sound, int priority)
{
    return pclAskYesNoCancel(QIcon(), QIcon(), QIcon(), title, text, QPixmap(), responseYes, responseNo, responseCancel,
                             sound, priority);
}

// The three numbers are in the order Yes, No, Cancel; they are plain ints, so a swapped pair
// compiles without a word.
CPopupQuery* CPopupQuery::pclAskYesNoCancel(const QString& text, int responseYes, int responseNo, int responseCancel,
                                            EPopupQuerySounds sound, int priority)
{
    return pclAskYesNoCancel(QIcon(), QIcon(), QIcon(), s_strDefaultTitle, text, QPixmap(), responseYes, responseNo,
                             responseCancel, sound, priority);
}
