#include "Guidance/HindsightFixes.h"

#include "Hardware/TravelHeading.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Guidance
{

namespace
{
constexpr int kMsOfDay = 24 * 60 * 60 * 1000;

double wrapped(double a)
{
    return std::remainder(a, 2.0 * std::numbers::pi);
}

// A cubic needs this much track on either side of the fix, and this many positions, to average
// the receiver's noise over.
constexpr double kLeastCubicHalfWindow = 0.6;
constexpr size_t kLeastCubicPoints = 7;
// Standard errors by which the cubic's direction must stand off the line's to be taken: less is
// the receiver's noise, which the cubic carries more of than the line.
constexpr double kCubicSignificance = 4.0;

// A parabola through the track on one side of a fix needs this many positions.
constexpr size_t kLeastParabolaPoints = 5;
// Positions closer than this along the track are one place to a curve fitted through them: the
// noise of a receiver about a standing vehicle spreads its fixes over a few centimetres.
constexpr double kPlaceApart = 0.1;
// Where a track ends or begins (a stop, a reversal, sections closing, a start), the parabola through
// the track on the fix's long side is taken where it stands this many standard errors out of the
// noise, the noise counted no less than the floor, a receiver's finest; and its direction only where
// it stands this many of its standard errors off the heading now carried back, which is measured
// over more track.
constexpr double kEndSignificance = 3.0;
constexpr double kEndNoiseFloor = 0.002;
constexpr double kEndDisagreement = 4.0;

// The turn, radians, from the line fitted through the window (its direction dAxis) to the
// direction at p of a parabola (3 terms) or a cubic (4) fitted across that line; 0 where it does
// not stand dSignificance standard errors out of the noise, on fewer than iLeast positions, or on
// fewer places along the line than the curve has terms.
// pdError, where given, receives the standard error of the curve's slope at p once it is fitted.
double dBendCorrection(const std::vector<xy>& window, const xy& p, double dAxis, int iTerms, size_t iLeast,
                       double dSignificance, double dNoiseFloor = TravelHeading::kLeastNoise,
                       double* pdError = nullptr)
{
    const size_t n = window.size();
    if (n < iLeast)
        return 0.0;
    const xy u(std::cos(dAxis), std::sin(dAxis));
    // Along the line from p, and across it.
    const auto local = [&](const xy& q)
    {
        const xy d = q - p;
        return xy(d.x * u.x + d.y * u.y, d.y * u.x - d.x * u.y);
    };
    // A curve of iTerms terms needs as many places along the line: the fixes about a standing
    // vehicle are one place, and a curve through two turns at the fix by whatever their noise says.
    std::vector<double> along;
    along.reserve(n);
    for (const xy& q : window)
        along.push_back(local(q).x);
    std::sort(along.begin(), along.end());
    int iPlaces = 1;
    double dPlace = along.front();
    for (const double x : along)
        if (x - dPlace > kPlaceApart)
        {
            ++iPlaces;
            dPlace = x;
        }
    if (iPlaces < iTerms)
        return 0.0;
    // The normal equations of y = k0 + k1 x + k2 x² + k3 x³ (k3 held at 0 for a parabola), solved
    // for the offsets and, in the last column, for the slope's share of the variance.
    double m[4][6] = {};
    for (const xy& q : window)
    {
        const xy l = local(q);
        const double f[4] = {1.0, l.x, l.x * l.x, iTerms == 4 ? l.x * l.x * l.x : 0.0};
        for (int i = 0; i < 4; ++i)
        {
            for (int j = 0; j < 4; ++j)
                m[i][j] += f[i] * f[j];
            m[i][4] += f[i] * l.y;
        }
    }
    if (iTerms < 4)
        m[3][3] = 1.0;
    m[1][5] = 1.0;
    for (int c = 0; c < 4; ++c)
    {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c]))
                pivot = r;
        if (!(std::fabs(m[pivot][c]) > 1e-12))
            return 0.0;
        std::swap(m[c], m[pivot]);
        for (int r = 0; r < 4; ++r)
        {
            if (r == c)
                continue;
            const double f = m[r][c] / m[c][c];
            for (int j = c; j < 6; ++j)
                m[r][j] -= f * m[c][j];
        }
    }
    double k[4];
    for (int i = 0; i < 4; ++i)
        k[i] = m[i][4] / m[i][i];
    double squares = 0.0;
    for (const xy& q : window)
    {
        const xy l = local(q);
        const double e = l.y - (k[0] + l.x * (k[1] + l.x * (k[2] + l.x * k[3])));
        squares += e * e;
    }
    const double freedom = static_cast<double>(n) - iTerms;
    const double noise = std::max(dNoiseFloor, std::sqrt(squares / freedom));
    const double slopeError = noise * std::sqrt(std::max(0.0, m[1][5] / m[1][1]));
    if (pdError != nullptr)
        *pdError = slopeError;
    return std::fabs(k[1]) > dSignificance * slopeError ? std::atan(k[1]) : 0.0;
}
} // namespace

int HindsightFixes::iMsSince(int iThenMsOfDay, int iNowMsOfDay)
{
    return ((iNowMsOfDay - iThenMsOfDay) % kMsOfDay + kMsOfDay) % kMsOfDay;
}

void HindsightFixes::vClear()
{
    *this = HindsightFixes();
}

void HindsightFixes::vAdd(const xy& stAntenna, const SwathManager::SectionsStatus& ssStatus, int iMsOfDay,
                          const SMotion& stNow, std::vector<SFix>& out)
{
    if (m_bHaveLast)
    {
        if (stNow.iSense != m_iSense)
        {
            // The way of travel turned round: the track behind is another way, and what waits is
            // placed from the track up to here, or, before the way the vehicle faces is known, by
            // that way once it is: a reversal does not turn it round.
            if (stNow.bKnown)
                vRelease(stNow, true, iMsOfDay, out);
            // A vehicle does not turn where it stands: fixes at the turning point keep the way it
            // faced there, which the track before measured, and not one carried back from the
            // track ahead by its turn.
            m_bFacingAtTurn =
                m_iLastPlacedTrack == m_iTrack &&
                std::hypot(m_stLastPlaced.x - m_stLast.x, m_stLastPlaced.y - m_stLast.y) < kLeastHalfWindow;
            m_stTurnPoint = m_stLast;
            m_dTurnPointTravel = -std::hypot(stAntenna.x - m_stLast.x, stAntenna.y - m_stLast.y);
            m_dFacingAtTurn = m_dLastPlacedHeading;
            m_aBehind.clear();
            m_bHavePruned = false;
            m_dTravelled = 0.0;
            ++m_iTrack;
        }
        else
            m_dTravelled += std::hypot(stAntenna.x - m_stLast.x, stAntenna.y - m_stLast.y);
    }
    m_stLast = stAntenna;
    m_bHaveLast = true;
    m_iSense = stNow.iSense;
    m_aWaiting.push_back(
        SWaiting{SPoint{stAntenna, m_dTravelled}, ssStatus, iMsOfDay, stNow.dCurvature != 0.0, m_iTrack});
    vRelease(stNow, false, iMsOfDay, out);
}

void HindsightFixes::vFlush(const SMotion& stNow, std::vector<SFix>& out)
{
    vRelease(stNow, true, 0, out);
}

void HindsightFixes::vRelease(const SMotion& stNow, bool bAll, int iMsOfDay, std::vector<SFix>& out)
{
    while (!m_aWaiting.empty())
    {
        const SWaiting& w = m_aWaiting.front();
        // Fixes from before a reversal the heading did not know the way through lie about where
        // the vehicle turned round: they go with the first fix after it, at its heading.
        const SWaiting* pPlacedBy = &w;
        if (w.iTrack != m_iTrack)
        {
            const auto it = std::find_if(m_aWaiting.begin(), m_aWaiting.end(),
                                         [this](const SWaiting& v) { return v.iTrack == m_iTrack; });
            pPlacedBy = it != m_aWaiting.end() ? &*it : nullptr;
        }
        const bool bAhead = pPlacedBy == nullptr || m_dTravelled - pPlacedBy->stPoint.dTravelled >=
                                                        dHalfWindowOf(*pPlacedBy, stNow);
        const int iAge = iMsSince(w.iMsOfDay, iMsOfDay);
        const bool bOld = iAge > (stNow.bSettled ? kMaxWaitMs : kMaxUnsettledWaitMs);
        if (!bAll && !(stNow.bSettled && bAhead) && !bOld)
            break;
        const double dHeading = pPlacedBy != nullptr ? dHeadingOf(*pPlacedBy, stNow) : stNow.dHeading;
        out.push_back(SFix{w.stPoint.stAntenna, w.ssStatus, dHeading, w.iMsOfDay});
        m_stLastPlaced = w.stPoint.stAntenna;
        m_dLastPlacedHeading = dHeading;
        m_iLastPlacedTrack = w.iTrack;
        if (w.iTrack == m_iTrack)
            m_aBehind.push_back(w.stPoint);
        m_aWaiting.pop_front();
    }
    const double dFrom = (m_aWaiting.empty() ? m_dTravelled : m_aWaiting.front().stPoint.dTravelled) - kHalfWindow;
    while (!m_aBehind.empty() && m_aBehind.front().dTravelled < dFrom)
    {
        m_stPruned = m_aBehind.front();
        m_bHavePruned = true;
        m_aBehind.pop_front();
    }
}

double HindsightFixes::dHeadingFromNeighbours(const SWaiting& w, double dOtherwise) const
{
    const double s = w.stPoint.dTravelled;
    // The nearest position on either side along the track; the turning point where the track began
    // at one is the way the vehicle came from.
    const SPoint* pBehind = nullptr;
    const SPoint* pAhead = nullptr;
    const auto consider = [&](const SPoint& p)
    {
        if (p.dTravelled < s && (pBehind == nullptr || p.dTravelled > pBehind->dTravelled))
            pBehind = &p;
        else if (p.dTravelled > s && (pAhead == nullptr || p.dTravelled < pAhead->dTravelled))
            pAhead = &p;
    };
    const SPoint turnPoint{m_stTurnPoint, m_dTurnPointTravel};
    if (m_iTrack > 0 && m_dTurnPointTravel < 0.0)
        consider(turnPoint);
    if (m_bHavePruned)
        consider(m_stPruned);
    vForEachOnTrack(consider);
    if (pBehind == nullptr || pAhead == nullptr)
        return dOtherwise;
    // Closer, the receiver's noise is the direction; further, the track may have done anything.
    const double a = s - pBehind->dTravelled;
    const double b = pAhead->dTravelled - s;
    if (std::min(a, b) < kLeastHalfWindow || std::max(a, b) > kMaxNeighbour)
        return dOtherwise;
    // The slope at the middle of the parabola through the three, by travel: on a curve the chord
    // between the neighbours alone is off by the bend over half their difference.
    const xy& p0 = pBehind->stAntenna;
    const xy& p1 = w.stPoint.stAntenna;
    const xy& p2 = pAhead->stAntenna;
    const double c0 = -b / (a * (a + b));
    const double c1 = (b - a) / (a * b);
    const double c2 = a / (b * (a + b));
    const xy d(c0 * p0.x + c1 * p1.x + c2 * p2.x, c0 * p0.y + c1 * p1.y + c2 * p2.y);
    // The slope is metres a metre of travel: far below one, the travel was the noise's.
    if (std::hypot(d.x, d.y) < 0.5)
        return dOtherwise;
    return wrapped(std::atan2(d.y, d.x) + (m_iSense > 0 ? 0.0 : std::numbers::pi));
}

double HindsightFixes::dLineFacing(const std::vector<xy>& window, const xy& span) const
{
    // The line faces the way along the track the vehicle faces: the heading now carried back can
    // be a quarter turn off where the path's turn is not yet measured.
    const double dAngle = TravelHeading::fittedAxis(window.begin(), window.end());
    return (std::cos(dAngle) * span.x + std::sin(dAngle) * span.y) * m_iSense < 0.0 ? dAngle + std::numbers::pi
                                                                                  : dAngle;
}

bool HindsightFixes::bHeadingAtTrackEnd(const SWaiting& w, int iSide, double dReach, double dReference,
                                        double& dHeading) const
{
    const double s = w.stPoint.dTravelled;
    std::vector<xy> window;
    // The positions on the long side within dReach, and all those on the short side, which
    // reaches less than the least half window.
    std::vector<double> along;
    const auto take = [&](const SPoint& p)
    {
        const double d = (p.dTravelled - s) * iSide;
        if (d > dReach + 1e-9)
            return;
        window.push_back(p.stAntenna);
        if (d > 0.0)
            along.push_back(d);
    };
    vForEachOnTrack(take);
    // The places along the long side from the fix's own, a standing vehicle's noise one place: a
    // parabola needs three, and across a gap next to the fix it is a guess there.
    std::sort(along.begin(), along.end());
    int iPlaces = 1;
    double dPlace = 0.0;
    for (const double d : along)
    {
        if (d - dPlace <= kPlaceApart)
            continue;
        if (iPlaces == 1 && d > kLeastHalfWindow)
            return false;
        ++iPlaces;
        dPlace = d;
    }
    if (dPlace < kLeastHalfWindow || iPlaces < 3 || window.size() < kLeastParabolaPoints)
        return false;
    const double dReached = along.back();
    const xy span = window.back() - window.front();
    if (std::hypot(span.x, span.y) < dReached / 2.0)
        return false;
    const double dAngle = dLineFacing(window, span);
    // The line through the track on one side lags a bend by half the turn across it; the
    // parabola's slope at the fix does not.
    // Where no parabola was fitted its error is unknown, and the heading carried back stays.
    double dError = -1.0;
    const double dFit = wrapped(dAngle + dBendCorrection(window, w.stPoint.stAntenna, dAngle, 3, kLeastParabolaPoints,
                                                         kEndSignificance, kEndNoiseFloor, &dError));
    if (dError < 0.0 || !(std::fabs(wrapped(dFit - dReference)) > kEndDisagreement * dError))
        return false;
    dHeading = dFit;
    return true;
}

double HindsightFixes::dHalfWindowOf(const SWaiting& w, const SMotion& stNow)
{
    return w.bTurning || stNow.dCurvature != 0.0 ? kTurnHalfWindow : kHalfWindow;
}

double HindsightFixes::dHeadingOf(const SWaiting& w, const SMotion& stNow) const
{
    if (w.iTrack != m_iTrack)
        return stNow.dHeading;
    const double s = w.stPoint.dTravelled;
    // The heading now, turned back by the path's turn since the fix.
    const double dReference = wrapped(stNow.dHeading - stNow.dCurvature * (m_dTravelled - s));
    const double dBefore = m_aBehind.empty() ? 0.0 : s - m_aBehind.front().dTravelled;
    const double dHalfWindow = dHalfWindowOf(w, stNow);
    const double r = std::min({dHalfWindow, dBefore, m_dTravelled - s});
    if (r < kLeastHalfWindow)
    {
        // Within reach of where the vehicle turned round, the way it faced there turned by the
        // path's turn since: the way from the track ahead, carried back over metres, is off by
        // what the turn measured now misjudges, and a fix standing there would turn in place.
        const double dFromTurn =
            std::hypot(w.stPoint.stAntenna.x - m_stTurnPoint.x, w.stPoint.stAntenna.y - m_stTurnPoint.y);
        if (m_bFacingAtTurn && dBefore < kLeastHalfWindow && dFromTurn < kLeastHalfWindow)
            return wrapped(m_dFacingAtTurn + stNow.dCurvature * dFromTurn);
        // Where the track ends just ahead of the fix (or begins just behind it), the heading
        // carried back lags a crawl that turned or an arc that ended within the metres it was
        // measured over: the track on the other side says so.
        double dAtEnd = 0.0;
        if (dBefore >= kLeastHalfWindow && dBefore >= m_dTravelled - s &&
            bHeadingAtTrackEnd(w, -1, std::min(dHalfWindow, dBefore), dReference, dAtEnd))
            return dAtEnd;
        if (m_dTravelled - s >= kLeastHalfWindow && m_dTravelled - s > dBefore &&
            bHeadingAtTrackEnd(w, 1, std::min(dHalfWindow, m_dTravelled - s), dReference, dAtEnd))
            return dAtEnd;
        return dHeadingFromNeighbours(w, dReference);
    }

    // The line that fits the track best over as much of it on either side of the fix. Where the
    // fixes on one side stop short of the window (a fix gap), the other side's are cut to match: a
    // line fitted to more of one side lags the bend at the fix.
    // The positions within the window, each with its travel from the fix, and how far they reach
    // on either side.
    std::vector<std::pair<double, xy>> around;
    double dReachBehind = 0.0;
    double dReachAhead = 0.0;
    const auto take = [&](const SPoint& p)
    {
        const double d = p.dTravelled - s;
        if (std::fabs(d) > r + 1e-9)
            return;
        around.emplace_back(d, p.stAntenna);
        if (d < 0.0)
            dReachBehind = std::max(dReachBehind, -d);
        else
            dReachAhead = std::max(dReachAhead, d);
    };
    vForEachOnTrack(take);
    const auto windowOf = [&](double dHalf)
    {
        std::vector<xy> out;
        for (const auto& [d, at] : around)
            if (std::fabs(d) <= dHalf + 1e-9)
                out.push_back(at);
        return out;
    };
    double dReach = r;
    std::vector<xy> window = windowOf(r);
    bool bOneSided = false;
    if (std::fabs(dReachAhead - dReachBehind) > kLeastHalfWindow)
    {
        const double dShort = std::min(dReachBehind, dReachAhead);
        std::vector<xy> cut;
        if (dShort >= kLeastHalfWindow)
            cut = windowOf(dShort);
        if (cut.size() >= 3)
        {
            window.swap(cut);
            dReach = dShort;
        }
        else
        {
            // Too little on the short side: the track on the other, half its travel for a reach.
            bOneSided = true;
            dReach = (dReachBehind + dReachAhead) / 2.0;
        }
    }
    if (window.size() < 3)
        return dHeadingFromNeighbours(w, dReference);
    // Travel that goes nowhere, a receiver's noise about a standing vehicle, has no direction.
    const xy span = window.back() - window.front();
    if (std::hypot(span.x, span.y) < dReach)
        return dReference;
    double dAngle = dLineFacing(window, span);
    // The track on one side only, up to a gap: the line lags the bend at the fix by half the turn
    // across the window, 0.08 rad on a 6 m radius, which a parabola's slope at the fix takes out.
    if (bOneSided)
        return wrapped(dAngle + dBendCorrection(window, w.stPoint.stAntenna, dAngle, 3, kLeastParabolaPoints, 0.0));
    // On a turn's entry or end the line leans into the turn by about a fifth of the turn across
    // the window, 0.08 rad on a 2 m radius, and a wide boom's ends swing by most of a metre with
    // it; a cubic follows where the bend starts.
    if (dHalfWindow == kTurnHalfWindow && dReach >= kLeastCubicHalfWindow)
        dAngle += dBendCorrection(window, w.stPoint.stAntenna, dAngle, 4, kLeastCubicPoints, kCubicSignificance);
    return wrapped(dAngle);
}

} // namespace Guidance
