// The A and B points of a guideline being marked: flat hexagons of 2 m radius on the ground.
#pragma once

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVDrawFrame.h"

#include <cstdint>

namespace MapView
{
class CMVLayerABPoints : public CMVBaseLayer
{
public:
    static uint32_t LayerId();

    explicit CMVLayerABPoints(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    // For pages: the source rectangle (metres relative to the origin) centred and scaled so that
    // its longer side spans a destination of dw x dh; the caller has loaded the projection.
    void Render(IMVBaseRenderer* renderer, int dw, int dh, float sx, float sy, float sw, float sh);
    void Reset() override;
    void ClearJobData() override { Reset(); }
    void SetABPoints(bool haveA, float ax, float ay, bool haveB, float bx, float by) override;

    bool HasA() const { return m_bHaveA; }
    bool HasB() const { return m_bHaveB; }
    const float* GetA() const { return m_afA; }
    const float* GetB() const { return m_afB; }
    const float* GetShape() const { return m_afShape; }

private:
    void draw(IMVBaseRenderer* renderer);
    void drawMark(IMVBaseRenderer* renderer, const float* point, const float* fill);

    float m_afShape[12];
    bool m_bHaveA = false;
    float m_afA[2] = {0, 0};
    bool m_bHaveB = false;
    float m_afB[2] = {0, 0};
    CMVDrawFrame m_frame;
};
} // namespace MapView
