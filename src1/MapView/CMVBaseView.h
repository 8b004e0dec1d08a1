// The camera of one map widget: yaw, pitch, look-at point, distance, clipping and field of view
// as inputs; Update derives the matrices, the horizon and the visible ground from them.
#pragma once

#include "MapView/MVMath.h"

#include <cstdint>

namespace MapView
{
class CMVScene;

class CMVBaseView
{
public:
    enum EViewType
    {
        RTP = 0,
        FRP = 1,
        Report = 2
    };
    // Bits of the inputs changed since the last Update.
    enum EPending : uint32_t
    {
        PendingYaw = 1,
        PendingPitch = 2,
        PendingLocation = 4,
        PendingDistance = 8,
        PendingFar = 16,
        PendingNear = 32,
        PendingFovy = 64,
        PendingSize = 128,
        PendingAll = 0xFF
    };

    explicit CMVBaseView(EViewType type);
    // Leaves its scene without a link to it.
    virtual ~CMVBaseView();
    CMVBaseView(const CMVBaseView&) = delete;
    CMVBaseView& operator=(const CMVBaseView&) = delete;

    virtual void SetScene(CMVScene* scene) { m_pScene = scene; }
    CMVScene* GetScene() const { return m_pScene; }
    virtual void Update();
    virtual void SetSize(int width, int height);
    void ForceUpdate();

    // Equal values change nothing; out-of-range ones are ignored, pitch and distance clamped.
    void SetYaw(float yaw);
    void SetPitch(float pitch);
    void SetLocation(float x, float y);
    void SetDistance(float distance);
    void SetDistanceUnclamped(float distance);
    void SetFar(float value);
    void SetNear(float value);
    void SetFovy(float degrees);
    void SetFlipY(bool flip);
    // Clamped to [0, 1]: 0 closest, 1 farthest; false when nothing changed.
    bool SetZoomLevel(float z);

    EViewType GetType() const { return m_eType; }
    uint32_t GetPending() const { return m_uiPending; }
    bool IsChanged() const { return m_bChanged; }
    bool GetFlipY() const { return m_bFlipY; }
    float GetZoomLevel() const { return m_fZoom; }
    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }
    float GetLocationX() const { return m_afLoc[0]; }
    float GetLocationY() const { return m_afLoc[1]; }
    float GetDistance() const { return m_fDistance; }
    float GetFar() const { return m_fFar; }
    float GetNear() const { return m_fNear; }
    float GetFovy() const { return m_fFovy; }
    float GetRatio() const { return m_fRatio; }
    float GetTanFovy() const { return m_fTanFovy; }
    float GetTanFXN() const { return m_fTanFXN; }
    float GetTanFYN() const { return m_fTanFYN; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    float GetHorizon() const { return m_fHorizon; }
    const MVVec3f& GetCamera() const { return m_vCamera; }
    const MVVec3f& GetTarget() const { return m_vTarget; }
    const MVVec3f& GetUp() const { return m_vUp; }
    const MVVec3f& GetSide() const { return m_vSide; }
    const MVVec3f& GetBack() const { return m_vBack; }
    const float* GetWorldMatrix() const { return m_mWorld.m; }
    const float* GetHoldWorldMatrix() const { return m_mHoldWorld.m; }
    const float* GetProjectionMatrix() const { return m_mProj.m; }
    const float* GetInverseWorldMatrix() const { return m_mIWorld.m; }
    const float* GetProjectionWorldMatrix() const { return m_mProjWorld.m; }
    const MVQuad2f& GetVisibleQuad() const { return m_qVisible; }
    const MVQuad2f& GetCoveredQuad() const { return m_qCovered; }
    const MVBox2f& GetVisibleAABB() const { return m_bVisible; }

    // Normalised device coordinates through Proj x World, w raised to at least 1.
    bool ProjectPoint(const float p[3], float ndc[3]) const;
    bool ProjectXY(const float p[2], float ndc[2]) const;
    // Pixels, row 0 at the top; true when inside the viewport.
    bool ProjectPointToPixel(const float p[3], float px[2]) const;
    bool ProjectXYToPixel(const float p[2], float px[2]) const;
    // The ground point seen at a pixel; false at or above the horizon.
    bool UnprojectToGround(float px, float py, float& x, float& y) const;

    void Dump() const;

protected:
    // Marks the owning scene dirty; nothing without one.
    void invalidateScene();
    // A changed camera input waits for the next Update and redraws the scene; an equal one does nothing.
    void setInput(float& input, float value, EPending bit);
    // Pixels, row 0 at the top, of normalised device x and y; true when inside the viewport.
    bool NdcToPixel(const float ndc[2], float px[2]) const;
    // Where both map cameras start: straight down on the origin from 20 m, a 45° field of view,
    // drawn from 1 m to 500 m.
    void setStartCamera();

    CMVScene* m_pScene = nullptr; // not owned
    EViewType m_eType;
    uint32_t m_uiPending = PendingAll;
    bool m_bChanged = false;
    bool m_bFlipY = false;
    float m_fWidth = 320;
    float m_fHeight = 240;
    float m_fYaw = 0;
    float m_fPitch = 0;
    float m_afLoc[2] = {0, 0};
    float m_fDistance = 2;
    float m_fFar = 1000;
    float m_fNear = 1;
    float m_fFovy = 45;
    float m_fRatio = 1;
    float m_fZoom = 0;

    float m_fHorizon = -1;
    float m_fTanFovy = 0;
    float m_fTanFYN = 0;
    float m_fTanFXN = 0;
    MVVec3f m_vTarget;
    MVVec3f m_vCamera;
    MVVec3f m_vUp;
    MVVec3f m_vSide;
    MVVec3f m_vBack;
    MVMatrix4f m_mWorld;
    MVMatrix4f m_mHoldWorld;
    MVMatrix4f m_mProj;
    MVMatrix4f m_mIWorld;
    MVMatrix4f m_mProjWorld;
    MVQuad2f m_qVisible;
    MVQuad2f m_qCovered;
    MVBox2f m_bVisible;
};
} // namespace MapView
