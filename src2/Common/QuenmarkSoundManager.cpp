/*
 * Turns sound ids into platform tones and passes the speaker volume on to the sound thread. The
 * constructor applies the stored volume and then follows the setting, so later changes arrive
 * through the one-argument setVolume(), which also clicks.
 */
#include "QuenmarkSoundManager.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Platform/SoundThread.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <cstdlib>
#include <unistd.h>

using namespace QMSoundManager;

int QMSoundManager::toneFor(int id)
{
    switch (id)
    {
    case ButtonClick:
    case ButtonRelease:
        return 0;
    case Sound1:
    case Sound2:
    case Sound3:
    case Sound4:
        return 1;
    case Alarm1:
    case Alarm2:
        return 2;
    default:
        return -1;
    }
}

// Root may always set it; another user only when HOME is unset.
bool QMSoundManager::bMayChangeDeviceVolume(bool superuser, const char* home) { return superuser || !home; }

QuenmarkSoundManager* QuenmarkSoundManager::instance()
{
    // The lambda calls new itself because std::make_unique could not reach the private
    // constructor.
    return &Services::service<QuenmarkSoundManager>(
        "QMSoundManager::QuenmarkSoundManager::instance",
        [] { return std::unique_ptr<QuenmarkSoundManager>(new QuenmarkSoundManager); });
}

QuenmarkSoundManager::QuenmarkSoundManager()
{
    ConfigSettings::SettingsValueRangeInt* volume = ConfigSettings::Console::speakerVolume();
    // Applied without a beep, so creating the manager makes no sound.
    setVolume(volume->value(), false);
    svCheckConnected(connect(volume, qOverload<int>(&ConfigSettings::SettingsValueRangeInt::changed), this,
                             qOverload<int>(&QuenmarkSoundManager::setVolume)));
}

bool QuenmarkSoundManager::play(Sounds id)
{
    const int tone = toneFor(id);
    // A silent or unknown id gives -1 and plays nothing, yet play() still returns true.
    if (tone >= 0)
        LibPlatform::SoundThread::playTone(tone);
    return true;
}

void QuenmarkSoundManager::load(const QString&, Sounds, const QString&) { SV_FAIL("0"); }

void QuenmarkSoundManager::setVolume(int level, bool beep)
{
    if (bMayChangeDeviceVolume(::geteuid() == 0, std::getenv("HOME")))
        LibPlatform::SoundThread::queueVolume(level);
    // The click does not depend on the permission above, so it sounds even when the volume was
    // left alone.
    if (beep)
        play(ButtonClick);
}

void QuenmarkSoundManager::setVolume(int level) { setVolume(level, true); }
