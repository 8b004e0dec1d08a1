/*
 * Keeps a cached picture of the selector's inputs and versions from received frames, and sends its
 * output settings as one complete frame. Most public calls first drain the transport through
 * processAll, so they work on the newest queued status. Settings go through vSendQueued into a
 * small state machine: one frame is sent, its ack is awaited, and frames made meanwhile wait in a
 * queue. Received acks drive the same machine from vDispatch, so it advances only while incoming
 * frames are processed or its timer event arrives.
 */
#include "Hardware/VideoSelectorProtocol.h"

#include "Tools/SvAssert.h"

#include <cstdio>

namespace VideoSelectorProtocol
{
namespace
{
constexpr uint8_t kVersion = 1;
constexpr uint8_t kStatus = 3;
constexpr uint8_t kSettings = 4;
constexpr uint8_t kSecondVersion = 253;
constexpr uint8_t kAck = 254;

SRawPacket packet(std::initializer_list<uint8_t> bytes)
{
    SRawPacket p;
    std::copy(bytes.begin(), bytes.end(), p.data.begin());
    p.length = static_cast<int>(bytes.size());
    return p;
}

// Turns a byte of hundredths into text: 123 becomes "1.23" and 7 becomes "0.07".
std::string hundredths(uint8_t v)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%3.2f", v / 100.0);
    return buffer;
}

// Cameras count from 1: camera 3 gives 0x04 and camera 8 gives 0x80. A number outside 1..8 gives 0
// and so adds nothing to a mask.
uint8_t bit(int camera) { return camera >= 1 && camera <= 8 ? static_cast<uint8_t>(1u << (camera - 1)) : 0; }
} // namespace

CVideoSelector::CVideoSelector(CTransport* transport) : m_pTransport(transport) {}

void CVideoSelector::processAll()
{
    while (m_pTransport->hasPacket(0))
        processIncoming(0);
}

// The same waitMs goes to every getPacket call, so it is not a budget for the whole loop.
void CVideoSelector::processIncoming(int waitMs)
{
    SRawPacket p;
    while (m_pTransport->getPacket(p, waitMs))
        vDispatch(p);
}

void CVideoSelector::vDispatch(const SRawPacket& p)
{
    const auto& d = p.data;
    // Version replies and acks are not acknowledged; every other kind is, even one the switch
    // below ignores. The ack names the kind it answers.
    if (d[0] != kVersion && d[0] != kSecondVersion && d[0] != kAck)
        m_pTransport->sendPacket(packet({kAck, d[0], 0}), iWait());
    switch (d[0])
    {
    case kStatus:
        m_iInputCount = d[1];
        m_usDetected = d[2];
        m_usActive = d[3];
        break;
    case kVersion:
        m_version = hundredths(d[2]);
        m_letter.clear();
        // Only an ASCII letter is kept; with any other byte the letter stays empty.
        if ((d[3] >= 'a' && d[3] <= 'z') || (d[3] >= 'A' && d[3] <= 'Z'))
            m_letter = std::string(1, static_cast<char>(d[3]));
        m_bFirmwareKnown = true;
        break;
    case kSecondVersion:
        m_second = hundredths(d[2]);
        m_bSecondKnown = true;
        break;
    case kAck:
        // The id must be stored before the event, because vHandleEvent compares it with the
        // current frame.
        m_uiAckId = d[1];
        m_uiAckStatus = d[2];
        vHandleEvent(1);
        break;
    default: break;
    }
}

// Returns false with empty texts until a reply has been processed. While the version is unknown
// each call sends another request, so a caller can poll with refresh false; refresh true discards
// the cached version first.
bool CVideoSelector::bGetVersion(std::string& version, std::string& letter, bool refresh, bool wait)
{
    processAll();
    if (refresh || !m_bFirmwareKnown)
    {
        m_bFirmwareKnown = false;
        m_version.clear();
        m_letter.clear();
        m_pTransport->sendPacket(packet({kVersion}), 50);
        // Frames reach the transport only from the event loop: this sees what is already queued.
        if (wait)
            while (m_pTransport->hasPacket(0))
                processIncoming(0);
    }
    version = m_version;
    letter = m_letter;
    return m_bFirmwareKnown;
}

// Sends a request on every call but answers from an earlier reply, so the reply to this request
// shows up in a later call.
bool CVideoSelector::bGetSecondVersion(std::string& text)
{
    processAll();
    m_pTransport->sendPacket(packet({kSecondVersion}), iWait());
    text = m_bSecondKnown ? m_second : std::string();
    return m_bSecondKnown;
}

uint32_t CVideoSelector::uiGetInputCount()
{
    processAll();
    return static_cast<uint32_t>(m_iInputCount);
}
uint16_t CVideoSelector::usGetDetectedMask()
{
    processAll();
    return m_usDetected;
}
uint16_t CVideoSelector::usGetActiveMask()
{
    processAll();
    return m_usActive;
}

uint8_t CVideoSelector::ucMaskOf(const CCameraList& cameras)
{
    uint8_t mask = 0;
    for (int c : cameras)
        mask = static_cast<uint8_t>(mask | bit(c));
    return mask;
}

// Two cameras are split, {1, 3} giving primary 0x01 and secondary 0x04. Any other number goes into
// the primary mask together, {1, 2, 3} giving 0x07. An empty list, or one longer than the input
// count, changes and sends nothing.
void CVideoSelector::vSelectInputs(const CCameraList& cameras)
{
    processAll();
    if (cameras.empty() || static_cast<int>(cameras.size()) > m_iInputCount)
        return;
    m_ucPrimary = 0;
    m_ucSecondary = 0;
    if (cameras.size() == 2)
    {
        m_ucPrimary = bit(*cameras.begin());
        m_ucSecondary = bit(*cameras.rbegin());
    }
    else
        m_ucPrimary = ucMaskOf(cameras);
    vSendSettings();
}

void CVideoSelector::vSetMirrored(int camera, bool on)
{
    processAll();
    if (camera < 1 || camera > m_iInputCount)
        return;
    m_ucMirror = static_cast<uint8_t>(on ? (m_ucMirror | bit(camera)) : (m_ucMirror & ~bit(camera)));
    vSendSettings();
}

void CVideoSelector::vSetFlipped(int camera, bool on)
{
    processAll();
    if (camera < 1 || camera > m_iInputCount)
        return;
    m_ucFlip = static_cast<uint8_t>(on ? (m_ucFlip | bit(camera)) : (m_ucFlip & ~bit(camera)));
    vSendSettings();
}

// Replaces the whole mask, where vSetMirrored changes one camera's bit. An empty list is ignored,
// so it does not clear the mask.
void CVideoSelector::vSetMirroredMask(const CCameraList& cameras)
{
    processAll();
    if (cameras.empty() || static_cast<int>(cameras.size()) > m_iInputCount)
        return;
    m_ucMirror = ucMaskOf(cameras);
    vSendSettings();
}

void CVideoSelector::vSetFlippedMask(const CCameraList& cameras)
{
    processAll();
    if (cameras.empty() || static_cast<int>(cameras.size()) > m_iInputCount)
        return;
    m_ucFlip = ucMaskOf(cameras);
    vSendSettings();
}

void CVideoSelector::vSetShowLogo(bool show)
{
    m_bShowLogo = show;
    vSendSettings();
}

void CVideoSelector::vSetOutputFlag(bool flag)
{
    m_bOutputFlag = flag;
    vSendSettings();
}

// Steps from the lowest active camera to the next higher detected one, without wrapping. With
// cameras 1, 2 and 4 detected and 2 active, 3 is skipped and 4 selected. m_usActive changes only
// with a status frame, so a second call before that picks the same camera again.
void CVideoSelector::vActivateNextInput()
{
    processAll();
    if (m_usDetected == 0 || m_usActive == m_usDetected)
        return;
    const int count = std::min(m_iInputCount, 8);
    int from = count + 1;
    if (m_usActive != 0)
        for (int c = 1; c <= 8; ++c)
            if (m_usActive & bit(c))
            {
                from = c;
                break;
            }
    // Without an active input the search starts above the last one and walks down.
    if (m_usActive == 0)
    {
        for (int c = count; c >= 1; --c)
            if (m_usDetected & bit(c))
                return vSelectInputs({c});
        return;
    }
    for (int c = from + 1; c <= count; ++c)
        if (m_usDetected & bit(c))
            return vSelectInputs({c});
}

void CVideoSelector::vActivatePrevInput()
{
    processAll();
    if (m_usDetected == 0 || m_usActive == m_usDetected)
        return;
    const int count = std::min(m_iInputCount, 8);
    // Without an active input the lowest detected camera is taken, the mirror image of
    // vActivateNextInput.
    if (m_usActive == 0)
    {
        for (int c = 1; c <= count; ++c)
            if (m_usDetected & bit(c))
                return vSelectInputs({c});
        return;
    }
    int from = 1;
    for (int c = 1; c <= 8; ++c)
        if (m_usActive & bit(c))
        {
            from = c;
            break;
        }
    for (int c = from - 1; c >= 1; --c)
        if (m_usDetected & bit(c))
            return vSelectInputs({c});
}

void CVideoSelector::vSendSettings()
{
    const uint8_t flags = static_cast<uint8_t>((m_bShowLogo ? 2 : 0) | (m_bOutputFlag ? 1 : 0));
    vSendQueued(packet({kSettings, m_ucPrimary, m_ucSecondary, m_ucMirror, m_ucFlip, flags}), iWait());
}

void CVideoSelector::vSendQueued(const SRawPacket& p, int waitMs)
{
    m_current = p;
    m_iCurrentWait = waitMs;
    vHandleEvent(0);
}

// State 0 is idle, state 1 waits for an ack. Event 0 brings a new frame in m_current, event 1 an
// ack, and any other event in state 1 counts as a timeout. An ack that arrives while idle is
// ignored.
void CVideoSelector::vHandleEvent(int event)
{
    if (m_iState == 0)
    {
        if (event != 1)
            vTransmit();
        return;
    }
    switch (event)
    {
    case 0: vQueuePacket(); break;
    case 1:
        // Acks are matched by kind alone; one for another kind leaves the timer running.
        if (m_uiAckId == m_current.data[0])
        {
            vStopAckTimer();
            vStartNext();
        }
        break;
    default:
        // A frame goes out once and then up to kMaxRetries times more; after that it is given up
        // so that the queue can move on.
        if (++m_iRetries > kMaxRetries)
        {
            vStopAckTimer();
            vStartNext();
        }
        else
        {
            vStopAckTimer();
            vStartAckTimer(kAckTimeoutMs);
            m_pTransport->sendPacket(m_current, m_iCurrentWait);
        }
        break;
    }
}

void CVideoSelector::vTransmit()
{
    // Each frame starts with its full number of retries.
    m_iRetries = 0;
    m_pTransport->sendPacket(m_current, m_iCurrentWait);
    vStartAckTimer(kAckTimeoutMs);
    m_iState = 1;
}

// Callers stop the ack timer first, since vTransmit starts it again for the next frame.
void CVideoSelector::vStartNext()
{
    if (m_clPacketQueue.empty())
    {
        m_iState = 0;
        return;
    }
    m_current = m_clPacketQueue.front();
    m_iCurrentWait = m_clTimeoutQueue.front();
    m_clPacketQueue.pop_front();
    m_clTimeoutQueue.pop_front();
    vTransmit();
}

void CVideoSelector::vQueuePacket()
{
    // Settings packets carry the complete output state: a waiting one is replaced by the newer.
    bool merged = false;
    if (m_current.data[0] == kSettings)
        for (size_t i = 0; i < m_clPacketQueue.size(); ++i)
            if (m_clPacketQueue[i].data[0] == kSettings)
            {
                // The newer frame takes over the waiting one's place in the queue, and its wait
                // must move with it: both queues are read by the same index.
                m_clPacketQueue[i] = m_current;
                m_clTimeoutQueue[i] = m_iCurrentWait;
                merged = true;
                break;
            }
    if (!merged)
    {
        m_clPacketQueue.push_back(m_current);
        m_clTimeoutQueue.push_back(m_iCurrentWait);
        // Beyond the limit the oldest waiting frame is dropped, from both queues to keep them
        // paired.
        if (m_clPacketQueue.size() > kMaxQueued)
        {
            m_clPacketQueue.pop_front();
            m_clTimeoutQueue.pop_front();
        }
    }
    SV_ASSERT(m_clPacketQueue.size() == m_clTimeoutQueue.size());
}
} // namespace VideoSelectorProtocol
