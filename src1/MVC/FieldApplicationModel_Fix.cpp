// The road of one GPS fix through the field application model, and the road of a lost fix.
#include "MVC/FieldApplicationModel.h"

#include "AgData/AppliedRegions.h"
#include "Guidance/BoomSectionLines.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/CGuidance.h"
#include "Guidance/GuidePointProvider.h"
#include "Guidance/SimpleTurnLocationPredictor.h"
#include "Hardware/CVehicle.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <ctime>
#include <ostream>

namespace FieldApplicationModel
{

namespace
{

constexpr double kMotionTolerance = 0.0001;
constexpr double kAreaTolerance = 0.0001;

// Speed, direction, heading and areas move by noise on every fix: only a real change is news.
bool bTolerantUpdate(ChangeRecord<double>& record, double value, double tolerance)
{
    // The first value passes whatever it is. Later ones are compared with the last accepted value,
    // not the last seen, so slow drift still gets through: with a tolerance of 0.0001, steps of
    // 0.00006 are held back once and reported at the second step.
    if (record.bSet && std::fabs(value - record.value) <= tolerance)
        return false;
    record.bSet = true;
    record.value = value;
    return true;
}

} // namespace

void Model::updatePosition(const CGPSPosition& fix, int quality, int diffPrn, int ggaPeriodMs, bool noJob)
{
    m_antennaPosition = static_cast<const CPosition&>(fix);
    m_ggaPeriodMs = ggaPeriodMs;
    const bool usableRate = ggaPeriodMs < I_USABLE_GGA_PERIOD_MS;
    // A drop-out is a slow interval straight after a usable one. For the intervals usable, slow,
    // slow the flag is false, true, false, so a receiver that is slow all the time is held back
    // only once.
    m_dropOutFix = m_usableRateBefore && !usableRate;
    m_usableRateBefore = usableRate;
    m_diffPrn = diffPrn;
    // This also settles m_havePosition for the fix, which the branch below depends on.
    setGpsQuality(quality);
    logGpsStatus(true);
    recordWorkingZone();
    // The tilt shift comes before the vehicle, the turn predictor and guidance get the position,
    // so all of them work from the same corrected point.
    m_antennaPosition += xy(m_tiltEast, m_tiltNorth);

    m_boomReferencePosition = position(2);
    m_boomReferencePosition.vMovePolar(boomOffsetProvider().dGetBoomBearing(), m_boomBackset);

    updateActiveSpan();

    if (!m_havePosition)
        desiredSectionsOff();
    else
    {
        m_vehicle->iUpdate(CGPSPosition(m_antennaPosition, quality), vehicleInReverse());
        if (!haveVelocity() || noJob)
            desiredSectionsOff();
        else
        {
            m_turnPredictor->vNewPosition(m_antennaPosition);
            if (haveHeading())
            {
                m_haveMoved = true;
                // The lines must move first: updateSections tests them against the applied area,
                // and guidance then records the fix along them.
                updateSectionLines();
                updateSections();
                m_lastSectionUpdate = SvClock::now();
                // Guidance gets the estimated status, with the valve delays in it, rather than the
                // status just desired, so the record follows what the valves are thought to be
                // doing.
                m_guidance->vNewPosition(m_antennaPosition, m_sectionLines, estimatedSectionStatus());
                if (currentGuidancePattern() != Guidance::I_PATTERN_NONE)
                    guidanceNewFix();
                if (m_boundaryCollectionActive)
                    boundaryAddPoint();
            }
            else
                m_guidance->vEndAllSprayLines();
        }
    }

    if (m_emittedAntenna.bUpdate(m_antennaPosition))
        emit antennaPositionChanged(m_antennaPosition);
    emitVelocityAndHeading();
    refreshAreas();

    // Without usable GPS the region is not asked at all and the answer is outside.
    const bool inside =
        haveUsableGps() && bIsInside(xy(m_antennaPosition.dGetEasting(), m_antennaPosition.dGetNorthing()));
    if (m_insideBoundedRegion.bUpdate(inside))
        emit insideBoundedRegionChanged(inside);

    const bool guided = currentGuidancePattern() != Guidance::I_PATTERN_NONE && guidanceFoundOnLastFix();
    if (m_haveGuidance.bUpdate(guided))
        emit haveGuidanceChanged(guided);

    // Comes after the other signals of the fix, so a listener here finds the model's state
    // complete, also when the sections were switched off.
    emit positionHandled();
}

void Model::handleLostPosition()
{
    // After a loss the first fix is judged on its own: the loss has switched the sections off.
    m_usableRateBefore = false;
    // The false status also sets the quality to 0, which makes m_havePosition false under each of
    // the GPS requirements.
    logGpsStatus(false);
    m_guidance->vEndAllSprayLines();
    desiredSectionsOff();
}

void Model::recordWorkingZone()
{
    // Zone 0 stands for not set. The first known zone is kept, and later fixes do not replace it.
    if (workingZone() == 0 && CPosition::iGetUTMZone() != 0)
        setWorkingZone(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
}

void Model::logGpsStatus(bool okay)
{
    m_gpsStatusOkay = okay;
    // One line is written per change of status, not per fix. The empty optional makes the first
    // status count as a change.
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

void Model::setGpsQuality(int quality)
{
    m_gpsQuality = quality;
    recomputeHavePosition();
    if (m_emittedGpsQuality.bUpdate(quality))
        emit gpsQualityChanged(quality);
}

void Model::recomputeHavePosition()
{
    // Quality 1 passes when uncorrected GPS is required and when nothing is; quality 2 passes when
    // differential GPS is required and when nothing is. Quality 0 does not pass.
    if (m_uncorrGpsRequired)
        m_havePosition = m_gpsQuality == 1;
    else if (m_diffGpsRequired)
        m_havePosition = m_gpsQuality >= 2;
    else
        m_havePosition = m_gpsQuality > 0;
}

void Model::setGpsRequirements(bool uncorrGpsRequired, bool diffGpsRequired)
{
    SV_ASSERT(!(uncorrGpsRequired && diffGpsRequired));
    m_uncorrGpsRequired = uncorrGpsRequired;
    m_diffGpsRequired = diffGpsRequired;
    // Judges the quality already stored by the new rule, so the change holds before the next fix
    // arrives.
    recomputeHavePosition();
}

void Model::setMinOpSpeed(double speed)
{
    // The whole property set is read, changed in one field and written back, so the other
    // properties survive.
    CVehicle::SPhysical physical = m_vehicle->stGetPhysProperties();
    physical.dMinOpSpeed = speed;
    m_vehicle->vSetPhysProperties(&physical);
}

void Model::emitVelocityAndHeading()
{
    if (!haveVelocity())
        return;
    if (bKnowVelocity())
    {
        // Both updates run before the test. Written inside the condition, a moved speed would skip
        // the direction, and the signal would carry an old one.
        const bool speedMoved = bTolerantUpdate(m_speed, dGetSpeed(), kMotionTolerance);
        const bool directionMoved = bTolerantUpdate(m_direction, dGetHeading(), kMotionTolerance);
        if (speedMoved || directionMoved)
            emit velocityChanged(m_speed.value, m_direction.value);
    }
    if (bTolerantUpdate(m_heading, dGetBearing(), kMotionTolerance))
        emit headingChanged(m_heading.value);
}

// When the boom has width but the velocity is unknown, the last lines stay as they are. The signal
// goes out only when the lines differ from those last emitted.
void Model::updateSectionLines()
{
    // A boom without width has no lines: its fractions would be 0/0. The last wide boom's lines
    // go with it, or the section decision would run over fewer lines than sections.
    if (!(m_boomLength > 0.0))
        m_sectionLines.clear();
    else if (m_boomSections >= 1 && haveVelocity())
    {
        const CPosition g = position(2);
        m_sectionLines = Guidance::stSectionLines(xy(g.dGetEasting(), g.dGetNorthing()), dGetHeading(), m_boomBackset,
                                                  m_boomLength, m_widthFractions, sectionBacksets());
    }
    if (m_emittedSectionLines.bUpdate(m_sectionLines))
        emit sectionsMoved(m_sectionLines);
}

// The span runs from the first open section to the last and counts closed ones in between. With no
// section open, width and offset are both zero; with no sections at all the old values stay.
void Model::updateActiveSpan()
{
    if (m_boomSections < 1)
        return;
    const SwathManager::SectionsStatus open = estimatedSectionStatus();
    int first = -1;
    int last = -1;
    for (int i = 0; i < m_boomSections; ++i)
        if (open.getBit(static_cast<unsigned>(i)))
        {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
    {
        m_activeSpanWidth = 0.0;
        m_activeSpanOffset = 0.0;
        return;
    }
    double left = 0.0;
    for (int i = 0; i < first; ++i)
        left += m_sectionWidths[i];
    double width = 0.0;
    for (int i = first; i <= last; ++i)
        width += m_sectionWidths[i];
    m_activeSpanWidth = width;
    if (m_boomSections == 1 || width < 0.0001)
        m_activeSpanOffset = 0.0;
    else
        m_activeSpanOffset = (left + width / 2.0) - m_boomLength / 2.0;
}

void Model::refreshAreas()
{
    if (bTolerantUpdate(m_singleArea, singleAppliedArea(), kAreaTolerance))
        emit singleAppliedAreaChanged(m_singleArea.value);
    if (bTolerantUpdate(m_doubleArea, doubleAppliedArea(), kAreaTolerance))
        emit doubleAppliedAreaChanged(m_doubleArea.value);
    if (bTolerantUpdate(m_totalArea, totalAppliedArea(), kAreaTolerance))
        emit totalAppliedAreaChanged(m_totalArea.value);
    if (bTolerantUpdate(m_totalOverlapArea, totalOverlapArea(), kAreaTolerance))
        emit totalOverlapAreaChanged(m_totalOverlapArea.value);
}

} // namespace FieldApplicationModel
