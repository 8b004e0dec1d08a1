/*
 * Records boom positions in one guide object while another serves as the guide, and hands the
 * first over to the second role when a row ends. vRecord fills the recorder, vLatch moves it into
 * the guide's place, and the next vRecord then starts a new one.
 */
#include "Guidance/GuidancePattern_NextRow.h"

#include "AgData/CGuideNextRow.h"
#include "Geodetic/GuideGeometry.h"
#include "Geometry/Guide/GuideSegments.h"
#include "Guidance/GuideSets.h"

namespace Guidance
{

NextRowPattern::NextRowPattern(GuideSets& rclSets) : m_rclSets(rclSets) {}

NextRowPattern::~NextRowPattern() = default;

bool NextRowPattern::bMayEndRow() const
{
    return m_pclRecorder != nullptr && m_pclRecorder->bMayEndRow();
}

void NextRowPattern::vRecord(const CPosition& clBoom)
{
    if (m_pclRecorder == nullptr)
    {
        m_pclRecorder = std::make_unique<CGuideNextRow>(0, 2);
        m_pclRecorder->vSetID(m_rclSets.uiNextGuideID());
        m_pclRecorder->vSetBoomWidth(m_rclSets.dGuidanceWidth());
    }
    m_pclRecorder->vAddElement(clBoom);
}

void NextRowPattern::vLatch()
{
    // A row that may not end yet stays in the recorder and goes on growing; only the flag is
    // cleared.
    if (!bMayEndRow())
    {
        m_bHave = false;
        return;
    }
    m_pclRecorder->vEndRow();
    m_pclRecorder->vSetID(m_rclSets.uiNextGuideID());
    m_pclGuide = std::move(m_pclRecorder);
    // Coinciding ends define no line, so the earlier precomputations are then left as they are.
    if (m_pclGuide->iInitialized() &&
        !(m_pclGuide->pclFirstPosition()->stGetXY() == m_pclGuide->pclLastPosition()->stGetXY()))
        m_stPrecomputes = stMakePrecomputes(*m_pclGuide->pclFirstPosition(), *m_pclGuide->pclLastPosition());
    // Set again because the width may have changed since the recorder was made.
    m_pclGuide->vSetBoomWidth(m_rclSets.dGuidanceWidth());
    m_bHave = true;
}

void NextRowPattern::vDrop()
{
    m_bHave = false;
    // Nothing else refers to them once forgotten.
    m_pclGuide.reset();
    m_pclRecorder.reset();
}

void NextRowPattern::vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const
{
    if (m_pclGuide == nullptr)
        return;
    CSegmentList segments;
    m_pclGuide->iGetGuideSegments(clWindow, m_pclGuide->lGetCurrentLine() + k, segments);
    for (const line& l : segments)
    {
        vAppendPoint(l.stP1, points);
        vAppendPoint(l.stP2, points);
    }
}

} // namespace Guidance
