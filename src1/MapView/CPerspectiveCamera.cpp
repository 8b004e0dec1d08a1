/*
 * Keeps a perspective camera over the ground plane z = 0 and converts between world and screen.
 * Setters check their values, store them and mark what changed in m_uiDirty; vUpdate then rebuilds
 * the matrices, the horizon row and the visible ground area that depend on the marked values. The
 * conversions read those cached results, so they follow a setter only after vUpdate has run. World
 * to screen goes through vTransform, bDivideByW and vToScreen in that order, and bGroundPoint goes
 * the other way.
 */
#include "MapView/CPerspectiveCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

using MapView::MVMatrix4d;
using MapView::MVVec3d;

namespace
{
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2 * PI;
// These masks choose the stages vUpdate runs. They are written as plain numbers and must stay in
// step with the Dirty flags; a bit found only in kHorizonBits rebuilds no matrix.
constexpr unsigned kOrientationBits = 1 | 2 | 4;
constexpr unsigned kLensBits = 8 | 16 | 32 | 64;
constexpr unsigned kHorizonBits = 2 | 8 | 16 | 32 | 64 | 128;
constexpr unsigned kProductBits = 1 | 2 | 4 | 8 | 16 | 32 | 64;

// Matrices are stored by column: row r of column c is at 4 * c + r, so row 1 of the last column is
// element 13. out is written while a and b are still being read, so it must be neither of them.
void multiply(const MVMatrix4d& a, const MVMatrix4d& b, MVMatrix4d& out)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + r] * b[4 * c + k];
            out[4 * c + r] = sum;
        }
}

double dot(const MVVec3d& a, const MVVec3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

CPerspectiveCamera::CPerspectiveCamera() : m_dPitch(PI / 4), m_dFieldOfView(PI / 4) {}

// Brings v into the range from 0 up to the period: -7 with period 2 pi first becomes about -0.717,
// then 5.566.
double CPerspectiveCamera::dWrap(double v, double period)
{
    v -= std::trunc(v / period) * period;
    if (v < 0)
        v += period;
    return v;
}

bool CPerspectiveCamera::bSetViewport(int width, int height)
{
    // updateLens divides by the width, so such a size is refused and the old one stays.
    if (width <= 0 || height <= 0)
        return false;
    if (width != m_iWidth || height != m_iHeight)
    {
        m_iWidth = width;
        m_iHeight = height;
        m_uiDirty |= DirtyViewport;
    }
    return true;
}

void CPerspectiveCamera::vSetLocation(double x, double y)
{
    if (x == m_dEyeX && y == m_dEyeY)
        return;
    m_dEyeX = x;
    m_dEyeY = y;
    m_uiDirty |= DirtyLocation;
}

bool CPerspectiveCamera::bSetHeight(double height)
{
    // Checked against the planes in force now, so a height outside them needs bSetNearFar first.
    // Written as a negated range, the test also refuses NaN.
    if (!(m_dNear <= height && height <= m_dFar))
        return false;
    if (height != m_dEyeHeight)
    {
        m_dEyeHeight = height;
        m_uiDirty |= DirtyLocation;
    }
    return true;
}

bool CPerspectiveCamera::bSetNearFar(double nearValue, double farValue)
{
    if (!(0 < nearValue && nearValue < farValue))
        return false;
    if (nearValue != m_dNear || farValue != m_dFar)
    {
        m_dNear = nearValue;
        m_dFar = farValue;
        m_uiDirty |= DirtyNearFar;
    }
    return true;
}

bool CPerspectiveCamera::bSetFieldOfView(double degrees)
{
    // Takes degrees but stores radians. The open range keeps the tangent of the half angle above
    // zero, which updateLens divides by.
    if (!(0 < degrees && degrees < 90))
        return false;
    const double radians = degrees * PI / 180;
    if (radians != m_dFieldOfView)
    {
        m_dFieldOfView = radians;
        m_uiDirty |= DirtyFieldOfView;
    }
    return true;
}

void CPerspectiveCamera::vSetYaw(double radians)
{
    const double v = dWrap(radians, TWO_PI);
    if (v == m_dYaw)
        return;
    m_dYaw = v;
    m_uiDirty |= DirtyYaw;
}

void CPerspectiveCamera::vSetPitch(double radians)
{
    const double v = dWrap(radians, TWO_PI);
    if (v == m_dPitch)
        return;
    m_dPitch = v;
    m_uiDirty |= DirtyPitch;
}

void CPerspectiveCamera::vForceUpdate()
{
    m_uiDirty = DirtyAll;
    vUpdate();
}

void CPerspectiveCamera::vUpdate()
{
    const unsigned d = m_uiDirty;
    m_bChanged = d != 0;
    if (d == 0)
        return;
    // The order matters: the horizon needs the pitch tangent from the orientation and the
    // field-of-view tangent from the lens, the products need both matrices, and the visible quad
    // needs the inverse product and the screen quad.
    if (d & kOrientationBits)
        updateOrientation();
    if (d & kLensBits)
        updateLens();
    if (d & kHorizonBits)
        updateHorizon();
    if (d & kProductBits)
        updateProducts();
    if (d & kHorizonBits)
        updateScreenQuad();
    updateVisibleQuad();
    // Cleared last, because updateLens reads m_uiDirty itself.
    m_uiDirty = 0;
}

void CPerspectiveCamera::updateOrientation()
{
    m_dTanPitch = std::tan(dWrap(m_dPitch, PI));
    // The shift by pi makes pitch 0 look straight down: the cosine is -1 and the viewing axis
    // m_axisB becomes (0, 0, -1).
    const double p = m_dPitch - PI;
    m_dCosPitch = std::cos(p);
    m_dSinPitch = std::sin(p);
    m_dCosYaw = std::cos(m_dYaw);
    m_dSinYaw = std::sin(m_dYaw);
    const double cp = m_dCosPitch, sp = m_dSinPitch, cy = m_dCosYaw, sy = m_dSinYaw;
    m_axisX = MVVec3d(cy, -sy, 0);
    m_axisU = MVVec3d(cp * sy, cp * cy, -sp);
    m_axisB = MVVec3d(sp * sy, sp * cy, cp);
    m_eye = MVVec3d(m_dEyeX, m_dEyeY, m_dEyeHeight);
    const MVVec3d& X = m_axisX;
    const MVVec3d& U = m_axisU;
    const MVVec3d& B = m_axisB;
    const MVVec3d& E = m_eye;
    m_world = MVMatrix4d(X.x, U.x, B.x, 0, X.y, U.y, B.y, 0, X.z, U.z, B.z, 0, -dot(X, E), -dot(U, E), -dot(B, E), 1);
    // The axes are perpendicular unit vectors, so the inverse is just the transposed rotation with
    // the eye as its translation.
    m_inverseWorld = MVMatrix4d(X.x, X.y, X.z, 0, U.x, U.y, U.z, 0, B.x, B.y, B.z, 0, E.x, E.y, E.z, 1);
}

void CPerspectiveCamera::updateLens()
{
    if (m_uiDirty & DirtyFieldOfView)
        m_dTanHalfFov = std::tan(m_dFieldOfView / 2);
    // Height over width, since the field of view spans the height: 800 by 400 gives 0.5, which
    // narrows x to match.
    if (m_uiDirty & DirtyViewport)
        m_dAspect = static_cast<double>(m_iHeight) / m_iWidth;
    const double f = 1 / m_dTanHalfFov;
    const double n = m_dNear, fa = m_dFar;
    m_projection = MVMatrix4d(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    m_projection[0] = f * m_dAspect;
    m_projection[5] = m_bFlip ? -f : f;
    // Depth runs from -1 at the near plane to 1 at the far one, after division by w, which is the
    // distance along the viewing axis. With near 1 and far 3 the terms are 2 and -3: distance 1
    // gives -1 / 1, distance 3 gives 3 / 3.
    m_projection[10] = (fa + n) / (fa - n);
    m_projection[11] = 1;
    m_projection[14] = 2 * fa * n / (n - fa);
    m_inverseProjection = MVMatrix4d(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    m_inverseProjection[0] = 1 / m_projection[0];
    m_inverseProjection[5] = 1 / m_projection[5];
    m_inverseProjection[11] = 1 / m_projection[14];
    m_inverseProjection[14] = 1;
    m_inverseProjection[15] = -m_projection[10] / m_projection[14];
}

void CPerspectiveCamera::updateHorizon()
{
    // The horizon lies height / k above the middle row. With height 600 and k = 4 it is row 150,
    // with k = 2 row 0. Looking straight down makes k zero and there is no horizon to compute.
    const double k = 2 * m_dTanPitch * m_dTanHalfFov;
    m_dHorizonY = k != 0 ? m_iHeight * (0.5 - 1 / k) : kNoHorizon;
}

void CPerspectiveCamera::updateProducts()
{
    multiply(m_projection, m_world, m_projWorld);
    multiply(m_inverseWorld, m_inverseProjection, m_inverseProjWorld);
}

// Cuts the sky off the viewport, so that the corners can be taken to the ground: with height 600,
// horizon 150 and margin 10 the quad covers rows 160 to 599. A flipped picture has its sky below
// the horizon and loses the bottom part instead.
void CPerspectiveCamera::updateScreenQuad()
{
    const double h = m_dHorizonY;
    const double height = m_iHeight;
    double top = 0;
    double bottom = height - 1;
    // So far up, the horizon cuts nothing and the whole viewport stays. Without this case a
    // flipped picture would have its bottom clamped to row 0.
    if (h < -100000)
    {
    }
    else if (!m_bFlip)
        top = std::max(h + m_dHorizonMargin, 0.0);
    else
        bottom = h - m_dHorizonMargin;
    if (top >= height)
        top = height - 1;
    if (bottom < 0)
        bottom = 0;
    else if (bottom >= height)
        bottom = height - 1;
    if (top > bottom)
        std::swap(top, bottom);
    const double right = m_iWidth - 1;
    m_screenQuad = MapView::MVQuad2d(right, top, 0, top, 0, bottom, right, bottom);
}

void CPerspectiveCamera::updateVisibleQuad()
{
    m_visibleQuad = MapView::MVQuad2d();
    for (int i = 0; i < 4; ++i)
    {
        double x = 0, y = 0;
        // A corner whose ray misses the ground keeps the quad's default value, and the box below
        // takes that in too.
        if (bGroundPoint(m_screenQuad.p[i][0], m_screenQuad.p[i][1], x, y))
        {
            m_visibleQuad.p[i][0] = x;
            m_visibleQuad.p[i][1] = y;
        }
    }
    const MapView::MVQuad2d& q = m_visibleQuad;
    MapView::MinMax4(q.p[0][0], q.p[1][0], q.p[2][0], q.p[3][0], m_visibleBox.minX, m_visibleBox.maxX);
    MapView::MinMax4(q.p[0][1], q.p[1][1], q.p[2][1], q.p[3][1], m_visibleBox.minY, m_visibleBox.maxY);
}

void CPerspectiveCamera::vTransform(double& x, double& y, double& z, double& w) const
{
    const MVMatrix4d& m = m_projWorld;
    const double v[4] = {x, y, z, w};
    double out[4];
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    x = out[0];
    y = out[1];
    z = out[2];
    w = out[3];
}

bool CPerspectiveCamera::bDivideByW(double& x, double& y, double& z, double w)
{
    // x, y and z stay as they were on failure. A point behind the eye has a negative w and is
    // divided like the others.
    if (w == 0)
        return false;
    x /= w;
    y /= w;
    z /= w;
    return true;
}

void CPerspectiveCamera::vToScreen(double& x, double& y) const
{
    // Both axes run backwards: -1 maps to the full width and 1 to 0, so 0.5 on a width of 800 is
    // pixel 200.
    x = (1 - x) * 0.5 * m_iWidth;
    y = (1 - y) * 0.5 * m_iHeight;
}

// Moves the ends of a segment onto the cube from -1 to 1, and returns false when both lie beyond
// the same face. ta and tb are the fractions to cut from each end, the largest over the three
// axes: x from -3 to 1 gives ta = 2 / 4, which moves a to -1.
bool CPerspectiveCamera::bClipSegment(MVVec3d& a, MVVec3d& b)
{
    const double A[3] = {a.x, a.y, a.z};
    const double B[3] = {b.x, b.y, b.z};
    double ta = 0, tb = 0;
    for (int i = 0; i < 3; ++i)
    {
        const double pa = A[i], pb = B[i];
        if ((pa < -1 && pb < -1) || (pa > 1 && pb > 1))
            return false;
        const double span = pb - pa;
        // Equal values outside the cube have already returned, so this axis needs no cut and the
        // division by zero is avoided.
        if (span == 0)
            continue;
        if (pa < -1)
            ta = std::max(ta, (-1 - pa) / span);
        else if (pa > 1)
            ta = std::max(ta, (1 - pa) / span);
        if (pb < -1)
            tb = std::max(tb, (-1 - pb) / -span);
        else if (pb > 1)
            tb = std::max(tb, (1 - pb) / -span);
    }
    a = MVVec3d(A[0] + ta * (B[0] - A[0]), A[1] + ta * (B[1] - A[1]), A[2] + ta * (B[2] - A[2]));
    b = MVVec3d(B[0] + tb * (A[0] - B[0]), B[1] + tb * (A[1] - B[1]), B[2] + tb * (A[2] - B[2]));
    return true;
}

// Mirrors vToScreen's x mapping, so that a pixel taken back to the ground and projected again
// lands where it started.
bool CPerspectiveCamera::pixelToWorld(double px, double py, double depth, MVVec3d& out) const
{
    const double v[4] = {1 - 2 * px / m_iWidth, 1 - 2 * py / m_iHeight, depth, 1};
    const MVMatrix4d& m = m_inverseProjWorld;
    double q[4];
    for (int r = 0; r < 4; ++r)
        q[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    if (q[3] == 0)
        return false;
    out = MVVec3d(q[0] / q[3], q[1] / q[3], q[2] / q[3]);
    return true;
}

bool CPerspectiveCamera::bGroundPoint(double px, double py, double& x, double& y) const
{
    // The point only fixes the ray's direction, so any in-range depth will do.
    MVVec3d q;
    if (!pixelToWorld(px, py, std::clamp(m_dNear, -1.0, 1.0), q))
        return false;
    const MVVec3d& e = m_eye;
    // A ray that is level or rises from the eye does not reach the ground ahead; x and y are then
    // left untouched.
    if (q.z >= e.z)
        return false;
    // Stretches the ray until z is 0: from eye height 100 through a point at 99, t is 100.
    const double t = -e.z / (q.z - e.z);
    x = e.x + t * (q.x - e.x);
    y = e.y + t * (q.y - e.y);
    return true;
}

bool CPerspectiveCamera::bUnproject(double px, double py, double depth, MVVec3d& out) const
{
    return pixelToWorld(px, py, depth, out);
}
