/*
 * Turns camera inputs (yaw, pitch, ground location, distance, clip planes, field of view, viewport
 * size) into matrices and into the patch of ground on screen. Most setters only store a value, set
 * a pending bit and mark the scene dirty; Update later recomputes what those bits call for and
 * clears them. Projection and unprojection read the results of the last Update, so they lag behind
 * the setters until it runs. Pixel and NDC axes run in opposite directions throughout.
 */
#include "MapView/CMVBaseView.h"

#include "MapView/CMVScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace MapView
{
namespace
{
constexpr double TWO_PI = 6.283185307179586;
constexpr float HALF_PI = 1.5707963267948966f;

// Column-major product a * b: element (row r, column c) sits at 4 * c + r, so b is applied to a
// point first. out must not be a or b, because it is written while both are still being read.
void multiply(const float a[16], const float b[16], float out[16])
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + r] * b[4 * c + k];
            out[4 * c + r] = sum;
        }
}

void printQuad(const char* label, const MVQuad2f& q)
{
    std::printf("%-9s= {{%f, %f}, {%f, %f}, {%f, %f}, {%f, %f}}\n", label, static_cast<double>(q.p[0][0]),
                static_cast<double>(q.p[0][1]), static_cast<double>(q.p[1][0]), static_cast<double>(q.p[1][1]),
                static_cast<double>(q.p[2][0]), static_cast<double>(q.p[2][1]), static_cast<double>(q.p[3][0]),
                static_cast<double>(q.p[3][1]));
}

void printBox(const char* label, const MVBox2f& b)
{
    std::printf("%-9s= {%f, %f, %f, %f}\n", label, static_cast<double>(b.minX), static_cast<double>(b.minY),
                static_cast<double>(b.maxX), static_cast<double>(b.maxY));
}

void printFloat(const char* label, float v)
{
    std::printf("%-9s= %f\n", label, static_cast<double>(v));
}
} // namespace

CMVBaseView::CMVBaseView(EViewType type) : m_eType(type) {}

// Detaches only if the scene still points at this view; a different view attached since then stays
// in place.
CMVBaseView::~CMVBaseView()
{
    if (m_pScene && m_pScene->GetView() == this)
        m_pScene->SetView(nullptr);
}

void CMVBaseView::invalidateScene()
{
    if (m_pScene)
        m_pScene->Invalidate();
}

// An unchanged value returns early, so repeating a setter costs neither a recomputation nor a
// redraw. The bit tells Update which derived values are stale.
void CMVBaseView::setInput(float& input, float value, EPending bit)
{
    if (value == input)
        return;
    input = value;
    m_uiPending |= bit;
    invalidateScene();
}

void CMVBaseView::setStartCamera()
{
    SetYaw(0);
    SetPitch(0);
    SetLocation(0, 0);
    SetDistance(20);
    SetFar(500);
    SetNear(1);
    SetFovy(45);
}

// Removes whole turns but keeps the sign, so the result lies between -2 pi and 2 pi: 7 becomes
// about 0.717 and -7 becomes about -0.717.
void CMVBaseView::SetYaw(float yaw)
{
    setInput(m_fYaw, yaw - std::trunc(yaw / static_cast<float>(TWO_PI)) * static_cast<float>(TWO_PI), PendingYaw);
}

// Pitch 0 looks straight down and pi/2 looks level along the ground; values outside that range are
// clamped.
void CMVBaseView::SetPitch(float pitch)
{
    if (pitch > HALF_PI)
        pitch = HALF_PI;
    else if (pitch < 0)
        pitch = 0;
    setInput(m_fPitch, pitch, PendingPitch);
}

void CMVBaseView::SetLocation(float x, float y)
{
    if (x == m_afLoc[0] && y == m_afLoc[1])
        return;
    m_afLoc[0] = x;
    m_afLoc[1] = y;
    m_uiPending |= PendingLocation;
    invalidateScene();
}

// Clamps against the near and far planes held at this moment, so the outcome depends on whether
// those were set before or after.
void CMVBaseView::SetDistance(float distance)
{
    if (distance < m_fNear)
        distance = m_fNear;
    if (distance > m_fFar)
        distance = m_fFar;
    SetDistanceUnclamped(distance);
}

void CMVBaseView::SetDistanceUnclamped(float distance)
{
    setInput(m_fDistance, distance, PendingDistance);
}

// A value at or below the near plane is ignored, which keeps near - far non-zero for the division
// in Update.
void CMVBaseView::SetFar(float value)
{
    if (m_fNear < value)
        setInput(m_fFar, value, PendingFar);
}

void CMVBaseView::SetNear(float value)
{
    if (0 < value && value < m_fFar)
        setInput(m_fNear, value, PendingNear);
}

// The open range keeps the tangent of the half angle positive and finite; Update divides by it.
void CMVBaseView::SetFovy(float degrees)
{
    if (0 < degrees && degrees < 180)
        setInput(m_fFovy, degrees, PendingFovy);
}

void CMVBaseView::SetFlipY(bool flip)
{
    if (flip == m_bFlipY)
        return;
    m_bFlipY = flip;
    invalidateScene();
}

// Returns whether the stored level changed after clamping: asking for 1.4 while at 1 returns
// false. No pending bit is set, since Update does not use the zoom.
bool CMVBaseView::SetZoomLevel(float z)
{
    z = std::clamp(z, 0.0f, 1.0f);
    if (z == m_fZoom)
        return false;
    m_fZoom = z;
    invalidateScene();
    return true;
}

// A zero side is ignored and the old size kept, because the ratio divides by the height and later
// steps divide by the ratio and the width.
void CMVBaseView::SetSize(int width, int height)
{
    if (width == 0 || height == 0)
        return;
    m_fWidth = static_cast<float>(width);
    m_fHeight = static_cast<float>(height);
    m_fRatio = m_fWidth / m_fHeight;
    m_uiPending |= PendingSize;
}

// Setting every bit makes each conditional block in Update run, even if no input has changed.
void CMVBaseView::ForceUpdate()
{
    m_uiPending = PendingAll;
    Update();
}

// The order matters: the tangent feeds the projection and the horizon, the horizon sets the
// covered rows, and unprojecting those needs the new axes and camera position. m_bChanged tells
// whether the latest call recomputed anything, so a second call in a row clears it.
void CMVBaseView::Update()
{
    if (m_uiPending == 0)
    {
        m_bChanged = false;
        return;
    }
    m_bChanged = true;
    const uint32_t p = m_uiPending;
    const float c = std::cos(m_fYaw);
    const float s = std::sin(-m_fYaw);
    const float cp = std::cos(m_fPitch);
    const float sp = std::sin(-m_fPitch);

    if (p & (PendingYaw | PendingPitch | PendingLocation | PendingDistance))
    {
        // Three perpendicular unit axes of the camera. At yaw 0 and pitch 0 they are up (0, 1, 0),
        // side (1, 0, 0) and back (0, 0, 1), which puts the camera m_fDistance straight above the
        // target.
        m_vUp = MVVec3f(s * cp, c * cp, -sp);
        m_vSide = MVVec3f(c, -s, 0);
        m_vBack = MVVec3f(s * sp, c * sp, cp);
        const float lx = m_afLoc[0];
        const float ly = m_afLoc[1];
        m_vTarget = MVVec3f(lx, ly, 0);
        m_vCamera = MVVec3f(lx + m_fDistance * m_vBack.x, ly + m_fDistance * m_vBack.y, m_fDistance * m_vBack.z);
        // World to camera: the axes form the rows, and the last column moves the target to (0, 0,
        // -distance). The matrix after it is the inverse, with the axes as columns and the camera
        // position as translation.
        m_mWorld = MVMatrix4f(m_vSide.x, m_vUp.x, m_vBack.x, 0, m_vSide.y, m_vUp.y, m_vBack.y, 0, 0, m_vUp.z,
                              m_vBack.z, 0, -(m_vSide.x * lx + m_vSide.y * ly), -(m_vUp.x * lx + m_vUp.y * ly),
                              -(m_vBack.x * lx + m_vBack.y * ly) - m_fDistance, 1);
        m_mIWorld = MVMatrix4f(m_vSide.x, m_vSide.y, m_vSide.z, 0, m_vUp.x, m_vUp.y, m_vUp.z, 0, m_vBack.x, m_vBack.y,
                               m_vBack.z, 0, m_vCamera.x, m_vCamera.y, m_vCamera.z, 1);
    }
    if (p & PendingFovy)
        m_fTanFovy = static_cast<float>(std::tan(static_cast<double>(m_fFovy) * M_PI / 180.0 / 2.0));
    if (p & (PendingFar | PendingNear | PendingFovy | PendingSize))
    {
        // The field of view spans the shorter side and the longer one is widened by the ratio. At
        // 320 x 240, 45 degrees and near 1, t is about 0.414, so m_fTanFYN is 0.414 and m_fTanFXN
        // about 0.552.
        const float t = m_fTanFovy * m_fNear;
        m_fTanFYN = m_fTanFXN = t;
        const float f = 1 / m_fTanFovy;
        float a = f;
        float b = f;
        if (m_fRatio > 1)
        {
            m_fTanFXN = t * m_fRatio;
            a = f / m_fRatio;
        }
        else
        {
            m_fTanFYN = t / m_fRatio;
            b = f * m_fRatio;
        }
        const float k = 1 / (m_fNear - m_fFar);
        // Perspective matrix that maps the near plane to depth -1 and the far plane to 1, with w
        // equal to the distance in front of the camera.
        m_mProj = MVMatrix4f(a, 0, 0, 0, 0, b, 0, 0, 0, 0, (m_fFar + m_fNear) * k, -1, 0, 0,
                             2 * m_fFar * m_fNear * k, 0);
        // m_mProj was just rebuilt with a positive y scale, so the flip cannot add up over
        // repeated updates.
        if (m_bFlipY)
            m_mProj.m[5] = -m_mProj.m[5];
    }
    // Done on every recomputation, since a change in either factor makes the product stale.
    multiply(m_mProj.m, m_mWorld.m, m_mProjWorld.m);
    if (p & (PendingPitch | PendingFovy | PendingSize))
    {
        // Looking straight down there is no horizon and cp / sp would divide by zero. The value
        // -1000 makes the first covered row clamp to 0, so the whole viewport counts.
        if (sp == 0)
            m_fHorizon = -1000;
        else
        {
            const float q = m_fRatio > 1 ? m_fRatio : 1;
            m_fHorizon = m_fHeight + (q * m_fHeight * 0.5f / m_fTanFovy) * (cp / sp) - 1;
        }
    }
    // Far cameras draw with the world scaled down, keeping depths within 100 of the camera while
    // the projected picture stays the same.
    m_mHoldWorld = m_mWorld;
    if (m_fDistance > 100)
    {
        const float scale = 100 / m_fDistance;
        // m[15] has to stay 1: scaling all 16 elements would cancel out in the perspective divide.
        // At distance 400 the factor is 0.25.
        for (int i = 0; i < 15; ++i)
            m_mHoldWorld.m[i] = m_mWorld.m[i] * scale;
    }
    // First pixel row taken as ground. At 320 x 240, 45 degrees field of view and 70 degrees
    // pitch, m_fHorizon is about 98 and y1 about 69.
    float y1 = m_fHorizon * 0.5f + 20;
    if (y1 < 0)
        y1 = 0;
    if (y1 > m_fHeight)
        y1 = m_fHeight;
    m_qCovered = MVQuad2f(m_fWidth, y1, 0, y1, 0, m_fHeight, m_fWidth, m_fHeight);
    m_qVisible = MVQuad2f();
    for (int i = 0; i < 4; ++i)
    {
        float x = 0;
        float y = 0;
        // A corner whose ray misses the ground keeps the value MVQuad2f() gave it, and still
        // enters the bounding box below.
        if (UnprojectToGround(m_qCovered.p[i][0], m_qCovered.p[i][1], x, y))
        {
            m_qVisible.p[i][0] = x;
            m_qVisible.p[i][1] = y;
        }
    }
    MinMax4(m_qVisible.p[0][0], m_qVisible.p[1][0], m_qVisible.p[2][0], m_qVisible.p[3][0], m_bVisible.minX,
            m_bVisible.maxX);
    MinMax4(m_qVisible.p[0][1], m_qVisible.p[1][1], m_qVisible.p[2][1], m_qVisible.p[3][1], m_bVisible.minY,
            m_bVisible.maxY);
    m_uiPending = 0;
}

bool CMVBaseView::ProjectPoint(const float p[3], float ndc[3]) const
{
    return ProjectXYZ(p, m_mProjWorld.m, ndc, 1.0f);
}

bool CMVBaseView::ProjectXY(const float p[2], float ndc[2]) const
{
    // The qualifier is needed because the member of the same name hides the free function.
    return MapView::ProjectXY(p, m_mProjWorld.m, ndc, 1.0f);
}

// NDC (1, 1) becomes pixel (0, 0) and (-1, -1) becomes (width, height). px is written even when
// the result is false, which means outside the viewport; the edges count as inside.
bool CMVBaseView::NdcToPixel(const float ndc[2], float px[2]) const
{
    px[0] = (1 - ndc[0]) * 0.5f * m_fWidth;
    px[1] = (1 - ndc[1]) * 0.5f * m_fHeight;
    return 0 <= px[0] && px[0] <= m_fWidth && 0 <= px[1] && px[1] <= m_fHeight;
}

bool CMVBaseView::ProjectPointToPixel(const float p[3], float px[2]) const
{
    float ndc[3];
    ProjectPoint(p, ndc);
    return NdcToPixel(ndc, px);
}

bool CMVBaseView::ProjectXYToPixel(const float p[2], float px[2]) const
{
    float ndc[2];
    ProjectXY(p, ndc);
    return NdcToPixel(ndc, px);
}

// Follows the pixel's ray from the camera to height 0. (dx, dy, dz) points backwards along the
// ray, so the hit is the camera minus t times it. With the camera at (0, 0, 20), pitch 0, near 1
// and 320 x 240, column 0 gives a of about -0.552, t = 20 and x of about 11.05.
bool CMVBaseView::UnprojectToGround(float px, float py, float& x, float& y) const
{
    const float a = (2 * px / m_fWidth - 1) * m_fTanFXN;
    const float b = (2 * py / m_fHeight - 1) * m_fTanFYN;
    const float dx = a * m_vSide.x + b * m_vUp.x + m_fNear * m_vBack.x;
    const float dy = a * m_vSide.y + b * m_vUp.y + m_fNear * m_vBack.y;
    const float dz = a * m_vSide.z + b * m_vUp.z + m_fNear * m_vBack.z;
    // The ray is level or rising, so it never comes down to the ground; x and y stay unwritten.
    if (dz <= 0)
        return false;
    const float t = m_vCamera.z / dz;
    if (t <= 0)
        return false;
    x = m_vCamera.x - t * dx;
    y = m_vCamera.y - t * dy;
    return true;
}

void CMVBaseView::Dump() const
{
    static const char* const TYPES[] = {"RTP", "FRP", "Report"};
    const int type = static_cast<int>(m_eType);
    std::printf("%-9s= %s\n", "ViewType", type >= 0 && type <= 2 ? TYPES[type] : "?");
    std::printf("%-9s= 0x%02X\n", "Pending", static_cast<unsigned>(m_uiPending));
    std::printf("%-9s= %s\n", "Changed", m_bChanged ? "true" : "false");
    std::printf("%-9s= %s\n", "FlipY", m_bFlipY ? "true" : "false");
    std::printf("\n");
    printFloat("Width", m_fWidth);
    printFloat("Height", m_fHeight);
    printFloat("Yaw", m_fYaw);
    printFloat("Pitch", m_fPitch);
    std::printf("%-9s= {%f, %f}\n", "Loc", static_cast<double>(m_afLoc[0]), static_cast<double>(m_afLoc[1]));
    printFloat("Distance", m_fDistance);
    printFloat("Far", m_fFar);
    printFloat("Near", m_fNear);
    printFloat("Fovy", m_fFovy);
    printFloat("Ratio", m_fRatio);
    std::printf("\n");
    printFloat("Horizon", m_fHorizon);
    printFloat("TanFovy", m_fTanFovy);
    printFloat("TanFYN", m_fTanFYN);
    printFloat("TanFXN", m_fTanFXN);
    std::printf("\n");
    Print("Target   = ", &m_vTarget);
    Print("Camera   = ", &m_vCamera);
    Print("Up       = ", &m_vUp);
    std::printf("\n");
    Print("World    = ", &m_mWorld);
    Print("HoldWld  = ", &m_mHoldWorld);
    Print("Proj     = ", &m_mProj);
    Print("IWorld   = ", &m_mIWorld);
    Print("ProjWld  = ", &m_mProjWorld);
    MVMatrix4f identity;
    // Checks the hand-built inverse: the product prints as the identity, up to rounding, when both
    // matrices agree.
    multiply(m_mWorld.m, m_mIWorld.m, identity.m);
    Print("W*IW = I = ", &identity);
    std::printf("\n");
    printQuad("Visible", m_qVisible);
    printQuad("Covered", m_qCovered);
    printBox("VisAABB", m_bVisible);
    std::printf("%-9s= %f x %f\n", "VisSize", static_cast<double>(m_bVisible.maxX - m_bVisible.minX),
                static_cast<double>(m_bVisible.maxY - m_bVisible.minY));
    std::printf("\n");
    MVQuad2f back;
    // Round trip of the ground corners back to pixels, for comparing with the Covered quad printed
    // above.
    for (int i = 0; i < 4; ++i)
        ProjectXYToPixel(m_qVisible.p[i], back.p[i]);
    printQuad("TempVis", back);
    MVBox2f box;
    MinMax4(back.p[0][0], back.p[1][0], back.p[2][0], back.p[3][0], box.minX, box.maxX);
    MinMax4(back.p[0][1], back.p[1][1], back.p[2][1], back.p[3][1], box.minY, box.maxY);
    printBox("TempAABB", box);
}
} // namespace MapView
