/*
 * Decides for each boom section whether it should be on, by testing a few points of the section at
 * the place it will have reached when a switch command takes effect. vSetSectionGeometry must come
 * first: it turns widths into test fractions, and its section count bounds the loops. For each fix
 * the section lines are shifted by the predicted travel, the points are put to the applied-area
 * and boundary tests, and the covered ones are counted against the number the overlap mode
 * requires. The decision methods are const and leave the manager's own settings unchanged.
 */
#include "Guidance/CSwathManager.h"

#include "AgData/CAppliedAreaTest.h"
#include "AgData/CBoundaryTest.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Guidance/BoomSectionLines.h"
#include "Guidance/CBoomStatusProvider.h"
#include "Guidance/CLocationPredictor.h"
#include "Hardware/CVelocityProvider.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace
{
// The outer test points lie this far in from the section ends, at least and at most.
constexpr double kMinInset = 0.1;
constexpr double kMaxInset = 1.0;

enum ETestPoint
{
    NearStart = 0,
    Centre = 1,
    NearEnd = 2
};
} // namespace

// The boom status is left out of the checks below because null is allowed there: every section
// then counts as closed and is tested with the switch-on delay.
CSwathManager::CSwathManager(EOverlapMode eMode, double dDelayOn, double dDelayOff, double dSprayWidth,
                             Guidance::CAppliedAreaTest* pclAppliedTest, Guidance::CBoundaryTest* pclBoundaryTest,
                             Guidance::CLocationPredictor* pclLocationPredictor,
                             Guidance::CVelocityProvider* pclVelocity, CBoomStatusProvider* pclBoomStatus)
    : m_dDelayOn(dDelayOn), m_dDelayOff(dDelayOff), m_eOverlapMode(eMode), m_dSprayWidth(dSprayWidth),
      m_pclAppliedTest(pclAppliedTest), m_pclBoundaryTest(pclBoundaryTest),
      m_pclLocationPredictor(pclLocationPredictor), m_pclVelocity(pclVelocity), m_pclBoomStatus(pclBoomStatus)
{
    if (m_pclAppliedTest == nullptr)
        SV_FAIL("m_pclAppliedTest != __null");
    if (m_pclBoundaryTest == nullptr)
        SV_FAIL("m_pclBoundaryTest != __null");
    if (m_pclLocationPredictor == nullptr)
        SV_FAIL("m_pclLocationPredictor != __null");
    if (m_pclVelocity == nullptr)
        SV_FAIL("m_pclVelocity != __null");
}

void CSwathManager::vSetLookAhead(double dDelayOn, double dDelayOff)
{
    m_dDelayOn = dDelayOn;
    m_dDelayOff = dDelayOff;
}

void CSwathManager::vSetOverlapMode(EOverlapMode eMode)
{
    m_eOverlapMode = eMode;
}

void CSwathManager::vSetTestPointMultiplier(double dMultiplier)
{
    // Written as a negated comparison so that NaN also ends up as 0. A multiplier of 0 does not
    // put the points on the section ends, because kMinInset still applies.
    if (!(dMultiplier > 0.0))
        m_dTestPointMultiplier = 0.0;
    else if (dMultiplier >= 1.0)
        m_dTestPointMultiplier = 1.0;
    else
        m_dTestPointMultiplier = dMultiplier;
}

void CSwathManager::vSetSectionGeometry(const CSpanWidths& widths)
{
    m_widths = widths;
    // Every section starts with harmless fractions, so those skipped below still have an entry and
    // the indices match the widths.
    m_testFractions.assign(widths.size(), {0.0, 0.5, 0.0, 0.0});
    for (size_t i = 0; i < widths.size(); ++i)
    {
        const double w = widths[i];
        // A section without width is never switched on, so it needs no test points.
        if (!bSectionUsable(i))
            continue;
        // With the default multiplier of 1/6, a 3 m section gets an inset of 0.5 m and fractions
        // 0.167, 0.5 and 0.833. A 12 m section would get 2 m, is limited to 1 m, and tests at
        // 0.083 and 0.917.
        double f = w * m_dTestPointMultiplier;
        if (f < kMinInset)
            f = kMinInset;
        else if (f >= kMaxInset)
            f = kMaxInset;
        m_testFractions[i] = {f / w, 0.5, (w - f) / w, 0.0};
    }
}

// The offset serves only the overload that builds its own section lines. The one-argument version
// keeps the offset set last.
void CSwathManager::vSetSectionGeometry(const CSpanWidths& widths, double dBoomOffset)
{
    m_dBoomOffset = dBoomOffset;
    vSetSectionGeometry(widths);
}

// Ground outside the boundary counts just like applied ground, so a section half over the edge and
// half over sprayed ground can reach its limit from both together.
bool CSwathManager::bCovered(const xy& p) const
{
    // Both questions are asked for every point: the answerers may keep statistics or caches.
    const bool bApplied = m_pclAppliedTest->bIsApplied(0.0, p);
    const bool bOutside = m_pclBoundaryTest->bIsOutside(p);
    return bApplied || bOutside;
}

void CSwathManager::vPredictedLine(const std::vector<line>& sectionLines, size_t i, const xy& stOnMove,
                                   const xy& stOffMove, xy& stStart, xy& stDir) const
{
    const line& l = sectionLines[i];
    // An open valve needs the switch-off time to act, a closed one the switch-on time.
    const bool bOpen = m_pclBoomStatus != nullptr && m_pclBoomStatus->bIsOpen(static_cast<int>(i));
    // Only the start point is moved. The direction is kept, so the section is shifted without
    // turning.
    stStart = l.stP1 + (bOpen ? stOffMove : stOnMove);
    stDir = l.stP2 - l.stP1;
}

// Overlap0 switches off at the first covered point of three, Overlap50 looks at the centre alone,
// and Overlap100 waits until all three are covered.
CSwathManager::SDecisionRule CSwathManager::stRule() const
{
    switch (m_eOverlapMode)
    {
    case Overlap0:
        return {{NearStart, Centre, NearEnd}, 1};
    case Overlap50:
        return {{Centre}, 1};
    case Overlap100:
        return {{NearStart, Centre, NearEnd}, 3};
    default:
        return {{}, 1}; // nothing tested, nothing switched off
    }
}

int CSwathManager::iSpreadNeeded() const
{
    // Out of nine points: three across the section, each at three depths behind the line.
    switch (m_eOverlapMode)
    {
    case Overlap0:
        return 1;
    case Overlap50:
        return 6;
    case Overlap100:
        return 9;
    default:
        return 0;
    }
}

bool CSwathManager::bSectionOn(const line& l, const SDecisionRule& rule, size_t i) const
{
    const xy stDir = l.stP2 - l.stP1;
    int iCovered = 0;
    // Stops as soon as the limit is reached, which saves queries and keeps iCovered from passing
    // iNeeded; the comparison at the end relies on that. With Overlap100 and two covered points, 2
    // != 3 keeps the section on.
    for (size_t k = 0; k < rule.points.size() && iCovered < rule.iNeeded; ++k)
    {
        if (bCovered(l.stP1 + stDir * m_testFractions[i][rule.points[k]]))
            ++iCovered;
    }
    return iCovered != rule.iNeeded;
}

bool CSwathManager::bSpreadOn(const line& l, const xy& stBehind, double dLength, int iNeeded, size_t i) const
{
    const xy stDir = l.stP2 - l.stP1;
    // For a length of 4 m the rows lie 0, 2 and 4 m behind the section line.
    const double depths[3] = {0.0, dLength / 2.0, dLength};
    int iCovered = 0;
    for (int lateral = NearStart; lateral <= NearEnd && iCovered < iNeeded; ++lateral)
    {
        const xy p = l.stP1 + stDir * m_testFractions[i][lateral];
        for (int d = 0; d < 3 && iCovered < iNeeded; ++d)
        {
            if (bCovered(p + stBehind * depths[d]))
                ++iCovered;
        }
    }
    return iCovered != iNeeded;
}

SwathManager::SectionsStatus CSwathManager::ssComputeDesiredStatus(const std::vector<line>& sectionLines,
                                                                   const SwathManager::SectionsStatus& which) const
{
    SwathManager::SectionsStatus status;
    // Without a known velocity there is no prediction to test, so every section comes back off.
    if (!m_pclVelocity->bKnowVelocity())
        return status;

    const SDecisionRule rule = stRule();
    const size_t n = m_widths.size();
    SV_ASSERT(sectionLines.size() >= n);
    // The travel of the reference point is used for all sections alike, so both shifts are
    // computed once, outside the loop.
    const xy stOnMove = m_pclLocationPredictor->stFutureCenter(m_dDelayOn);
    const xy stOffMove = m_pclLocationPredictor->stFutureCenter(m_dDelayOff);
    for (size_t i = 0; i < n; ++i)
    {
        // Sections that are skipped keep their initial off state, so the caller must not read
        // their bits as a decision.
        if (!bSectionUsable(i) || !which.getBit(static_cast<unsigned>(i)))
            continue;
        xy stStart;
        xy stDir;
        vPredictedLine(sectionLines, i, stOnMove, stOffMove, stStart, stDir);
        status.setBit(static_cast<unsigned>(i), bSectionOn(line(stStart, stStart + stDir), rule, i));
    }
    return status;
}

SwathManager::SectionsStatus CSwathManager::ssComputeSpreadStatus(const std::vector<line>& sectionLines,
                                                                  const std::vector<double>& sectionLengths,
                                                                  const SwathManager::SectionsStatus& which) const
{
    SwathManager::SectionsStatus status;
    if (!m_pclVelocity->bKnowVelocity())
        return status;

    const int iNeeded = iSpreadNeeded();
    const size_t n = m_widths.size();
    SV_ASSERT(sectionLines.size() >= n);
    SV_ASSERT(sectionLengths.size() >= n);
    const xy stOnMove = m_pclLocationPredictor->stFutureCenter(m_dDelayOn);
    const xy stOffMove = m_pclLocationPredictor->stFutureCenter(m_dDelayOff);
    const double h = m_pclVelocity->dGetHeading();
    // The heading is a math angle with x to the east: at 0 the vehicle drives east and this vector
    // is (-1, 0), pointing west.
    const xy stBehind(-std::cos(h), -std::sin(h));
    for (size_t i = 0; i < n; ++i)
    {
        if (!bSectionUsable(i) || !which.getBit(static_cast<unsigned>(i)))
            continue;
        xy stStart;
        xy stDir;
        vPredictedLine(sectionLines, i, stOnMove, stOffMove, stStart, stDir);
        status.setBit(static_cast<unsigned>(i),
                      bSpreadOn(line(stStart, stStart + stDir), stBehind, sectionLengths[i], iNeeded, i));
    }
    return status;
}

// Builds straight lines with no backset for any section and decides all of them. The heading is
// read before the velocity is known to be valid; that check follows in the called overload.
SwathManager::SectionsStatus CSwathManager::ssComputeDesiredStatus(const xy& stBoomCenter) const
{
    const std::vector<double> backsets(m_widths.size(), 0.0);
    const std::vector<line> lines = Guidance::stSectionLinesFromWidths(stBoomCenter, m_pclVelocity->dGetHeading(),
                                                                       m_dBoomOffset, m_widths, backsets);
    return ssComputeDesiredStatus(lines);
}
