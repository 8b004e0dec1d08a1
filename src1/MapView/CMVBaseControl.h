// What a map widget owns: its camera and the choice of layers it shows. Showing the widget
// attaches the camera and the widget's output buffer to the shared scene; hiding detaches them.
#pragma once

#include <cstdint>

namespace MapView
{
class CMVBaseView;
class CMVSceneEx;
class IMVBaseBuffer;

class CMVBaseControl
{
public:
    // Neither the scene nor the buffer is owned; the concrete control owns the view.
    CMVBaseControl(CMVSceneEx* scene, CMVBaseView* view, IMVBaseBuffer* buffer);
    virtual ~CMVBaseControl() = default;
    CMVBaseControl(const CMVBaseControl&) = delete;
    CMVBaseControl& operator=(const CMVBaseControl&) = delete;

    void Activate();
    // Detaches whatever view and buffer the scene has, then suspends this buffer.
    void Deactivate();
    void SetLayerVisible(uint32_t bits, bool visible);
    void SetAllLayersVisible(bool visible);
    uint32_t GetLayers(uint32_t bits, bool visible) const;
    uint32_t GetLayerMask(bool visible) const { return GetLayers(0xFFFFFFFFU, visible); }
    void Redraw();
    void Paint();
    void Resize();
    void SetDelayInRenderLoop(int ms);
    int GetDelayInRenderLoop() const;
    void SetDelayInRenderLoopHigh() { SetDelayInRenderLoop(80); }
    void SetDelayInRenderLoopNormal() { SetDelayInRenderLoop(160); }
    void SetDelayInRenderLoopSlow() { SetDelayInRenderLoop(400); }
    void SetDelayInRenderLoopVerySlow() { SetDelayInRenderLoop(800); }
    CMVBaseView* GetView() const { return m_pView; }
    CMVSceneEx* GetScene() const { return m_pScene; }
    IMVBaseBuffer* GetBuffer() const { return m_pBuffer; }

protected:
    CMVSceneEx* m_pScene;
    CMVBaseView* m_pView;
    IMVBaseBuffer* m_pBuffer;
    uint32_t m_uiLayerMask = 0xFFFFFFFFU;
};
} // namespace MapView
