// The camera of a report page: a rectangle of the field in local metres onto a rectangle of the
// painter, looking straight down with north up.
#pragma once

#include "MapView/CMVBaseView.h"

namespace MapView
{
class CMVViewReport : public CMVBaseView
{
public:
    CMVViewReport();

    // Both want xmin < xmax and ymin < ymax.
    void SetSourceRect(float xmin, float ymin, float xmax, float ymax);
    void SetDestinationRect(float xmin, float ymin, float xmax, float ymax);
    // Applies both rectangles to the camera.
    void Update() override;

private:
    float m_fSrcXMin = 0, m_fSrcYMin = 0, m_fSrcXMax = 100, m_fSrcYMax = 100;
    float m_fDstXMin = 0, m_fDstYMin = 0, m_fDstXMax = 100, m_fDstYMax = 100;
};
} // namespace MapView
