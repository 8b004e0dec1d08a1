/*
 * Restores the shared scene state to its start values and computes the box that holds both the
 * data and the vehicle.
 */
#include "MapView/CMVBaseScene.h"

#include "Tools/SvAssert.h"

namespace MapView
{
void CMVBaseScene::Reset()
{
    // The attached view, buffer and viewport size are not touched here.
    m_fPosX = m_fPosY = 0;
    m_fSpeed = 0;
    m_fDirection = 0;
    m_fX0 = m_fY0 = -5;
    m_fX1 = m_fY1 = 5;
    m_fSprayWidth = 10;
    m_bDirty = false;
}

void CMVBaseScene::GetFullExtents(float& minX, float& minY, float& maxX, float& maxY) const
{
    if (m_bExtentsValid)
    {
        minX = m_fX0;
        minY = m_fY0;
        maxX = m_fX1;
        maxY = m_fY1;
        // One side per axis is enough: a position below the minimum cannot also exceed the
        // maximum.
        if (m_fPosX < minX)
            minX = m_fPosX;
        else if (m_fPosX > maxX)
            maxX = m_fPosX;
        if (m_fPosY < minY)
            minY = m_fPosY;
        else if (m_fPosY > maxY)
            maxY = m_fPosY;
    }
    else
    {
        minX = maxX = m_fPosX;
        minY = maxY = m_fPosY;
    }
    SV_ASSERT(minX<=maxX);
    SV_ASSERT(minY<=maxY);
}
} // namespace MapView
