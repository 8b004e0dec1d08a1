#include "Hardware/TravelHeading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Positions nearer than this to the last one kept add nothing to the track.
constexpr double kStep = 0.05;
// Metres of travel the path's turn is measured over: the heading's noise over less would turn the
// correction it makes into noise of its own.
constexpr double kTurnBase = 3.0;
// The least travel a turn is measured over.
constexpr double kMinTurnBase = 2.0;
// The tightest turn a vehicle makes, radians a metre (a radius of 2.5 m).
constexpr double kMaxTurn = 1.0 / 2.5;
// Turns gentler than this (radians a metre, a radius of 30 m) are within what the receiver's noise
// makes of a straight pass: the chord's lag on them is at most two degrees.
constexpr double kLeastTurn = 1.0 / 30.0;
// Metres back past the furthest point within one fix that no vehicle covers turning round: a
// jump of the position, after which the way the vehicle faces is learnt anew.
constexpr double kJumpBack = 1.5;
// A heading this far (radians) off the last one within one fix is a jump of the position, not a
// turn: the track starts again from the new position.
constexpr double kJump = 0.5;

double distance(const xy& a, const xy& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Standard deviations of the bend's own noise within which the led chord's heading and turn stand.
constexpr double kBendBand = 3.0;
// Fewer positions than this tell a parabola's bend apart from the noise by too little.
constexpr size_t kLeastBendPoints = 6;

double wrapped(double a)
{
    return std::remainder(a, 2.0 * std::numbers::pi);
}

// A parabola fitted across the track, in the frame of the line fitted to it: at the newest
// position, the way of travel and the curve, each with the spread the receiver's noise gives it.
struct SBend
{
    bool valid = false;
    double tangent = 0.0;
    double tangentSpread = 0.0;
    double curvature = 0.0;
    double curvatureSpread = 0.0;
};

SBend bendAtEnd(const std::deque<xy>& track, double axis)
{
    SBend bend;
    const size_t n = track.size();
    if (n < kLeastBendPoints)
        return bend;
    // Positions in the axis's frame: along it from the oldest, x measured from their mean, and across.
    const xy u(std::cos(axis), std::sin(axis));
    const auto along = [&](const xy& p)
    {
        const xy d = p - track.front();
        return d.x * u.x + d.y * u.y;
    };
    const auto across = [&](const xy& p)
    {
        const xy d = p - track.front();
        return d.y * u.x - d.x * u.y;
    };
    double mean = 0.0;
    for (const xy& p : track)
        mean += along(p);
    mean /= static_cast<double>(n);
    // Normal equations of y = a + b x + c x².
    double m[3][3] = {};
    double r[3] = {};
    for (const xy& p : track)
    {
        const double x = along(p) - mean;
        const double f[3] = {1.0, x, x * x};
        for (int i = 0; i < 3; ++i)
        {
            r[i] += f[i] * across(p);
            for (int j = 0; j < 3; ++j)
                m[i][j] += f[i] * f[j];
        }
    }
    double inv[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            inv[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    const double det = m[0][0] * inv[0][0] + m[0][1] * inv[1][0] + m[0][2] * inv[2][0];
    if (!(std::fabs(det) > 1e-12))
        return bend;
    double k[3];
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            inv[i][j] /= det;
        k[i] = inv[i][0] * r[0] + inv[i][1] * r[1] + inv[i][2] * r[2];
    }
    double squares = 0.0;
    for (const xy& p : track)
    {
        const double x = along(p) - mean;
        const double e = across(p) - (k[0] + k[1] * x + k[2] * x * x);
        squares += e * e;
    }
    const double noise = std::max(TravelHeading::kLeastNoise, std::sqrt(squares / static_cast<double>(n - 3)));
    const double end = along(track.back()) - mean;
    const double slope = k[1] + 2.0 * k[2] * end;
    // The slope's variance from the fit's covariance, along (0, 1, 2 x).
    const double g[3] = {0.0, 1.0, 2.0 * end};
    double variance = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            variance += g[i] * inv[i][j] * g[j];
    const double stretch = 1.0 + slope * slope;
    bend.valid = true;
    bend.tangent = wrapped(axis + std::atan(slope));
    bend.tangentSpread = noise * std::sqrt(std::max(0.0, variance)) / stretch;
    bend.curvature = 2.0 * k[2] / (stretch * std::sqrt(stretch));
    bend.curvatureSpread = 2.0 * noise * std::sqrt(std::max(0.0, inv[2][2]));
    return bend;
}
} // namespace

void TravelHeading::reset()
{
    *this = TravelHeading();
}

void TravelHeading::restartTrack(const xy& from, const xy& to)
{
    m_track.clear();
    m_track.push_back(from);
    if (distance(from, to) >= kStep)
        m_track.push_back(to);
    m_extreme = to;
    m_travelled = distance(from, to);
    m_chords.clear();
    m_turn = 0.0;
    m_curvature = 0.0;
    m_measured = false;
}

double TravelHeading::fittedDirection(const xy& chord) const
{
    // The line that fits the track's positions best, the way the chord runs: every fix counts,
    // not the two ends alone, which halves the noise at a walking pace.
    if (m_track.size() < 3)
        return std::atan2(chord.y, chord.x);
    double angle = fittedAxis(m_track.begin(), m_track.end());
    if (std::cos(angle) * chord.x + std::sin(angle) * chord.y < 0.0)
        angle += std::numbers::pi;
    return wrapped(angle);
}

void TravelHeading::update(const xy& position, bool reverseInput)
{
    if (m_track.empty())
    {
        m_inputReverse = reverseInput;
        m_sense = reverseInput ? -1 : 1;
        m_last = position;
        restartTrack(position, position);
        return;
    }
    if (reverseInput != m_inputReverse)
    {
        // The machine's own signal says which way it goes from here.
        m_inputReverse = reverseInput;
        const int sense = reverseInput ? -1 : 1;
        if (sense != m_sense)
        {
            m_sense = sense;
            m_last = position;
            restartTrack(position, position);
            return;
        }
    }
    m_travelled += distance(position, m_last);
    m_lastBeforeThis = m_last;
    m_last = position;

    // The way of travel: the way the vehicle faces times the sense, or before that is known, the
    // way the track has gone so far.
    xy way;
    bool haveWay = false;
    // The position is the furthest along the way of travel yet.
    bool ahead = true;
    if (m_known)
    {
        way = xy(std::cos(m_heading), std::sin(m_heading)) * static_cast<double>(m_sense);
        haveWay = true;
    }
    else if (distance(m_extreme, m_track.front()) >= kMinChord)
    {
        const xy d = m_extreme - m_track.front();
        way = d * (1.0 / std::hypot(d.x, d.y));
        haveWay = true;
    }
    if (haveWay)
    {
        const xy fromExtreme = position - m_extreme;
        const double along = fromExtreme.x * way.x + fromExtreme.y * way.y;
        if (along < -kJumpBack && distance(m_lastBeforeThis, m_extreme) < kReverseDistance)
        {
            m_known = false;
            m_settled = false;
            m_sense = m_inputReverse ? -1 : 1;
            restartTrack(position, position);
            return;
        }
        if (along < -kReverseDistance && m_inputReverse)
        {
            // The machine says which way it goes: travel against that means the way it faces was
            // wrong, and is learnt anew.
            m_known = false;
            m_settled = false;
            restartTrack(m_extreme, position);
            return;
        }
        if (along < -kReverseDistance)
        {
            // Back past the furthest point by more than noise: the vehicle backs up, or drives on
            // after backing up. The way it faces stays.
            const xy turningPoint = m_extreme;
            m_sense = -m_sense;
            restartTrack(turningPoint, position);
            return;
        }
        if (along >= 0.0)
            m_extreme = position;
        else
            ahead = false;
    }
    else
        m_extreme = position;

    if (distance(position, m_track.back()) >= kStep)
        m_track.push_back(position);
    while (m_track.size() > 2 && distance(position, m_track[1]) >= kBase)
        m_track.pop_front();
    const xy chord = position - m_track.front();
    const double length = std::hypot(chord.x, chord.y);
    if (length < kMinChord)
        return;
    const double travel = fittedDirection(chord);

    // The chord runs along the path's middle stretch: on a turn it lags the vehicle by half the
    // chord's length times the turn.
    // A chord's direction is the path's at its middle, and chords are shorter than the base after
    // a start or a reversal: the turn is measured between the chords' middles, not their ends.
    m_chords.push_back(Chord{m_travelled, m_travelled - length / 2.0, travel});
    while (m_chords.size() > 2 && m_chords[1].travelled <= m_travelled - kTurnBase)
        m_chords.pop_front();
    const double measured = m_travelled - m_chords.front().travelled;
    const double between = m_chords.back().middle - m_chords.front().middle;
    const bool turnMeasured = measured >= kMinTurnBase && between > 0.0;
    if (turnMeasured)
        m_turn = std::clamp(wrapped(travel - m_chords.front().direction) / between, -kMaxTurn, kMaxTurn);
    else
        m_turn = 0.0;
    // The least turn is the one whose lag over the base is the noise's: a chord longer than the
    // base, one step between sparse fixes, lags a gentler turn as much.
    const double curvature = std::fabs(m_turn) * std::max(length, kBase) > kLeastTurn * kBase ? m_turn : 0.0;
    const double tangent = travel + curvature * length / 2.0;
    const double facing = wrapped(m_sense > 0 ? tangent : tangent + std::numbers::pi);
    if (m_measured && std::fabs(wrapped(facing - m_heading)) > kJump)
    {
        m_settled = false;
        restartTrack(position, position);
        return;
    }
    m_known = true;
    m_settled = m_settled || turnMeasured;
    m_measured = true;
    m_heading = facing;
    m_curvature = curvature;

    // At the newest position: the led chord's heading and turn where the track's own bend allows
    // them, the bend's edge where it does not (a turn begun or ended within the chord).
    // A step back within the noise folds the track over: the bend at its end says nothing, and the
    // vehicle stands where it was.
    if (!ahead)
        return;
    m_headingAtFix = facing;
    m_curvatureAtFix = curvature;
    const SBend bend = bendAtEnd(m_track, travel);
    if (bend.valid)
    {
        const double off = wrapped(tangent - bend.tangent);
        const double band = kBendBand * bend.tangentSpread;
        const double atFix = bend.tangent + std::clamp(off, -band, band);
        m_headingAtFix = wrapped(m_sense > 0 ? atFix : atFix + std::numbers::pi);
        const double curveBand = kBendBand * bend.curvatureSpread;
        const double turn = std::clamp(m_turn, bend.curvature - curveBand, bend.curvature + curveBand);
        m_curvatureAtFix = std::fabs(turn) > kLeastTurn ? turn : 0.0;
    }
}
