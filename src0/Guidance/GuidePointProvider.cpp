/*
 * Shifts the antenna position sideways to the point that guidance steers by, and remembers the
 * result. A repeated call with the same antenna and heading returns the stored point. DBL_MAX in
 * the remembered input marks it as void.
 */
#include "Guidance/GuidePointProvider.h"

#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Hardware/CVelocityProvider.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace Guidance
{

CVehicleGuidePointProvider::CVehicleGuidePointProvider(const CVelocityProvider* pclVelocity, double dOffset)
    : m_pclVelocity(pclVelocity), m_dOffset(dOffset), m_stLastInput(DBL_MAX, 0.0), m_dLastHeading(DBL_MAX),
      m_stGuidePoint(0.0, 0.0)
{
}

xy CVehicleGuidePointProvider::stGetGuidePoint(const xy& stAntenna)
{
    if (std::fabs(m_dOffset) < 0.001)
    {
        m_stGuidePoint = stAntenna;
        return m_stGuidePoint;
    }
    if (stAntenna == m_stLastInput && m_pclVelocity->dGetHeading() == m_dLastHeading)
        return m_stGuidePoint;
    if (m_pclVelocity->bKnowVelocity())
    {
        m_dLastHeading = m_pclVelocity->dGetHeading();
        m_stLastInput = stAntenna;
        // Left of travel is heading + pi/2, so a positive offset goes the other way.
        m_stGuidePoint =
            CompGeom::Primitives::stPolarOffset(stAntenna, m_dLastHeading + std::numbers::pi / 2.0, -m_dOffset);
    }
    else
    {
        // Voids the stored input, so the offset is applied again as soon as a velocity is known.
        m_dLastHeading = DBL_MAX;
        m_stGuidePoint = stAntenna;
    }
    return m_stGuidePoint;
}

void CVehicleGuidePointProvider::vSetOffset(double dOffset)
{
    m_dOffset = dOffset;
    // Without this a standing vehicle would keep the point of the old offset.
    m_stLastInput.x = DBL_MAX;
}

} // namespace Guidance
