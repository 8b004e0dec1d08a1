/*
 * Builds a message from a form and a cover on top of it, and closes it when the cover or the back
 * plane is touched. The static show functions all end in the pclShowMessage that takes every
 * argument, which creates the message with new and hands it to the overlay manager through bShow.
 * The manager later calls bPrepareToShow, where the sound is played, just before the message
 * appears. bShow needs an initialized COverlayManager.
 */
#include "CPopupMessage.h"

#include "CFormWidget.h"
#include "CHiddenPushButton.h"
#include "COverlayManager.h"
#include "CWaitMessage.h"
#include "ImageCache.h"
#include "Common/ScreenMetrics.h"

#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QResizeEvent>

// Stands in where a caller gives no title; warnings and errors use their own translated word
// instead.
QString CPopupMessage::s_strDefaultTitle;

namespace
{
constexpr const char* WARNING_ICON = ":/images/msg_warning.svg";
constexpr const char* ERROR_ICON = ":/images/msg_error.svg";
constexpr const char* INFORMATION_ICON = ":/images/msg_information.svg";
} // namespace

CPopupMessage::CPopupMessage(const QString& title, const QString& text, const QPixmap& pixmap,
                             EPopupMessageSounds sound, float t0, float t1, float t2)
    : CTimedOverlay(t0, t1, t2), m_sound(sound), m_form(nullptr), m_cover(nullptr)
{
    m_form = CFormWidget::pclCreateOverlayBody(this, title, text, pixmap);
    // Made after the form, so it lies above it and takes every touch on the message.
    m_cover = new CHiddenPushButton(this);
    // Covers the size the form has given the message so far; resizeEvent keeps the two in step
    // afterwards.
    m_cover->setGeometry(0, 0, width(), height());
    // Tied to Released, so a press alone does not close the message.
    svCheckConnected(connect(m_cover, &CHiddenPushButton::Released, this, &CPopupMessage::vHiddenCoverPressed));
}

bool CPopupMessage::bShow(int priority)
{
    // After true the message may already be on the screen; after false it was not queued and still
    // belongs to the caller.
    return COverlayManager::pclGetInstance()->bAddOverlay(this, priority);
}

void CPopupMessage::vSetTitle(const QString& title)
{
    m_form->vSetTitle(title);
}

void CPopupMessage::vSetText(const QString& text)
{
    m_form->vSetText(text);
}

void CPopupMessage::vSetPixmap(const QPixmap& pixmap)
{
    m_form->vSetPixmap(pixmap, true);
}

void CPopupMessage::vPlaySound(int sound)
{
    // The same three sounds as the wait messages and queries.
    CWaitMessage::vPlaySound(sound);
}

bool CPopupMessage::bPrepareToShow(int width, int height)
{
    // Played each time the manager is about to show the message, not when it is queued. A message
    // pushed back by one of priority 3 therefore sounds again on its return, and one closed while
    // still waiting is never heard.
    vPlaySound(m_sound);
    return CTimedOverlay::bPrepareToShow(width, height);
}

void CPopupMessage::vBackPlanePressed()
{
    vClose();
}

void CPopupMessage::vHiddenCoverPressed()
{
    // vClose only marks the message and starts the manager's timer. The cover is still emitting
    // Released at this point and would be destroyed in the middle of its own signal if the message
    // were deleted at once.
    vClose();
}

void CPopupMessage::resizeEvent(QResizeEvent* event)
{
    if (m_cover) // not yet made while the form first sizes the message
        m_cover->setGeometry(0, 0, width(), height());
    CTimedOverlay::resizeEvent(event);
}

QPixmap CPopupMessage::iconPixmap(const char* path)
{
    return ImageCache::pixmap(path, Quenmark::Common::messageIconSize());
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& title, const QString& text, const QPixmap& pixmap,
                                             EPopupMessageSounds sound, float t0, float t1, float t2, int priority)
{
    auto* message = new CPopupMessage(title, text, pixmap, sound, t0, t1, t2);
    // The result is not passed on. With priority -1000 the message is built but not queued, so the
    // caller can still change it and call bShow later, and must delete it if it never does. A
    // queued message is deleted by the manager after it closes, unless vSetDeleteOnClose(false)
    // was called, so the returned pointer must not be used beyond that.
    message->bShow(priority);
    return message;
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& text, const QPixmap& pixmap, EPopupMessageSounds sound,
                                             float t0, float t1, float t2, int priority)
{
    return pclShowMessage(s_strDefaultTitle, text, pixmap, sound, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& title, const QString& text, const QPixmap& pixmap, float t0,
                                             float t1, float t2, int priority)
{
    return pclShowMessage(title, text, pixmap, SOUND_NONE, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& text, const QPixmap& pixmap, float t0, float t1, float t2,
                                             int priority)
{
    return pclShowMessage(s_strDefaultTitle, text, pixmap, SOUND_NONE, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& title, const QString& text, EPopupMessageSounds sound,
                                             float t0, float t1, float t2, int priority)
{
    // A null pixmap stands for no icon.
    return pclShowMessage(title, text, QPixmap(), sound, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowMessage(const QString& text, EPopupMessageSounds sound, float t0, float t1,
                                             float t2, int priority)
{
    return pclShowMessage(s_strDefaultTitle, text, QPixmap(), sound, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowPlain(const QString& title, const QString& text, float t0, float t1, float t2,
                                           int priority)
{
    return pclShowMessage(title, text, QPixmap(), SOUND_NONE, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowPlain(const QString& text, float t0, float t1, float t2, int priority)
{
    return pclShowMessage(s_strDefaultTitle, text, QPixmap(), SOUND_NONE, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowWarning(const QString& title, const QString& text, float t0, float t1, float t2,
                                             int priority)
{
    // The kind of message fixes icon and sound together; a caller who wants another pairing has to
    // use pclShowMessage.
    return pclShowMessage(title, text, iconPixmap(WARNING_ICON), SOUND_WARNING, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowWarning(const QString& text, float t0, float t1, float t2, int priority)
{
    // The word is translated at the time of the call, so a message already built keeps its
    // language.
    return pclShowWarning(tr("Warning"), text, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowError(const QString& title, const QString& text, float t0, float t1, float t2,
                                           int priority)
{
    return pclShowMessage(title, text, iconPixmap(ERROR_ICON), SOUND_ERROR, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowError(const QString& text, float t0, float t1, float t2, int priority)
{
    return pclShowError(tr("Error"), text, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowInformation(const QString& title, const QString& text, float t0, float t1,
                                                 float t2, int priority)
{
    return pclShowMessage(title, text, iconPixmap(INFORMATION_ICON), SOUND_INFORMATION, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowInformation(const QString& text, float t0, float t1, float t2, int priority)
{
    // Unlike warnings and errors, information has no title word of its own.
    return pclShowInformation(s_strDefaultTitle, text, t0, t1, t2, priority);
}

CPopupMessage* CPopupMessage::pclShowInformation(const QString& title, const QString& text)
{
    // Priority 0 does not displace the shown overlay: the message queues behind waiting ones of
    // priority 0 or more and ahead of negative ones.
    return pclShowInformation(title, text, 0, 0, 21, 0);
}
