/*
 * Places a camera over a centre point at the distance where the ground size for the current zoom
 * level fills the view. SetCentre and Pan store a new centre and invalidate the scene; Update
 * turns centre and zoom into a location and a distance. Without a scene the centre cannot move and
 * Update does nothing.
 */
#include "MapView/CMVViewFRP.h"

#include "MapView/CMVScene.h"

#include <algorithm>
#include <cmath>

namespace MapView
{
CMVViewFRP::CMVViewFRP() : CMVBaseView(FRP)
{
    setStartCamera();
    // Outside the settable range until first set; treated like 1.
    m_fZoom = 20.0f;
}

float CMVViewFRP::HalfSize(float zoom, float sprayWidth, float extent)
{
    const float nearest = std::max(0.75f * sprayWidth, 30.0f);
    // The power keeps changes small at close range: zoom 0.5 with spray width 24 and extent 420
    // gives 30 + 0.177 * 470, about 113.
    const double p = std::pow(static_cast<double>(zoom), 2.5);
    const float farthest = extent + 80;
    if (p <= 0)
        return nearest;
    if (p >= 1)
        return farthest;
    return nearest + static_cast<float>(p) * (farthest - nearest);
}

bool CMVViewFRP::SetCentre(float x, float y)
{
    if (!m_pScene)
        return false;
    float x0, y0, x1, y1;
    m_pScene->GetFullExtents(x0, y0, x1, y1);
    x = std::clamp(x, x0, x1);
    y = std::clamp(y, y0, y1);
    if (x == m_fCentreX && y == m_fCentreY)
        return false;
    m_fCentreX = x;
    m_fCentreY = y;
    m_pScene->Invalidate();
    return true;
}

bool CMVViewFRP::Pan(float dx, float dy)
{
    const float x = dx != 0 ? m_fCentreX + dx * GetPanStepX() : m_fCentreX;
    const float y = dy != 0 ? m_fCentreY + dy * GetPanStepY() : m_fCentreY;
    return SetCentre(x, y);
}

bool CMVViewFRP::ResetView()
{
    bool changed = SetZoomLevel(1);
    // SetCentre stands before the || so that it runs even when the zoom has already changed.
    if (m_pScene)
        changed = SetCentre(m_pScene->GetPositionX(), m_pScene->GetPositionY()) || changed;
    return changed;
}

void CMVViewFRP::Update()
{
    if (!m_pScene)
        return;
    float x0, y0, x1, y1;
    m_pScene->GetFullExtents(x0, y0, x1, y1);
    const float extent = std::max(x1 - x0, y1 - y0);
    const float h = HalfSize(m_fZoom, m_pScene->GetSprayWidth(), extent);
    // The larger tangent gives the shorter distance, so h is reached along the wider side and the
    // other side shows less.
    float k = std::max(m_fTanFXN, m_fTanFYN);
    if (k <= 0)
        k = 1;
    // The extents may have changed since the centre was set.
    m_fCentreX = std::clamp(m_fCentreX, x0, x1);
    m_fCentreY = std::clamp(m_fCentreY, y0, y1);
    SetLocation(m_fCentreX, m_fCentreY);
    SetDistanceUnclamped(h / k);
    CMVBaseView::Update();
}
} // namespace MapView
