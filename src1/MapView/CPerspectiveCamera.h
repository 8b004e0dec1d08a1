// Models the video camera mounted on the vehicle so that guide lines can be laid over its
// picture. Given where the camera sits, where it points, its lens and its picture size, it works
// out which patch of ground is in view and where a field point lands in the picture. Pure maths
// in double precision; drawing is left to the caller.
//
// Viewing direction is +B. Pitch 0 looks at the ground below, pi/2 at the horizon, pi at the sky;
// yaw rotates about the vertical. For points ahead of the camera w is their depth along B.
#pragma once

#include "MapView/MVMath.h"

class CPerspectiveCamera
{
public:
    // Bits recording which inputs changed since the last update.
    enum EDirty : unsigned
    {
        DirtyYaw = 1,
        DirtyPitch = 2,
        DirtyLocation = 4,
        DirtyFieldOfView = 8,
        DirtyNearFar = 16,
        DirtyViewport = 32,
        DirtyAll = 255
    };
    // Sentinel row returned while the skyline is out of the picture.
    static constexpr double kNoHorizon = -200000;

    CPerspectiveCamera();

    // Setters keep a new value and flag it; an invalid or unchanged value leaves all as it was.
    bool bSetViewport(int width, int height);
    void vSetLocation(double x, double y);
    bool bSetHeight(double height);
    bool bSetNearFar(double nearValue, double farValue);
    bool bSetFieldOfView(double degrees);
    void vSetYaw(double radians);
    void vSetPitch(double radians);

    // Rebuilds only what the flags call for; with no flag set it just resets IsChanged.
    void vUpdate();
    void vForceUpdate();

    // Row of the skyline counted from the top, or kNoHorizon.
    double dGetHorizon() const { return m_dHorizonY; }
    // Field points seen at the picture's corners, clipped below the skyline; a corner that looks
    // above the ground is left at (0, 0).
    const MapView::MVQuad2d* pGetVisibleQuad() const { return &m_visibleQuad; }
    const MapView::MVBox2d& GetVisibleBox() const { return m_visibleBox; }
    const MapView::MVQuad2d& GetScreenQuad() const { return m_screenQuad; }

    // Applies the combined projection and world matrices to (x, y, z, 1).
    void vTransform(double& x, double& y, double& z, double& w) const;
    static bool bDivideByW(double& x, double& y, double& z, double w);
    // From the -1..1 clip square to picture pixels.
    void vToScreen(double& x, double& y) const;
    // Trims a clip-space segment to the unit box; returns false if nothing of it is inside.
    static bool bClipSegment(MapView::MVVec3d& a, MapView::MVVec3d& b);
    // Where the ray through a pixel meets the ground; false for rays that never come down.
    bool bGroundPoint(double px, double py, double& x, double& y) const;
    // Field point behind a pixel at a clip depth from -1 (near plane) to +1 (far plane).
    bool bUnproject(double px, double py, double depth, MapView::MVVec3d& out) const;

    unsigned GetDirty() const { return m_uiDirty; }
    bool IsChanged() const { return m_bChanged; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    double GetYaw() const { return m_dYaw; }
    double GetPitch() const { return m_dPitch; }
    double GetEyeX() const { return m_dEyeX; }
    double GetEyeY() const { return m_dEyeY; }
    double GetEyeHeight() const { return m_dEyeHeight; }
    double GetNear() const { return m_dNear; }
    double GetFar() const { return m_dFar; }
    double GetFieldOfView() const { return m_dFieldOfView; }
    double GetAspect() const { return m_dAspect; }
    const MapView::MVMatrix4d& GetWorld() const { return m_world; }
    const MapView::MVMatrix4d& GetProjection() const { return m_projection; }
    const MapView::MVMatrix4d& GetProjectionWorld() const { return m_projWorld; }
    const MapView::MVMatrix4d& GetInverseProjectionWorld() const { return m_inverseProjWorld; }

    // Brings v into [0, period).
    static double dWrap(double v, double period);

private:
    void updateOrientation();
    void updateLens();
    void updateHorizon();
    void updateProducts();
    void updateScreenQuad();
    void updateVisibleQuad();
    bool pixelToWorld(double px, double py, double depth, MapView::MVVec3d& out) const;

    unsigned m_uiDirty = DirtyAll;
    bool m_bChanged = false;
    int m_iWidth = 100;
    int m_iHeight = 100;
    double m_dYaw = 0;
    double m_dPitch;
    double m_dEyeX = 0;
    double m_dEyeY = 0;
    double m_dEyeHeight = 2;
    double m_dFar = 500;
    double m_dNear = 1;
    double m_dFieldOfView;
    double m_dAspect = 1;
    bool m_bFlip = false;
    double m_dHorizonMargin = 10;
    double m_dHorizonY = kNoHorizon;

    double m_dTanPitch = 0;
    double m_dTanHalfFov = 0;
    double m_dCosPitch = 0, m_dSinPitch = 0; // cos and sin of (pitch - pi)
    double m_dCosYaw = 1, m_dSinYaw = 0;
    MapView::MVVec3d m_eye, m_axisX, m_axisU, m_axisB;
    MapView::MVMatrix4d m_world;
    MapView::MVMatrix4d m_inverseWorld;
    MapView::MVMatrix4d m_projection;
    MapView::MVMatrix4d m_inverseProjection;
    MapView::MVMatrix4d m_projWorld;
    MapView::MVMatrix4d m_inverseProjWorld;
    MapView::MVQuad2d m_screenQuad;
    MapView::MVQuad2d m_visibleQuad;
    MapView::MVBox2d m_visibleBox;
};
