#include "Hardware/CVehicle.h"

#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Bounds both lists, and with them how far back iPredict and vUpdateVelocity can look.
constexpr size_t kMaxSamples = 8;
constexpr double kMaxCheckGap = 5.0;  // seconds after which a prediction is not trusted
constexpr double kVelocityBase = 2.0; // metres the velocity is measured over, at least
// Metres nearer than the farthest sample so far that mark the track as coming back the other way:
// a few times the receiver's noise.
constexpr double kTurnedRound = 0.3;
// Seconds a sample must be newer than the last; times are whole milliseconds, so 10 ms differences
// that round a hair below are still taken.
constexpr double kMinNewer = 0.01 - 1e-6;

// t1 - t0 in seconds; a newer time past UTC midnight counts a day on.
double dTimeDiff(double t0, double t1)
{
    double d = t1 - t0;
    // The limit is far below zero so that a slightly older time stays negative and callers can
    // recognise it. From 86399.9 to 0.1 the raw difference is -86399.8, which becomes 0.2 s; from
    // 100.0 to 99.0 it stays -1.
    if (d < -80000.0)
        d += 86400.0;
    return d;
}
} // namespace

// ---- Initializer ----

double CVehicle::Initializer::maximumAcceleration() const
{
    // Each value starts out valid with its default, so this getter and the ones below trip only
    // after vInvalidate without a later vSet.
    SV_ASSERT(m_maximumAcceleration.bIsValid());
    return m_maximumAcceleration.get();
}

double CVehicle::Initializer::maximumSpeed() const
{
    SV_ASSERT(m_maximumSpeed.bIsValid());
    return m_maximumSpeed.get();
}

double CVehicle::Initializer::minimumOperatingSpeed() const
{
    SV_ASSERT(m_minimumOperatingSpeed.bIsValid());
    return m_minimumOperatingSpeed.get();
}

double CVehicle::Initializer::minimumTurningRadius() const
{
    SV_ASSERT(m_minimumTurningRadius.bIsValid());
    return m_minimumTurningRadius.get();
}

bool CVehicle::Initializer::acceptSinglePt() const
{
    SV_ASSERT(m_acceptSinglePt.bIsValid());
    return m_acceptSinglePt.get();
}

bool CVehicle::Initializer::useFilter() const
{
    SV_ASSERT(m_useFilter.bIsValid());
    return m_useFilter.get();
}

int CVehicle::Initializer::maxPosGuesses() const
{
    SV_ASSERT(m_maxPosGuesses.bIsValid());
    return m_maxPosGuesses.get();
}

double CVehicle::Initializer::boomBackset() const
{
    SV_ASSERT(m_boomBackset.bIsValid());
    return m_boomBackset.get();
}

double CVehicle::Initializer::boomLateralOffset() const
{
    SV_ASSERT(m_boomLateralOffset.bIsValid());
    return m_boomLateralOffset.get();
}

bool CVehicle::Initializer::initialized(bool checkAsserts) const
{
    // One assertion per value shows which one is missing; without checkAsserts the caller just
    // gets the answer as a bool.
    if (checkAsserts)
    {
        SV_ASSERT(m_maximumAcceleration.bIsValid());
        SV_ASSERT(m_maximumSpeed.bIsValid());
        SV_ASSERT(m_minimumOperatingSpeed.bIsValid());
        SV_ASSERT(m_minimumTurningRadius.bIsValid());
        SV_ASSERT(m_acceptSinglePt.bIsValid());
        SV_ASSERT(m_useFilter.bIsValid());
        SV_ASSERT(m_maxPosGuesses.bIsValid());
        SV_ASSERT(m_boomBackset.bIsValid());
        SV_ASSERT(m_boomLateralOffset.bIsValid());
    }
    const bool result = m_maximumAcceleration.bIsValid() && m_maximumSpeed.bIsValid() &&
                        m_minimumOperatingSpeed.bIsValid() && m_minimumTurningRadius.bIsValid() &&
                        m_acceptSinglePt.bIsValid() && m_useFilter.bIsValid() && m_maxPosGuesses.bIsValid() &&
                        m_boomBackset.bIsValid() && m_boomLateralOffset.bIsValid();
    SV_ASSERT(!checkAsserts || result);
    return result;
}

// ---- CVehicle ----

CVehicle::CVehicle()
{
    m_iFilterActive = m_stQuality.iUseFilter;
}

CVehicle::CVehicle(const Initializer& initialSettings) : CVehicle()
{
    SV_ASSERT(initialSettings.initialized(true));
    SPhysical phys;
    phys.dMaxAcc = initialSettings.maximumAcceleration();
    phys.dMaxSpeed = initialSettings.maximumSpeed();
    phys.dMinOpSpeed = initialSettings.minimumOperatingSpeed();
    phys.dMinTRadius = initialSettings.minimumTurningRadius();
    // Going through the setter applies the same range checks as a later change of the properties.
    vSetPhysProperties(&phys);
    m_dBoomBackset = initialSettings.boomBackset();
    m_dBoomLateralOffset = initialSettings.boomLateralOffset();
}

void CVehicle::vPartialReset()
{
    // After this the next sample starts a new track: it is accepted unchecked, and the velocity
    // stays unknown until a second sample has arrived. Bearing, acceleration and the filter state
    // are left as they were.
    m_bHaveCheckedFix = false;
    m_bKnowVelocity = false;
    m_iGuessCount = 0;
    m_stVelocity = SVelocity{0.0, 0.0};
    m_bHeadingFromTravel = false;
    m_dPredictedHeading = 0.0;
    m_pstKinList.clear();
    m_pstGuessList.clear();
    m_clTravel.reset();
}

int CVehicle::iUpdate(const CGPSPosition& rclNewPos, bool bReverse)
{
    // Fixes come from the receiver: one without a fix kind or without coordinates is refused,
    // not stopped on.
    if (rclNewPos.iDiffStatus < 1 || !rclNewPos.bTestFlag(CPosition::BIT_HAVE_DATA))
        return 1;
    if (rclNewPos.iDiffStatus == 1 && m_stQuality.iAcceptSinglePt == CDefine::I_NO)
    {
        // The track is dropped as well as the fix, so nothing is later predicted across the
        // stretch that was refused.
        vPartialReset();
        return 1;
    }
    if (m_stQuality.iUseFilter == CDefine::I_YES)
    {
        // The check is suspended while single-point fixes come in and resumes with status 2. The
        // track gathered in between was not checked, so it is dropped rather than used to judge
        // the better fixes.
        if (rclNewPos.iDiffStatus == 2 && m_iFilterActive == CDefine::I_NO)
        {
            vPartialReset();
            m_iFilterActive = CDefine::I_YES;
        }
        else if (rclNewPos.iDiffStatus == 1 && m_iFilterActive == CDefine::I_YES)
            m_iFilterActive = CDefine::I_NO;
    }

    SKinematic s;
    s.dX = rclNewPos.dGetEasting();
    s.dY = rclNewPos.dGetNorthing();
    s.dZ = rclNewPos.fGetAltitude();
    s.dT = rclNewPos.dGetSecondsOfDay(3);
    // Unlike the raw overload, which refuses such a sample, a fix that is older or repeated
    // restarts the track and becomes its first sample.
    if (!m_pstKinList.empty() && dTimeDiff(m_pstKinList.front().dT, s.dT) < kMinNewer)
        vPartialReset();
    vProcessSample(s, bReverse);
    return 0;
}

int CVehicle::iUpdate(double dT, double dNorthing, double dEasting, double dAltitude, bool bReverse)
{
    // Not-a-number compares false with everything, so it would slip through the time check below
    // and spoil each later difference.
    if (!std::isfinite(dT) || !std::isfinite(dNorthing) || !std::isfinite(dEasting) || !std::isfinite(dAltitude))
        return 1;
    // An older or repeated time would make the prediction run backwards.
    if (!m_pstKinList.empty() && dTimeDiff(m_pstKinList.front().dT, dT) < kMinNewer)
        return 1;
    SKinematic s;
    s.dX = dEasting;
    s.dY = dNorthing;
    s.dZ = dAltitude;
    s.dT = dT;
    vProcessSample(s, bReverse);
    return 0;
}

double CVehicle::dAcceptanceRadius(double dt) const
{
    double dMaxAccel = 0.0;
    for (const SKinematic& k : m_pstKinList)
        dMaxAccel = std::max(dMaxAccel, k.dAccelEstimate);
    // With the default 8 m/s^2 and a steady track, the radius is 2.54 m after 0.1 s and 6.5 m
    // after 1 s; after 5 s it would be 102.5 m and is held at 100. Strong acceleration seen in the
    // track widens it further.
    const double r = 2.5 + ((m_stPhysical.dMaxAcc + 2.0 * dMaxAccel) * 0.5) * dt * dt;
    return std::min(r, 100.0);
}

void CVehicle::vProcessSample(SKinematic s, bool bReverse)
{
    const double t = s.dT;
    bool bAccept = true;
    bool bChecked = false;
    if (m_iFilterActive == CDefine::I_YES)
    {
        size_t iRef = 0;
        while (iRef < m_pstKinList.size() && m_pstKinList[iRef].iKind == 3)
            ++iRef;
        SKinematic stPred;
        if (iRef < m_pstKinList.size() && iPredict(m_pstKinList, iRef, t, &stPred) == 0)
        {
            bChecked = true;
            const double dt = dTimeDiff(m_pstKinList[iRef].dT, t);
            bool bOutlier = true;
            // After a longer gap the sample remains an outlier without any distance being
            // measured.
            if (dt > 0.0 && dt <= kMaxCheckGap)
            {
                const double r = dAcceptanceRadius(dt);
                if (std::hypot(s.dX - stPred.dX, s.dY - stPred.dY) <= r)
                    bOutlier = false;
                else
                {
                    SKinematic stGuessPred;
                    // The guess track needs two samples before it can predict, so the third
                    // outlying fix in a row is the earliest that can confirm it.
                    if (iPredict(m_pstGuessList, 0, t, &stGuessPred) == 0)
                    {
                        const double dtg = dTimeDiff(m_pstGuessList.front().dT, t);
                        if (dtg > 0.0 && dtg <= kMaxCheckGap &&
                            std::hypot(s.dX - stGuessPred.dX, s.dY - stGuessPred.dY) <= dAcceptanceRadius(dtg))
                        {
                            // The vehicle really is where the rejected fixes put it: their track
                            // becomes the main one, and the present sample is added to it below as
                            // accepted.
                            m_pstKinList = std::move(m_pstGuessList);
                            // A moved-from deque has an unspecified content, so it is emptied
                            // explicitly.
                            m_pstGuessList.clear();
                            bOutlier = false;
                        }
                    }
                }
            }
            // The first sample that can be checked is accepted even if it is an outlier, because
            // the two before it were never checked and may be the wrong ones. From the next sample
            // on, outliers are rejected.
            if (bOutlier && m_bHaveCheckedFix)
            {
                bAccept = false;
                ++m_iGuessCount;
                SKinematic guess = s;
                guess.iKind = 2;
                vPush(m_pstGuessList, guess);
                // With the default of 4, four rejected fixes in a row are bridged by predictions
                // and the fifth empties both lists, itself included. A limit of 0 resets on the
                // first.
                if (m_iGuessCount > m_stQuality.iMaxPosGuesses)
                    vPartialReset();
                else
                {
                    SKinematic p;
                    p.iKind = 3;
                    p.dX = stPred.dX;
                    p.dY = stPred.dY;
                    p.dZ = stPred.dZ;
                    p.dT = stPred.dT;
                    vPush(m_pstKinList, p);
                }
            }
        }
    }
    else
        bChecked = !m_pstKinList.empty();

    if (bAccept)
    {
        s.iKind = bChecked ? 4 : 0;
        if (bChecked)
            m_bHaveCheckedFix = true;
        vPush(m_pstKinList, s);
        // Only rejections in a row count, so one accepted sample ends the guess track.
        m_pstGuessList.clear();
        m_iGuessCount = 0;
    }
    // New samples go in at the front, so shrinking the list discards the oldest.
    if (m_pstKinList.size() > kMaxSamples)
        m_pstKinList.resize(kMaxSamples);
    if (m_pstGuessList.size() > kMaxSamples)
        m_pstGuessList.resize(kMaxSamples);
    vUpdateVelocity(bReverse);
}

void CVehicle::vPush(KinList& list, const SKinematic& stSample)
{
    SKinematic n = stSample;
    const SKinematic* o = list.empty() ? nullptr : &list.front();
    // Without an older sample, or with one at the same time, there is nothing to divide by and the
    // other branch stores zero motion.
    if (o != nullptr && std::fabs(n.dT - o->dT) >= 0.001)
    {
        n.dDx = n.dX - o->dX;
        n.dDy = n.dY - o->dY;
        n.dDz = n.dZ - o->dZ;
        n.dDt = n.dT - o->dT;
        // Past midnight, 0.1 minus 86399.9 gives -86399.8, which becomes 0.2 s.
        if (n.dDt < 0.0)
            n.dDt += 86400.0;
        n.dDist = std::sqrt(n.dDx * n.dDx + n.dDy * n.dDy);
        n.dSpeed = n.dDist / n.dDt;
        n.dHeading = std::atan2(n.dDy, n.dDx);
        // The previous sample has a measured speed and heading only if it had a predecessor
        // itself, hence two samples are needed before acceleration and turn rate mean anything.
        if (list.size() >= 2 && n.dDt >= 0.001)
        {
            m_dAcceleration = (n.dSpeed - o->dSpeed) / n.dDt;
            n.bHaveAccel = 1;
            double dChange = n.dHeading - o->dHeading;
            // Takes the short way round: from 3.1 to -3.1 rad is a raw change of -6.2 but a turn
            // of about 0.083.
            if (dChange > kPi)
                dChange -= kTwoPi;
            if (dChange < -kPi)
                dChange += kTwoPi;
            n.dHeadingChange = dChange;
            n.dTurnRate = dChange / n.dDt;
            double dOmega = n.dTurnRate;
            // At 5 m/s and a 2.5 m minimum radius the vehicle cannot turn faster than 2 rad/s. A
            // higher rate comes from position noise, so a token rate replaces it in the estimate,
            // while dTurnRate keeps the measured value. The negated test also catches a standing
            // vehicle, where the limit is 0.
            if (!(std::fabs(n.dTurnRate) < n.dSpeed / m_stPhysical.dMinTRadius))
                dOmega = n.dTurnRate < 0.0 ? -0.01 : 0.01;
            // Change of speed plus the sideways acceleration of the turn, which is turn rate times
            // speed; dAcceptanceRadius takes the largest of these over the track.
            n.dAccelEstimate = std::fabs(m_dAcceleration) + std::fabs(dOmega * n.dSpeed);
            n.bTurning = 0;
            if (dChange < 0.01)
                n.iTurnDirection = 1;
            else if (dChange > 0.01)
                n.iTurnDirection = 0;
            else
                n.iTurnDirection = 2;
        }
        else
        {
            n.bHaveAccel = 0;
            n.bTurning = 0;
            n.iTurnDirection = 2;
            n.dHeadingChange = 0.0;
            n.dTurnRate = 0.0;
            n.dAccelEstimate = 0.0;
        }
    }
    else
    {
        n.dDx = n.dDy = n.dDz = 0.0;
        n.dDt = 10000.0;
        n.dDist = n.dSpeed = n.dHeading = 0.0;
        n.bTurning = 0;
        n.iTurnDirection = 1;
        n.dHeadingChange = n.dTurnRate = n.dAccelEstimate = 0.0;
    }
    list.push_front(n);
}

int CVehicle::iPredict(const KinList& list, size_t iFrom, double t, SKinematic* pstOut)
{
    if (list.size() < iFrom + 2)
        return 1;
    const SKinematic& q = list[iFrom];
    // The line runs from the oldest sample to the chosen one, which evens out noise between
    // neighbouring fixes. If they lie 8 m and 2 s apart, the speed is 4 m/s and a time 0.5 s later
    // lies 2 m further on. Altitude is carried over unchanged.
    const SKinematic& l = list.back();
    const double dDelT = dTimeDiff(q.dT, t);
    // Receiver times exactly 10 ms apart can land here: no prediction rather than a stop.
    if (!(dDelT > CDefine::SMALL))
        return 1;
    SV_ASSERT(q.dT != l.dT);
    const double dx = q.dX - l.dX;
    const double dy = q.dY - l.dY;
    const double dSpeed = std::sqrt(dx * dx + dy * dy) / dTimeDiff(l.dT, q.dT);
    const double h = std::atan2(dy, dx);
    SKinematic out;
    out.dX = q.dX + dSpeed * dDelT * std::cos(h);
    out.dY = q.dY + dSpeed * dDelT * std::sin(h);
    out.dZ = q.dZ;
    out.dT = t;
    // Kept for iGetBoomPrediction, which shifts the position along this same direction.
    m_dPredictedHeading = h;
    *pstOut = out;
    return 0;
}

void CVehicle::vUpdateVelocity(bool bReverse)
{
    if (m_pstKinList.empty())
        return;
    const SKinematic& n = m_pstKinList.front();
    // Done before the size check so that the travel heading sees the first sample of a track too.
    m_clTravel.update(xy(n.dX, n.dY), bReverse);
    if (m_pstKinList.size() < 2)
        return;
    // The oldest sample serves as base when the loop finds neither one beyond 2 m nor a turning
    // point.
    const SKinematic* f = &m_pstKinList.back();
    const SKinematic* pFarthest = nullptr;
    double dFarthest = 0.0;
    for (size_t i = 1; i < m_pstKinList.size(); ++i)
    {
        const double d = std::hypot(m_pstKinList[i].dX - n.dX, m_pstKinList[i].dY - n.dY);
        if (d > kVelocityBase)
        {
            f = &m_pstKinList[i];
            break;
        }
        // Back past where the vehicle turned round, the track came the other way: the speed is
        // measured from the turning point, not over the way there and back.
        if (pFarthest != nullptr && d < dFarthest - kTurnedRound)
        {
            f = pFarthest;
            break;
        }
        if (d > dFarthest)
        {
            dFarthest = d;
            pFarthest = &m_pstKinList[i];
        }
    }
    SV_ASSERT(n.dT != f->dT);
    m_bKnowVelocity = true;
    const double dx = n.dX - f->dX;
    const double dy = n.dY - f->dY;
    double dSpeed = std::sqrt(dx * dx + dy * dy) / dTimeDiff(f->dT, n.dT);
    double dHeading = std::atan2(dy, dx);
    if (m_clTravel.known())
    {
        // Over distance travelled, the way the vehicle faces: backing up does not turn it round.
        dHeading = m_clTravel.heading();
        // Speed is signed: negative while the vehicle moves against the way it faces.
        if (m_clTravel.sense() < 0)
            dSpeed = -dSpeed;
    }
    else if (bReverse)
    {
        // The heading is the way the vehicle faces.
        dSpeed = -dSpeed;
        // Negating both differences turns the direction by half a circle: reversing towards +x
        // gives a heading of pi with a negative speed.
        dHeading = std::atan2(-dy, -dx);
    }
    // While it crawls the heading is held; one taken from a receiver's noise about a standing
    // vehicle, before the way it faces was measured over travel, is not worth holding once it is.
    if (std::fabs(dSpeed) > m_stPhysical.dMinOpSpeed || (m_clTravel.known() && !m_bHeadingFromTravel))
    {
        m_stVelocity = SVelocity{dSpeed, dHeading};
        m_bHeadingFromTravel = m_clTravel.known();
        // Converts an angle counter-clockwise from east into one clockwise from north: heading 0
        // gives pi/2, and heading pi gives -pi/2, which wraps to 3pi/2.
        m_dBearing = kPi / 2.0 - dHeading;
        if (m_dBearing < 0.0)
            m_dBearing += kTwoPi;
    }
    else
        m_stVelocity.dSpeed = dSpeed;
}

CVehicle::SVelocity CVehicle::stGetVelocity() const
{
    // Callers ask bKnowVelocity first; a reset makes the velocity unknown again.
    SV_ASSERT(m_bKnowVelocity == CDefine::I_YES);
    return m_stVelocity;
}

void CVehicle::vSetPhysProperties(SPhysical* pstPhysical)
{
    SV_ASSERT(1.0 < pstPhysical->dMaxAcc);
    SV_ASSERT(10.0 > pstPhysical->dMaxAcc);
    SV_ASSERT(1.0 < pstPhysical->dMaxSpeed);
    SV_ASSERT(1000.0 > pstPhysical->dMaxSpeed);
    SV_ASSERT(0.05 < pstPhysical->dMinOpSpeed);
    SV_ASSERT(1.0 > pstPhysical->dMinOpSpeed);
    // The radius must stay above zero because vPush divides by it. The limits here are all
    // exclusive.
    SV_ASSERT(0.0 < pstPhysical->dMinTRadius);
    SV_ASSERT(1000.0 > pstPhysical->dMinTRadius);
    m_stPhysical = *pstPhysical;
}

void CVehicle::vSetQualityReqs(SQuality* pstQualReq)
{
    SV_ASSERT(CDefine::I_YES == pstQualReq->iAcceptSinglePt || CDefine::I_NO == pstQualReq->iAcceptSinglePt);
    SV_ASSERT(CDefine::I_YES == pstQualReq->iUseFilter || CDefine::I_NO == pstQualReq->iUseFilter);
    SV_ASSERT(0 <= pstQualReq->iMaxPosGuesses);
    SV_ASSERT(10 > pstQualReq->iMaxPosGuesses);
    m_stQuality = *pstQualReq;
    // The new filter choice applies from the next sample on, and the existing track is kept.
    m_iFilterActive = m_stQuality.iUseFilter;
}

int CVehicle::iGetPrediction(SKinematic* pstOut, float fTAhead)
{
    SV_ASSERT(!(fTAhead < 0.0f));
    if (m_pstKinList.empty())
        return 1;
    if (fTAhead < 0.1F)
    {
        *pstOut = m_pstKinList.front();
        return 0;
    }
    SKinematic p;
    // Near midnight the requested time may pass 86400, as in 86399.9 + 0.5; it is not wrapped, and
    // the result carries it as it is.
    if (iPredict(m_pstKinList, 0, m_pstKinList.front().dT + fTAhead, &p) != 0)
        return 1;
    *pstOut = p;
    return 0;
}

int CVehicle::iGetBoomPrediction(SKinematic* pstOut, float fTAhead)
{
    if (iGetPrediction(pstOut, fTAhead) != 0)
        return 1;
    // A backset of a centimetre or less is left out, and the result is then the plain prediction.
    if (std::fabs(m_dBoomBackset) > 0.01)
    {
        pstOut->dX += m_dBoomBackset * std::cos(m_dPredictedHeading);
        pstOut->dY += m_dBoomBackset * std::sin(m_dPredictedHeading);
    }
    return 0;
}
