// An arrow from the vehicle towards the return point while return-to-point guidance is active:
// 10 m long, 5 m wide with a 1 m notch, at most 30 m out, hidden within 10 m of the point.
#pragma once

#include "MapView/CMVBaseLayer.h"

#include <cstdint>

namespace MapView
{
class CMVLayerR2PVector : public CMVBaseLayer
{
public:
    static uint32_t LayerId();

    explicit CMVLayerR2PVector(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void ClearJobData() override {}
    void SetPosition(float x, float y) override;
    void SetReturnToPoint(bool set, float x, float y) override;
    void SetReturnToPointMode(bool on) override;

    // Rebuilds the arrow from the vehicle position and the point; the next Render does it when
    // either moved.
    void UpdateArrow();
    bool IsDirty() const { return m_bDirty; }
    bool IsArrowVisible() const { return m_bVisible; }
    float GetTipX() const { return m_afTip[0]; }
    float GetTipY() const { return m_afTip[1]; }
    // Notch, wing, tip, wing: XY each.
    const float* GetArrow() const { return m_afArrow; }

private:
    bool m_bSet = false;
    bool m_bMode = false;
    bool m_bDirty = false;
    bool m_bVisible = false;
    float m_afPoint[2] = {0, 0};
    float m_afPosition[2] = {0, 0};
    float m_afTip[2] = {0, 0};
    float m_afArrow[8] = {};
};
} // namespace MapView
