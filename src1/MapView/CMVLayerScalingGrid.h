// The plan view's two-level grid: fine lines a tenth of the visible diagonal apart (rounded to a
// power of ten) and coarse lines at ten times that.
#pragma once

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVDrawFrame.h"
#include "MapView/MVMath.h"

#include <cstdint>
#include <vector>

namespace MapView
{
class CMVLayerScalingGrid : public CMVBaseLayer
{
public:
    static uint32_t LayerId();
    // A grid of more steps across its box than this is not drawn.
    static constexpr int kMaxSteps = 100;
    // Every line of a grid the limit lets through: a partial step on each axis adds one.
    static constexpr int kMaxSegments = kMaxSteps + 2;

    explicit CMVLayerScalingGrid(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    // For pages: the source rectangle (metres relative to the origin) centred and scaled so that
    // its longer side spans a destination of dw x dh; the caller has loaded the projection.
    void Render(IMVBaseRenderer* renderer, int dw, int dh, float sx, float sy, float sw, float sh);
    void Reset() override {}
    void ClearJobData() override {}

    // The fine step for a visible box of w x h metres.
    static float FineStep(float w, float h);
    // The segments of one grid over the box, four floats each; false (and none) above the limit.
    static bool BuildGrid(float step, const MVBox2f& box, std::vector<float>& segments);

private:
    void draw(IMVBaseRenderer* renderer, const MVBox2f& box);
    void buildAndDrawGrid(IMVBaseRenderer* renderer, float step, const MVBox2f& box);

    std::vector<float> m_buffer;
    CMVDrawFrame m_frame;
};
} // namespace MapView
