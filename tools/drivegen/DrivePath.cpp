/*
 * Builds a drive by joining pieces end to end and answers where the vehicle is and how fast it
 * goes at a path distance. vAdd places each piece at the cursor and bearing left by the one
 * before, so the order of the add calls is the shape of the drive. Queries find the piece through
 * iPieceAt and evaluate it in closed form, and dAdvance turns the speed profile into motion over
 * time. The pose, speed and advance queries need at least one piece.
 */
#include "DrivePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace DriveGen
{
namespace
{
// Distance over which the speed dip of a piece repeats.
constexpr double kWobbleWavelength = 80.0;
} // namespace

// Bearings run clockwise from north, so east takes the sine and north the cosine. Curved pieces
// integrate these along the arc: from bearing 0 with k = 0.02, a quarter turn ends 50 m east and
// 50 m north of the start.
SPose stPieceGeometry(const SPiece& stPiece, double dAlong)
{
    SPose stPose;
    const double b0 = stPiece.dStartBearing;
    const double k = stPiece.dCurvature;
    // The arc formula divides by k, so straight pieces need their own branch. vAddLine leaves the
    // curvature at exactly 0.
    if (k == 0.0)
    {
        stPose.stPos =
            SGrid{stPiece.stStart.dEast + dAlong * std::sin(b0), stPiece.stStart.dNorth + dAlong * std::cos(b0)};
        stPose.dBearing = b0;
    }
    else
    {
        const double b = b0 + k * dAlong;
        stPose.stPos = SGrid{stPiece.stStart.dEast + (std::cos(b0) - std::cos(b)) / k,
                             stPiece.stStart.dNorth + (std::sin(b) - std::sin(b0)) / k};
        stPose.dBearing = b;
    }
    const double twoPi = 2.0 * std::numbers::pi;
    stPose.dBearing = std::fmod(stPose.dBearing, twoPi);
    // fmod keeps the sign of its argument, so left turns past north come out negative: -90 degrees
    // becomes 270.
    if (stPose.dBearing < 0.0)
    {
        stPose.dBearing += twoPi;
    }
    stPose.dCurvature = k;
    return stPose;
}

CDrivePath::CDrivePath(const SGrid& stStart, double dBearingRad, double dAccel)
    : m_stCursor(stStart), m_dBearing(dBearingRad), m_dAccel(dAccel)
{
}

void CDrivePath::vAdd(SPiece stPiece)
{
    // The dip takes at most dWobble off dSpeed, so this test keeps the speed above zero. At zero
    // dAdvance would stand still and a recording would never reach its end.
    if (stPiece.dLength <= 0.0 || stPiece.dSpeed <= stPiece.dWobble)
    {
        throw std::invalid_argument("drive piece needs a positive length and speed");
    }
    stPiece.stStart = m_stCursor;
    stPiece.dStartBearing = m_dBearing;
    stPiece.dStartS = dLength();
    const SPose stEnd = stPieceGeometry(stPiece, stPiece.dLength);
    m_stCursor = stEnd.stPos;
    // The running bearing is kept unwrapped; only the poses handed out are brought into 0 to 2 pi.
    m_dBearing = stPiece.dStartBearing + stPiece.dCurvature * stPiece.dLength;
    m_pieces.push_back(stPiece);
}

void CDrivePath::vAddLine(double dLength, double dSpeed, double dWobble, int iPass, const std::string& strLabel)
{
    SPiece st;
    st.dLength = dLength;
    st.dSpeed = dSpeed;
    st.dWobble = dWobble;
    st.iPass = iPass;
    st.strLabel = strLabel;
    vAdd(st);
}

void CDrivePath::vAddArc(double dRadius, double dTurnRad, double dSpeed, double dWobble, const std::string& strLabel)
{
    if (dRadius <= 0.0 || dTurnRad == 0.0)
    {
        throw std::invalid_argument("arc needs a positive radius and a turn");
    }
    SPiece st;
    // Example: radius 50 with a turn of -pi/2 gives a length of 78.54 m and a curvature of -0.02.
    st.dLength = dRadius * std::fabs(dTurnRad);
    st.dCurvature = (dTurnRad > 0.0 ? 1.0 : -1.0) / dRadius;
    st.dSpeed = dSpeed;
    st.dWobble = dWobble;
    st.strLabel = strLabel;
    vAdd(st);
}

double CDrivePath::dLength() const
{
    return m_pieces.empty() ? 0.0 : m_pieces.back().dEndS();
}

// A joint belongs to the piece that starts there: with lengths 6 and 300, dS = 6 gives index 1.
// The search relies on ends that rise from piece to piece, which positive lengths ensure. An empty
// path gives -1.
int CDrivePath::iPieceAt(double dS) const
{
    // First piece whose end lies beyond dS; the last piece takes the end point itself.
    const auto it =
        std::upper_bound(m_pieces.begin(), m_pieces.end(), dS, [](double s, const SPiece& p) { return s < p.dEndS(); });
    if (it == m_pieces.end())
    {
        return static_cast<int>(m_pieces.size()) - 1;
    }
    return static_cast<int>(it - m_pieces.begin());
}

SPose CDrivePath::stPoseAt(double dS) const
{
    const int i = iPieceAt(dS);
    const SPiece& p = m_pieces[static_cast<size_t>(i)];
    SPose st = stPieceGeometry(p, std::clamp(dS - p.dStartS, 0.0, p.dLength));
    st.iPiece = i;
    return st;
}

// The dip is zero at the start of the piece, deepest after 40 m and gone again at 80 m: 3.6 m/s
// with a wobble of 0.2 falls to 3.4.
double CDrivePath::dOwnSpeed(const SPiece& stPiece, double dS) const
{
    const double phase = 2.0 * std::numbers::pi * (dS - stPiece.dStartS) / kWobbleWavelength;
    return stPiece.dSpeed - stPiece.dWobble * 0.5 * (1.0 - std::cos(phase));
}

double CDrivePath::dSpeedAt(double dS) const
{
    const int iOwn = iPieceAt(dS);
    double v = dOwnSpeed(m_pieces[static_cast<size_t>(iOwn)], dS);
    // Every other piece limits the speed here to what the bounded acceleration can reach from the
    // speed at its nearer end: ramps before slow pieces and after them.
    for (size_t i = 0; i < m_pieces.size(); ++i)
    {
        if (static_cast<int>(i) == iOwn)
        {
            continue;
        }
        // Neighbours alone would not do. With 0.5 m/s^2, the climb from a 2.2 m/s turn to 3.6
        // takes 8.12 m, which reaches across a 6 m run-out into the pass, where the cap is still
        // sqrt(4.84 + 6) = 3.29.
        const SPiece& p = m_pieces[i];
        const double sNear = std::clamp(dS, p.dStartS, p.dEndS());
        const double vNear = dOwnSpeed(p, sNear);
        const double cap = std::sqrt(vNear * vNear + 2.0 * m_dAccel * std::fabs(dS - sNear));
        v = std::min(v, cap);
    }
    return v;
}

// Speed depends on distance, not on time, so each slope is taken at a trial distance. The result
// is not clamped and may lie beyond dLength(), which callers can use to detect the end.
double CDrivePath::dAdvance(double dS, double dDt) const
{
    const double k1 = dSpeedAt(dS);
    const double k2 = dSpeedAt(dS + 0.5 * dDt * k1);
    const double k3 = dSpeedAt(dS + 0.5 * dDt * k2);
    const double k4 = dSpeedAt(dS + dDt * k3);
    return dS + dDt * (k1 + 2.0 * k2 + 2.0 * k3 + k4) / 6.0;
}
} // namespace DriveGen
