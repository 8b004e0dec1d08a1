/*
 * Plays short tones and sets the volume on one detached thread, driven by single bytes sent
 * through a pipe. The first playTone or queueVolume goes through start, which makes the pipe,
 * starts the thread and waits until it has tried to open the mixer and the playback device. After
 * that the thread stays in run, reads a byte at a time and hands it to playSamples or setVolume.
 * Mixer and observer must be set before that first call, since the thread reads both without a
 * lock. If the audio set-up fails, bytes are still read but neither sound nor volume change
 * follows.
 */
#include "Platform/SoundThread.h"

#include "Tools/SvAssert.h"

#include <alsa/asoundlib.h>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#include <vector>

namespace ST = LibPlatform::SoundThread;

namespace
{
// The ALSA form of IMixer. m_pId doubles as the opened mark: bOpen sets it first and vClose clears
// it, so a non-null value between calls means the mixer opened fully.
class CAlsaMixer : public ST::IMixer
{
public:
    bool bOpen(const char* card, const char* element, unsigned index) override
    {
        if (m_pId)
            return true;
        if (snd_mixer_selem_id_malloc(&m_pId) < 0)
        {
            m_pId = nullptr;
            return false;
        }
        snd_mixer_selem_id_set_index(m_pId, index);
        snd_mixer_selem_id_set_name(m_pId, element);
        if (snd_mixer_open(&m_pHandle, 0) < 0)
            return bFail();
        SV_ASSERT(m_pHandle != nullptr);
        // ALSA needs this order: attach the card, register the simple-element class, then load.
        // Before the load there are no elements for snd_mixer_find_selem to find.
        if (snd_mixer_attach(m_pHandle, card) < 0 || snd_mixer_selem_register(m_pHandle, nullptr, nullptr) < 0 ||
            snd_mixer_load(m_pHandle) < 0)
            return bFail();
        m_pElem = snd_mixer_find_selem(m_pHandle, m_pId);
        if (!m_pElem)
            return bFail();
        snd_mixer_selem_get_playback_volume_range(m_pElem, &m_lMin, &m_lMax);
        return true;
    }
    bool bIsOpen() const override { return m_pHandle && m_pElem; }
    void vPlaybackRange(long& min, long& max) override
    {
        min = m_lMin;
        max = m_lMax;
    }
    bool bHasPlaybackChannel(int channel) override
    {
        return snd_mixer_selem_has_playback_channel(m_pElem, static_cast<snd_mixer_selem_channel_id_t>(channel));
    }
    int iSetPlaybackVolume(int channel, long value) override
    {
        return snd_mixer_selem_set_playback_volume(m_pElem, static_cast<snd_mixer_selem_channel_id_t>(channel), value);
    }
    void vClose() override
    {
        // Closing the handle also frees its elements, so m_pElem is just forgotten; the id was
        // allocated apart and needs its own free.
        if (m_pHandle)
            snd_mixer_close(m_pHandle);
        m_pHandle = nullptr;
        m_pElem = nullptr;
        if (m_pId)
            snd_mixer_selem_id_free(m_pId);
        m_pId = nullptr;
    }

private:
    // A half-open mixer is closed again so the next attempt starts clean.
    bool bFail()
    {
        vClose();
        return false;
    }

    snd_mixer_selem_id_t* m_pId = nullptr;
    snd_mixer_t* m_pHandle = nullptr;
    snd_mixer_elem_t* m_pElem = nullptr;
    long m_lMin = 0;
    long m_lMax = 0;
};

// The sound thread runs until the process ends and is never joined, so everything it reads is
// made once and never destroyed: a static destructor at exit would pull it from under the thread.
template <typename T>
T& keptForever()
{
    // One object per type, not per call: vSetMixer gets back the same CAlsaMixer that g_mixer
    // started with, and two globals of one type T would share a single object.
    static T* p = new T();
    return *p;
}

ST::IMixer* g_mixer = &keptForever<CAlsaMixer>();
std::function<void(unsigned char)>& g_observer = keptForever<std::function<void(unsigned char)>>();

bool g_started = false;
int g_pipe[2] = {-1, -1};
pthread_mutex_t g_startMutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_startCond = PTHREAD_COND_INITIALIZER;
// Guarded by g_startMutex. The flag carries the news, not the signal, so a set-up that ends before
// start begins to wait is not missed.
bool g_startedUp = false;
pthread_t g_thread;

// Owned by the sound thread once it runs.
snd_pcm_t* g_pcm = nullptr;
bool g_deviceReady = false;
long g_volMin = 0;
long g_volMax = 0;
unsigned long g_bufferFrames = 0;
std::vector<char>& g_samples = keptForever<std::vector<char>>();
size_t g_usedBytes = 0;

constexpr unsigned SAMPLE_RATE = 44100;

// Builds a sine with the same value in the left and right slot of each frame. 441 frames at 44,100
// Hz last 10 ms, which at 2200 Hz is 22 cycles.
std::vector<short> makeTone(double frequency, int frames)
{
    std::vector<short> s(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
    {
        const double v = 32760.0 * std::sin(2.0 * M_PI * frequency * i / SAMPLE_RATE);
        s[2 * i] = s[2 * i + 1] = static_cast<short>(std::lround(v));
    }
    return s;
}

void* threadBody(void*)
{
    unsigned long bufferSize = 0;
    unsigned long periodSize = 0;
    // Each step runs only if those before it succeeded. A missing mixer thus leaves the playback
    // device unopened and g_pcm null, which deInitPcmHardware accepts.
    bool ok = ST::initMixer();
    ok = ok && ST::initPcmHardware(bufferSize, periodSize);
    ok = ok && ST::initSwParams(bufferSize, periodSize);
    if (!ok)
        ST::deInitPcmHardware();
    // Without a device the thread still drains the pipe, so callers never fill it up.
    g_deviceReady = ok;

    pthread_mutex_lock(&g_startMutex);
    g_startedUp = true;
    pthread_cond_signal(&g_startCond);
    pthread_mutex_unlock(&g_startMutex);

    ST::run();
    return nullptr;
}

// Returns 1 when the byte is in the pipe and -1 on a write error. The yield gives the sound thread
// a chance to run at once.
int writeCommand(unsigned char byte)
{
    const int rc = static_cast<int>(::write(g_pipe[1], &byte, 1));
    sched_yield();
    return rc;
}
} // namespace

void ST::vSetMixer(IMixer* mixer)
{
    g_mixer = mixer ? mixer : &keptForever<CAlsaMixer>();
}

void ST::vSetCommandObserver(std::function<void(unsigned char)> observer)
{
    g_observer = std::move(observer);
}

// Hands out a pointer into the kept tables, not a copy, and counts frames rather than shorts: tone
// 0 holds 882 shorts and reports 441.
const short* ST::toneSamples(int tone, int& frames)
{
    // Kept forever for the same reason as the thread's other state.
    static const std::vector<short>* const tones =
        new std::vector<short>[3]{makeTone(2200.0, 441), makeTone(3000.0, 440), makeTone(2500.0, 1778)};
    if (tone < 0 || tone > 2)
    {
        frames = 0;
        return nullptr;
    }
    frames = static_cast<int>(tones[tone].size() / 2);
    return tones[tone].data();
}

long ST::lRawVolume(int percentage, long min, long max)
{
    if (percentage >= 100)
        return max;
    if (percentage <= 0)
        return min;
    // From 1 to 99 percent the scale starts at 70, not at min. With max 127, 1 percent gives 70 +
    // 57 / 100 = 70 and 50 percent gives 70 + 28 = 98, as integer division drops the fraction.
    return RAW_VOLUME_FOR_ONE_PERCENT + (max - RAW_VOLUME_FOR_ONE_PERCENT) * percentage / 100;
}

bool ST::start()
{
    if (g_started)
        return true;
    if (::pipe2(g_pipe, O_CLOEXEC) != 0)
        return false;
    if (pthread_create(&g_thread, nullptr, threadBody, nullptr) != 0)
    {
        // Nobody would ever signal the start-up: give the pipe back and report no sound.
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    pthread_detach(g_thread);
    // Ends when the set-up has been tried, not when it has succeeded, so start returns true
    // without a working device too.
    waitForSoundThreadStartup();
    g_started = true;
    return true;
}

void ST::waitForSoundThreadStartup()
{
    int rc = pthread_mutex_lock(&g_startMutex);
    SV_ASSERT(rc == 0);
    // pthread_cond_wait may wake without a signal, so the flag is tested again. It releases the
    // mutex while waiting, which lets threadBody set the flag.
    while (!g_startedUp)
        pthread_cond_wait(&g_startCond, &g_startMutex);
    pthread_mutex_unlock(&g_startMutex);
}

int ST::playTone(int n)
{
    if (!start())
        return -1;
    // The highest number accepted gives byte 101 + 98 = 199, though only 0 to 2 have a sound.
    // Outside the range nothing is written and the result is 0, against 1 for a byte sent.
    if (n < 0 || n > 98)
        return 0;
    return writeCommand(static_cast<unsigned char>(CMD_TONE_BASE + n));
}

int ST::queueVolume(int percentage)
{
    if (!start())
        return -1;
    return writeCommand(static_cast<unsigned char>(std::min(std::max(percentage, 0), 100)));
}

int ST::stop()
{
    if (g_pipe[1] < 0)
        return -1;
    const unsigned char byte = CMD_STOP;
    const int rc = static_cast<int>(::write(g_pipe[1], &byte, 1));
    if (rc == 1)
        g_started = false;
    return rc;
}

// Reads one byte per pass, so commands are carried out in the order written. It returns only when
// poll reports a hang-up or error with nothing left to read; an interrupted poll or failed read
// goes round again.
void ST::run()
{
    const int fd = g_pipe[0];
    for (;;)
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, -1) < 0)
            continue;
        if ((p.revents & POLLIN) == 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
            break;
        unsigned char byte = 0;
        if (::read(fd, &byte, 1) != 1)
            continue;
        if (g_observer)
            g_observer(byte);
        if (!g_deviceReady)
            continue;
        if (byte >= CMD_TONE_BASE && byte <= CMD_TONE_BASE + 2)
        {
            int frames = 0;
            const short* s = toneSamples(byte - CMD_TONE_BASE, frames);
            playSamples(s, frames);
        }
        else if (byte <= 100)
        {
            setVolume(byte);
        }
    }
}

void ST::setVolume(int percentage)
{
    SV_ASSERT(g_mixer->bIsOpen());
    const long raw = lRawVolume(percentage, g_volMin, g_volMax);
    // ALSA's simple-mixer channel ids run from 0 to 31; asking first limits the change to channels
    // the element has.
    for (int ch = 0; ch < 32; ++ch)
        if (g_mixer->bHasPlaybackChannel(ch))
            g_mixer->iSetPlaybackVolume(ch, raw);
}

// Writes one whole device buffer each time, the tone first and silence behind it. With a buffer of
// 22050 frames, tone 0 fills 441 * 4 = 1764 of 88200 bytes, and the zeros wipe what the previous
// tone left.
void ST::playSamples(const short* samples, int frames)
{
    const snd_pcm_state_t state = snd_pcm_state(g_pcm);
    if (state == SND_PCM_STATE_XRUN)
    {
        snd_pcm_prepare(g_pcm);
    }
    else if (state == SND_PCM_STATE_RUNNING)
    {
        // A new tone cuts the one still sounding.
        snd_pcm_drop(g_pcm);
        snd_pcm_prepare(g_pcm);
    }
    std::memset(g_samples.data(), 0, g_usedBytes);
    const size_t bytes = std::min(static_cast<size_t>(frames) * 4, g_usedBytes);
    std::memcpy(g_samples.data(), samples, bytes);
    snd_pcm_writei(g_pcm, g_samples.data(), g_bufferFrames);
}

bool ST::initMixer()
{
    if (g_mixer->bIsOpen())
        return true;
    if (!g_mixer->bOpen("default", "Headphone", 0))
        return false;
    g_mixer->vPlaybackRange(g_volMin, g_volMax);
    return true;
}

// Narrows a hardware configuration step by step, then installs it. The two sizes come back in
// frames, and stay at 100 when a step before their read fails. On failure g_pcm may still be open,
// so threadBody follows with deInitPcmHardware.
bool ST::initPcmHardware(unsigned long& bufferSize, unsigned long& periodSize)
{
    bufferSize = 100;
    periodSize = 100;
    if (snd_pcm_open(&g_pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
    {
        g_pcm = nullptr;
        return false;
    }
    snd_pcm_hw_params_t* hw = nullptr;
    if (snd_pcm_hw_params_malloc(&hw) < 0)
        return false;
    unsigned rate = SAMPLE_RATE;
    // Half a second in microseconds, which is 22050 frames if the device takes this time and
    // 44,100 Hz as asked. The _near calls write back the value chosen.
    unsigned bufferTime = 500000;
    unsigned periodTime = 20000;
    int dir = 0;
    snd_pcm_uframes_t frames = 0;
    bool ok = snd_pcm_hw_params_any(g_pcm, hw) >= 0;
    ok = ok && snd_pcm_hw_params_set_rate_resample(g_pcm, hw, 1) >= 0;
    ok = ok && snd_pcm_hw_params_set_access(g_pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0;
    ok = ok && snd_pcm_hw_params_set_format(g_pcm, hw, SND_PCM_FORMAT_S16_LE) >= 0;
    ok = ok && snd_pcm_hw_params_set_channels(g_pcm, hw, 2) >= 0;
    ok = ok && snd_pcm_hw_params_set_rate_near(g_pcm, hw, &rate, &dir) >= 0;
    ok = ok && snd_pcm_hw_params_set_buffer_time_near(g_pcm, hw, &bufferTime, &dir) >= 0;
    ok = ok && snd_pcm_hw_params_get_buffer_size(hw, &frames) >= 0;
    if (ok)
        bufferSize = frames;
    ok = ok && snd_pcm_hw_params_set_period_time_near(g_pcm, hw, &periodTime, &dir) >= 0;
    ok = ok && snd_pcm_hw_params_get_period_size(hw, &frames, &dir) >= 0;
    if (ok)
        periodSize = frames;
    ok = ok && snd_pcm_hw_params(g_pcm, hw) >= 0;
    snd_pcm_hw_params_free(hw);
    return ok;
}

bool ST::initSwParams(unsigned long bufferSize, unsigned long /*periodSize*/)
{
    snd_pcm_sw_params_t* sw = nullptr;
    if (snd_pcm_sw_params_malloc(&sw) < 0)
        return false;
    bool ok = snd_pcm_sw_params_current(g_pcm, sw) >= 0;
    // ALSA stops the stream with an xrun once this many frames are free, here one; playSamples
    // leaves that state with a prepare.
    ok = ok && snd_pcm_sw_params_set_stop_threshold(g_pcm, sw, 1) >= 0;
    ok = ok && snd_pcm_sw_params_set_avail_min(g_pcm, sw, 100) >= 0;
    ok = ok && snd_pcm_sw_params(g_pcm, sw) >= 0;
    snd_pcm_sw_params_free(sw);
    // Sized only while empty, from the buffer size the hardware step returned. playSamples relies
    // on g_samples holding at least g_bufferFrames frames.
    if (g_samples.empty())
    {
        g_samples.assign(bufferSize * 8, 0);
        g_usedBytes = bufferSize * 4;
        g_bufferFrames = bufferSize;
    }
    return ok;
}

void ST::deInitPcmHardware()
{
    if (g_pcm)
        snd_pcm_close(g_pcm);
    g_pcm = nullptr;
}

void ST::closeMixer()
{
    g_mixer->vClose();
}

// Prints nothing without an open device. The new parameter set holds no device values until
// snd_pcm_hw_params_current fills it, so that call must come before the queries.
void ST::printHwParams()
{
    if (!g_pcm)
        return;
    snd_pcm_hw_params_t* hw = nullptr;
    int rc = snd_pcm_hw_params_malloc(&hw);
    SV_ASSERT(rc >= 0);
    rc = snd_pcm_hw_params_current(g_pcm, hw);
    SV_ASSERT(rc >= 0);
    snd_pcm_access_t access;
    snd_pcm_format_t format;
    snd_pcm_subformat_t subformat;
    unsigned value = 0;
    snd_pcm_uframes_t frames = 0;
    rc = snd_pcm_hw_params_get_access(hw, &access);
    SV_ASSERT(rc >= 0);
    std::cout << "getHwAccess        -> " << snd_pcm_access_name(access) << '\n';
    rc = snd_pcm_hw_params_get_format(hw, &format);
    SV_ASSERT(rc >= 0);
    std::cout << "getHwFormat        -> " << snd_pcm_format_name(format) << '\n';
    rc = snd_pcm_hw_params_get_subformat(hw, &subformat);
    SV_ASSERT(rc >= 0);
    std::cout << "getHwSubformat     -> " << snd_pcm_subformat_name(subformat) << '\n';
    rc = snd_pcm_hw_params_get_channels(hw, &value);
    SV_ASSERT(rc >= 0);
    std::cout << "getHwChannels      -> " << value << '\n';
    rc = snd_pcm_hw_params_get_channels_min(hw, &value);
    SV_ASSERT(rc >= 0);
    std::cout << "getHwChannelsMin   -> " << value << '\n';
    rc = snd_pcm_hw_params_get_channels_max(hw, &value);
    SV_ASSERT(rc >= 0);
    std::cout << "getHwChannelsMax   -> " << value << '\n';
    rc = snd_pcm_hw_params_get_buffer_size(hw, &frames);
    SV_ASSERT(rc >= 0);
    std::cout << "getHwBufferSize    -> " << frames << '\n';
    rc = snd_pcm_hw_params_get_buffer_size_min(hw, &frames);
    SV_ASSERT(rc >= 0);
    std::cout << "getHwBufferSizeMin -> " << frames << '\n';
    rc = snd_pcm_hw_params_get_buffer_size_max(hw, &frames);
    SV_ASSERT(rc >= 0);
    std::cout << "getHwBufferSizeMax -> " << frames << '\n';
    rc = snd_pcm_hw_params_get_min_align(hw, &frames);
    SV_ASSERT(rc >= 0);
    std::cout << "getHwMinAlign      -> " << frames << '\n';
    snd_pcm_hw_params_free(hw);
}

// Does for the software parameters what printHwParams does for the hardware. Of the values shown,
// initSwParams asks for avail min and stop threshold only.
void ST::printSwParams()
{
    if (!g_pcm)
        return;
    snd_pcm_sw_params_t* sw = nullptr;
    int rc = snd_pcm_sw_params_malloc(&sw);
    SV_ASSERT(rc >= 0);
    rc = snd_pcm_sw_params_current(g_pcm, sw);
    SV_ASSERT(rc >= 0);
    snd_pcm_uframes_t frames = 0;
    snd_pcm_tstamp_t mode;
    rc = snd_pcm_sw_params_get_boundary(sw, &frames);
    SV_ASSERT(rc >= 0);
    std::cout << "getBoundary         -> " << frames << '\n';
    rc = snd_pcm_sw_params_get_tstamp_mode(sw, &mode);
    SV_ASSERT(rc >= 0);
    std::cout << "getTstampMode       -> " << snd_pcm_tstamp_mode_name(mode) << '\n';
    rc = snd_pcm_sw_params_get_avail_min(sw, &frames);
    SV_ASSERT(rc >= 0);
    std::cout << "getAvailMin         -> " << frames << '\n';
    rc = snd_pcm_sw_params_get_start_threshold(sw, &frames);
    SV_ASSERT(rc >= 0);
    std::cout << "getStartThreshold   -> " << frames << '\n';
    rc = snd_pcm_sw_params_get_stop_threshold(sw, &frames);
    SV_ASSERT(rc >= 0);
    std::cout << "getStopThreshold    -> " << frames << '\n';
    rc = snd_pcm_sw_params_get_silence_threshold(sw, &frames);
    SV_ASSERT(rc >= 0);
    std::cout << "getSilenceThreshold -> " << frames << '\n';
    rc = snd_pcm_sw_params_get_silence_size(sw, &frames);
    SV_ASSERT(rc >= 0);
    std::cout << "getSilenceSize      -> " << frames << '\n';
    snd_pcm_sw_params_free(sw);
}
