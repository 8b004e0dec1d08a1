/*
 * Owns the guideline and circle sets, hands out IDs for new guides and moves guides sideways. The
 * counters are set from the sets on construction and afterwards only rise until they are
 * recomputed. Either set may be absent, and the methods that walk a set check for that.
 */
#include "Guidance/GuideSets.h"

#include "AgData/CGuidelineBase.h"
#include "Geodetic/CPosition.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace Guidance
{

GuideSets::GuideSets(std::unique_ptr<CGeoObjectSet> pclGuidelines, std::unique_ptr<CGeoObjectSet> pclCircles,
                     double dGuidanceWidth)
    : m_pclGuidelines(std::move(pclGuidelines)), m_pclCircles(std::move(pclCircles)), m_dGuidanceWidth(dGuidanceWidth)
{
    vRecomputeLastGuideID();
    vRecomputeLastCircleID();
}

std::unique_ptr<CGeoObjectSet> GuideSets::pclSwapGuidelines(std::unique_ptr<CGeoObjectSet> pclSet)
{
    // The ID counter is not touched, so after a swap it still reflects the old set until
    // vRecomputeLastGuideID is called.
    std::swap(m_pclGuidelines, pclSet);
    return pclSet;
}

std::unique_ptr<CGeoObjectSet> GuideSets::pclSwapCircles(std::unique_ptr<CGeoObjectSet> pclSet)
{
    std::swap(m_pclCircles, pclSet);
    return pclSet;
}

void GuideSets::vNotifyGuidelines(int iFlag) const
{
    if (m_pclGuidelines != nullptr)
        m_pclGuidelines->vNotifyListeners(iFlag);
}

void GuideSets::vRecomputeLastGuideID()
{
    m_uiLastGuideID = 0;
    if (m_pclGuidelines == nullptr)
        return;
    for (auto it = m_pclGuidelines->begin(0); it != m_pclGuidelines->end(); ++it)
    {
        // The cast leaves out members that are not guidelines, so their IDs do not raise the
        // counter.
        if (dynamic_cast<const CGuidelineBase*>(it.pclGet()) != nullptr && it->uiGetID() > m_uiLastGuideID)
            m_uiLastGuideID = it->uiGetID();
    }
}

void GuideSets::vRecomputeLastCircleID()
{
    m_uiLastCircleID = 0;
    if (m_pclCircles == nullptr)
        return;
    for (auto it = m_pclCircles->begin(CGeoData::I_CLASS_GUIDECIRCLE); it != m_pclCircles->end(); ++it)
        if (it->uiGetID() > m_uiLastCircleID)
            m_uiLastCircleID = it->uiGetID();
}

unsigned GuideSets::uiCount(const CGeoObjectSet* pclSet, int iClass) const
{
    return pclSet != nullptr ? pclSet->uiGetObjCount(iClass) : 0U;
}

void GuideSets::vDeleteAllOfClass(CGeoObjectSet* pclSet, int iClass)
{
    if (pclSet == nullptr)
        return;
    // Collected first, because taking objects out during the walk would change the set under the
    // iterator.
    std::vector<const CGeoData*> apclDoomed;
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it)
        apclDoomed.push_back(it.pclGet());
    for (const CGeoData* p : apclDoomed)
        pclSet->pclTakeObject(p).reset();
}

void vMoveSideways(CGuidelineBase* pclGuide, double d)
{
    // The heading is a mathematical angle, so right is a quarter turn less: north (pi/2) gives 0,
    // east.
    pclGuide->bMoveAlong(pclGuide->dGetHeading() - std::numbers::pi / 2.0, d);
}

double dNudgeDistance(const CGuidelineBase* pclGuide, const CPosition& clPos, bool bModulo, double w)
{
    double d = pclGuide->dDistanceToPoint(clPos);
    if (!bModulo)
        return d;
    // The remainder keeps the sign of d, so each sign needs its own turn to the nearer pass. With
    // w = 10, 17 becomes 7 and then -3, while -17 becomes -7 and then 3. w must not be 0, for
    // which the remainder is not a number.
    d = std::fmod(d, w);
    if (d > 0.0 && d >= w / 2.0)
        d = -(w - d);
    else if (d <= 0.0 && std::fabs(d) >= w / 2.0)
        d = w - std::fabs(d);
    return d;
}

} // namespace Guidance
