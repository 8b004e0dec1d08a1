// Construction, the small operations, location prediction, point of interest and the job data
// operations of the field application model.
#include "MVC/FieldApplicationModel.h"

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/AppliedRegions.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CRecordObjectSet.h"
#include "Define/CKeyword.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/CGuidance.h"
#include "Guidance/GuidePointProvider.h"
#include "Guidance/SimpleTurnLocationPredictor.h"
#include "Hardware/CSimulatedValves.h"
#include "Hardware/CVehicle.h"
#include "Tools/SvAssert.h"
#include "Tools/ServiceRoot.h"

#include <chrono>
#include <cmath>

namespace FieldApplicationModel
{

namespace
{

// The engine needs a delay policy and a path maker before the first boom exists.
AppliedPaths::TimeBasedDelay& initialDelay()
{
    // A function-local static is built at the first call and keeps its address from then on, so
    // the engine can be given a plain pointer to it.
    static AppliedPaths::TimeBasedDelay delay(3.0);
    return delay;
}

AppliedPaths::StraightBoom& initialPathMaker()
{
    // One section of 5.0, the same figure the constructor passes as guidance and spray width, so
    // the engine's first path maker and widths agree.
    static AppliedPaths::StraightBoom maker(0.0, std::vector<double>{5.0}, 0.0);
    return maker;
}

// Zone and hemisphere are kept outside the model, which lets the static workingZone() and
// workingHemisphere() answer without a Model object.
struct SWorkingZone
{
    int iZone = 0;
    int iHemisphere = 0;
};

SWorkingZone& workingZoneRecord()
{
    return Services::service<SWorkingZone>("FieldApplicationModel working zone");
}

// A prediction from the auto-steer's turn rate is trusted only this long.
constexpr std::chrono::milliseconds kAngularVelocityAge(800);

// The result holds plane coordinates only: height 0, an empty time, and neither zone nor quadrant.
// Whoever needs the zone has to take it from workingZone().
CPosition workingPosition(const xy& p)
{
    return CPosition(CDefine::UTM, xyz(p.x, p.y, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

} // namespace

Model& model()
{
    return Services::service<Model>("FieldApplicationModel::model");
}

// The vehicle comes first because the guide point provider, the boom offset provider and the
// engine all receive plain pointers to it.
Model::Model() : QObject(nullptr), Guidance::CBoundaryTest(100)
{
    m_vehicle = std::make_unique<CVehicle>();
    m_guidePointProvider = std::make_unique<Guidance::CVehicleGuidePointProvider>(m_vehicle.get(), 0.0);

    auto guidelines = std::make_unique<CGeoObjectSet>(0, 0);
    auto applied = std::make_unique<CRecordObjectSet>(0, 0);
    auto circles = std::make_unique<CGeoObjectSet>(0, 0);
    guidelines->vSetFileType(CKeyword::I_FT_GLN);
    applied->vSetFileType(CKeyword::I_FT_RCD);
    circles->vSetFileType(CKeyword::I_FT_GLN);

    // The data sets are moved in, so the engine owns them and the local pointers are null
    // afterwards. The locator, delay policy, path maker and both providers go in as plain pointers
    // and must outlive the engine's use of them.
    CGuidance::CInitializer init;
    init.vSetGuidanceWidth(5.0);
    init.vSetSprayWidth(5.0);
    init.vSetGuidelineData(std::move(guidelines));
    init.vSetAppliedData(std::move(applied));
    init.vSetCircleData(std::move(circles));
    init.vSetGuidePolygonData(std::make_unique<CGuidePolygonSet>(0, 0));
    init.vSetBoomLocator(&boomOffsetProvider());
    init.vSetDelayPolicy(&initialDelay());
    init.vSetPathMaker(&initialPathMaker());
    init.vSetGuidePointProvider(m_guidePointProvider.get());
    // The engine reads the vehicle directly, so it does not get the zero that the model's own
    // dGetSpeed() returns while the GPS status is bad.
    init.vSetVelocityProvider(m_vehicle.get());
    m_guidance = std::make_unique<CGuidance>(std::move(init));

    boundaryInit();

    m_presentSections = SwathManager::SectionsStatus::noneSet();
    m_desiredStatus = SwathManager::SectionsStatus::noneSet();
    // Starts with bit 0 set while the desired status starts empty, so the two differ until one of
    // them is written.
    m_previousDesiredStatus = SwathManager::SectionsStatus::bit0Set();
    m_reportedStatus = SwathManager::SectionsStatus::noneSet();

    m_turnPredictor = std::make_unique<Guidance::SimpleTurnLocationPredictor>(this);
    m_flutterFilter = std::make_unique<CSwathManager::CFlutterFilter>(0, 0U, 0U, 0);

    // Each settings record is fetched, changed in the few fields that matter and written back
    // whole, which leaves the vehicle's other defaults as they were.
    CVehicle::SQuality quality = m_vehicle->stGetQualityReqs();
    quality.iAcceptSinglePt = CDefine::I_YES;
    m_vehicle->vSetQualityReqs(&quality);
    CVehicle::SPhysical physical = m_vehicle->stGetPhysProperties();
    physical.dMinOpSpeed = 0.22;
    physical.dMinTRadius = 2.5;
    m_vehicle->vSetPhysProperties(&physical);

    // The width goes in first: m_sectionWidths starts at zero, so the one-section boom would
    // otherwise be set up with no width.
    setSectionWidth(0, 5.0);
    setBoomSections(1);
}

// The resets are explicit because members are destroyed in reverse order of declaration, which
// would end m_pathMaker and m_delayPolicy before m_guidance. The vehicle and its two providers are
// left to the members' own destruction, after everything reset here.
Model::~Model()
{
    // The engine's store holds the path maker and the delay policy without owning them: it goes
    // first. It is not flushed: at process exit the quadtree's node factory may be gone already.
    m_guidance.reset();
    m_swathManager.reset();
    m_simulatedValves.reset();
    m_pathMaker.reset();
    m_delayPolicy.reset();
    m_boundaryCollector.reset();
    m_virtualBoundedRegion.reset();
    m_boundedRegion.reset();
}

// Created on first request, which is already during construction, so m_vehicle must exist by then.
// Later calls return the same object.
Guidance::CVehicleBoomOffsetProvider& Model::boomOffsetProvider()
{
    if (!m_boomOffsetProvider)
        m_boomOffsetProvider = std::make_unique<Guidance::CVehicleBoomOffsetProvider>(m_vehicle.get());
    return *m_boomOffsetProvider;
}

// ---- GPS and motion queries ----

bool Model::haveUsableGps() const
{
    // The limit is exclusive: an interval of 200 ms passes, 450 ms does not. The start value -1
    // also lies below it, so before the first fix it is the other two flags, both starting false,
    // that make the answer false.
    return m_gpsStatusOkay && m_havePosition && m_ggaPeriodMs < I_USABLE_GGA_PERIOD_MS;
}

// Any value other than 0 or 1 gives the guidance point, not only 2. That point is worked out from
// the antenna on each call and, unlike the stored positions, is built without time or zone.
CPosition Model::position(int which) const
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
    const xy g = m_guidePointProvider->stGetGuidePoint(
        xy(m_antennaPosition.dGetEasting(), m_antennaPosition.dGetNorthing()));
    return workingPosition(g);
}

bool Model::haveVelocity() const
{
    return m_vehicle->bKnowVelocity();
}

bool Model::haveHeading() const
{
    // The absolute value lets a negative speed count as motion. The comparison is strict, so a
    // speed of exactly 0.22, the limit set in the constructor, gives no heading yet.
    return m_vehicle->bKnowVelocity() && std::fabs(m_vehicle->dGetSpeed()) > m_vehicle->stGetPhysProperties().dMinOpSpeed;
}

int Model::workingZone()
{
    return workingZoneRecord().iZone;
}

int Model::workingHemisphere()
{
    return workingZoneRecord().iHemisphere;
}

void Model::setWorkingZone(int zone, int hemisphere)
{
    // Both values are replaced in one assignment, so a new zone is not left paired with an old
    // hemisphere.
    workingZoneRecord() = SWorkingZone{zone, hemisphere};
}

// ---- velocity provider ----

double Model::dGetBearing() const
{
    return m_vehicle->dGetBearing();
}

double Model::dGetHeading() const
{
    return m_vehicle->dGetHeading();
}

double Model::dGetSpeed() const
{
    // Only the speed is held at zero while the GPS status is bad; bearing, heading and
    // bKnowVelocity() still pass on what the vehicle last knew.
    return m_gpsStatusOkay ? m_vehicle->dGetSpeed() : 0.0;
}

bool Model::bKnowVelocity() const
{
    return m_vehicle->bKnowVelocity();
}

// ---- boundary test ----

bool Model::bTestInside(const xy& point)
{
    return boundaryTestInside(point);
}

// ---- location prediction ----

// Displacements from where the vehicle is now, as the turn predictor gives them.
xy Model::stFutureCenter(double seconds) const
{
    if (!bKnowVelocity())
        return xy(0.0, 0.0);
    // The time is empty until the auto-steer first reports a rate. A rate 800 ms old is still
    // used; one 900 ms old is not, and the turn predictor answers instead.
    if (m_autoSteerAngularVelocityTime && SvClock::now() - *m_autoSteerAngularVelocityTime <= kAngularVelocityAge)
    {
        // The heading is an angle in radians counter-clockwise from east: heading 0 at speed 2
        // gives (2, 0), and a quarter turn gives (0, 2), due north.
        const double h = dGetHeading();
        const CompGeom::Primitives::SVector velocity(xy(std::cos(h) * dGetSpeed(), std::sin(h) * dGetSpeed()));
        return Guidance::stTurnRateDisplacement(m_autoSteerAngularVelocity, velocity, seconds);
    }
    return m_turnPredictor->stFutureCenter(seconds);
}

xy Model::stFutureLeftOffset(double) const
{
    SV_FAIL("Not Implemented Yet");
}

xy Model::stFutureRightOffset(double) const
{
    SV_FAIL("Not Implemented Yet");
}

void Model::setAutoSteerAngularVelocity(double radPerSecond)
{
    m_autoSteerAngularVelocity = radPerSecond;
    // Stamped on every call, even when the rate is unchanged, so a steady turn stays valid only as
    // long as it keeps being reported.
    m_autoSteerAngularVelocityTime = SvClock::now();
}

// ---- boom status provider ----

std::uint32_t Model::uiGetOpenMask() const
{
    return m_simulatedValves ? m_simulatedValves->uiGetOpenMask() : 0U;
}

bool Model::bIsOpen(int section) const
{
    // The mask has 32 bits, and shifting a 32-bit value by a negative count or by 32 and more is
    // undefined in C++.
    if (section < 0 || section >= 32)
        return false;
    // With mask binary 101, section 2 shifts down to 1 and is open, while section 1 shifts down to
    // binary 10, whose lowest bit is 0, and is closed.
    return ((uiGetOpenMask() >> section) & 1U) != 0;
}

// ---- places, tilt, reverse ----

void Model::setTiltCorrection(double east, double north)
{
    m_tiltEast = east;
    m_tiltNorth = north;
}

void Model::setVehicleInReverse(bool inReverse)
{
    if (m_vehicleInReverse.bUpdate(inReverse))
        emit vehicleInReverseChanged(inReverse);
}

bool Model::haveReturnToPoint() const
{
    // No separate flag exists: the point counts as set when its position carries this bit, which
    // is why clearing it means assigning a default CPosition.
    return m_returnToPoint.bTestFlag(CPosition::BIT_HAVE_DATA);
}

void Model::setReturnToPoint(const CPosition& point)
{
    m_returnToPoint = point;
    emit returnToPointSet();
}

void Model::clearReturnToPoint()
{
    m_returnToPoint = CPosition();
    emit returnToPointCleared();
}

void Model::setPointOfInterest(const CPosition& point)
{
    m_pointOfInterest = point;
}

void Model::clearPointOfInterest()
{
    m_pointOfInterest = CPosition();
}

// The first source that has something wins, from the field boundary down to the antenna. The
// answer is stored and returned unchanged by later calls, even if the job data change, until
// clearPointOfInterest() is called. When nothing is found nothing is stored, and the next call
// searches again.
CPosition Model::pointOfInterest()
{
    if (m_pointOfInterest.bTestFlag(CPosition::BIT_HAVE_DATA))
        return m_pointOfInterest;
    std::optional<CPosition> found;
    if (const std::optional<xy> centre = boundedRegionCentre())
        found = workingPosition(*centre);
    else if (!m_guidance->clGetAppliedRegions().empty(0))
    {
        // The middle of the box around the ground covered at least once: minX 100 and maxX 300
        // give x = 200. It may lie on ground that was not covered.
        const CompGeom::Primitives::SBoundingBox box = m_guidance->clGetAppliedRegions().region(0);
        found = workingPosition(xy((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0));
    }
    else if (CGuideline* ab = m_guidance->pclGetAB())
        found = ab->clGetPointA();
    else if (CGuideCurvedAB* curve = m_guidance->pclGetCurvedAB())
        found = curve->clGetPointA();
    else if (CGuideCircle* circle = m_guidance->pclGetCircle())
        found = workingPosition(circle->stGetCenterXY());
    else if (haveReturnToPoint())
        found = m_returnToPoint;
    else if (haveUsableGps())
        found = m_antennaPosition;
    if (found)
        m_pointOfInterest = *found;
    return m_pointOfInterest;
}

// ---- applied data ----

AppliedRegions::AppliedRegions& Model::appliedRegions() const
{
    return m_guidance->clGetAppliedRegions();
}

double Model::singleAppliedArea() const
{
    return appliedRegions().appliedArea(0);
}

double Model::doubleAppliedArea() const
{
    // With fewer than two levels there is no level 1 to ask, so the answer is zero.
    return appliedRegions().count() < 2 ? 0.0 : appliedRegions().appliedArea(1);
}

// The gross figures add up the levels' net areas: ground covered once counts once, ground covered
// again once more. The levels' running sums of what was united into them also count every overlap
// of an epoch with the ground before it, which a level does not keep as ground covered twice (the
// slivers its clean-up drops, the small folds of a boom turning about one end), and so they ran
// ahead of the coverage by percents.
double Model::totalAppliedArea() const
{
    return appliedRegions().appliedArea(0) + totalOverlapArea();
}

double Model::totalOverlapArea() const
{
    double sum = 0.0;
    // Starts at level 1, since level 0 is ground covered for the first time. Levels of 10, 3 and 1
    // give an overlap of 4 and a total of 14.
    for (unsigned i = 1; i < appliedRegions().count(); ++i)
        sum += appliedRegions().appliedArea(i);
    return sum;
}

CGeoObjectSet* Model::guidelines() const
{
    return m_guidance->pclGetGuidelineData();
}

CGeoObjectSet* Model::guideCircles() const
{
    return m_guidance->pclGetCircleData();
}

void Model::clearAppliedData()
{
    // Read before the engine is cleared, because totalAppliedAreaCleared reports the area that was
    // lost.
    const double before = totalAppliedArea();
    m_guidance->vClearAppliedData();
    setAppliedRecordUnits(0);
    emit totalAppliedAreaCleared(before);
    emit appliedDataCleared();
    emit dataChanged();
    refreshAreas();
}

void Model::switchAppliedData(std::unique_ptr<CRecordObjectSet> set, bool keepOld)
{
    // Clearing first means that listeners get the cleared signals before appliedDataSwitched, and
    // that the record units are back at 0 when the new set goes in.
    clearAppliedData();
    m_guidance->vSwitchAppliedData(std::move(set), keepOld ? CGuidance::KEEP_OLD : CGuidance::DISPOSE_OLD);
    emit appliedDataSwitched();
    emit dataChanged();
    refreshAreas();
}

void Model::setAppliedRecordUnits(int units)
{
    m_appliedRecordUnits = units;
}

} // namespace FieldApplicationModel
