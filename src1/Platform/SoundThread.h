// Key clicks and alarms: short tones played on a thread of their own, so the GUI thread never
// waits for the audio device. Callers write one-byte commands into a pipe; the sound thread owns
// the playback device and the mixer and carries the commands out in order.
#pragma once

#include <functional>

namespace LibPlatform::SoundThread
{
// Command bytes: 0..100 set the volume in percent, 101..103 play tone 0..2, others do nothing.
inline constexpr unsigned char CMD_TONE_BASE = 101;
inline constexpr unsigned char CMD_STOP = 255;
inline constexpr long RAW_VOLUME_FOR_ONE_PERCENT = 70;

// The mixer element the volume goes to. The board's is the ALSA element "Headphone" on "default";
// the simulated board puts its own element in its place.
class IMixer
{
public:
    virtual ~IMixer() = default;
    virtual bool bOpen(const char* card, const char* element, unsigned index) = 0;
    virtual bool bIsOpen() const = 0;
    virtual void vPlaybackRange(long& min, long& max) = 0;
    virtual bool bHasPlaybackChannel(int channel) = 0;
    virtual int iSetPlaybackVolume(int channel, long value) = 0;
    virtual void vClose() = 0;
};

// Installs the mixer the thread will use (not owned); nullptr restores the ALSA mixer. Only
// before the thread starts.
void vSetMixer(IMixer* mixer);

// Sees every command byte the thread reads, on the sound thread; set before the thread starts.
void vSetCommandObserver(std::function<void(unsigned char)> observer);

bool start();
int playTone(int n);
int queueVolume(int percentage);
int stop();
void waitForSoundThreadStartup();

// The sound thread's side.
void run();
void setVolume(int percentage);
void playSamples(const short* samples, int frames);
bool initMixer();
bool initPcmHardware(unsigned long& bufferSize, unsigned long& periodSize);
bool initSwParams(unsigned long bufferSize, unsigned long periodSize);
void deInitPcmHardware();
void closeMixer();

// Raw mixer value for a percentage on a mixer of the given range.
long lRawVolume(int percentage, long min, long max);

// The stored tones: interleaved stereo frames, 44,100 Hz.
const short* toneSamples(int tone, int& frames);

// Diagnostics: the playback device's current parameters on standard output.
void printHwParams();
void printSwParams();
} // namespace LibPlatform::SoundThread
