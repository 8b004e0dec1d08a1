#include "QuenmarkPushButton.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Common/QuenmarkSoundManager.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QTimerEvent>
#include <qpa/qwindowsysteminterface.h>

#include <utility>

namespace
{
// Posted to the button itself: a repeat tick that let the queued input go first.
const QEvent::Type kHeldTick = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

QuenmarkPushButton::QuenmarkPushButton(QWidget* parent) : CIdPushButton(parent) { init(); }

QuenmarkPushButton::QuenmarkPushButton(int id, QWidget* parent) : CIdPushButton(id, parent) { init(); }

void QuenmarkPushButton::init()
{
    setAutoRepeatDelay(400);
    setFocusPolicy(Qt::NoFocus);
    setContentsMargins(Quenmark::Common::defaultMargins());
    svCheckConnected(connect(this, &QAbstractButton::pressed, this, &QuenmarkPushButton::playPressedSound));
    svCheckConnected(
        connect(this, qOverload<int>(&CIdPushButton::Released), this, qOverload<int>(&QuenmarkPushButton::takeAction)));
    svCheckConnected(
        connect(this, qOverload<>(&CIdPushButton::Released), this, qOverload<>(&QuenmarkPushButton::takeAction)));
}

void QuenmarkPushButton::setIconFromString(const QString& path, const QSize& size)
{
    vSetIcon(QIcon(ImageCache::pixmap(path, size)), size);
}

void QuenmarkPushButton::setIconFromFile(const char* path, const QSize& size)
{
    vSetIcon(QIcon(ImageCache::pixmap(path, size)), size);
}

int QuenmarkPushButton::iCancelMargin()
{
    if (m_iCancelMargin < 0)
        m_iCancelMargin = Quenmark::Common::scaled50b();
    return m_iCancelMargin;
}

void QuenmarkPushButton::mousePressEvent(QMouseEvent* event)
{
    ++m_presses;
    CIdPushButton::mousePressEvent(event);
}

// The loop can serve a repeat tick before input that came in while it was busy (Qt's own loop runs
// the due timers first; either loop holds input back in a pass that excludes it), and a short tap
// would then type its key twice. The tick waits one turn of the loop and then for as long as the
// window system still holds input for the application: the queued release goes first and stops
// the repeat. A key that is still held repeats as before.
void QuenmarkPushButton::timerEvent(QTimerEvent* event)
{
    if (!autoRepeat() || !isDown())
    {
        CIdPushButton::timerEvent(event);
        return;
    }
    if (m_heldTick != 0)
        return; // one is waiting already; the timer runs on
    m_heldTick = event->timerId();
    m_heldPress = m_presses;
    QCoreApplication::postEvent(this, new QEvent(kHeldTick));
}

void QuenmarkPushButton::customEvent(QEvent* event)
{
    if (event->type() != kHeldTick)
    {
        CIdPushButton::customEvent(event);
        return;
    }
    vHeldTick();
}

void QuenmarkPushButton::vHeldTick()
{
    // Released meanwhile, or released and pressed again: the tick belonged to a press that is over.
    if (!autoRepeat() || !isDown() || m_heldPress != m_presses)
    {
        m_heldTick = 0;
        return;
    }
    if (QWindowSystemInterface::windowSystemEventsQueued() > 0)
    {
        // Asked again shortly, not every turn: a pass that holds input back may last a while.
        QTimer::singleShot(kInputWaitMs, this, &QuenmarkPushButton::vHeldTick);
        return;
    }
    const int timer = std::exchange(m_heldTick, 0);
    QTimerEvent tick(timer);
    CIdPushButton::timerEvent(&tick);
}

void QuenmarkPushButton::playPressedSound()
{
    if (m_bClickSound)
        QMSoundManager::QuenmarkSoundManager::instance()->play(QMSoundManager::ButtonClick);
}

void QuenmarkPushButton::playReleasedSound()
{
    if (m_bClickSound)
        QMSoundManager::QuenmarkSoundManager::instance()->play(QMSoundManager::ButtonRelease);
}
