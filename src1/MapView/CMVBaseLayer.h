// One layer of the map scene. The scene sends every layer the same notifications; a layer
// overrides what it draws from and marks the scene dirty when its picture changes.
#pragma once

#include "Hardware/SectionsStatus.h"

#include <cstdint>
#include <vector>

namespace MapView
{
class CMVBaseView;
class CMVScene;
class IMVBaseRenderer;

class CMVBaseLayer
{
public:
    // name: a literal, not owned; id: exactly one bit set.
    CMVBaseLayer(const char* name, uint32_t layerId);
    virtual ~CMVBaseLayer() = default;
    CMVBaseLayer(const CMVBaseLayer&) = delete;
    CMVBaseLayer& operator=(const CMVBaseLayer&) = delete;

    virtual void Render(CMVBaseView* view, IMVBaseRenderer* renderer) = 0;
    virtual void Reset() = 0;
    virtual void ClearJobData() = 0;
    virtual void SetSize(int /*width*/, int /*height*/) {}
    virtual void SetOrigin(double /*x*/, double /*y*/) {}
    virtual void SetPosition(float /*x*/, float /*y*/) {}
    virtual void ClearPosition() {}
    virtual void SetVelocity(float /*speed*/, float /*direction*/) {}
    virtual void SetSectionStatus(const SwathManager::SectionsStatus& /*reported*/) {}
    virtual void SetSprayWidth(float /*width*/) {}
    // Four floats per section: start x, y, end x, y.
    virtual void SetSections(const std::vector<float>& /*lines*/, const SwathManager::SectionsStatus& /*reported*/,
                             const SwathManager::SectionsStatus& /*applied*/)
    {
    }
    virtual void SetSectionAfts(const std::vector<float>& /*afts*/) {}
    virtual void SetBoundaryCollection(bool /*inProgress*/) {}
    virtual void AddBoundary(const std::vector<float>& /*outline*/, float /*minX*/, float /*minY*/, float /*maxX*/,
                             float /*maxY*/)
    {
    }
    virtual void ClearBoundaryData() {}
    virtual void AddVirtualBoundary(const std::vector<float>& /*outline*/, float /*minX*/, float /*minY*/,
                                    float /*maxX*/, float /*maxY*/)
    {
    }
    virtual void ClearVirtualBoundaryData() {}
    virtual void AddGuideline(int /*swathOffset*/, const std::vector<float>& /*polyline*/) {}
    virtual void ClearGuidelines() {}
    virtual void SetLookahead(const std::vector<float>& /*polyline*/) {}
    virtual void AddSegment(uint32_t /*a*/, uint32_t /*b*/, float /*x0*/, float /*y0*/, float /*x1*/, float /*y1*/)
    {
    }
    virtual void ClearAppliedData() {}
    virtual void SetReturnToPoint(bool /*set*/, float /*x*/, float /*y*/) {}
    virtual void SetReturnToPointMode(bool /*on*/) {}
    virtual void SetABPoints(bool /*haveA*/, float /*ax*/, float /*ay*/, bool /*haveB*/, float /*bx*/, float /*by*/)
    {
    }

    void SetScene(CMVScene* scene) { m_pScene = scene; }
    CMVScene* GetScene() const { return m_pScene; }
    void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsVisible() const { return m_bVisible; }
    uint32_t GetId() const { return m_uiId; }
    const char* GetName() const { return m_pcName; }
    // Marks the owning scene dirty; nothing without one.
    void Invalidate();

    // 1, 2, 4, ... and after the 32nd id 1 again.
    static uint32_t NextLayerId();
    // The id of a layer class, handed out by NextLayerId the first time the class is named, so
    // ids follow the order in which the classes are first used (the layers are built first).
    static uint32_t LayerIdFor(const char* className);

private:
    const char* m_pcName;
    uint32_t m_uiId;
    bool m_bVisible = true;
    CMVScene* m_pScene = nullptr; // the owner
};
} // namespace MapView
