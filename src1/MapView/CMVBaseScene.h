// The state every map layer shares: vehicle position, speed and direction, data extents, implement
// width and viewport size, plus the links to the attached view, output buffer and renderer.
#pragma once

namespace MapView
{
class CMVBaseView;
class IMVBaseBuffer;
class IMVBaseRenderer;

class CMVBaseScene
{
public:
    CMVBaseScene() = default;
    virtual ~CMVBaseScene() = default;
    CMVBaseScene(const CMVBaseScene&) = delete;
    CMVBaseScene& operator=(const CMVBaseScene&) = delete;

    // Position, speed, direction, extents, spray width and the dirty flag back to their start.
    virtual void Reset();

    // The data extents widened by the vehicle position; without data a zero box at the vehicle.
    void GetFullExtents(float& minX, float& minY, float& maxX, float& maxY) const;

    CMVBaseView* GetView() const { return m_pView; }
    IMVBaseBuffer* GetBuffer() const { return m_pBuffer; }
    IMVBaseRenderer* GetRenderer() const { return m_pRenderer; }
    float GetPositionX() const { return m_fPosX; }
    float GetPositionY() const { return m_fPosY; }
    float GetSpeed() const { return m_fSpeed; }
    float GetDirection() const { return m_fDirection; }
    float GetMinX() const { return m_fX0; }
    float GetMinY() const { return m_fY0; }
    float GetMaxX() const { return m_fX1; }
    float GetMaxY() const { return m_fY1; }
    bool AreExtentsValid() const { return m_bExtentsValid; }
    float GetSprayWidth() const { return m_fSprayWidth; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    bool IsDirty() const { return m_bDirty; }
    void Invalidate() { m_bDirty = true; }

protected:
    CMVBaseView* m_pView = nullptr;       // not owned
    IMVBaseBuffer* m_pBuffer = nullptr;   // not owned
    IMVBaseRenderer* m_pRenderer = nullptr; // set by the buffer for one frame
    float m_fPosX = 0;
    float m_fPosY = 0;
    float m_fSpeed = 0;
    float m_fDirection = 0;
    float m_fX0 = -5;
    float m_fY0 = -5;
    float m_fX1 = 5;
    float m_fY1 = 5;
    bool m_bExtentsValid = false;
    float m_fSprayWidth = 10;
    int m_iWidth = 320;
    int m_iHeight = 240;
    bool m_bDirty = false;
};
} // namespace MapView
