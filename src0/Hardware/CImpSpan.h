// One implement of a rate controller: up to 31 sections side by side, the channels that feed them
// and where the implement sits. From this it derives its swaths (every group of adjacent sections
// that can be on while its neighbours are off) and runs the auto-hold cycle, which combines the
// caller's verdicts on the swaths' test points into the span's section status.
#pragma once

#include "Define/CDefine.h"
#include "Hardware/CSwath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPosition;

class CImpSpan
{
public:
    // Data states of the received records; 2 is never produced here.
    static constexpr int I_NEED_IT = 0;
    static constexpr int I_NEW_DATA = 1;
    static constexpr int I_CHANGED_DATA = 3;

    struct SStaticSpanData
    {
        int iDataState = I_NEED_IT;
        int iSpanSections = 0;
        std::uint32_t uiChannels = 0; // channels used by the span
        int iReserved = 0;
        float afWidths[CDefine::I_MAX_SEGMENTS] = {}; // metres; 0 beyond the section count
    };

    struct SDynamicSpanData
    {
        int iDataState = I_NEED_IT;
        std::uint32_t uiActiveChannels = 0;
        float fTotalWidth = 0.0F;  // metres fed by the active channels
        float fCenterShift = 0.0F; // lateral shift of their centre, metres
    };

    struct SSpanOffsetData
    {
        int iDataState = I_NEED_IT;
        unsigned char ucOrigin = 'C'; // 'C', 'L' or 'R'
        float fLateral = 0.0F;        // lateral position of the span's centre, metres
        float fForeAft = 0.0F;        // metres, positive ahead
        float fThird = 0.0F;
        int iValue = 0;
    };

    // Spans made this way (a controller's array) are numbered later through vInit.
    CImpSpan();
    explicit CImpSpan(int iSpanNumber);
    ~CImpSpan() = default;
    CImpSpan(const CImpSpan&) = delete;
    CImpSpan& operator=(const CImpSpan&) = delete;

    void vInit(int iSpanNumber);
    void vReset();
    int iGetSpanNumber() const { return m_iSpanNumber; }

    int iSetStatSpanData(const SStaticSpanData* pstData);
    // With bComputeWidth the record's total width is computed from the static data. The record
    // gets the centre shift of its channels.
    int iSetDynSpanData(SDynamicSpanData* pstData, bool bComputeWidth, bool bUnused);
    int iSetSpanOffsetData(const SSpanOffsetData* pstData);
    // 0 and the record while it is new, else 1.
    int iGetStatSpanData(SStaticSpanData* pstOut) const;
    int iGetDynSpanData(SDynamicSpanData* pstOut) const;
    int iGetSpanOffsetData(SSpanOffsetData* pstOut) const;

    // 0: the active total width; i >= 1: the width of section i counted from 1.
    float fWidth(int iSection) const;

    // Both as one-bit masks (bit i for section i, bit c for channel c + 1); 1 for any other mask.
    int iSetSectionChannel(std::uint32_t uiSectionBit, std::uint32_t uiChannelBit);
    // The channel (1..32) feeding section iSection (counted from 1); 0 for none or several.
    int iGetSectionChannel(int iSection) const;
    // The section (counted from 1) fed by exactly channel iChannel, or 0.
    int iGetChannelSection(int iChannel) const;
    // The channels the span's swaths are made for; must be set before iCreateSwaths.
    void vSetChannelMask(std::uint32_t uiMask) { m_iChannelMask = uiMask; }

    void vSetName(const char* pcName);
    // At most uiLen characters and a terminating zero (out holds uiLen + 1 bytes).
    void vGetName(char* pcOut, unsigned uiLen) const;

    std::uint32_t uiGetStatus() const { return m_uiStatus; }
    std::uint32_t uiGetAllSectionsMask() const { return m_uiAllSections; }
    // Changes of any span's status since the program started.
    static unsigned long ulStatusChanges();

    // 1 when the span has no sections, else 0.
    int iCreateSwaths(double dForeAftCorrection);
    void vUpdateSwaths(const CPosition* pclPos, double dHeading);
    // The swaths in a ring: the first comes back after the last. Null without swaths.
    CSwath* pclGetNextSwath();
    void vFlagSwaths(int iFlag);
    CSwath* pclGetSwath(unsigned long ulOnPattern) const;
    // 0 none active, 1 active only left, 2 only right (or centred), 3 both.
    int iGetSide() const;
    // Centre and width of the widest active swath, or of the full swath when none is active.
    double dGetActiveCenter(double* pdX, double* pdY) const;
    int iSwathCount() const { return static_cast<int>(m_swaths.size()); }
    const CSwath* pclGetFullSwath() const { return m_pclFullSwath; }
    double dGetWidestWidth() const { return m_dWidestWidth; }
    double dGetSectionPosition(int i) const { return m_adSectionPosition.at(i); }
    double dGetEffectiveWidth(int i) const { return m_adEffectiveWidth.at(i); }

    // Auto-hold: walk the test points, report a verdict for each, and the cycle's end sets the status.
    void vSetAutoHoldMode(int iMode, double dLimit);
    int iGetAutoHoldMode() const { return m_iAutoHoldMode; }
    void vStartAHCycle();
    // The next test point and its swath's on-pattern; 0 at the end of the cycle.
    std::uint32_t uiGetNextAHPos(double& dX, double& dY);
    void vReportAHVerdict(std::uint32_t uiPattern, bool bVerdict);
    float fGetHoldValue() const { return m_fHoldValue; }
    float fGetHoldLimit() const { return m_fHoldLimit; }
    bool bIsInverted() const { return m_ucInvert != 0; }

private:
    void vSetStatus(std::uint32_t uiStatus);
    bool bFed(int iSection, std::uint32_t uiChannels) const;
    float fFedWidth(std::uint32_t uiChannels) const;
    float fCenterShift(std::uint32_t uiChannels) const;
    void vFinishAHCycle();

    int m_iSpanNumber = 0;
    std::uint32_t m_iChannelMask = 0;
    std::uint32_t m_uiAllSections = 0xFFFFFFFFU;
    std::uint32_t m_uiStatus = 0xFFFFFFFFU;
    SStaticSpanData stStaticData;
    SDynamicSpanData stDynamicData;
    SSpanOffsetData stOffsetData;
    float m_fHoldValue = 0.0F;
    float m_fHoldLimit = 0.5F;
    unsigned char m_ucInvert = 0;
    int m_iAutoHoldMode = CSwath::I_AH_NONE;
    int m_iAHStep = 0;
    std::vector<std::unique_ptr<CSwath>> m_swaths; // list order, head first
    size_t m_uiNextSwath = 0;
    size_t m_uiAHCursor = 0;
    bool m_bAHDone = false;
    std::array<double, CDefine::I_MAX_SEGMENTS> m_adEffectiveWidth{};
    std::array<double, CDefine::I_MAX_SEGMENTS> m_adSectionPosition{};
    CSwath* m_pclFullSwath = nullptr;
    double m_dWidestWidth = 0.0;
    std::string m_strName;
    std::array<std::uint32_t, CDefine::I_MAX_SEGMENTS> m_auiSectionChannels{};
    int m_iForeAftSide = 3;
    std::array<std::uint32_t, 3> m_auiVerdicts{};
};
