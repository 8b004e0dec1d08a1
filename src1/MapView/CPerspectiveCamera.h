// A real camera on the vehicle, so guidance can be drawn over its video picture: place, height,
// direction, lens and picture size in, the ground the picture shows and the projection of world
// points into picture pixels out. Doubles throughout; it only computes and draws nothing.
//
// The camera looks along +B, with pitch 0 straight down, pi/2 level and pi straight up; yaw turns
// it about the vertical. Points in front of it have w equal to their distance along B.
#pragma once

#include "MapView/MVMath.h"

class CPerspectiveCamera
{
public:
    // What each setter marks for the next update.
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
    // The horizon y when the horizon is not in view.
    static constexpr double kNoHorizon = -200000;

    CPerspectiveCamera();

    // Each setter stores a changed value and marks it; refused or equal values change nothing.
    bool bSetViewport(int width, int height);
    void vSetLocation(double x, double y);
    bool bSetHeight(double height);
    bool bSetNearFar(double nearValue, double farValue);
    bool bSetFieldOfView(double degrees);
    void vSetYaw(double radians);
    void vSetPitch(double radians);

    // Recomputes what the marks require; without a mark it only clears the changed flag.
    void vUpdate();
    void vForceUpdate();

    // Pixels from the top; kNoHorizon when the horizon is not in view.
    double dGetHorizon() const { return m_dHorizonY; }
    // Corners on the ground under the picture's corners below the horizon (a corner whose ray
    // does not reach the ground stays at zero).
    const MapView::MVQuad2d* pGetVisibleQuad() const { return &m_visibleQuad; }
    const MapView::MVBox2d& GetVisibleBox() const { return m_visibleBox; }
    const MapView::MVQuad2d& GetScreenQuad() const { return m_screenQuad; }

    // The 4-vector through projection x world.
    void vTransform(double& x, double& y, double& z, double& w) const;
    static bool bDivideByW(double& x, double& y, double& z, double w);
    // Normalised device x, y to pixels.
    void vToScreen(double& x, double& y) const;
    // Clips a segment in normalised device coordinates to the cube [-1, 1] on every axis; false
    // when it lies wholly beyond one face.
    static bool bClipSegment(MapView::MVVec3d& a, MapView::MVVec3d& b);
    // The ground point seen at a pixel; false when the pixel's ray does not descend.
    bool bGroundPoint(double px, double py, double& x, double& y) const;
    // The world point at a pixel and a normalised depth (-1 near, +1 far).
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

    // v - trunc(v / period) * period, plus the period when negative: [0, period).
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
    double m_dCosPitch = 0, m_dSinPitch = 0; // of pitch - pi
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
