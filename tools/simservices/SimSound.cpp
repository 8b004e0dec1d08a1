/*
 * Keeps a mixer's state in memory, logs the volumes written to it, and generates an ALSA
 * configuration. One mutex guards the open state, the hold flag and the logs, so a test can read
 * them while a sound thread writes; range and channel count stay as constructed and are read
 * without it.
 */
#include "simservices/SimSound.h"

#include <fstream>

bool SimServices::CSimMixer::bOpen(const char* card, const char* element, unsigned index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded before the outcome is decided, so openedAs() also shows a failed attempt.
    m_openedAs = std::string(card) + "/" + element + "/" + std::to_string(index);
    m_bOpen = !bFailOpen;
    return m_bOpen;
}

bool SimServices::CSimMixer::bIsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bOpen;
}

void SimServices::CSimMixer::vPlaybackRange(long& min, long& max)
{
    min = m_lMin;
    max = m_lMax;
}

bool SimServices::CSimMixer::bHasPlaybackChannel(int channel)
{
    return channel >= 0 && channel < m_iChannels;
}

int SimServices::CSimMixer::iSetPlaybackVolume(int /*channel*/, long value)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waiting releases the mutex, so vHold(false) and values() can still get in. A held value is
    // logged only after release.
    m_cv.wait(lock, [this] { return !m_bHold; });
    m_values.push_back(value);
    m_cv.notify_all();
    return 0;
}

void SimServices::CSimMixer::vClose()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bOpen = false;
}

std::vector<long> SimServices::CSimMixer::values()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

std::string SimServices::CSimMixer::openedAs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_openedAs;
}

void SimServices::CSimMixer::vHold(bool hold)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bHold = hold;
    m_cv.notify_all();
}

std::string SimServices::strWriteAlsaFileConfig(const std::string& folder, const std::string& outFile)
{
    const std::string path = folder + "/asound-sim.conf";
    std::ofstream out(path);
    out << "pcm.!default {\n"
           "    type file\n"
           "    slave.pcm { type null }\n"
           "    file \""
        << outFile
        << "\"\n"
           "    format \"raw\"\n"
           "}\n";
    // The folder is not created here; if it is missing, the result is empty.
    return out ? path : std::string();
}
