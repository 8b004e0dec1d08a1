/*
 * Turns an implement's section layout into swaths and lets auto-hold verdicts on their test points
 * decide the section status. Layout, active channels, offsets, section channels and the channel
 * mask have to be in place before iCreateSwaths builds the list that vUpdateSwaths, the lookups
 * and auto-hold work on. An auto-hold pass alternates uiGetNextAHPos and vReportAHVerdict, which
 * share one cursor and step, until the former returns 0; at that moment the status and the hold
 * value change. Swath pointers handed out die when the list is rebuilt or reset.
 */
#include "Hardware/CImpSpan.h"

#include "Geodetic/CPosition.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{
unsigned long g_ulStatusChanges = 0;

// Sections further apart than this belong to different runs: no swath spans the gap.
constexpr double kRunGap = 0.25;
// Widths and offsets closer than this count as unchanged.
constexpr float kSameData = 0.01F;
// Change of the hold value per finished cycle: with the default limit of 0.5 it takes two cycles
// from 0 to the end.
constexpr float kHoldStep = 0.25F;

bool bSingleBit(std::uint32_t m)
{
    return std::popcount(m) == 1;
}
} // namespace

CImpSpan::CImpSpan()
{
    vReset();
}

CImpSpan::CImpSpan(int iSpanNumber)
{
    SV_ASSERT(0 < iSpanNumber);
    SV_ASSERT(CDefine::I_MAX_SPANS >= iSpanNumber);
    vInit(iSpanNumber);
}

void CImpSpan::vInit(int iSpanNumber)
{
    m_iSpanNumber = iSpanNumber;
    vReset();
}

void CImpSpan::vReset()
{
    // Everything but the span number goes back to its starting value. m_pclFullSwath has to be
    // cleared along with the list, because it points into it without owning anything.
    m_iChannelMask = 0;
    m_iAutoHoldMode = CSwath::I_AH_NONE;
    m_uiAllSections = 0xFFFFFFFFU;
    vSetStatus(0xFFFFFFFFU);
    m_swaths.clear();
    m_strName.clear();
    m_uiNextSwath = 0;
    vStartAHCycle();
    m_adEffectiveWidth.fill(0.0);
    m_adSectionPosition.fill(0.0);
    m_auiSectionChannels.fill(0);
    m_pclFullSwath = nullptr;
    m_dWidestWidth = 0.0;
    stStaticData = SStaticSpanData();
    stDynamicData = SDynamicSpanData();
    stOffsetData = SSpanOffsetData();
    m_iForeAftSide = 3;
    m_fHoldValue = 0.0F;
    m_fHoldLimit = 0.5F;
    m_ucInvert = 0;
}

unsigned long CImpSpan::ulStatusChanges()
{
    return g_ulStatusChanges;
}

void CImpSpan::vSetStatus(std::uint32_t uiStatus)
{
    // Setting the same status again is not counted, so a reset of a span still at its starting
    // status leaves the counter alone.
    if (uiStatus != m_uiStatus)
        ++g_ulStatusChanges;
    m_uiStatus = uiStatus;
}

int CImpSpan::iSetStatSpanData(const SStaticSpanData* pstData)
{
    SV_ASSERT(pstData->iSpanSections < CDefine::I_MAX_SEGMENTS);
    SV_ASSERT(pstData->iSpanSections > 0);
    const int n = pstData->iSpanSections;
    bool bChanged = false;
    int iState = stStaticData.iDataState;
    // A first record becomes I_NEW_DATA, a later one that differs in section count or in a width
    // becomes I_CHANGED_DATA, and a repeat keeps the state it had. A width going from 3.000 to
    // 3.005 is a repeat, to 3.020 a change.
    if (iState == I_NEED_IT)
    {
        iState = I_NEW_DATA;
        bChanged = true;
    }
    else
    {
        bChanged = n != stStaticData.iSpanSections;
        for (int i = 0; i < n && !bChanged; ++i)
            bChanged = std::fabs(pstData->afWidths[i] - stStaticData.afWidths[i]) > kSameData;
        if (bChanged)
            iState = I_CHANGED_DATA;
    }
    if (stStaticData.iDataState != 2 || bChanged)
    {
        // The copy also replaces uiChannels, so bits added earlier by iSetSectionChannel last only
        // if the new record carries them. It brings in the caller's iDataState too, which is why
        // the computed state is written afterwards.
        stStaticData = *pstData;
        for (int i = n; i < CDefine::I_MAX_SEGMENTS; ++i)
            stStaticData.afWidths[i] = 0.0F;
    }
    stStaticData.iDataState = iState;
    // Three sections give 0b111. The section count has to stay below 32, as shifting a 32-bit
    // value by 32 is undefined.
    m_uiAllSections = (1U << n) - 1U;
    // Even a repeated record switches all sections back on and so discards the result of the last
    // auto-hold cycle.
    vSetStatus(m_uiAllSections);
    return 0;
}

bool CImpSpan::bFed(int iSection, std::uint32_t uiChannels) const
{
    return (m_auiSectionChannels[iSection] & uiChannels) != 0;
}

float CImpSpan::fFedWidth(std::uint32_t uiChannels) const
{
    float f = 0.0F;
    for (int i = 0; i < stStaticData.iSpanSections; ++i)
    {
        if (bFed(i, uiChannels))
            f += stStaticData.afWidths[i];
    }
    return f;
}

float CImpSpan::fCenterShift(std::uint32_t uiChannels) const
{
    const int n = stStaticData.iSpanSections;
    if (uiChannels == 0 || n <= 1)
        return 0.0F;
    // Unfed sections at either end move the centre of what is fed away from them.
    float f = 0.0F;
    // Each unfed end section shifts the centre by half its width. Four sections of 2 m with the
    // last one unfed leave 6 m centred 1 m to the left, so the result is -1. Unfed sections
    // between fed ones do not count.
    for (int i = 0; i < n && !bFed(i, uiChannels); ++i)
        f += stStaticData.afWidths[i] / 2.0F;
    for (int i = n - 1; i >= 0 && !bFed(i, uiChannels); --i)
        f -= stStaticData.afWidths[i] / 2.0F;
    return f;
}

int CImpSpan::iSetDynSpanData(SDynamicSpanData* pstData, bool bComputeWidth, bool)
{
    // Checks the value the caller passed, before it may be overwritten, so the field must be
    // initialised even when the width is to be computed.
    SV_ASSERT(pstData->fTotalWidth < 10000.0f);
    SV_ASSERT(CDefine::I_MAX_SEGMENTS >= stStaticData.iSpanSections);
    if (bComputeWidth)
    {
        SV_ASSERT(I_NEED_IT != stStaticData.iDataState);
        pstData->fTotalWidth = fFedWidth(pstData->uiActiveChannels);
    }
    pstData->fCenterShift = fCenterShift(pstData->uiActiveChannels);
    stDynamicData = *pstData;
    // The state is set on the stored copy; the caller's record keeps its own.
    stDynamicData.iDataState = I_NEW_DATA;
    return 0;
}

int CImpSpan::iSetSpanOffsetData(const SSpanOffsetData* pstData)
{
    SV_ASSERT(pstData->ucOrigin == 'C' || pstData->ucOrigin == 'L' || pstData->ucOrigin == 'R');
    const bool bHad = stOffsetData.iDataState != I_NEED_IT;
    const bool bSame = bHad && pstData->ucOrigin == stOffsetData.ucOrigin &&
                       std::fabs(pstData->fLateral - stOffsetData.fLateral) <= kSameData &&
                       std::fabs(pstData->fForeAft - stOffsetData.fForeAft) <= kSameData &&
                       std::fabs(pstData->fThird - stOffsetData.fThird) <= kSameData &&
                       pstData->iValue == stOffsetData.iValue;
    if (bSame)
    {
        const int iState = stOffsetData.iDataState;
        if (iState != 2)
            stOffsetData = *pstData;
        // Small differences are stored although the record counts as the same, so the state has to
        // be restored after the copy.
        stOffsetData.iDataState = iState;
        return 0;
    }
    stOffsetData = *pstData;
    stOffsetData.iDataState = bHad ? I_CHANGED_DATA : I_NEW_DATA;
    return 0;
}

int CImpSpan::iGetStatSpanData(SStaticSpanData* pstOut) const
{
    // On 1 the output is left untouched. Reading does not consume the record: it can be fetched
    // again while its state stays new.
    if (stStaticData.iDataState != I_NEW_DATA)
        return 1;
    *pstOut = stStaticData;
    return 0;
}

int CImpSpan::iGetDynSpanData(SDynamicSpanData* pstOut) const
{
    if (stDynamicData.iDataState != I_NEW_DATA)
        return 1;
    *pstOut = stDynamicData;
    return 0;
}

int CImpSpan::iGetSpanOffsetData(SSpanOffsetData* pstOut) const
{
    if (stOffsetData.iDataState != I_NEW_DATA)
        return 1;
    *pstOut = stOffsetData;
    return 0;
}

float CImpSpan::fWidth(int iSection) const
{
    // Sections are counted from 1 here, so the last one is the section count itself.
    SV_ASSERT(iSection <= stStaticData.iSpanSections);
    SV_ASSERT(iSection >= 0);
    if (iSection == 0)
        return stDynamicData.fTotalWidth;
    return stStaticData.afWidths[iSection - 1];
}

int CImpSpan::iSetSectionChannel(std::uint32_t uiSectionBit, std::uint32_t uiChannelBit)
{
    if (!bSingleBit(uiSectionBit) || !bSingleBit(uiChannelBit))
        return 1;
    // Bit 0b100 selects index 2. This assigns rather than adds, so a second call for a section
    // replaces its channel.
    m_auiSectionChannels[std::countr_zero(uiSectionBit)] = uiChannelBit;
    stStaticData.uiChannels |= uiChannelBit;
    return 0;
}

int CImpSpan::iGetSectionChannel(int iSection) const
{
    if (iSection < 1 || iSection > CDefine::I_MAX_SEGMENTS)
        return 0;
    const std::uint32_t m = m_auiSectionChannels[iSection - 1];
    return bSingleBit(m) ? std::countr_zero(m) + 1 : 0;
}

int CImpSpan::iGetChannelSection(int iChannel) const
{
    if (iChannel < 1 || iChannel > 32)
        return 0;
    const std::uint32_t m = 1U << (iChannel - 1);
    for (int i = 0; i < stStaticData.iSpanSections; ++i)
    {
        if (m_auiSectionChannels[i] == m)
            return i + 1;
    }
    return 0;
}

void CImpSpan::vSetName(const char* pcName)
{
    m_strName = pcName != nullptr ? pcName : "";
}

void CImpSpan::vGetName(char* pcOut, unsigned uiLen) const
{
    const size_t n = std::min<size_t>(uiLen, m_strName.size());
    std::memcpy(pcOut, m_strName.data(), n);
    pcOut[n] = '\0';
}

int CImpSpan::iCreateSwaths(double dForeAftCorrection)
{
    const int n = stStaticData.iSpanSections;
    if (n == 0)
        return 1;
    SV_ASSERT(m_iChannelMask);

    m_swaths.clear();
    m_uiNextSwath = 0;
    m_pclFullSwath = nullptr;
    m_dWidestWidth = 0.0;

    // A section counts as wide as everything its channels feed.
    double dTotal = 0.0;
    for (int i = 0; i < n; ++i)
    {
        // Sections of 3 m and 4 m on one channel each count as 7 m, since that channel switches
        // both.
        m_adEffectiveWidth[i] = fFedWidth(m_auiSectionChannels[i]);
        dTotal += m_adEffectiveWidth[i];
    }
    // Positions are left edges, with the whole centred on the lateral offset: four sections of 3 m
    // and an offset of 1 give -5, -2, 1 and 4.
    m_adSectionPosition[0] = stOffsetData.fLateral - dTotal / 2.0;
    for (int i = 1; i < n; ++i)
        m_adSectionPosition[i] = m_adSectionPosition[i - 1] + m_adEffectiveWidth[i - 1];
    stDynamicData.fTotalWidth = fFedWidth(stDynamicData.uiActiveChannels);

    std::vector<int> runStarts{0};
    for (int j = 1; j < n; ++j)
    {
        // Each position adds the effective width of the section before it, so the gap equals the
        // difference between that section's own and effective widths. A section that shares its
        // channel, or has none, therefore ends its run.
        if (std::fabs(m_adSectionPosition[j - 1] + stStaticData.afWidths[j - 1] - m_adSectionPosition[j]) > kRunGap)
            runStarts.push_back(j);
    }
    // The closing entry lets each run end just before the next start: {0, 3, 5} means sections 0
    // to 2 and 3 to 4.
    runStarts.push_back(n);

    // A negative correction moves the swaths ahead, a positive one back.
    if (dForeAftCorrection < -0.01)
        m_iForeAftSide = 2;
    else if (dForeAftCorrection > 0.01)
        m_iForeAftSide = 3;
    const double dForeAft = stOffsetData.fForeAft;
    for (size_t r = 0; r + 1 < runStarts.size(); ++r)
    {
        const int a = runStarts[r];
        const int b = runStarts[r + 1] - 1;
        const int m = b - a + 1;
        // Takes every group of k adjacent sections, so a run of 3 yields 3 + 2 + 1 = 6 swaths.
        for (int k = 1; k <= m; ++k)
        {
            for (int f = a; f + k - 1 <= b; ++f)
            {
                std::uint32_t uiOn = 0;
                double dWidth = 0.0;
                for (int s = f; s < f + k; ++s)
                {
                    uiOn |= 1U << s;
                    dWidth += m_adEffectiveWidth[s];
                }
                // The mask adds the neighbours that must be off. In a run of sections 0 to 3, the
                // group 1 to 2 has on-pattern 0b0110 and mask 0b1111, while 0 to 1 has 0b0011 and
                // 0b0111. The tests keep the mask inside the run and avoid a negative shift.
                std::uint32_t uiMask = uiOn;
                if (f > a)
                    uiMask |= 1U << (f - 1);
                if (f + k <= b)
                    uiMask |= 1U << (f + k);

                auto swath = std::make_unique<CSwath>();
                swath->vSetMasks(uiMask, uiOn);
                swath->vSetWidth(dWidth);
                const double L = m_adSectionPosition[f] + dWidth / 2.0;
                // Offsets are passed as a side and a positive distance: a centre at -1.5 becomes
                // side 0 and 1.5.
                swath->vAddOffset(L < 0.0 ? 0 : 1, std::fabs(L));
                if (dForeAft > 0.01)
                    swath->vAddOffset(2, std::fabs(dForeAft));
                else if (dForeAft < -0.01)
                    swath->vAddOffset(3, std::fabs(dForeAft));
                if (std::fabs(dForeAftCorrection) > 0.01)
                    swath->vAddOffset(m_iForeAftSide, std::fabs(dForeAftCorrection));

                // Taken before the move empties the unique_ptr. The swath itself stays where it is
                // on the heap when later insertions shift the list.
                CSwath* p = swath.get();
                m_swaths.insert(m_swaths.begin(), std::move(swath));
                // The first of equally wide swaths wins. If no section is fed, all widths are 0
                // and m_pclFullSwath stays null.
                if (dWidth > m_dWidestWidth)
                {
                    m_dWidestWidth = dWidth;
                    m_pclFullSwath = p;
                }
            }
        }
    }
    // The old cursor and verdicts belong to the list just replaced.
    vStartAHCycle();
    return 0;
}

void CImpSpan::vUpdateSwaths(const CPosition* pclPos, double dHeading)
{
    if (m_swaths.empty())
        SV_FAIL("iSwathCnt");
    // Stays 0, meaning no section on, unless both records are in state I_NEW_DATA. With sections
    // on channels 1, 1 and 2 and channel 1 active it becomes 0b011.
    std::uint32_t uiPattern = 0;
    if (stStaticData.iDataState == I_NEW_DATA && stDynamicData.iDataState == I_NEW_DATA)
    {
        for (int i = 0; i < stStaticData.iSpanSections; ++i)
        {
            if (bFed(i, stDynamicData.uiActiveChannels))
                uiPattern |= 1U << i;
        }
    }
    for (const auto& s : m_swaths)
        s->vUpdate(uiPattern, pclPos->dGetEasting(), pclPos->dGetNorthing(), dHeading);
}

CSwath* CImpSpan::pclGetNextSwath()
{
    if (m_swaths.empty())
        return nullptr;
    CSwath* p = m_swaths[m_uiNextSwath % m_swaths.size()].get();
    m_uiNextSwath = (m_uiNextSwath + 1) % m_swaths.size();
    return p;
}

void CImpSpan::vFlagSwaths(int iFlag)
{
    for (const auto& s : m_swaths)
        s->vSetFlag(iFlag);
}

CSwath* CImpSpan::pclGetSwath(unsigned long ulOnPattern) const
{
    for (const auto& s : m_swaths)
    {
        if (s->uiGetOnPattern() == ulOnPattern)
            return s.get();
    }
    return nullptr;
}

int CImpSpan::iGetSide() const
{
    bool bRight = false;
    bool bLeft = false;
    for (const auto& s : m_swaths)
    {
        if (!s->bIsActive())
            continue;
        if (s->bIsRightSide())
            bRight = true;
        else
            bLeft = true;
    }
    if (!bRight && !bLeft)
        return 0;
    if (bRight && bLeft)
        return 3;
    return bRight ? 2 : 1;
}

double CImpSpan::dGetActiveCenter(double* pdX, double* pdY) const
{
    const CSwath* pBest = nullptr;
    for (const auto& s : m_swaths)
    {
        // The strict comparison keeps the swath nearest the head of the list when widths are
        // equal.
        if (s->bIsActive() && (pBest == nullptr || s->dGetWidth() > pBest->dGetWidth()))
            pBest = s.get();
    }
    if (pBest == nullptr)
    {
        if (m_pclFullSwath == nullptr)
            SV_FAIL("m_pclFullSwath");
        pBest = m_pclFullSwath;
    }
    *pdX = pBest->m_dCenterX;
    *pdY = pBest->m_dCenterY;
    return pBest->dGetWidth();
}

void CImpSpan::vSetAutoHoldMode(int iMode, double dLimit)
{
    if (stStaticData.iSpanSections <= 0)
        return;
    // Once a mode is chosen, vReset is what brings back I_AH_NONE, and it drops the swaths too, so
    // they must be created again before another mode is set.
    SV_ASSERT(m_iAutoHoldMode == CSwath::I_AH_NONE);
    if (m_swaths.empty())
        SV_FAIL("m_pstSwathList");
    m_iAutoHoldMode = iMode;
    // Modes 1 and 2 test the implement as a whole through its full swath; other modes are applied
    // to each swath.
    if (iMode == 1 || iMode == 2)
    {
        if (m_pclFullSwath == nullptr)
            SV_FAIL("m_pclFullSwath");
        m_pclFullSwath->vProcessAHMode(iMode);
    }
    else
    {
        for (const auto& s : m_swaths)
            s->vProcessAHMode(iMode);
    }
    // The sign of the limit is a flag and its size the full range: -2 turns inversion on and lets
    // the hold value run from -1 to 1.
    if (dLimit < 0.0)
        m_ucInvert = 1;
    m_fHoldLimit = static_cast<float>(std::fabs(dLimit * 0.5));
}

void CImpSpan::vStartAHCycle()
{
    m_uiAHCursor = 0;
    m_iAHStep = 0;
    m_auiVerdicts.fill(0);
    m_bAHDone = false;
}

std::uint32_t CImpSpan::uiGetNextAHPos(double& dX, double& dY)
{
    // The cycle has ended: nothing more until a new one starts.
    if (m_bAHDone)
        return 0;
    // Step 3 marks the current swath as finished, whether its points ran out or a verdict cut it
    // short.
    if (m_iAHStep == 3)
    {
        m_iAHStep = 0;
        ++m_uiAHCursor;
    }
    ++m_iAHStep;
    while (m_uiAHCursor < m_swaths.size() && m_swaths[m_uiAHCursor]->iGetAHMode() == CSwath::I_AH_NONE)
        ++m_uiAHCursor;
    if (m_uiAHCursor >= m_swaths.size())
    {
        vFinishAHCycle();
        return 0;
    }

    const CSwath& s = *m_swaths[m_uiAHCursor];
    const int iMode = m_iAutoHoldMode;
    // These modes use the two inner points, A and B. Setting the step to 2 after A makes its
    // verdict land in slot 1; the next call raises it to 3, so B lands in slot 2, as in mode 2.
    if (iMode == 4 || iMode == 5)
    {
        if (m_iAHStep == 1)
        {
            dX = s.m_dInnerAX;
            dY = s.m_dInnerAY;
            m_iAHStep = 2;
        }
        else
        {
            dX = s.m_dInnerBX;
            dY = s.m_dInnerBY;
        }
    }
    else if (iMode == 2)
    {
        if (m_iAHStep == 1)
        {
            dX = s.m_dCenterX;
            dY = s.m_dCenterY;
        }
        else if (m_iAHStep == 2)
        {
            dX = s.m_dInnerAX;
            dY = s.m_dInnerAY;
        }
        else
        {
            dX = s.m_dInnerBX;
            dY = s.m_dInnerBY;
        }
    }
    else
    {
        dX = s.m_dCenterX;
        dY = s.m_dCenterY;
        m_iAHStep += 2; // one point per swath
    }
    return s.uiGetOnPattern();
}

void CImpSpan::vReportAHVerdict(std::uint32_t uiPattern, bool bVerdict)
{
    if (bVerdict)
    {
        // The step left by uiGetNextAHPos picks the slot, so a verdict must be reported before the
        // next point is fetched. Slot 0 holds the centre in mode 2, while one-point modes put it
        // in slot 2.
        const size_t k = m_iAHStep == 1 ? 0 : (m_iAHStep == 2 ? 1 : 2);
        m_auiVerdicts[k] |= uiPattern;
    }
    else if (m_iAutoHoldMode == 4 || m_iAutoHoldMode == 2)
    {
        m_iAHStep = 3; // the swath's other points cannot change its outcome
    }
}

void CImpSpan::vFinishAHCycle()
{
    m_bAHDone = true;
    std::uint32_t uiHeld = 0;
    switch (m_iAutoHoldMode)
    {
    case 4:
        uiHeld = m_auiVerdicts[1] & m_auiVerdicts[2];
        break;
    case 5:
        // One held point is enough here, which is why a negative verdict in mode 5 does not skip
        // the other point.
        uiHeld = m_auiVerdicts[1] | m_auiVerdicts[2];
        break;
    case 2:
        uiHeld = m_auiVerdicts[0] & m_auiVerdicts[1] & m_auiVerdicts[2];
        break;
    default:
        uiHeld = m_auiVerdicts[2];
        break;
    }
    // Held sections go off: with three sections and 0b010 held, the status becomes 0b101.
    vSetStatus(uiHeld ^ m_uiAllSections);

    bool bUp = false;
    // Inverted, the value rises while any section is on. Otherwise mode 4 needs all sections off,
    // and the other modes need at least one off.
    if (m_ucInvert != 0)
        bUp = m_uiStatus != 0;
    else if (m_iAutoHoldMode == 4)
        bUp = m_uiStatus == 0;
    else
        bUp = m_uiStatus != m_uiAllSections;
    m_fHoldValue += bUp ? kHoldStep : -kHoldStep;
    // The value carries over between cycles and stops at the limit: 0, 0.25, 0.5, 0.5. The limit
    // must not be negative, or the bounds would cross; fabs in vSetAutoHoldMode ensures that.
    m_fHoldValue = std::clamp(m_fHoldValue, -m_fHoldLimit, m_fHoldLimit);
}
