/*
 * Puts a form with an hourglass into an overlay and keeps it painted while the calling page blocks
 * the event loop. bShow hands the object to the overlay manager, and each setter changes the form
 * and then runs pending events through vDrawNow.
 */
#include "CWaitMessage.h"

#include "CFormWidget.h"
#include "COverlayManager.h"
#include "ImageCache.h"
#include "Common/QuenmarkSoundManager.h"
#include "Common/ScreenMetrics.h"

#include <QCoreApplication>
#include <QEventLoop>

CWaitMessage::CWaitMessage(const QString& title, const QString& text, bool modal, EWaitMessageSounds sound)
    : m_sound(sound), m_form(CFormWidget::pclCreateOverlayBody(
                          this, title, text,
                          ImageCache::renderSvg(":/images/hourglass.svg", Quenmark::Common::messageIconSize()))),
      m_modal(modal)
{
}

bool CWaitMessage::bShow(int priority)
{
    return COverlayManager::pclGetInstance()->bAddOverlay(this, priority);
}

void CWaitMessage::vDrawNow()
{
    // Touches wait until the page's work is done, so its button cannot run again meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Timers and queued slots can also run inside this call, as in the other setters, so the caller's
// state must be consistent before it.
void CWaitMessage::vSetTitle(const QString& title)
{
    m_form->vSetTitle(title);
    vDrawNow();
}

void CWaitMessage::vSetText(const QString& text)
{
    m_form->vSetText(text);
    vDrawNow();
}

void CWaitMessage::vSetPixmap(const QPixmap& pixmap)
{
    m_form->vSetPixmap(pixmap, true);
    vDrawNow();
}

void CWaitMessage::vPlaySound(int sound)
{
    int id = QMSoundManager::Silent;
    switch (sound)
    {
    case SOUND_1:
        id = QMSoundManager::Sound1;
        break;
    case SOUND_2:
        id = QMSoundManager::Sound2;
        break;
    case SOUND_3:
        id = QMSoundManager::Sound3;
        break;
    // SOUND_NONE and unknown numbers keep Silent, which is still passed to play.
    default:
        break;
    }
    QMSoundManager::QuenmarkSoundManager::instance()->play(id);
}

bool CWaitMessage::bPrepareToShow(int, int)
{
    // The sound belongs to the preparation for showing, so constructing the message makes no
    // noise.
    vPlaySound(m_sound);
    return true;
}

