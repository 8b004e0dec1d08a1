// Guide lines over the live video need the camera's geometry: from its pose and lens this class
// finds the stretch of field the picture covers and takes field points to pixels. The caller draws.
// Pitch counts up from straight down; yaw turns the camera about the vertical.
#pragma once

#include "MapView/MVMath.h"

class CPerspectiveCamera
{
public:
    // What vUpdate has to recompute.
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
    // dGetHorizon's value when the skyline is off the picture.
    static constexpr double kNoHorizon = -200000;

    CPerspectiveCamera();

    // An out-of-range value is refused (false, nothing touched); an equal one raises no flag.
    bool bSetViewport(int width, int height);
    void vSetLocation(double x, double y);
    bool bSetHeight(double height);
    bool bSetNearFar(double nearValue, double farValue);
    bool bSetFieldOfView(double degrees);
    void vSetYaw(double radians);
    void vSetPitch(double radians);

    // Lazy: IsChanged afterwards says whether anything was redone.
    void vUpdate();
    void vForceUpdate();

    // Skyline row, from the top, or kNoHorizon.
    double dGetHorizon() const { return m_dHorizonY; }
    // Ground under the corners of the picture's lower band; (0, 0) for a corner that sees sky.
    const MapView::MVQuad2d* pGetVisibleQuad() const { return &m_visibleQuad; }
    const MapView::MVBox2d& GetVisibleBox() const { return m_visibleBox; }
    const MapView::MVQuad2d& GetScreenQuad() const { return m_screenQuad; }

    // Field point (w = 1) into clip space.
    void vTransform(double& x, double& y, double& z, double& w) const;
    static bool bDivideByW(double& x, double& y, double& z, double w);
    // Clip-space x, y to pixels.
    void vToScreen(double& x, double& y) const;
    // Cuts a clip-space segment down to the visible cube; false when it lies beyond one face.
    static bool bClipSegment(MapView::MVVec3d& a, MapView::MVVec3d& b);
    // Field point under a pixel; false when the pixel looks at the sky.
    bool bGroundPoint(double px, double py, double& x, double& y) const;
    // World point under a pixel at clip depth -1 (near) .. 1 (far).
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
    double m_dCosPitch = 0, m_dSinPitch = 0; // of pitch - pi, which the axes are built from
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
