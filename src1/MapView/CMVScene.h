// The scene with its ordered, owned layer list: keeps its links to one view and one buffer
// consistent both ways, passes the shared state on to the layers and renders the visible ones.
// Render walks the layers first to last (the first is drawn underneath); notifications walk them
// last to first.
#pragma once

#include "MapView/CMVBaseScene.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MapView
{
class CMVBaseLayer;

class CMVScene : public CMVBaseScene
{
public:
    CMVScene() = default;
    ~CMVScene() override;

    void Reset() override;
    virtual void ClearJobData();
    // A view and a buffer are attached.
    virtual bool IsReady() const;
    // Once per frame after the camera update and before Render.
    virtual void PrepareFrame() {}

    // Takes ownership.
    void AddLayer(std::unique_ptr<CMVBaseLayer> layer);
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    CMVBaseLayer* GetLayer(int index) const { return m_layers[static_cast<size_t>(index)].get(); }
    int IndexOfLayer(uint32_t id) const;
    CMVBaseLayer* FindLayer(uint32_t id, int first, int last) const;
    CMVBaseLayer* FindLayer(uint32_t id) const;
    void SetVisibleLayers(uint32_t mask);
    void SetLayersVisible(uint32_t bits, bool visible);
    void SetAllLayersVisible(bool visible);

    void SetView(CMVBaseView* view);
    void SetBuffer(IMVBaseBuffer* buffer);
    void SetRenderer(IMVBaseRenderer* renderer);
    void Redraw();

    void SetPosition(float x, float y);
    void SetVelocity(float speed, float direction);
    void SetSprayWidth(float width);
    void SetSize(int width, int height);

    void SetExtents(float x0, float y0, float x1, float y1);
    void ExpandExtentsToInclude(float x, float y);
    void ClearExtents();

    void Render();

protected:
    // Last added first, as every notification goes.
    template <typename F> void forEachLayerReverse(F f)
    {
        for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
            f(**it);
    }

private:
    std::vector<std::unique_ptr<CMVBaseLayer>> m_layers;
};
} // namespace MapView
