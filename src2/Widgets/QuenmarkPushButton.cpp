#include "QuenmarkPushButton.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Common/QuenmarkSoundManager.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <QMouseEvent>
#include <QTimerEvent>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <chrono>

namespace
{
// The button's own repeat timer ticks when a repeat falls due; each shows after the settling time.
constexpr int kRepeatDelayMs = static_cast<int>(HeldKeyRepeat::kDelay.count());
constexpr int kRepeatIntervalMs = static_cast<int>((HeldKeyRepeat::kInterval - HeldKeyRepeat::kSettle).count());
// How often an unconfirmed repeat asks again.
constexpr int kAskAgainMs = 5;

// Whether the window system still holds pointer input that the application has not seen.
bool bPointerInputQueued()
{
    using WSI = QWindowSystemInterfacePrivate;
    return WSI::peekWindowSystemEvent(WSI::Mouse) != nullptr || WSI::peekWindowSystemEvent(WSI::Touch) != nullptr ||
           WSI::peekWindowSystemEvent(WSI::Tablet) != nullptr;
}

std::int64_t stampOf(const QMouseEvent* event) { return static_cast<std::int64_t>(event->timestamp()); }
} // namespace

QuenmarkPushButton::QuenmarkPushButton(QWidget* parent) : CIdPushButton(parent) { init(); }

QuenmarkPushButton::QuenmarkPushButton(int id, QWidget* parent) : CIdPushButton(id, parent) { init(); }

void QuenmarkPushButton::init()
{
    setAutoRepeatDelay(kRepeatDelayMs);
    setAutoRepeatInterval(kRepeatIntervalMs);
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
    m_decide.stop();
    m_repeat.pressed(stampOf(event), SvClock::now());
    CIdPushButton::mousePressEvent(event);
}

void QuenmarkPushButton::mouseMoveEvent(QMouseEvent* event)
{
    m_repeat.moved(stampOf(event));
    CIdPushButton::mouseMoveEvent(event);
    // A resting finger's moves prove it down as soon as one is stamped after the repeat fell due.
    if (m_repeat.waiting() && SvClock::now() >= m_repeat.settledAt())
        vDecideRepeat();
}

void QuenmarkPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_decide.stop();
    m_repeat.released();
    CIdPushButton::mouseReleaseEvent(event);
}

// The button's repeat ticks wait for the verdict; a tick that comes while one waits stands for the
// same repeat. The verdict is asked on a later turn of the loop, after the settling time.
void QuenmarkPushButton::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_decide.timerId())
    {
        vDecideRepeat();
        return;
    }
    // Not a held press of the finger (a click's animation, say): the button's own handling.
    if (!autoRepeat() || !isDown() || !m_repeat.down())
    {
        CIdPushButton::timerEvent(event);
        return;
    }
    m_repeatTimer = event->timerId();
    if (m_repeat.due(SvClock::now()))
        vAskAt(m_repeat.settledAt());
}

void QuenmarkPushButton::vAskAt(SvClock::MonoTime when)
{
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - SvClock::now());
    m_decide.start(std::max(0, static_cast<int>(wait.count())), Qt::PreciseTimer, this);
}

void QuenmarkPushButton::vDecideRepeat()
{
    m_decide.stop();
    // Cancelled by a slide off the key, or switched off: nothing is owed.
    if (!autoRepeat() || !isDown())
    {
        m_repeat.released();
        return;
    }
    switch (m_repeat.verdict(SvClock::now(), bPointerInputQueued()))
    {
    case HeldKeyRepeat::Verdict::Wait:
        vAskAt(std::max(m_repeat.settledAt(), SvClock::now() + std::chrono::milliseconds(kAskAgainMs)));
        return;
    case HeldKeyRepeat::Verdict::Drop:
        return;
    case HeldKeyRepeat::Verdict::Repeat:
        break;
    }
    // The button repeats on its own timer's tick. The next repeat is already known to fall due an
    // interval less the settling time from here: it is asked for then, without a further tick.
    QTimerEvent tick(m_repeatTimer);
    CIdPushButton::timerEvent(&tick);
    if (isDown() && m_repeat.due(SvClock::now()))
        vAskAt(m_repeat.settledAt());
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
