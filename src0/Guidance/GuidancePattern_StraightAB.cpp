/*
 * Keeps a pointer to the one active straight line, together with the precomputations made from its
 * two ends. The lines normally belong to the guideline set in the shared GuideSets, so the pointer
 * is cleared whenever its line is deactivated or deleted. Creating, selecting and shifting a line
 * all refresh the precomputations, which would otherwise describe a line that is no longer
 * followed. Selection by ID, by stepping or from the set ends in vActivate.
 */
#include "Guidance/GuidancePattern_StraightAB.h"

#include "AgData/CGuideline.h"
#include "Geodetic/GuideGeometry.h"
#include "Guidance/GuideSets.h"
#include "Tools/SvAssert.h"

#include <numbers>

namespace Guidance
{

StraightABPattern::StraightABPattern(GuideSets& rclSets, CGuideline* pclInitial)
    : m_rclSets(rclSets), m_pclCurr(pclInitial)
{
    // The precomputations read both end positions, which only an initialised line can be relied on
    // to have.
    if (m_pclCurr != nullptr && m_pclCurr->iInitialized())
        vRecompute();
}

StraightABPattern::~StraightABPattern() = default;

void StraightABPattern::vRecompute()
{
    m_stPrecomputes = stMakePrecomputes(*m_pclCurr->pclFirstPosition(), *m_pclCurr->pclLastPosition());
}

unsigned StraightABPattern::uiCount() const
{
    return m_rclSets.uiCount(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDELINE);
}

void StraightABPattern::vDeactivate()
{
    if (m_pclCurr != nullptr)
    {
        m_pclCurr->vSetActive(false);
        m_pclCurr = nullptr;
    }
    // Sent even when no line was active.
    m_rclSets.vNotifyGuidelines(1);
}

void StraightABPattern::vMove(const CPosition& clA, const CPosition& clB)
{
    // Must come before the new line is stored: the current line may be the one in m_pclUnfiled,
    // which is destroyed when that member is replaced below.
    vDeactivate();
    m_rclSets.vNotifyGuidelines(0);
    auto pclOwned = std::make_unique<CGuideline>(0, 0);
    // The plain pointer is taken now because pclOwned is empty once the line has been handed over.
    CGuideline* pclNew = pclOwned.get();
    pclNew->vSetID(m_rclSets.uiNextGuideID());
    pclNew->vSetBoomWidth(m_rclSets.dGuidanceWidth());
    pclNew->vAddElement(clA);
    // The set owns the line from here; without a set this pattern keeps it.
    if (m_rclSets.pclGuidelines() != nullptr)
        m_rclSets.pclGuidelines()->vAddElement(std::move(pclOwned));
    else
        m_pclUnfiled = std::move(pclOwned);
    pclNew->vSetActive(true);
    m_pclCurr = pclNew;
    m_rclSets.vNotifyGuidelines(0);
    // B is added after the line has been filed, activated and announced, so at the notice above it
    // holds A alone.
    pclNew->vAddElement(clB);
    m_stPrecomputes = stMakePrecomputes(clA, clB);
}

void StraightABPattern::vActivate(CGuideline* pclObj)
{
    SV_ASSERT(pclObj->eClass() == CGeoData::I_CLASS_GUIDELINE);
    vDeactivate();
    vDeactivateAll<CGuidelineBase>(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDELINE);
    // Comes after the sweep, which also switches this line off when it belongs to the set.
    pclObj->vSetActive(true);
    m_pclCurr = pclObj;
    if (pclObj->iInitialized())
        vRecompute();
}

bool StraightABPattern::bActivateById(unsigned uiID)
{
    auto* pclGuide = pclFindById<CGuideline>(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDELINE, uiID);
    // An unknown ID leaves the present line active.
    if (pclGuide == nullptr)
        return false;
    vActivate(pclGuide);
    return true;
}

bool StraightABPattern::bActivateNext()
{
    auto* pclNext = pclFindNext<CGuideline>(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDELINE);
    if (pclNext == nullptr)
        return false;
    vActivate(pclNext);
    return true;
}

void StraightABPattern::vActivateFromSet()
{
    if (auto* pclLine = pclFirstActiveOrFirst<CGuideline>(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDELINE))
        vActivate(pclLine);
}

void StraightABPattern::vShift(double d)
{
    if (m_pclCurr == nullptr)
        return;
    vMoveSideways(m_pclCurr, d);
    // The mid-turn test measures from the line where it now lies.
    if (m_pclCurr->iInitialized())
        vRecompute();
}

void StraightABPattern::vNudge(const CPosition& clPos, bool bModulo)
{
    if (m_pclCurr == nullptr || !m_pclCurr->iInitialized())
        return;
    // Goes through vShift so that the precomputations follow the moved line.
    vShift(dNudgeDistance(m_pclCurr, clPos, bModulo, m_rclSets.dGuidanceWidth()));
}

void StraightABPattern::vSetName(const std::string& strName)
{
    SV_ASSERT(m_pclCurr != nullptr);
    m_pclCurr->vSetName(strName.c_str());
}

std::string StraightABPattern::strGetName() const
{
    return m_pclCurr != nullptr ? std::string(m_pclCurr->pcGetName()) : std::string();
}

unsigned StraightABPattern::uiGetID() const
{
    return m_pclCurr != nullptr ? m_pclCurr->uiGetID() : 0U;
}

void StraightABPattern::vClearAll()
{
    CGeoObjectSet* pclSet = m_rclSets.pclGuidelines();
    GuideSets::vDeleteAllOfClass(pclSet, CGeoData::I_CLASS_GUIDELINE);
    // The line may just have been deleted with the others of its class, so the pointer must not
    // outlive that call.
    m_pclCurr = nullptr;
    if (pclSet != nullptr)
        SV_ASSERT(pclSet->begin(CGeoData::I_CLASS_GUIDELINE) == pclSet->end());
    m_rclSets.vRecomputeLastGuideID();
}

void StraightABPattern::vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const
{
    if (m_pclCurr == nullptr || !m_pclCurr->iInitialized())
        return;
    const long lPass = m_pclCurr->lGetCurrentLine();
    // Offsetting the origin gives the bare sideways displacement, which is added to both ends and
    // so keeps the pass parallel. With a width of 12, k = -2 asks for an offset of -24.
    const xy stMove = stParallelOffsetPoint(xy(0.0, 0.0), m_pclCurr->dGetHeading() - std::numbers::pi / 2.0,
                                            k * m_pclCurr->dGetBoomWidth(), 0);
    line l(m_pclCurr->stGetLineRefPoint(lPass, CompGeom::Primitives::StartPoint),
           m_pclCurr->stGetLineRefPoint(lPass, CompGeom::Primitives::EndPoint));
    l.stP1 = xy(l.stP1.x + stMove.x, l.stP1.y + stMove.y);
    l.stP2 = xy(l.stP2.x + stMove.x, l.stP2.y + stMove.y);
    clWindow.vClipAndAppend(l, true, points);
}

} // namespace Guidance
