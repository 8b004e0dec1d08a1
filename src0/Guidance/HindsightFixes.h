// Fixes on their way to the applied record. A heading measured at a fix from the track behind it
// lags a turn and runs on past its end, and the boom's far ends swing with it by a metre or more.
// Measured once the vehicle has gone a metre further, from the track on both sides of the fix, it
// does neither. Each fix waits for that metre, then goes to the record with the direction of the
// line through the track around it, facing the way the vehicle faces.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Hardware/SectionsStatus.h"

#include <deque>
#include <vector>

namespace Guidance
{

class HindsightFixes
{
public:
    // Metres of track on either side of a fix that its heading is measured over: on a turn, where
    // the track's bend at its entry and end would reach into a longer window, and elsewhere, where
    // a longer one halves the receiver's noise.
    static constexpr double kTurnHalfWindow = 1.0;
    static constexpr double kHalfWindow = 2.0;
    // Below this much track on either side, the heading is the one measured now, less the path's
    // turn since the fix.
    static constexpr double kLeastHalfWindow = 0.3;
    // Fixes further apart than this along the track say nothing of the way between them.
    static constexpr double kMaxNeighbour = 4.0;
    // A fix waits no longer than this, so a boom that creeps or stands is still recorded; before
    // the heading has settled, at a start or after a jump, it waits longer for it.
    static constexpr int kMaxWaitMs = 2000;
    static constexpr int kMaxUnsettledWaitMs = 10000;

    struct SFix
    {
        xy stAntenna;
        SwathManager::SectionsStatus ssStatus;
        // Radians counter-clockwise from east, the way the vehicle faces.
        double dHeading;
        int iMsOfDay;
    };

    // The way the vehicle faces and travels as measured at the newest fix.
    struct SMotion
    {
        double dHeading = 0.0;
        // The path's turn, radians a metre travelled.
        double dCurvature = 0.0;
        // +1 forward, -1 backing up.
        int iSense = 1;
        // The heading is measured over enough travel to place the boom by.
        bool bSettled = false;
        // The way the vehicle faces is measured, if not yet the path's turn.
        bool bKnown = false;
    };

    // A new fix at msOfDay; the fixes that are ready go to out, oldest first.
    void vAdd(const xy& stAntenna, const SwathManager::SectionsStatus& ssStatus, int iMsOfDay, const SMotion& stNow,
              std::vector<SFix>& out);
    // Every waiting fix goes to out, placed as well as the track so far allows.
    void vFlush(const SMotion& stNow, std::vector<SFix>& out);
    void vClear();
    bool bWaiting() const { return !m_aWaiting.empty(); }
    // The position of the newest fix added, or none since the last clear.
    const xy* pstLastAdded() const { return m_bHaveLast ? &m_stLast : nullptr; }
    // Milliseconds from a fix's time of day to a later one, across midnight.
    static int iMsSince(int iThenMsOfDay, int iNowMsOfDay);

private:
    struct SPoint
    {
        xy stAntenna;
        // Metres travelled since the track began.
        double dTravelled;
    };
    struct SWaiting
    {
        SPoint stPoint;
        SwathManager::SectionsStatus ssStatus;
        int iMsOfDay;
        // The path turned at the fix as measured then.
        bool bTurning;
        // The track the fix lies on: a new one begins at every reversal.
        int iTrack;
    };

    // The half window of a fix: a turn then or now takes the shorter one.
    static double dHalfWindowOf(const SWaiting& w, const SMotion& stNow);
    double dHeadingOf(const SWaiting& w, const SMotion& stNow) const;
    // Where fixes are too far apart for a window about w: the way the track goes through w and its
    // two neighbours, or dOtherwise without a neighbour on either side at a useful distance.
    double dHeadingFromNeighbours(const SWaiting& w, double dOtherwise) const;
    // The direction of the line fitted through window, facing along its span (oldest to newest
    // position) the way the vehicle travels.
    double dLineFacing(const std::vector<xy>& window, const xy& span) const;
    // Where the track ends short of the window on one side of w: the way the track on the other
    // side (iSide -1 behind, +1 ahead), over dReach, goes at w, where that says the heading
    // carried back (dReference) is off.
    bool bHeadingAtTrackEnd(const SWaiting& w, int iSide, double dReach, double dReference, double& dHeading) const;
    void vRelease(const SMotion& stNow, bool bAll, int iMsOfDay, std::vector<SFix>& out);
    // Every position of the track since the last reversal that is still kept, oldest first: those
    // recorded, then those waiting.
    template <class F>
    void vForEachOnTrack(F&& f) const
    {
        for (const SPoint& p : m_aBehind)
            f(p);
        for (const SWaiting& v : m_aWaiting)
            if (v.iTrack == m_iTrack)
                f(v.stPoint);
    }

    std::deque<SWaiting> m_aWaiting;
    // Fixes already recorded within the window behind the oldest waiting one, since the last
    // reversal: the track before a reversal is another way of travel.
    std::deque<SPoint> m_aBehind;
    // The newest fix that fell out of m_aBehind, for a neighbour where fixes lie metres apart.
    bool m_bHavePruned = false;
    SPoint m_stPruned;
    double m_dTravelled = 0.0;
    xy m_stLast;
    bool m_bHaveLast = false;
    int m_iSense = 1;
    int m_iTrack = 0;
    // The fix placed last, for the way the vehicle faced where it turned round.
    xy m_stLastPlaced;
    double m_dLastPlacedHeading = 0.0;
    int m_iLastPlacedTrack = -1;
    // Where the current track began by turning round, and the way the vehicle faced there when the
    // track before placed a fix at that spot.
    bool m_bFacingAtTurn = false;
    xy m_stTurnPoint;
    // The turning point's travel along the current track, which begins at the fix after it.
    double m_dTurnPointTravel = 0.0;
    double m_dFacingAtTurn = 0.0;
};

} // namespace Guidance
