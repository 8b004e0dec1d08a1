#include "Geodetic/TurnRateEstimator.h"

#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/TimeUtil.h"

#include <array>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace TurnRateEstimator
{

using CompGeom::Primitives::ESide;

ESide Estimator::eGetDirection() const
{
    const double d = dGetTurnRate();
    if (d == 0.0)
        return CompGeom::Primitives::Same;
    return d > 0.0 ? CompGeom::Primitives::Left : CompGeom::Primitives::Right;
}

namespace
{
constexpr double kMinSpacing = 1.0; // metres between recorded positions
constexpr double kMaxAge = 10.0;    // seconds a position is kept
constexpr double kMinChord = 5.0;   // metres the fitted positions must span
// Metres of path, back from the newest position, that the circle is fitted to. A receiver's
// centimetres of noise on three positions a metre apart bend the fit by a radius of a hundred
// metres or so; over 20 m, by one of several thousand.
constexpr double kFitLength = 20.0;
// Where the positions of the newest 3 m lie on average more than 3 cm off the fitted circle, the
// curve has changed within the fit: thrice a fix's noise, well under the 8 cm by which a 55 m
// radius leaves its tangent within those 3 m.
constexpr double kCheckLength = 3.0;
constexpr double kChangeOffset = 0.03;
constexpr double kNoRadius = 10000.0;

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The unit eigenvector of a symmetric 3x3 matrix's smallest eigenvalue, by Jacobi rotations.
std::array<double, 3> smallestEigenvector(Matrix3 a)
{
    Matrix3 v{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
    constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int sweep = 0; sweep < 32; ++sweep)
    {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
        if (!(off > 1e-30 * diag))
            break;
        for (const auto& pair : kPairs)
        {
            const int p = pair[0];
            const int q = pair[1];
            if (a[p][q] == 0.0)
                continue;
            const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
            const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
            const double c = 1.0 / std::sqrt(t * t + 1.0);
            const double s = t * c;
            for (int k = 0; k < 3; ++k)
            {
                const double kp = a[k][p];
                const double kq = a[k][q];
                a[k][p] = c * kp - s * kq;
                a[k][q] = s * kp + c * kq;
            }
            for (int k = 0; k < 3; ++k)
            {
                const double pk = a[p][k];
                const double qk = a[q][k];
                a[p][k] = c * pk - s * qk;
                a[q][k] = s * pk + c * qk;
            }
            for (int k = 0; k < 3; ++k)
            {
                const double kp = v[k][p];
                const double kq = v[k][q];
                v[k][p] = c * kp - s * kq;
                v[k][q] = s * kp + c * kq;
            }
        }
    }
    int iMin = 0;
    for (int i = 1; i < 3; ++i)
        if (a[i][i] < a[iMin][iMin])
            iMin = i;
    return {v[0][iMin], v[1][iMin], v[2][iMin]};
}

struct SCircleFit
{
    double dCurvature = 0.0;     // 1/m, positive to the left
    double dNewestOffset = 0.0;  // mean distance of the newest positions from the circle, metres
};

// The circle fitted by least squares to the positions, newest first: A(x^2 + y^2) + Bx + Cy + D = 0
// with the error normalised by its gradient, which is exact for points on a circle and gives a
// curvature of 0 for points on a line. iNewest positions are measured against it.
SCircleFit stFitCircle(const std::vector<xy>& pts, size_t iNewest)
{
    SCircleFit fit;
    const double n = static_cast<double>(pts.size());
    xy mean(0.0, 0.0);
    for (const xy& p : pts)
        mean = mean + p;
    mean = mean * (1.0 / n);
    double xx = 0.0, yy = 0.0, xy_ = 0.0, xz = 0.0, yz = 0.0, zz = 0.0;
    for (const xy& q : pts)
    {
        const double x = q.x - mean.x;
        const double y = q.y - mean.y;
        const double z = x * x + y * y;
        xx += x * x;
        yy += y * y;
        xy_ += x * y;
        xz += x * z;
        yz += y * z;
        zz += z * z;
    }
    xx /= n;
    yy /= n;
    xy_ /= n;
    xz /= n;
    yz /= n;
    zz /= n;
    const double mz = xx + yy;
    if (!(mz > 0.0))
        return fit;
    // With D = -A mean(z) the error is A(z - mean z) + Bx + Cy; minimised under
    // 4 A^2 mean(z) + B^2 + C^2 = 1 it is the smallest eigenvector of the scaled covariance.
    const double sz = 2.0 * std::sqrt(mz);
    const Matrix3 k{{{(zz - mz * mz) / (sz * sz), xz / sz, yz / sz}, {xz / sz, xx, xy_}, {yz / sz, xy_, yy}}};
    const std::array<double, 3> u = smallestEigenvector(k);
    const double a = u[0] / sz;
    const double d = -a * mz;
    auto gradient = [&](const xy& q) { return xy(2.0 * a * q.x + u[1], 2.0 * a * q.y + u[2]); };
    for (size_t i = 0; i < iNewest && i < pts.size(); ++i)
    {
        const xy q(pts[i].x - mean.x, pts[i].y - mean.y);
        const xy g = gradient(q);
        const double f = a * (q.x * q.x + q.y * q.y) + u[1] * q.x + u[2] * q.y + d;
        fit.dNewestOffset += f / std::hypot(g.x, g.y) / static_cast<double>(iNewest);
    }
    // The radius is 1 / 2|A|. The centre lies against the gradient when A > 0; its side of the way
    // of travel gives the turn.
    const xy g = gradient(xy(pts[0].x - mean.x, pts[0].y - mean.y));
    const xy travel(pts[0].x - pts[1].x, pts[0].y - pts[1].y);
    const double cross = travel.x * g.y - travel.y * g.x;
    const double kappa = 2.0 * std::fabs(a);
    fit.dCurvature = cross * a < 0.0 ? kappa : -kappa;
    return fit;
}
} // namespace

void PositionBased::vUpdate(const xy& stPosition, double dSpeed)
{
    m_dSpeed = dSpeed;
    // Ages are taken on the monotonic clock: the wall clock is set from GPS and may jump.
    const SvClock::MonoTime now = SvClock::now();
    if (m_lstPoints.empty() ||
        CompGeom::Primitives::dDistance(stPosition, m_lstPoints.front().stPosition) > kMinSpacing)
    {
        m_lstPoints.push_front(SEntry{stPosition, now});
        ++m_iCount;
    }
    while (m_iCount > 2 && std::chrono::duration<double>(now - m_lstPoints.back().tInserted).count() > kMaxAge)
    {
        m_lstPoints.pop_back();
        --m_iCount;
    }

    m_eDirection = CompGeom::Primitives::Same;
    m_dRadius = kNoRadius;
    if (m_iCount < 4)
        return;

    // The positions of the last kFitLength metres of path, at least four, and their path lengths.
    std::vector<xy> pts;
    std::vector<double> along;
    double dPath = 0.0;
    for (const SEntry& e : m_lstPoints)
    {
        if (!pts.empty())
            dPath += CompGeom::Primitives::dDistance(pts.back(), e.stPosition);
        pts.push_back(e.stPosition);
        along.push_back(dPath);
        if (dPath >= kFitLength && pts.size() >= 4)
            break;
    }
    if (!(CompGeom::Primitives::dDistance(pts.front(), pts.back()) > kMinChord))
        return;
    size_t iNewest = 1;
    while (iNewest < pts.size() && along[iNewest] <= kCheckLength)
        ++iNewest;
    SCircleFit fit = stFitCircle(pts, iNewest);
    // Where the newest positions leave the circle the curve has changed under the older ones: fit
    // the newest that span enough alone, noisier but not behind.
    if (std::fabs(fit.dNewestOffset) > kChangeOffset)
    {
        size_t n = 4;
        while (n < pts.size() && !(CompGeom::Primitives::dDistance(pts.front(), pts[n - 1]) > kMinChord))
            ++n;
        if (n < pts.size())
        {
            pts.resize(n);
            fit = stFitCircle(pts, iNewest);
        }
    }
    const double dCurvature = fit.dCurvature;
    // Beyond the largest radius the way is straight, as for points on a line.
    if (!(std::fabs(dCurvature) > 1.0 / kNoRadius))
        return;
    m_dRadius = 1.0 / std::fabs(dCurvature);
    m_eDirection = dCurvature > 0.0 ? CompGeom::Primitives::Left : CompGeom::Primitives::Right;
}

bool PositionBased::bValid() const
{
    return m_eDirection != CompGeom::Primitives::Same;
}

double PositionBased::dGetTurnRate() const
{
    if (!bValid() || !(std::fabs(m_dSpeed) > 0.1))
        return 0.0;
    const double dPeriod = dGetRadius() * 2.0 * std::numbers::pi / std::fabs(m_dSpeed);
    const double dRate = 2.0 * std::numbers::pi / dPeriod;
    return m_eDirection == CompGeom::Primitives::Left ? dRate : -dRate;
}

void AngleBased::vUpdate(const SVehicleVelocity& stVelocity, const timeval& stTime)
{
    // Two observations at one instant give no rate, not an infinite one.
    const double dDt = stTime - m_stTime;
    if (m_bHavePrevious && dDt != 0.0)
        m_dTurnRate = (stVelocity.dHeading - m_dHeading) / dDt;
    m_dSpeed = stVelocity.dSpeed;
    m_dHeading = stVelocity.dHeading;
    m_stTime = stTime;
    m_bHavePrevious = true;
}

bool AngleBased::bValid() const
{
    return m_bHavePrevious && m_dTurnRate != 0.0 && m_dSpeed != 0.0;
}

double AngleBased::dGetRadius() const
{
    if (!bValid())
        return 0.0;
    return std::fabs(2.0 * std::numbers::pi / m_dTurnRate) * m_dSpeed / (2.0 * std::numbers::pi);
}

} // namespace TurnRateEstimator
