#include "MapView/CMVViewReport.h"

#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>

namespace MapView
{
CMVViewReport::CMVViewReport() : CMVBaseView(Report)
{
    SetYaw(0.0f);
    SetPitch(0.0f);
    SetLocation(0.0f, 0.0f);
    SetFovy(60.0f);
    // Before the far plane shrinks, so the distance is not cut to it.
    SetDistance(400.0f);
    SetFar(500.0f);
    SetNear(1.0f);
}

void CMVViewReport::SetSourceRect(float xmin, float ymin, float xmax, float ymax)
{
    SV_ASSERT(xmin < xmax);
    SV_ASSERT(ymin < ymax);
    m_fSrcXMin = xmin;
    m_fSrcYMin = ymin;
    m_fSrcXMax = xmax;
    m_fSrcYMax = ymax;
}

void CMVViewReport::SetDestinationRect(float xmin, float ymin, float xmax, float ymax)
{
    SV_ASSERT(xmin < xmax);
    SV_ASSERT(ymin < ymax);
    m_fDstXMin = xmin;
    m_fDstYMin = ymin;
    m_fDstXMax = xmax;
    m_fDstYMax = ymax;
}

void CMVViewReport::Update()
{
    SetSize(static_cast<int>(m_fDstXMax - m_fDstXMin), static_cast<int>(m_fDstYMax - m_fDstYMin));
    // The smaller side of the source spans the smaller side of the viewport.
    const double half = 0.5 * std::min(m_fSrcXMax - m_fSrcXMin, m_fSrcYMax - m_fSrcYMin);
    const float fovy = static_cast<float>(2.0 * std::atan2(half, static_cast<double>(GetDistance())));
    SetFovy(static_cast<float>(fovy * 57.29577951308232));
    SetLocation((m_fSrcXMin + m_fSrcXMax) * 0.5f, (m_fSrcYMin + m_fSrcYMax) * 0.5f);
    CMVBaseView::Update();
}
} // namespace MapView
