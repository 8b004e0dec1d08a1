// The video selector's protocol engine: versions, the status of its inputs, and the output settings
// sent one at a time against the module's acknowledgement (100 ms apart, at most ten transmissions).
#pragma once

#include "Hardware/VideoSelectorTransport.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>

namespace VideoSelectorProtocol
{
using CCameraList = std::set<int>;
using UIActiveInputsMask = uint16_t;
using UICamerasDetectedMask = uint16_t;

class CVideoSelector
{
public:
    static constexpr int kAckTimeoutMs = 100;
    static constexpr int kMaxRetries = 9;
    // Waiting settings are merged into one packet; other packets wait up to this many, the oldest
    // giving way, so a module that never answers does not grow memory.
    static constexpr size_t kMaxQueued = 20;

    explicit CVideoSelector(CTransport* transport);
    virtual ~CVideoSelector() = default;

    void processAll();
    void processIncoming(int waitMs);
    bool bGetVersion(std::string& version, std::string& letter, bool refresh, bool wait);
    bool bGetSecondVersion(std::string& text);
    uint32_t uiGetInputCount();
    uint16_t usGetDetectedMask();
    uint16_t usGetActiveMask();
    void vSelectInputs(const CCameraList& cameras);
    void vSetMirrored(int camera, bool on);
    void vSetFlipped(int camera, bool on);
    void vSetMirroredMask(const CCameraList& cameras);
    void vSetFlippedMask(const CCameraList& cameras);
    void vSetShowLogo(bool show);
    void vSetOutputFlag(bool flag);
    void vActivateNextInput();
    void vActivatePrevInput();
    void vOnAckTimer() { vHandleEvent(2); }
    size_t queuedPackets() const { return m_clPacketQueue.size(); }

protected:
    virtual void vStartAckTimer(int ms) = 0;
    virtual void vStopAckTimer() = 0;

private:
    void vDispatch(const SRawPacket& p);
    void vSendSettings();
    void vSendQueued(const SRawPacket& p, int waitMs);
    void vHandleEvent(int event);
    void vTransmit();
    void vStartNext();
    void vQueuePacket();
    int iWait() const { return m_bFirmwareKnown ? -1 : 50; }
    static uint8_t ucMaskOf(const CCameraList& cameras);

    CTransport* m_pTransport;
    bool m_bFirmwareKnown = false;
    std::string m_version;
    std::string m_letter;
    bool m_bSecondKnown = false;
    std::string m_second;
    int m_iInputCount = 1;
    uint16_t m_usDetected = 0;
    uint16_t m_usActive = 0;
    uint32_t m_uiAckId = 0;
    uint32_t m_uiAckStatus = 0;
    int m_iRetries = 0;
    SRawPacket m_current;
    int m_iCurrentWait = 0;
    std::deque<SRawPacket> m_clPacketQueue;
    std::deque<int> m_clTimeoutQueue;
    int m_iState = 0;
    uint8_t m_ucPrimary = 0;
    uint8_t m_ucSecondary = 0;
    uint8_t m_ucMirror = 0;
    uint8_t m_ucFlip = 0;
    bool m_bOutputFlag = false;
    bool m_bShowLogo = false;
};
} // namespace VideoSelectorProtocol
