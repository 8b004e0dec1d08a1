#include "Guidance/CSwathManager.h"

#include <cmath>
#include <numbers>

namespace
{
// Below this turn the boom is carried straight: the rotation would only add rounding.
constexpr double kStraightTurn = 1e-9;

double dWrapped(double a)
{
    while (a > std::numbers::pi)
        a -= 2.0 * std::numbers::pi;
    while (a < -std::numbers::pi)
        a += 2.0 * std::numbers::pi;
    return a;
}

xy rotated(const xy& p, const xy& about, double turn)
{
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const xy r = p - about;
    return about + xy(r.x * c - r.y * s, r.x * s + r.y * c);
}
} // namespace

CSwathManager::CPathAhead::CPathAhead(const xy& stReference, double dAxis, double dCurvature)
    : m_stReference(stReference), m_dAxis(dAxis), m_dCurvature(dCurvature)
{
    if (!std::isfinite(m_dCurvature))
        m_dCurvature = 0.0;
    else if (m_dCurvature > kMaxCurvature)
        m_dCurvature = kMaxCurvature;
    else if (m_dCurvature < -kMaxCurvature)
        m_dCurvature = -kMaxCurvature;
}

double CSwathManager::CPathAhead::dCurvatureOf(const xy& stMove, double dAxis, double dSpeed, double dSeconds)
{
    const double s = dSpeed * dSeconds;
    const double chord = std::hypot(stMove.x, stMove.y);
    if (!(std::fabs(s) > 1e-3) || !(chord > 1e-3 * std::fabs(s)))
        return 0.0;
    const double travel = s < 0.0 ? dAxis + std::numbers::pi : dAxis;
    const double leave = dWrapped(std::atan2(stMove.y, stMove.x) - travel);
    // A chord more than 60 degrees off the way of travel is a third of a circle or more within
    // the prediction, or a prediction of some other way: neither is a curve to follow.
    if (std::fabs(leave) > std::numbers::pi / 3.0)
        return 0.0;
    // The axis turns by twice the chord's angle; per metre along the axis that is the curvature,
    // its sign flipped backwards.
    return 2.0 * leave / s;
}

xy CSwathManager::CPathAhead::stAhead(const xy& p, double dDistance) const
{
    const double turn = m_dCurvature * dDistance;
    if (std::fabs(turn) < kStraightTurn)
        return p + xy(std::cos(m_dAxis), std::sin(m_dAxis)) * dDistance;
    // The vehicle and its boom turn about the curve's centre, on the axis's left for a positive
    // curvature.
    const xy centre = m_stReference + xy(-std::sin(m_dAxis), std::cos(m_dAxis)) * (1.0 / m_dCurvature);
    return rotated(p, centre, turn);
}

std::vector<line> CSwathManager::CPathAhead::linesAhead(const std::vector<line>& lines, double dDistance) const
{
    std::vector<line> out;
    out.reserve(lines.size());
    for (const line& l : lines)
        out.emplace_back(stAhead(l.stP1, dDistance), stAhead(l.stP2, dDistance));
    return out;
}

xy CSwathManager::CPathAhead::stTurnedAhead(const xy& p, double dDistance) const
{
    const xy shift = xy(std::cos(m_dAxis), std::sin(m_dAxis)) * dDistance;
    const double turn = m_dCurvature * dDistance;
    if (std::fabs(turn) < kStraightTurn)
        return p + shift;
    return rotated(p, m_stReference, turn) + shift;
}

std::vector<line> CSwathManager::CPathAhead::linesTurnedAhead(const std::vector<line>& lines, double dDistance) const
{
    std::vector<line> out;
    out.reserve(lines.size());
    for (const line& l : lines)
        out.emplace_back(stTurnedAhead(l.stP1, dDistance), stTurnedAhead(l.stP2, dDistance));
    return out;
}
