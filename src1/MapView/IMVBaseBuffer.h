// What an output buffer does for the scene: attach, draw the scene when it is dirty and ready
// (possibly showing the frame after a render delay), and follow its widget's geometry.
#pragma once

namespace MapView
{
class CMVScene;

class IMVBaseBuffer
{
public:
    virtual ~IMVBaseBuffer() = default;
    // Negative: a frame is shown as soon as it is drawn.
    virtual void SetDelayInRenderLoop(int ms) = 0;
    virtual int GetDelayInRenderLoop() const = 0;
    // Only the scene calls this, so scene and buffer always point at each other; null detaches.
    virtual void SetScene(CMVScene* scene) = 0;
    virtual CMVScene* GetScene() const = 0;
    virtual void Suspend() = 0;
    virtual void Redraw() = 0;
    virtual void Paint() = 0;
    virtual void UpdateGeometry() = 0;
};
} // namespace MapView
