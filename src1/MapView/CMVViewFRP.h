// The plan camera: straight down, north up, zooming from a close-up around a centre to the whole
// field; the operator pans it in steps of a sixth of the picture.
#pragma once

#include "MapView/CMVBaseView.h"

namespace MapView
{
class CMVViewFRP : public CMVBaseView
{
public:
    CMVViewFRP();

    void Update() override;

    float GetCentreX() const { return m_fCentreX; }
    float GetCentreY() const { return m_fCentreY; }
    float GetPanStepX() const { return m_fDistance * m_fTanFXN * 0.5f; }
    float GetPanStepY() const { return m_fDistance * m_fTanFYN * 0.5f; }

    // Clamped into the data area; false without a scene or when nothing changed.
    bool SetCentre(float x, float y);
    bool Pan(float dx, float dy);
    bool PanRight() { return Pan(0.33f, 0); }
    bool PanLeft() { return Pan(-0.33f, 0); }
    bool PanUp() { return Pan(0, 0.33f); }
    bool PanDown() { return Pan(0, -0.33f); }
    // Zoom level 1 shows the whole field.
    bool ZoomOut() { return SetZoomLevel(m_fZoom + 0.025f); }
    bool ZoomIn() { return SetZoomLevel(m_fZoom - 0.025f); }
    bool ResetView();

    // The ground half-size shown for the zoom level, spray width and data extent.
    static float HalfSize(float zoom, float sprayWidth, float extent);

private:
    float m_fCentreX = 0;
    float m_fCentreY = 0;
};
} // namespace MapView
