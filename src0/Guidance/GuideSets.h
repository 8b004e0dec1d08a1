// The guide sets of the guidance engine and what its pattern objects share through them: the
// guideline and circle sets (owned here, with every guide in them), the ID counters and the pass
// spacing. The engine owns one; each pattern object holds a reference to it.
#pragma once

#include "AgData/CGeoObjectSet.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <memory>

class CGuidelineBase;
class CPosition;

namespace Guidance
{

class GuideSets
{
public:
    GuideSets(std::unique_ptr<CGeoObjectSet> pclGuidelines, std::unique_ptr<CGeoObjectSet> pclCircles,
              double dGuidanceWidth);

    CGeoObjectSet* pclGuidelines() const { return m_pclGuidelines.get(); }
    CGeoObjectSet* pclCircles() const { return m_pclCircles.get(); }
    // Replace a set; the old one goes back to the caller.
    std::unique_ptr<CGeoObjectSet> pclSwapGuidelines(std::unique_ptr<CGeoObjectSet> pclSet);
    std::unique_ptr<CGeoObjectSet> pclSwapCircles(std::unique_ptr<CGeoObjectSet> pclSet);
    // Listeners of the guideline set, when there is one.
    void vNotifyGuidelines(int iFlag) const;

    double dGuidanceWidth() const { return m_dGuidanceWidth; }
    void vSetGuidanceWidth(double d) { m_dGuidanceWidth = d; }

    unsigned uiNextGuideID() { return ++m_uiLastGuideID; }
    unsigned uiNextCircleID() { return ++m_uiLastCircleID; }
    unsigned uiLastGuideID() const { return m_uiLastGuideID; }
    unsigned uiLastCircleID() const { return m_uiLastCircleID; }
    // The counters restart from the highest ID present (0 for an empty or absent set).
    void vRecomputeLastGuideID();
    void vRecomputeLastCircleID();

    unsigned uiCount(const CGeoObjectSet* pclSet, int iClass) const;
    // Removes and deletes every member of the class.
    static void vDeleteAllOfClass(CGeoObjectSet* pclSet, int iClass);

private:
    std::unique_ptr<CGeoObjectSet> m_pclGuidelines;
    std::unique_ptr<CGeoObjectSet> m_pclCircles;
    double m_dGuidanceWidth;
    unsigned m_uiLastGuideID = 0;
    unsigned m_uiLastCircleID = 0;
};

// Marking keeps a point only this far (|dx| + |dy|) from the last one kept.
constexpr double kMarkingStep = 3.0;

inline double dManhattan(const xy& a, const xy& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

// Moves a guide sideways by d, to the right of its heading.
void vMoveSideways(CGuidelineBase* pclGuide, double d);

// The sideways move that brings the guide through the position; with bModulo the shortest move
// that brings one of its passes (spaced dWidth) through it.
double dNudgeDistance(const CGuidelineBase* pclGuide, const CPosition& clPos, bool bModulo, double dWidth);

// Every guide of the class in the set set inactive; each must be of the guide kind.
template <typename TGuide> void vDeactivateAll(CGeoObjectSet* pclSet, int iClass)
{
    if (pclSet == nullptr)
        return;
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it)
    {
        auto* pclTmp = dynamic_cast<TGuide*>(it.pclGet());
        SV_ASSERT(pclTmp);
        pclTmp->vSetActive(false);
    }
}

template <typename TGuide> TGuide* pclFindById(CGeoObjectSet* pclSet, int iClass, unsigned uiID)
{
    if (pclSet == nullptr)
        return nullptr;
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it)
        if (it->uiGetID() == uiID)
            return dynamic_cast<TGuide*>(it.pclGet());
    return nullptr;
}

// The member after the first active one, wrapping to the first; the first also when none is active.
template <typename TGuide> TGuide* pclFindNext(CGeoObjectSet* pclSet, int iClass)
{
    if (pclSet == nullptr || pclSet->begin(iClass) == pclSet->end())
        return nullptr;
    auto it = pclSet->begin(iClass);
    while (it != pclSet->end())
    {
        const auto* pclGuide = dynamic_cast<const TGuide*>(it.pclGet());
        if (pclGuide != nullptr && pclGuide->bIsActive())
            break;
        ++it;
    }
    if (it != pclSet->end())
        ++it;
    if (it == pclSet->end())
        it = pclSet->begin(iClass);
    return dynamic_cast<TGuide*>(it.pclGet());
}

template <typename TGuide> TGuide* pclFirstActiveOrFirst(CGeoObjectSet* pclSet, int iClass)
{
    if (pclSet == nullptr)
        return nullptr;
    TGuide* pclFirst = nullptr;
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it)
    {
        auto* pclGuide = dynamic_cast<TGuide*>(it.pclGet());
        if (pclGuide == nullptr)
            continue;
        if (pclGuide->bIsActive())
            return pclGuide;
        if (pclFirst == nullptr)
            pclFirst = pclGuide;
    }
    return pclFirst;
}

} // namespace Guidance
