// The perspective camera: follows the vehicle; one zoom level slides it from low behind the
// vehicle looking along the travel direction up to high above with north up.
#pragma once

#include "MapView/CMVBaseView.h"

namespace MapView
{
class CMVViewRTP : public CMVBaseView
{
public:
    CMVViewRTP();

    void Update() override;

    bool ZoomOut() { return SetZoomLevel(m_fZoom + 0.02f); }
    bool ZoomIn() { return SetZoomLevel(m_fZoom - 0.02f); }

    // Linear look-up of t in [0, 1] over a table of n entries.
    static float Interpolate(float t, int n, const float* table);

    static const float PITCH_TABLE[12];
    static const float FOLLOW_TABLE[12];
    static const float DISTANCE_TABLE[12];
    static const float LOCATION_TABLE[12];
};
} // namespace MapView
