// Every guideline and guide circle of the saved job as one orange line each, read from the job at
// every draw; also the guidelines' extent for fitting the report map.
#pragma once

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVDrawFrame.h"

class CGeoObjectSet;
class SavedJob;

namespace MapView
{
class CMVLayerAllGuidelines : public CMVBaseLayer
{
public:
    static uint32_t LayerId();
    explicit CMVLayerAllGuidelines(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override {}
    void ClearJobData() override {}
    void SetOrigin(double x, double y) override;
    // Not owned; null draws nothing.
    void SetJob(const SavedJob* job) { m_job = job; }

    // Local metres; all 0 without guidelines and circles.
    void GetDataExtents(double& minX, double& minY, double& maxX, double& maxY) const;
    void RenderPolyline(CMVBaseView* view, IMVBaseRenderer* renderer, const float* rgb, float width, int count,
                        const float* xy);

private:
    const CGeoObjectSet* guidelines() const;
    const CGeoObjectSet* guideCircles() const;

    double m_dOriginX = 0.0;
    double m_dOriginY = 0.0;
    CMVDrawFrame m_frame;
    const SavedJob* m_job = nullptr;
};
} // namespace MapView
