// The simulated board's audio: a mixer element with a fixed range that records what it is set
// to, and an ALSA configuration whose default playback device writes raw samples to a file.
#pragma once

#include "Platform/SoundThread.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace SimServices
{
class CSimMixer : public LibPlatform::SoundThread::IMixer
{
public:
    explicit CSimMixer(long min = 0, long max = 127, int channels = 2) : m_lMin(min), m_lMax(max), m_iChannels(channels)
    {
    }

    bool bOpen(const char* card, const char* element, unsigned index) override;
    bool bIsOpen() const override;
    void vPlaybackRange(long& min, long& max) override;
    bool bHasPlaybackChannel(int channel) override;
    int iSetPlaybackVolume(int channel, long value) override;
    void vClose() override;

    // Every value set, one per channel write, in order.
    std::vector<long> values();
    std::string openedAs();
    // While held, volume writes wait: shows that callers do not wait for the sound thread.
    void vHold(bool hold);
    bool bFailOpen = false;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    long m_lMin, m_lMax;
    int m_iChannels;
    bool m_bOpen = false;
    bool m_bHold = false;
    std::string m_openedAs;
    std::vector<long> m_values;
};

// Writes an ALSA configuration into folder whose "default" PCM is a file plugin writing raw
// samples to outFile; returns the configuration's path. Point ALSA_CONFIG_PATH at it before the
// first ALSA call of the process.
std::string strWriteAlsaFileConfig(const std::string& folder, const std::string& outFile);
} // namespace SimServices
