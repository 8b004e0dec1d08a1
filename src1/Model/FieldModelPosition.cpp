// The position part of the field application model: the first steps of every fix.
#include "Model/FieldModelPosition.h"

#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/GuidePointProvider.h"
#include "Guidance/SimpleTurnLocationPredictor.h"
#include "Hardware/CVehicle.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"
#include "Tools/ServiceRoot.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <ostream>

namespace
{

// One tolerance serves both the speed and the angles.
constexpr double kMotionTolerance = 0.0001;

// A prediction from the auto-steer's turn rate is trusted only this long.
constexpr std::chrono::milliseconds kAngularVelocityAge(800);

// Zone 0 means that none has been recorded yet.
struct SWorkingZone
{
    int iZone = 0;
    int iHemisphere = 0;
};

SWorkingZone& workingZoneRecord()
{
    // The record is kept by the service registry under this name and not in the position object.
    // The reference lets setWorkingZone assign straight into it.
    return Services::service<SWorkingZone>("FieldApplicationModel working zone");
}

// Speed, direction and heading move by noise on every fix: only a real change is news.
bool bPositionTolerantUpdate(ChangeRecord<double>& record, double value, double tolerance)
{
    // The comparison is with the value last announced, not the last one seen, so slow drift adds
    // up. After 2.0, a reading of 2.00006 is held back, and 2.00012 is then reported. The first
    // value is always news.
    if (record.bSet && std::fabs(value - record.value) <= tolerance)
        return false;
    record.bSet = true;
    record.value = value;
    return true;
}

CPosition workingPosition(const xy& p)
{
    // Only the plane coordinates mean anything in the result: height and time are zero and no zone
    // or quadrant is set.
    return CPosition(CDefine::UTM, xyz(p.x, p.y, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

} // namespace

FieldModelPosition::FieldModelPosition() : QObject(nullptr)
{
    // The vehicle comes first because both providers are given its raw pointer.
    m_vehicle = std::make_unique<CVehicle>();
    m_guidePointProvider = std::make_unique<Guidance::CVehicleGuidePointProvider>(m_vehicle.get(), 0.0);
    m_boomOffsetProvider = std::make_unique<Guidance::CVehicleBoomOffsetProvider>(m_vehicle.get());
    m_turnPredictor = std::make_unique<Guidance::SimpleTurnLocationPredictor>(this);

    // The structure is read, one field changed and the whole written back, so the vehicle's other
    // requirements keep their values. The physical properties below are handled the same way.
    CVehicle::SQuality quality = m_vehicle->stGetQualityReqs();
    quality.iAcceptSinglePt = CDefine::I_YES;
    m_vehicle->vSetQualityReqs(&quality);
    CVehicle::SPhysical physical = m_vehicle->stGetPhysProperties();
    physical.dMinOpSpeed = 0.22;
    physical.dMinTRadius = 2.5;
    m_vehicle->vSetPhysProperties(&physical);
}

FieldModelPosition::~FieldModelPosition() = default;

// ---- the road of a fix ----

void FieldModelPosition::acceptFix(const CGPSPosition& fix, int quality, int diffPrn, int ggaPeriodMs,
                                   double boomBackset)
{
    m_antennaPosition = static_cast<const CPosition&>(fix);
    m_ggaPeriodMs = ggaPeriodMs;
    const bool usableRate = ggaPeriodMs < I_USABLE_GGA_PERIOD_MS;
    // True only on the step from a usable to an unusable rate: usable, slow, slow gives false,
    // true, false. The old flag must be read here before the next line overwrites it.
    m_dropOutFix = m_usableRateBefore && !usableRate;
    m_usableRateBefore = usableRate;
    m_diffPrn = diffPrn;
    setGpsQuality(quality);
    logGpsStatus(true);
    recordWorkingZone();
    // The tilt is added to the raw position just copied in, so it does not pile up from fix to
    // fix. It must precede position(2), which starts from the corrected antenna.
    m_antennaPosition += xy(m_tiltEast, m_tiltNorth);

    m_boomReferencePosition = position(2);
    // The vehicle is updated in a separate step, so the bearing used here is the one from before
    // this fix.
    m_boomReferencePosition.vMovePolar(m_boomOffsetProvider->dGetBoomBearing(), boomBackset);
}

void FieldModelPosition::updateVehicle(int quality)
{
    // Needs acceptFix to have run for this fix, since it hands on the stored antenna position with
    // the tilt already added.
    m_vehicle->iUpdate(CGPSPosition(m_antennaPosition, quality), vehicleInReverse());
}

void FieldModelPosition::updatePredictor()
{
    m_turnPredictor->vNewPosition(m_antennaPosition);
}

void FieldModelPosition::handleLostPosition()
{
    // After a loss the first fix is judged on its own: the loss has switched the sections off.
    m_usableRateBefore = false;
    logGpsStatus(false);
}

void FieldModelPosition::emitAntennaPosition()
{
    if (m_emittedAntenna.bUpdate(m_antennaPosition))
        emit antennaPositionChanged(m_antennaPosition);
}

void FieldModelPosition::emitVelocityAndHeading()
{
    if (!haveVelocity())
        return;
    if (bKnowVelocity())
    {
        // Both updates are made before the test. Written inside the condition, a moved speed would
        // skip the direction's update and the signal would carry an old direction.
        const bool speedMoved = bPositionTolerantUpdate(m_speed, dGetSpeed(), kMotionTolerance);
        const bool directionMoved = bPositionTolerantUpdate(m_direction, dGetHeading(), kMotionTolerance);
        if (speedMoved || directionMoved)
            emit velocityChanged(m_speed.value, m_direction.value);
    }
    // The value here is the vehicle's bearing, while the direction sent with the speed comes from
    // dGetHeading; the two are tracked and announced separately.
    if (bPositionTolerantUpdate(m_heading, dGetBearing(), kMotionTolerance))
        emit headingChanged(m_heading.value);
}

// ---- GPS status and quality ----

void FieldModelPosition::logGpsStatus(bool okay)
{
    m_gpsStatusOkay = okay;
    // Only a change of status is logged, not every fix. The empty optional makes the first status
    // count as a change.
    if (!m_loggedGpsStatus || *m_loggedGpsStatus != okay)
    {
        m_loggedGpsStatus = okay;
        const time_t t = SvClock::wallNow().tv_sec;
        tm utc{};
        gmtime_r(&t, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
        Diagnostics::console() << Diagnostics::DBG << "GPS Status=" << (okay ? "Okay" : "None") << ",t=" << stamp
                               << std::endl;
    }
    if (!okay)
        setGpsQuality(0);
}

void FieldModelPosition::setGpsQuality(int quality)
{
    m_gpsQuality = quality;
    // Done before the signal, so a slot that asks about the position gets the answer for the new
    // quality.
    recomputeHavePosition();
    if (m_emittedGpsQuality.bUpdate(quality))
        emit gpsQualityChanged(quality);
}

void FieldModelPosition::recomputeHavePosition()
{
    // Quality 1 passes when uncorrected GPS is required or nothing is, but not when differential
    // is. Quality 2 passes for differential or no requirement, but not for uncorrected, which
    // wants exactly 1.
    if (m_uncorrGpsRequired)
        m_havePosition = m_gpsQuality == 1;
    else if (m_diffGpsRequired)
        m_havePosition = m_gpsQuality >= 2;
    else
        m_havePosition = m_gpsQuality > 0;
}

void FieldModelPosition::setGpsRequirements(bool uncorrGpsRequired, bool diffGpsRequired)
{
    SV_ASSERT(!(uncorrGpsRequired && diffGpsRequired));
    m_uncorrGpsRequired = uncorrGpsRequired;
    m_diffGpsRequired = diffGpsRequired;
    // The quality already at hand is judged again at once, without waiting for the next fix.
    recomputeHavePosition();
}

bool FieldModelPosition::haveUsableGps() const
{
    return m_gpsStatusOkay && m_havePosition && m_ggaPeriodMs < I_USABLE_GGA_PERIOD_MS;
}

// ---- vehicle ----

void FieldModelPosition::setMinOpSpeed(double speed)
{
    CVehicle::SPhysical physical = m_vehicle->stGetPhysProperties();
    physical.dMinOpSpeed = speed;
    m_vehicle->vSetPhysProperties(&physical);
}

void FieldModelPosition::setBoomBackset(double backset)
{
    m_vehicle->vSetBoomBackset(backset);
}

void FieldModelPosition::setLateralGuidePointOffset(double offset)
{
    m_guidePointProvider->vSetOffset(offset);
}

void FieldModelPosition::setTiltCorrection(double east, double north)
{
    // Takes effect with the next acceptFix; the stored antenna position is not changed here.
    m_tiltEast = east;
    m_tiltNorth = north;
}

void FieldModelPosition::setVehicleInReverse(bool inReverse)
{
    if (m_vehicleInReverse.bUpdate(inReverse))
        emit vehicleInReverseChanged(inReverse);
}

CPosition FieldModelPosition::position(int which) const
{
    switch (which)
    {
    case 0:
        return m_antennaPosition;
    case 1:
        return m_boomReferencePosition;
    default:
        break;
    }
    // Any number but 0 and 1 gives the guide point. It is worked out at the time of the call, so a
    // new lateral offset shows at once, while the boom reference stays as the last fix left it.
    const xy g =
        m_guidePointProvider->stGetGuidePoint(xy(m_antennaPosition.dGetEasting(), m_antennaPosition.dGetNorthing()));
    return workingPosition(g);
}

bool FieldModelPosition::haveVelocity() const
{
    return m_vehicle->bKnowVelocity();
}

bool FieldModelPosition::haveHeading() const
{
    return m_vehicle->bKnowVelocity() &&
           std::fabs(m_vehicle->dGetSpeed()) > m_vehicle->stGetPhysProperties().dMinOpSpeed;
}

// ---- working zone ----

int FieldModelPosition::workingZone()
{
    return workingZoneRecord().iZone;
}

int FieldModelPosition::workingHemisphere()
{
    return workingZoneRecord().iHemisphere;
}

void FieldModelPosition::setWorkingZone(int zone, int hemisphere)
{
    workingZoneRecord() = SWorkingZone{zone, hemisphere};
}

void FieldModelPosition::recordWorkingZone()
{
    // The first known zone sticks: once it is not 0, later fixes leave it alone and only
    // setWorkingZone can replace it.
    if (workingZone() == 0 && CPosition::iGetUTMZone() != 0)
        setWorkingZone(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
}

// ---- velocity provider ----

double FieldModelPosition::dGetBearing() const
{
    return m_vehicle->dGetBearing();
}

double FieldModelPosition::dGetHeading() const
{
    return m_vehicle->dGetHeading();
}

double FieldModelPosition::dGetSpeed() const
{
    // Without GPS the vehicle may still hold its last speed, so 0.0 is reported instead.
    return m_gpsStatusOkay ? m_vehicle->dGetSpeed() : 0.0;
}

bool FieldModelPosition::bKnowVelocity() const
{
    return m_vehicle->bKnowVelocity();
}

// ---- location prediction ----

void FieldModelPosition::setAutoSteerAngularVelocity(double radPerSecond)
{
    m_autoSteerAngularVelocity = radPerSecond;
    // The time is kept with the rate so that stFutureCenter can tell when the rate has grown too
    // old.
    m_autoSteerAngularVelocityTime = SvClock::now();
}

// Displacements from where the vehicle is now, as the turn predictor gives them.
xy FieldModelPosition::stFutureCenter(double seconds) const
{
    if (!bKnowVelocity())
        return xy(0.0, 0.0);
    // The optional is tested before it is read. A rate exactly 800 ms old is still used; after
    // that the turn predictor takes over.
    if (m_autoSteerAngularVelocityTime && SvClock::now() - *m_autoSteerAngularVelocityTime <= kAngularVelocityAge)
    {
        const double h = dGetHeading();
        // The heading is counted in radians from the x axis towards y: at pi/2 and speed 2 the
        // velocity is about (0, 2).
        const CompGeom::Primitives::SVector velocity(xy(std::cos(h) * dGetSpeed(), std::sin(h) * dGetSpeed()));
        return Guidance::stTurnRateDisplacement(m_autoSteerAngularVelocity, velocity, seconds);
    }
    return m_turnPredictor->stFutureCenter(seconds);
}

xy FieldModelPosition::stFutureLeftOffset(double) const
{
    SV_FAIL("Not Implemented Yet");
}

xy FieldModelPosition::stFutureRightOffset(double) const
{
    SV_FAIL("Not Implemented Yet");
}
