// The sound thread on the simulated board for GUI tests: ALSA plays into a file, the mixer is the
// simulated one, and every command byte the thread reads is recorded. Make one before anything
// plays a sound (the sound thread starts on the first tone or volume).
#pragma once

#include "Platform/SoundThread.h"
#include "TestEnv.h"
#include "simservices/SimSound.h"

#include <cstdlib>
#include <mutex>
#include <vector>

class SoundTestRig
{
public:
    SoundTestRig()
    {
        // The detached sound thread may read commands until the process ends, so what it uses is
        // made once and kept for the whole process.
        static State* state = nullptr;
        if (!state)
        {
            setenv("ALSA_CONFIG_PATH",
                   SimServices::strWriteAlsaFileConfig(TestEnv::root(), TestEnv::root() + "/pcm.raw").c_str(), 1);
            state = new State;
            LibPlatform::SoundThread::vSetMixer(&state->mixer);
            LibPlatform::SoundThread::vSetCommandObserver(
                [s = state](unsigned char b)
                {
                    std::lock_guard<std::mutex> lock(s->mutex);
                    s->bytes.push_back(b);
                });
        }
        m_state = state;
    }

    std::vector<unsigned char> bytes()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->bytes;
    }
    // Waits until at least n command bytes were read, then returns all of them.
    std::vector<unsigned char> waitFor(size_t n)
    {
        TestEnv::bEventually([&] { return bytes().size() >= n; });
        return bytes();
    }
    // The tones among the bytes (0, 1, 2), in order.
    std::vector<int> tones()
    {
        std::vector<int> out;
        for (unsigned char b : bytes())
            if (b >= LibPlatform::SoundThread::CMD_TONE_BASE && b < LibPlatform::SoundThread::CMD_STOP)
                out.push_back(b - LibPlatform::SoundThread::CMD_TONE_BASE);
        return out;
    }
    SimServices::CSimMixer& mixer() { return m_state->mixer; }

private:
    struct State
    {
        SimServices::CSimMixer mixer;
        std::mutex mutex;
        std::vector<unsigned char> bytes;
    };
    State* m_state;
};
