/*
 * Checks a sound thread that takes tones and volumes as single command bytes through a pipe, so
 * that callers need not wait for playback. Three views show what it did: an observer sees each
 * byte as it is read, a simulated mixer records the volume values, and an ALSA configuration sends
 * the samples to a file. The configuration, mixer and observer are put in place before the first
 * tone or start(), since the thread sets its device up then. Results arrive from another thread,
 * so the checks wait with a time limit.
 */
#include "Platform/SoundThread.h"
#include "TestEnv.h"
#include "simservices/SimSound.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace ST = LibPlatform::SoundThread;

namespace
{
// Collects the bytes the sound thread reads.
struct CByteLog
{
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<unsigned char> bytes;

    void vInstall()
    {
        // The observer is called on the sound thread while the test reads the bytes on its own,
        // hence the lock.
        ST::vSetCommandObserver(
            [this](unsigned char b)
            {
                std::lock_guard<std::mutex> lock(mutex);
                bytes.push_back(b);
                cv.notify_all();
            });
    }
    // After ten seconds it returns whatever has arrived, so a missing byte shows up as a failed
    // comparison and not as a hang.
    std::vector<unsigned char> waitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return bytes.size() >= n; });
        return bytes;
    }
};

// ALSA looks at this variable when it loads its configuration, so the call has to come before the
// thread opens the device.
std::string setUpPcmFile()
{
    const std::string out = TestEnv::root() + "/pcm.raw";
    setenv("ALSA_CONFIG_PATH", SimServices::strWriteAlsaFileConfig(TestEnv::root(), out).c_str(), 1);
    return out;
}

// Standard error is merged in because the stat effect of sox prints its figures there. If the
// command cannot be started, the text stays empty.
std::string runSox(const std::string& args)
{
    std::string text;
    FILE* p = popen(("sox " + args + " 2>&1").c_str(), "r");
    if (!p)
        return text;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p))
        text += buf.data();
    pclose(p);
    return text;
}
} // namespace

TEST(SoundThread, CommandBytesAndMixerValues)
{
    setUpPcmFile();
    SimServices::CSimMixer mixer(0, 127);
    ST::vSetMixer(&mixer);
    CByteLog log;
    log.vInstall();

    ST::playTone(0);
    // The first caller returns only once the thread has set the device up.
    EXPECT_EQ(mixer.openedAs(), "default/Headphone/0");

    for (int tone : {1, 2, 99, -1, 5})
        ST::playTone(tone);
    for (int volume : {150, -20, 50, 1, 0, 100})
        ST::queueVolume(volume);

    // A tone is sent as 101 plus its number, so 5 gives 106, while 99 and -1 send nothing. Volumes
    // are sent as they are after limiting to 0 to 100: 150 becomes 100 and -20 becomes 0.
    const std::vector<unsigned char> expected = {101, 102, 103, 106, 100, 0, 50, 1, 0, 100};
    EXPECT_EQ(log.waitFor(expected.size()), expected);
    // Two playback channels each take the raw value. The observer sees a byte before the thread acts
    // on it, so the last volume may still be on its way to the mixer.
    const std::vector<long> volumes = {127, 127, 0, 0, 98, 98, 70, 70, 0, 0, 127, 127};
    EXPECT_TRUE(TestEnv::bEventually([&] { return mixer.values().size() >= volumes.size(); }));
    EXPECT_EQ(mixer.values(), volumes);
}

TEST(SoundThread, CallersDoNotWaitForTheSoundThread)
{
    setUpPcmFile();
    // With 1 as the last argument a volume command yields one mixer value instead of two, so 200
    // commands must give 200 values.
    SimServices::CSimMixer mixer(0, 127, 1);
    ST::vSetMixer(&mixer);
    ASSERT_TRUE(ST::start());
    mixer.vHold(true);
    // The thread is stuck in the mixer; every command still goes straight into the pipe.
    for (int i = 0; i < 200; ++i)
        ST::queueVolume(100);
    EXPECT_LE(mixer.values().size(), 1U);
    mixer.vHold(false);
    EXPECT_TRUE(TestEnv::bEventually([&] { return mixer.values().size() >= 200; }));
    EXPECT_EQ(mixer.values().size(), 200U);
}

TEST(SoundThread, FailedSetUpStillDrainsCommands)
{
    setUpPcmFile();
    SimServices::CSimMixer mixer;
    mixer.bFailOpen = true;
    ST::vSetMixer(&mixer);
    CByteLog log;
    log.vInstall();
    EXPECT_TRUE(ST::start());
    ST::playTone(0);
    ST::queueVolume(40);
    // The bytes must be read even though the mixer failed to open; otherwise the pipe would fill
    // up and callers would block.
    EXPECT_EQ(log.waitFor(2), (std::vector<unsigned char>{101, 40}));
    EXPECT_TRUE(mixer.values().empty());
}

TEST(SoundThread, PlaybackFileHoldsTheTonesAtTheirFrequencies)
{
    const std::string out = setUpPcmFile();
    SimServices::CSimMixer mixer;
    ST::vSetMixer(&mixer);
    // Each tone is flushed to the file when the next one cuts it.
    for (int tone : {0, 1, 2, 0})
        ST::playTone(tone);

    namespace fs = std::filesystem;
    std::vector<short> samples;
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            const std::string data = TestEnv::readFile(out);
            samples.assign(data.size() / 2, 0);
            if (!samples.empty())
                std::memcpy(samples.data(), data.data(), samples.size() * 2);
            // Two channels times three tones times 20000 frames, so it waits for at least 120000
            // samples.
            return samples.size() >= 2U * 3 * 20000;
        }));
    // Tone starts: the first sample and every sound after a long silence.
    std::vector<size_t> starts;
    // Starts above the limit of 1000, so that a sound at the very beginning of the file counts as
    // a tone start.
    size_t silent = 100000;
    for (size_t f = 0; f * 2 < samples.size(); ++f)
    {
        if (samples[2 * f] == 0 && samples[2 * f + 1] == 0)
        {
            ++silent;
            continue;
        }
        // Only more than 1000 silent frames, about 23 ms at 44100 Hz, separate two tones; shorter
        // runs are zero samples within a tone. A first sound at frame 1 is moved back to 0,
        // because frame 0 is then the tone's own zero sample.
        if (silent > 1000)
            starts.push_back(f == 1 ? 0 : f);
        silent = 0;
    }
    ASSERT_GE(starts.size(), 3U);

    const double frequencies[] = {2200, 3000, 2500};
    for (int tone = 0; tone < 3; ++tone)
    {
        int frames = 0;
        ST::toneSamples(tone, frames);
        // The cut is two frames shorter than the tone, which keeps it inside the tone when the
        // start was found a frame late. One channel is enough for the measurement.
        const std::string text =
            runSox("-t raw -r 44100 -e signed -b 16 -c 2 " + out + " -n trim " + std::to_string(starts[tone]) + "s " +
                   std::to_string(frames - 2) + "s remix 1 stat");
        const size_t at = text.find("Rough   frequency:");
        ASSERT_NE(at, std::string::npos) << text;
        // Both labels searched for are 18 characters long, so the number begins right after that
        // offset.
        const double f = std::atof(text.c_str() + at + 18);
        // The allowance is 3 percent, 66 Hz for the first tone, while the closest two tones lie
        // 300 Hz apart and cannot be confused.
        EXPECT_NEAR(f, frequencies[tone], frequencies[tone] * 0.03) << tone;
        const size_t amp = text.find("Maximum amplitude:");
        ASSERT_NE(amp, std::string::npos);
        EXPECT_GT(std::atof(text.c_str() + amp + 18), 0.99) << tone;
    }
}
