/*
 * Marks a pivot circle from driven positions, picks which circle is active and supplies its rings
 * and tangent guide. vStart makes a circle owned by this pattern, vCollect gathers thinned boom
 * positions in m_pclPoints, and vFinish fits the circle to them and moves it into the circle set.
 * m_pclCurr does not own: it points at m_pclOwned or at a member of the set, so code that deletes
 * either has to clear it. m_bHave stays false from vStart until vFinish or an activation.
 */
#include "Guidance/GuidancePattern_Circle.h"

#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolygonBoundary.h"
#include "Geodetic/CPosition.h"
#include "Guidance/GuideLookAhead.h"
#include "Guidance/GuideSets.h"
#include "Hardware/CVehicle.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <numbers>

namespace Guidance
{

CirclePattern::CirclePattern(GuideSets& rclSets, CGuideCircle* pclInitial)
    : m_rclSets(rclSets), m_pclCurr(pclInitial), m_bHave(pclInitial != nullptr)
{
}

CirclePattern::~CirclePattern() = default;

unsigned CirclePattern::uiCount() const
{
    return m_rclSets.uiCount(m_rclSets.pclCircles(), CGeoData::I_CLASS_GUIDECIRCLE);
}

void CirclePattern::vForgetOwned()
{
    if (m_pclOwned == nullptr)
        return;
    // Cleared before the delete, and only if it points here, so a current circle from the set is
    // kept.
    if (m_pclCurr == m_pclOwned.get())
        m_pclCurr = nullptr;
    m_pclOwned.reset();
}

void CirclePattern::vStart(const CPosition& clPos)
{
    SV_ASSERT(!m_bCollecting);
    // Comes before vForgetOwned, which may delete this very circle.
    if (m_pclCurr != nullptr)
        m_pclCurr->vSetActive(false);
    // An earlier circle that never joined the circle set is nobody else's.
    vForgetOwned();
    m_pclOwned = std::make_unique<CGuideCircle>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    m_pclCurr = m_pclOwned.get();
    m_pclCurr->vAddCollectedPoint(&clPos, false);
    m_pclPoints = std::make_unique<CPolygonBoundary>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    m_bCollecting = true;
    m_bHave = false;
    m_rclSets.vNotifyGuidelines(1);
    m_clSimplifier.vReset();
}

void CirclePattern::vCollect(const CPosition& clBoom)
{
    if (m_clSimplifier.iAddPosition(clBoom, 0.0) != 0 && m_pclPoints != nullptr)
        m_pclPoints->vAddElement(clBoom);
}

bool CirclePattern::bHaveEnough() const
{
    if (m_pclPoints == nullptr || m_pclPoints->uiGetPosCount() < 13)
        return false;
    // Written as a negation so that exactly 50 and a NaN perimeter are both refused.
    if (!(m_pclPoints->dGetPerimeter() > 50.0))
        return false;
    CGuideCircle clTrial(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    return clTrial.iFitCircle(*m_pclPoints, true) == 0;
}

void CirclePattern::vFinish(const CPosition& clPos)
{
    SV_ASSERT(m_bCollecting);
    SV_ASSERT(m_pclCurr != nullptr);
    m_bCollecting = false;
    // The simplifier may still hold back the latest position. It goes in before the fit, or the
    // end of the driven path would be missing from it.
    if (m_clSimplifier.bHasPending() && m_pclPoints != nullptr)
        m_pclPoints->vAddElement(m_clSimplifier.clMostRecent());
    m_pclCurr->vAddCollectedPoint(&clPos, true);
    if (m_pclPoints != nullptr)
        m_pclCurr->iFitCircle(*m_pclPoints, false);
    m_pclCurr->vSetSpacing(m_rclSets.dGuidanceWidth());
    m_pclCurr->vSetID(m_rclSets.uiNextCircleID());
    m_bHave = true;
    // Without both sets the circle stays in m_pclOwned and still counts as active. Moving it
    // changes the owner only, so m_pclCurr remains valid.
    if (m_rclSets.pclCircles() != nullptr && m_rclSets.pclGuidelines() != nullptr)
    {
        // Now the set's; a circle other than the marked one is a member already.
        if (m_pclCurr == m_pclOwned.get())
            m_rclSets.pclCircles()->vAddElement(std::move(m_pclOwned));
        m_rclSets.vNotifyGuidelines(0);
    }
}

void CirclePattern::vAbortMark()
{
    m_bCollecting = false;
    m_bHave = false;
}

void CirclePattern::vActivate(CGuideCircle* pclObj)
{
    SV_ASSERT(pclObj->eClass() == CGeoData::I_CLASS_GUIDECIRCLE);
    m_bCollecting = false;
    m_bHave = false;
    vDeactivateAll<CGuideCircle>(m_rclSets.pclCircles(), CGeoData::I_CLASS_GUIDECIRCLE);
    // Activating another circle drops the marked one, which no set owns; m_pclCurr is assigned
    // again below.
    if (pclObj != m_pclOwned.get())
        vForgetOwned();
    pclObj->vSetActive(true);
    pclObj->vSetSpacing(m_rclSets.dGuidanceWidth());
    m_pclCurr = pclObj;
    m_bHave = true;
}

bool CirclePattern::bActivateById(unsigned uiID)
{
    auto* pclCircle = pclFindById<CGuideCircle>(m_rclSets.pclCircles(), CGeoData::I_CLASS_GUIDECIRCLE, uiID);
    if (pclCircle == nullptr)
        return false;
    vActivate(pclCircle);
    return true;
}

bool CirclePattern::bActivateNext()
{
    auto* pclNext = pclFindNext<CGuideCircle>(m_rclSets.pclCircles(), CGeoData::I_CLASS_GUIDECIRCLE);
    if (pclNext == nullptr)
        return false;
    vActivate(pclNext);
    return true;
}

std::unique_ptr<CGeoObjectSet> CirclePattern::pclSwitchSet(std::unique_ptr<CGeoObjectSet> pclSet, bool bDisposeOld)
{
    m_bCollecting = false;
    m_bHave = false;
    std::unique_ptr<CGeoObjectSet> pclOld = m_rclSets.pclSwapCircles(std::move(pclSet));
    if (bDisposeOld)
    {
        // The old set's circles go with it, so m_pclCurr would dangle unless it points at
        // m_pclOwned. When the set is handed back instead, the pointer stays until vActivate
        // replaces it.
        pclOld.reset();
        if (m_pclCurr != m_pclOwned.get())
            m_pclCurr = nullptr;
    }
    if (auto* pclCircle = pclFirstActiveOrFirst<CGuideCircle>(m_rclSets.pclCircles(), CGeoData::I_CLASS_GUIDECIRCLE))
        vActivate(pclCircle);
    m_rclSets.vRecomputeLastCircleID();
    return pclOld;
}

void CirclePattern::vClearAll()
{
    m_bHave = false;
    CGeoObjectSet* pclSet = m_rclSets.pclCircles();
    GuideSets::vDeleteAllOfClass(pclSet, CGeoData::I_CLASS_GUIDECIRCLE);
    // While the current circle is still being marked, pointer and object are kept so that vFinish
    // can complete it. Otherwise the pointer is cleared, and a finished circle outside the set is
    // deleted too.
    if (m_pclCurr != m_pclOwned.get() || !m_bCollecting)
    {
        m_pclCurr = nullptr;
        if (!m_bCollecting)
            vForgetOwned();
    }
    if (pclSet != nullptr)
        SV_ASSERT(pclSet->begin(CGeoData::I_CLASS_GUIDECIRCLE) == pclSet->end());
    m_rclSets.vRecomputeLastCircleID();
}

void CirclePattern::vSetMarkingTolerance(double v)
{
    m_dMarkingTolerance = v;
    // The simplifier gets at least 0.5 while the member keeps the value as given: 0.2 is stored as
    // 0.2 but thins with 0.5.
    m_clSimplifier.vSetWidth(v <= 0.5 ? 0.5 : v);
}

void CirclePattern::vBuildTangent(std::vector<xy>& aLookAhead, CGuideCircle* pclCircle, const CVehicle& clVehicle,
                                  const CPosition& clPos)
{
    vBuildCircleTangent(aLookAhead, m_pclTangent, pclCircle, &clVehicle, clPos, m_rclSets.pclGuidelines(),
                        CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere(), m_rclSets.dGuidanceWidth());
}

void CirclePattern::vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const
{
    if (!m_bHave || m_pclCurr == nullptr)
        return;
    constexpr double kPi = std::numbers::pi;
    double adCircle[3] = {};
    m_pclCurr->vGetCenter(adCircle);
    // With a fitted radius of 100, spacing 12, ring number 2 and k = 1, r is 100 + 12 * 3 = 136. A
    // k far enough inwards makes r negative, and then nothing is drawn.
    const double r = adCircle[2] + m_pclCurr->dGetSpacing() * static_cast<double>(m_pclCurr->iGetRingNumber() + k);
    if (r < 0.0 || r > 10000.0)
        return;
    constexpr int kChords = 80;
    for (int i = 0; i < kChords; ++i)
    {
        const double a0 = 2.0 * kPi * i / kChords;
        // The last chord ends at a full turn, where the first began, so the ring closes.
        const double a1 = 2.0 * kPi * (i + 1) / kChords;
        const line l(xy(adCircle[0] + r * std::cos(a0), adCircle[1] + r * std::sin(a0)),
                     xy(adCircle[0] + r * std::cos(a1), adCircle[1] + r * std::sin(a1)));
        clWindow.vClipAndAppend(l, false, points);
    }
}

} // namespace Guidance
