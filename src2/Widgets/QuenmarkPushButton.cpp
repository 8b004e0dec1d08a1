#include "QuenmarkPushButton.h"

#include "Widgets/ImageCache.h"
#include "Common/QuenmarkSoundManager.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

QuenmarkPushButton::QuenmarkPushButton(QWidget* parent) : CIdPushButton(parent) { init(); }

QuenmarkPushButton::QuenmarkPushButton(int id, QWidget* parent) : CIdPushButton(id, parent) { init(); }

void QuenmarkPushButton::init()
{
    setAutoRepeatDelay(400);
    setFocusPolicy(Qt::NoFocus);
    setContentsMargins(Quenmark::Common::defaultMargins());
    bool okay = static_cast<bool>(
        connect(this, &QAbstractButton::pressed, this, &QuenmarkPushButton::playPressedSound));
    SV_ASSERT(okay);
    okay = static_cast<bool>(connect(this, qOverload<int>(&CIdPushButton::Released), this,
                                     qOverload<int>(&QuenmarkPushButton::takeAction)));
    SV_ASSERT(okay);
    okay = static_cast<bool>(connect(this, qOverload<>(&CIdPushButton::Released), this,
                                     qOverload<>(&QuenmarkPushButton::takeAction)));
    SV_ASSERT(okay);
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
