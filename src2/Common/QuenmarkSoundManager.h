// The console's user-interface sounds. No sound files: every sound id maps to one of the three
// tones the platform's sound thread generates, and the speaker volume follows the volume setting.
#pragma once

#include <QObject>
#include <QString>

namespace QMSoundManager
{
enum Sounds : int
{
    Silent = 0,
    ButtonClick = 2,
    ButtonRelease = 3,
    Sound1 = 4, // warning
    Sound2 = 5, // error
    Sound3 = 6, // information
    Sound4 = 7,
    Alarm1 = 8,
    Alarm2 = 9
};

// The tone of a sound id, or -1 when the id is silent.
int toneFor(int id);

// Whether this process may set the device volume: not for a user's own run on a development
// machine (a user other than root, with HOME set).
bool bMayChangeDeviceVolume(bool superuser, const char* home);

class QuenmarkSoundManager : public QObject
{
    Q_OBJECT

public:
    static QuenmarkSoundManager* instance();

    bool play(Sounds id);
    bool play(int id) { return play(static_cast<Sounds>(id)); }

    // Sound files are not supported.
    void load(const QString& fileName, Sounds id, const QString& name);

public slots:
    void setVolume(int level, bool beep);
    void setVolume(int level);

private:
    QuenmarkSoundManager();
};
} // namespace QMSoundManager
