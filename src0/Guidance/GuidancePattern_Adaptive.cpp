/*
 * Records one adaptive curve from boom positions and keeps a pointer to the curve in use. vRecord
 * creates the curve at the first position and extends it, vFinish closes it and hands it to the
 * guideline set, and vAbort throws it away. m_pclCurr can point into that set without owning
 * anything, so it must be replaced or cleared when the set or its curves go, as vActivateFromSet
 * and vClearAll do. The flag m_bHave is kept apart from the pointer: vDeactivate clears the flag
 * only.
 */
#include "Guidance/GuidancePattern_Adaptive.h"

#include "AgData/CGuideAdaptiveCurve.h"
#include "Geometry/Guide/GuideSegments.h"
#include "Guidance/GuideSets.h"
#include "Tools/SvAssert.h"

namespace Guidance
{

AdaptivePattern::AdaptivePattern(GuideSets& rclSets, CGuideAdaptiveCurve* pclInitial)
    : m_rclSets(rclSets), m_pclCurr(pclInitial), m_bHave(pclInitial != nullptr)
{
}

AdaptivePattern::~AdaptivePattern() = default;

void AdaptivePattern::vDeactivate()
{
    m_bHave = false;
    if (m_pclCurr != nullptr)
        m_pclCurr->vSetActive(false);
}

void AdaptivePattern::vRecord(const CPosition& clBoom)
{
    if (m_pclRecordingCurve == nullptr)
    {
        // Created only when a position arrives, so starting and finishing without one leaves
        // nothing to file.
        m_pclRecordingCurve = std::make_unique<CGuideAdaptiveCurve>(0, 2);
        m_pclRecordingCurve->vSetID(m_rclSets.uiNextGuideID());
        m_pclRecordingCurve->vSetBoomWidth(m_rclSets.dGuidanceWidth());
        m_pclRecordingCurve->vStartRecording();
    }
    else if (const CPosition* pclLast = m_pclRecordingCurve->pclLastPosition())
    {
        if (dManhattan(clBoom.stGetXY(), pclLast->stGetXY()) < kMarkingStep)
            return;
    }
    m_pclRecordingCurve->vAddElement(clBoom);
}

void AdaptivePattern::vFinish()
{
    if (m_pclRecordingCurve != nullptr && !m_pclRecordingCurve->empty())
    {
        m_pclRecordingCurve->vEndCurve();
        // The ID is drawn again here and replaces the one from the first position. The raw pointer
        // is taken before the move empties m_pclRecordingCurve, and that emptiness makes the next
        // vRecord begin a new curve.
        m_pclRecordingCurve->vSetID(m_rclSets.uiNextGuideID());
        // The set owns the curve from here; without a set this pattern keeps it.
        m_pclCurr = m_pclRecordingCurve.get();
        if (m_rclSets.pclGuidelines() != nullptr)
            m_rclSets.pclGuidelines()->vAddElement(std::move(m_pclRecordingCurve));
        else
            m_pclUnfiled = std::move(m_pclRecordingCurve);
        m_bHave = true;
    }
    else
    {
        m_bHave = false;
    }
    m_bRecording = false;
}

void AdaptivePattern::vAbort()
{
    m_bRecording = false;
    m_pclRecordingCurve.reset();
    vDeactivate();
}

bool AdaptivePattern::bClosed() const
{
    return m_pclCurr != nullptr && m_pclCurr->eGetState() == CGeoData::I_DATA_CLOSED;
}

void AdaptivePattern::vNudge(const CPosition& clPos)
{
    if (m_pclCurr == nullptr)
        return;
    vMoveSideways(m_pclCurr, m_pclCurr->dDistanceToPoint(clPos));
}

void AdaptivePattern::vActivateFromSet()
{
    // Cleared before the search, so a set without an active curve, or no set, leaves none; no
    // other curve is taken instead.
    m_pclCurr = nullptr;
    if (CGeoObjectSet* pclSet = m_rclSets.pclGuidelines())
    {
        for (auto it = pclSet->begin(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE); it != pclSet->end(); ++it)
        {
            auto* pclCurve = dynamic_cast<CGuideAdaptiveCurve*>(it.pclGet());
            if (pclCurve != nullptr && pclCurve->bIsActive())
            {
                m_pclCurr = pclCurve;
                break;
            }
        }
    }
    m_bHave = m_pclCurr != nullptr;
}

void AdaptivePattern::vClearAll()
{
    m_bHave = false;
    CGeoObjectSet* pclSet = m_rclSets.pclGuidelines();
    GuideSets::vDeleteAllOfClass(pclSet, CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE);
    m_pclCurr = nullptr;
    if (pclSet != nullptr)
        SV_ASSERT(pclSet->begin(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE) == pclSet->end());
    // Runs after the deletion, so the last ID is worked out from what remains.
    m_rclSets.vRecomputeLastGuideID();
}

void AdaptivePattern::vAppendGeometry(const CWindow& clWindow, CPointList& points) const
{
    if (m_pclCurr == nullptr)
        return;
    CSegmentList segments;
    m_pclCurr->iFindGuideSegments(clWindow, segments);
    for (const line& l : segments)
    {
        vAppendPoint(l.stP1, points);
        vAppendPoint(l.stP2, points);
    }
}

} // namespace Guidance
