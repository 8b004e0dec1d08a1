#include "Geodetic/TurnRateEstimator.h"

#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/TimeUtil.h"

#include <chrono>
#include <cmath>
#include <numbers>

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
constexpr double kMinChord = 5.0;   // metres the kept positions must span before a fit
constexpr double kNoRadius = 10000.0;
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

    const xy& F = m_lstPoints.front().stPosition;
    const xy& B = m_lstPoints.back().stPosition;
    const bool bLongEnough = CompGeom::Primitives::dDistance(F, B) > kMinChord;
    auto slow = m_lstPoints.begin();
    auto fast = m_lstPoints.begin();
    while (true)
    {
        ++slow;
        for (int i = 0; i < 2 && fast != m_lstPoints.end(); ++i)
            ++fast;
        if (fast == m_lstPoints.end())
            break;
        if (!bLongEnough)
            continue;
        const CompGeom::Primitives::SCircle circle(F, slow->stPosition, fast->stPosition);
        m_eDirection = CompGeom::Primitives::eSideOf(F, line(B, slow->stPosition));
        if (circle.valid)
        {
            m_dRadius = circle.radius;
            return;
        }
    }
    m_eDirection = CompGeom::Primitives::Same;
    m_dRadius = kNoRadius;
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
