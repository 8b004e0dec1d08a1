// The vehicle model: turns the stream of GPS fixes into a trustworthy track and the vehicle's
// motion. Fixes that jump further than the vehicle could have moved are replaced by a prediction;
// the rejected fixes are followed as a second track, which takes over when later fixes agree with
// it. Positions are metres of the working UTM zone, times UTC seconds of the day.
#pragma once

#include "Define/CDefine.h"
#include "Geodetic/CGPSPosition.h"
#include "Geodetic/TurnRateEstimator.h"
#include "Hardware/CVelocityProvider.h"
#include "Hardware/TravelHeading.h"

#include <deque>

class CVehicle : public Guidance::CVelocityProvider
{
public:
    struct SPhysical
    {
        double dMaxAcc = 8.0;      // m/s^2, (1, 10)
        double dMaxSpeed = 150.0;  // m/s, (1, 1000)
        double dMinOpSpeed = 0.22; // m/s above which the vehicle counts as moving, (0.05, 1)
        double dMinTRadius = 2.5;  // m, (0, 1000)
    };

    struct SQuality
    {
        int iAcceptSinglePt = CDefine::I_NO;
        int iUseFilter = CDefine::I_YES;
        int iMaxPosGuesses = 4; // rejected fixes in a row bridged by predictions, 0..9
    };

    using SVelocity = TurnRateEstimator::SVehicleVelocity;

    static constexpr int kUnsetInt = 12345678;
    static constexpr double kUnsetDouble = 12345678.0;

    // One sample of a track.
    struct SKinematic
    {
        // 0 accepted unchecked, 2 rejected fix (guess track), 3 prediction standing in for a
        // rejected fix, 4 accepted after a check.
        int iKind = kUnsetInt;
        int bTurning = kUnsetInt;
        int iTurnDirection = kUnsetInt;
        int bHaveAccel = kUnsetInt;
        double dX = kUnsetDouble;
        double dY = kUnsetDouble;
        double dZ = kUnsetDouble;
        double dT = kUnsetDouble; // UTC seconds of the day
        // Differences to the next older sample of the same list.
        double dDx = kUnsetDouble;
        double dDy = kUnsetDouble;
        double dDz = kUnsetDouble;
        double dDt = kUnsetDouble;
        double dDist = kUnsetDouble;
        double dSpeed = kUnsetDouble;
        double dHeading = kUnsetDouble;
        double dHeadingChange = kUnsetDouble;
        double dTurnRate = kUnsetDouble;
        double dAccelEstimate = kUnsetDouble;
    };

    // Construction parameters, each valid once set (a new one holds valid defaults).
    class Initializer
    {
    public:
        void setMaximumAcceleration(double v) { m_maximumAcceleration.vSet(v); }
        void setMaximumSpeed(double v) { m_maximumSpeed.vSet(v); }
        void setMinimumOperatingSpeed(double v) { m_minimumOperatingSpeed.vSet(v); }
        void setMinimumTurningRadius(double v) { m_minimumTurningRadius.vSet(v); }
        void setAcceptSinglePt(bool v) { m_acceptSinglePt.vSet(v); }
        void setUseFilter(bool v) { m_useFilter.vSet(v); }
        void setMaxPosGuesses(int v) { m_maxPosGuesses.vSet(v); }
        void setBoomBackset(double v) { m_boomBackset.vSet(v); }
        void setBoomLateralOffset(double v) { m_boomLateralOffset.vSet(v); }

        double maximumAcceleration() const;
        double maximumSpeed() const;
        double minimumOperatingSpeed() const;
        double minimumTurningRadius() const;
        bool acceptSinglePt() const;
        bool useFilter() const;
        int maxPosGuesses() const;
        double boomBackset() const;
        double boomLateralOffset() const;

        bool initialized(bool checkAsserts) const;

        template <typename T> class Value
        {
        public:
            explicit Value(T v) : m_value(v) {}
            bool bIsValid() const { return m_bValid; }
            const T& get() const { return m_value; }
            void vSet(T v)
            {
                m_value = v;
                m_bValid = true;
            }
            void vInvalidate() { m_bValid = false; }

        private:
            T m_value;
            bool m_bValid = true;
        };

        Value<double> m_maximumAcceleration{8.0};
        Value<double> m_maximumSpeed{150.0};
        Value<double> m_minimumOperatingSpeed{0.22};
        Value<double> m_minimumTurningRadius{2.5};
        Value<bool> m_acceptSinglePt{false};
        Value<bool> m_useFilter{true};
        Value<int> m_maxPosGuesses{4};
        Value<double> m_boomBackset{0.0};
        Value<double> m_boomLateralOffset{0.0};
    };

    CVehicle();
    explicit CVehicle(const Initializer& initialSettings);

    // 0 when processed; 1 when refused: a single-point fix not accepted, or a fix without a fix kind
    // or without coordinates (these two leave the track as it is).
    int iUpdate(const CGPSPosition& rclNewPos, bool bReverse);
    // A raw sample; 1 (nothing done) when it is not at least 10 ms newer than the newest sample or
    // not finite.
    int iUpdate(double dT, double dNorthing, double dEasting, double dAltitude, bool bReverse);

    SVelocity stGetVelocity() const;
    double dGetAcceleration() const { return m_dAcceleration; }

    void vSetPhysProperties(SPhysical* pstPhysical);
    const SPhysical& stGetPhysProperties() const { return m_stPhysical; }
    void vSetQualityReqs(SQuality* pstQualReq);
    SQuality stGetQualityReqs() const { return m_stQuality; }
    void vSetBoomBackset(double d) { m_dBoomBackset = d; }
    double dGetBoomBackset() const { return m_dBoomBackset; }
    void vSetBoomLateralOffset(double d) { m_dBoomLateralOffset = d; }

    // The newest sample (fTAhead below 0.1 s) or the position fTAhead seconds after it; 1 when the
    // track is empty or too short to predict from.
    int iGetPrediction(SKinematic* pstOut, float fTAhead);
    bool bGetPrediction(SKinematic* pstOut, float fTAhead) { return iGetPrediction(pstOut, fTAhead) == 0; }
    // The same moved by the boom backset along the predicted heading.
    int iGetBoomPrediction(SKinematic* pstOut, float fTAhead);
    bool bGetBoomPrediction(SKinematic* pstOut, float fTAhead) { return iGetBoomPrediction(pstOut, fTAhead) == 0; }

    double dGetBearing() const override { return m_dBearing; }
    double dGetHeading() const override { return m_stVelocity.dHeading; }
    double dGetSpeed() const override { return m_stVelocity.dSpeed; }
    bool bKnowVelocity() const override { return m_bKnowVelocity; }
    // The way the vehicle faces and travels, over distance travelled.
    const TravelHeading& travelHeading() const { return m_clTravel; }

private:
    using KinList = std::deque<SKinematic>; // newest first

    void vPartialReset();
    void vProcessSample(SKinematic stSample, bool bReverse);
    void vPush(KinList& list, const SKinematic& stSample);
    // 0 and the position at time t extrapolated over the list (from index iFrom on), else 1.
    int iPredict(const KinList& list, size_t iFrom, double t, SKinematic* pstOut);
    double dAcceptanceRadius(double dt) const;
    void vUpdateVelocity(bool bReverse);

    bool m_bHaveCheckedFix = false;
    bool m_bKnowVelocity = false;
    int m_iFilterActive = CDefine::I_YES;
    int m_iGuessCount = 0;
    double m_dBearing = 0.0;
    double m_dAcceleration = 0.0;
    double m_dPredictedHeading = 0.0;
    SVelocity m_stVelocity;
    // The held heading was measured over distance travelled, not from fix to fix.
    bool m_bHeadingFromTravel = false;
    KinList m_pstKinList;
    KinList m_pstGuessList;
    SPhysical m_stPhysical;
    SQuality m_stQuality;
    double m_dBoomBackset = 0.0;
    double m_dBoomLateralOffset = 0.0;
    TravelHeading m_clTravel;
};
