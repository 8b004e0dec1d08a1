// Where the vehicle is and how it moves: the GPS fix and its quality, the vehicle's velocity and
// heading, tilt, reverse, the auto-steer's turn rate and the working UTM zone.
#pragma once

#include "Geodetic/CGPSPosition.h"
#include "Geodetic/CPosition.h"
#include "Guidance/CLocationPredictor.h"
#include "Hardware/CVelocityProvider.h"
#include "Model/FieldModelTypes.h"
#include "Tools/ChangeRecord.h"
#include "Tools/SvClock.h"

#include <QObject>

#include <memory>
#include <optional>

class CVehicle;

namespace Guidance
{
class CVehicleBoomOffsetProvider;
class CVehicleGuidePointProvider;
class SimpleTurnLocationPredictor;
} // namespace Guidance

class FieldModelPosition : public QObject, public Guidance::CLocationPredictor, public Guidance::CVelocityProvider
{
    Q_OBJECT

public:
    static constexpr int I_USABLE_GGA_PERIOD_MS = 450;

    FieldModelPosition();
    ~FieldModelPosition() override;
    FieldModelPosition(const FieldModelPosition&) = delete;
    FieldModelPosition& operator=(const FieldModelPosition&) = delete;

    // The first steps of a fix: its quality, rate and place, moved by the tilt; the boom
    // reference lies boomBackset behind the guidance point.
    void acceptFix(const CGPSPosition& fix, int quality, int diffPrn, int ggaPeriodMs, double boomBackset);
    // The vehicle model takes the accepted fix.
    void updateVehicle(int quality);
    // The fix of a moving vehicle: the turn predictor follows it.
    void updatePredictor();
    void markMoved() { m_haveMoved = true; }
    void handleLostPosition();
    void logGpsStatus(bool okay);
    void setGpsQuality(int quality);
    void setGpsRequirements(bool uncorrGpsRequired, bool diffGpsRequired);
    void setMinOpSpeed(double speed);
    void setBoomBackset(double backset);
    void setLateralGuidePointOffset(double offset);
    void setTiltCorrection(double east, double north);
    void setVehicleInReverse(bool inReverse);
    void setAutoSteerAngularVelocity(double radPerSecond);
    // The news of the last fix, once it has gone through every part.
    void emitAntennaPosition();
    void emitVelocityAndHeading();
    // The end of a fix's road, after every part's news of it.
    void emitPositionHandled() { emit positionHandled(); }

    bool havePosition() const { return m_havePosition; }
    bool haveUsableGps() const;
    // The last fix followed a usable rate with a long interval: a short drop-out.
    bool dropOutFix() const { return m_dropOutFix; }
    int gpsQuality() const { return m_gpsQuality; }
    int ggaPeriod() const { return m_ggaPeriodMs; }
    // 0 the antenna, 1 the boom reference, 2 the guidance point.
    CPosition position(int which) const;
    CPosition antennaPosition() const { return m_antennaPosition; }
    bool haveVelocity() const;
    bool haveHeading() const;
    bool haveMoved() const { return m_haveMoved; }
    bool vehicleInReverse() const { return m_vehicleInReverse.value; }
    static int workingZone();
    static int workingHemisphere();

    CVehicle& vehicle() const { return *m_vehicle; }
    Guidance::CVehicleGuidePointProvider& guidePointProvider() const { return *m_guidePointProvider; }
    Guidance::CVehicleBoomOffsetProvider& boomOffsetProvider() const { return *m_boomOffsetProvider; }

    // ---- velocity provider: no speed while the GPS status is not okay ----
    double dGetBearing() const override;
    double dGetHeading() const override;
    double dGetSpeed() const override;
    bool bKnowVelocity() const override;

    // ---- location predictor ----
    xy stFutureCenter(double seconds) const override;
    xy stFutureLeftOffset(double seconds) const override;
    xy stFutureRightOffset(double seconds) const override;

signals:
    void velocityChanged(double velocity, double direction);
    void headingChanged(double heading);
    void antennaPositionChanged(CPosition position);
    void gpsQualityChanged(int quality);
    void vehicleInReverseChanged(bool inReverse);
    // The last news of a fix: its readers see the whole state of that fix.
    void positionHandled();

private:
    void recomputeHavePosition();
    void recordWorkingZone();
    static void setWorkingZone(int zone, int hemisphere);

    std::unique_ptr<CVehicle> m_vehicle;
    std::unique_ptr<Guidance::CVehicleGuidePointProvider> m_guidePointProvider;
    std::unique_ptr<Guidance::CVehicleBoomOffsetProvider> m_boomOffsetProvider;
    std::unique_ptr<Guidance::SimpleTurnLocationPredictor> m_turnPredictor;

    CPosition m_antennaPosition;
    CPosition m_boomReferencePosition;
    int m_gpsQuality = 0;
    int m_ggaPeriodMs = -1;
    // The last fix came at a usable rate and no loss followed: one long interval after it is a
    // short drop-out, not a slow receiver.
    bool m_usableRateBefore = false;
    bool m_dropOutFix = false;
    int m_diffPrn = 0;
    bool m_gpsStatusOkay = false;
    std::optional<bool> m_loggedGpsStatus;
    bool m_uncorrGpsRequired = false;
    bool m_diffGpsRequired = false;
    bool m_havePosition = false;
    double m_tiltEast = 0.0;
    double m_tiltNorth = 0.0;
    bool m_haveMoved = false;
    double m_autoSteerAngularVelocity = 0.0;
    std::optional<SvClock::MonoTime> m_autoSteerAngularVelocityTime;

    ChangeRecord<double> m_speed;
    ChangeRecord<double> m_direction;
    ChangeRecord<double> m_heading;
    ChangeRecord<CPosition> m_emittedAntenna;
    ChangeRecord<int> m_emittedGpsQuality{0};
    ChangeRecord<bool> m_vehicleInReverse{false};
};

namespace FieldApplicationModel
{
// The part of the one model, for readers that need no other.
FieldModelPosition& positionPart();
} // namespace FieldApplicationModel
