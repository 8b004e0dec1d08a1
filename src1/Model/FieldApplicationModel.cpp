// The field application model: it owns the five parts, runs the road of a fix through them in a
// fixed order, finds the point of interest from all of them, and forwards its operations.
#include "Model/FieldApplicationModel.h"

#include "AgData/AppliedRegions.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "AgData/CRecordObjectSet.h"
#include "Guidance/CGuidance.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Tools/SvAssert.h"
#include "Tools/ServiceRoot.h"

namespace FieldApplicationModel
{

static_assert(Model::I_MAX_SECTIONS == FieldModelBoom::I_MAX_SECTIONS);

namespace
{

CPosition workingPosition(const xy& p)
{
    return CPosition(CDefine::UTM, xyz(p.x, p.y, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

} // namespace

Model& model()
{
    return Services::service<Model>("FieldApplicationModel::model");
}

FieldModelPosition& positionPart()
{
    return model().positionPart();
}

FieldModelBoom& boomPart()
{
    return model().boomPart();
}

FieldModelGuidance& guidancePart()
{
    return model().guidancePart();
}

FieldModelBoundaries& boundariesPart()
{
    return model().boundariesPart();
}

FieldModelCoverage& coveragePart()
{
    return model().coveragePart();
}

// The model's signals follow its parts' at once, in the parts' order, whatever thread the
// model's object belongs to.
Model::Model() : QObject(nullptr), Guidance::CBoundaryTest(1)
{
    m_position = std::make_unique<FieldModelPosition>();
    m_guidancePart = std::make_unique<FieldModelGuidance>(*m_position);
    m_boom = std::make_unique<FieldModelBoom>(*m_position, m_guidancePart->engine());
    m_boundaries = std::make_unique<FieldModelBoundaries>(*m_position, *m_boom);
    m_boom->setBoundaryTest(*m_boundaries);
    m_coverage = std::make_unique<FieldModelCoverage>(m_guidancePart->engine());

    constexpr Qt::ConnectionType direct = Qt::DirectConnection;
    const FieldModelPosition* p = m_position.get();
    connect(p, &FieldModelPosition::velocityChanged, this, &Model::velocityChanged, direct);
    connect(p, &FieldModelPosition::headingChanged, this, &Model::headingChanged, direct);
    connect(p, &FieldModelPosition::antennaPositionChanged, this, &Model::antennaPositionChanged, direct);
    connect(p, &FieldModelPosition::gpsQualityChanged, this, &Model::gpsQualityChanged, direct);
    connect(p, &FieldModelPosition::vehicleInReverseChanged, this, &Model::vehicleInReverseChanged, direct);
    connect(p, &FieldModelPosition::positionHandled, this, &Model::positionHandled, direct);

    const FieldModelGuidance* g = m_guidancePart.get();
    connect(g, &FieldModelGuidance::guidancePatternChanged, this, &Model::guidancePatternChanged, direct);
    connect(g, &FieldModelGuidance::guidelinePointMarked, this, &Model::guidelinePointMarked, direct);
    connect(g, &FieldModelGuidance::markGuidelineAborted, this, &Model::markGuidelineAborted, direct);
    connect(g, &FieldModelGuidance::straightABMarked, this, &Model::straightABMarked, direct);
    connect(g, &FieldModelGuidance::curvedABMarked, this, &Model::curvedABMarked, direct);
    connect(g, &FieldModelGuidance::nextRowMarked, this, &Model::nextRowMarked, direct);
    connect(g, &FieldModelGuidance::circleMarked, this, &Model::circleMarked, direct);
    connect(g, &FieldModelGuidance::curvedABGuidelineMoved, this, &Model::curvedABGuidelineMoved, direct);
    connect(g, &FieldModelGuidance::straightABGuidelineMoved, this, &Model::straightABGuidelineMoved, direct);
    connect(g, &FieldModelGuidance::straightABGuidelineChanged, this, &Model::straightABGuidelineChanged, direct);
    connect(g, &FieldModelGuidance::curvedABGuidelineChanged, this, &Model::curvedABGuidelineChanged, direct);
    connect(g, &FieldModelGuidance::circleGuidelineChanged, this, &Model::circleGuidelineChanged, direct);
    connect(g, &FieldModelGuidance::guidelineDataSwitched, this, &Model::guidelineDataSwitched, direct);
    connect(g, &FieldModelGuidance::guidelineDataCleared, this, &Model::guidelineDataCleared, direct);
    connect(g, &FieldModelGuidance::guideCircleDataSwitched, this, &Model::guideCircleDataSwitched, direct);
    connect(g, &FieldModelGuidance::guideCircleDataCleared, this, &Model::guideCircleDataCleared, direct);
    connect(g, &FieldModelGuidance::haveGuidanceChanged, this, &Model::haveGuidanceChanged, direct);
    connect(g, &FieldModelGuidance::returnToPointSet, this, &Model::returnToPointSet, direct);
    connect(g, &FieldModelGuidance::returnToPointCleared, this, &Model::returnToPointCleared, direct);
    connect(g, &FieldModelGuidance::dataChanged, this, &Model::dataChanged, direct);

    const FieldModelBoom* b = m_boom.get();
    connect(b, &FieldModelBoom::guidanceWidthChanged, this, &Model::guidanceWidthChanged, direct);
    connect(b, &FieldModelBoom::sprayWidthChanged, this, &Model::sprayWidthChanged, direct);
    connect(b, &FieldModelBoom::sectionWidthsChanged, this, &Model::sectionWidthsChanged, direct);
    connect(b, &FieldModelBoom::sectionsMoved, this, &Model::sectionsMoved, direct);
    connect(b, &FieldModelBoom::boomSectionsChanged, this, &Model::boomSectionsChanged, direct);
    connect(b, &FieldModelBoom::sectionLengthsChanged, this, &Model::sectionLengthsChanged, direct);
    connect(b, &FieldModelBoom::reportedSectionStatusChanged, this, &Model::reportedSectionStatusChanged, direct);
    connect(b, &FieldModelBoom::desiredSectionStatusChanged, this, &Model::desiredSectionStatusChanged, direct);
    connect(b, &FieldModelBoom::desiredModuleStatusChanged, this, &Model::desiredModuleStatusChanged, direct);
    connect(b, &FieldModelBoom::pvaModeChanged, this, &Model::pvaModeChanged, direct);
    connect(b, &FieldModelBoom::overlapModeChanged, this, &Model::overlapModeChanged, direct);
    connect(b, &FieldModelBoom::boomTypeChanged, this, &Model::boomTypeChanged, direct);
    connect(b, &FieldModelBoom::actualReportedActiveWidthChanged, this, &Model::actualReportedActiveWidthChanged,
            direct);
    connect(b, &FieldModelBoom::actualEstimatedActiveWidthChanged, this, &Model::actualEstimatedActiveWidthChanged,
            direct);

    const FieldModelBoundaries* r = m_boundaries.get();
    connect(r, &FieldModelBoundaries::boundaryCollectionChanged, this, &Model::boundaryCollectionChanged, direct);
    connect(r, &FieldModelBoundaries::boundaryAdded, this, &Model::boundaryAdded, direct);
    connect(r, &FieldModelBoundaries::invalidBoundaryIgnored, this, &Model::invalidBoundaryIgnored, direct);
    connect(r, &FieldModelBoundaries::boundaryDataChanged, this, &Model::boundaryDataChanged, direct);
    connect(r, &FieldModelBoundaries::boundaryDataCleared, this, &Model::boundaryDataCleared, direct);
    connect(r, &FieldModelBoundaries::insideBoundedRegionChanged, this, &Model::insideBoundedRegionChanged, direct);
    connect(r, &FieldModelBoundaries::validBoundedRegionChanged, this, &Model::validBoundedRegionChanged, direct);
    connect(r, &FieldModelBoundaries::boundedAreaChanged, this, &Model::boundedAreaChanged, direct);
    connect(r, &FieldModelBoundaries::dataChanged, this, &Model::dataChanged, direct);

    const FieldModelCoverage* c = m_coverage.get();
    connect(c, &FieldModelCoverage::totalAppliedAreaCleared, this, &Model::totalAppliedAreaCleared, direct);
    connect(c, &FieldModelCoverage::singleAppliedAreaChanged, this, &Model::singleAppliedAreaChanged, direct);
    connect(c, &FieldModelCoverage::doubleAppliedAreaChanged, this, &Model::doubleAppliedAreaChanged, direct);
    connect(c, &FieldModelCoverage::totalAppliedAreaChanged, this, &Model::totalAppliedAreaChanged, direct);
    connect(c, &FieldModelCoverage::totalOverlapAreaChanged, this, &Model::totalOverlapAreaChanged, direct);
    connect(c, &FieldModelCoverage::appliedDataSwitched, this, &Model::appliedDataSwitched, direct);
    connect(c, &FieldModelCoverage::appliedDataCleared, this, &Model::appliedDataCleared, direct);
    connect(c, &FieldModelCoverage::dataChanged, this, &Model::dataChanged, direct);

    m_boom->setSectionWidth(0, 5.0);
    m_boom->setBoomSections(1);
}

Model::~Model()
{
    // The engine's store holds the boom's path maker and delay policy without owning them: it
    // goes first, then the boom, then the regions.
    m_guidancePart->releaseEngine();
    m_boom.reset();
    m_boundaries.reset();
}

// ---- deferral guard ----

Model::DeferUpdatePva::DeferUpdatePva()
{
    model().boomPart().deferRebuild();
}

Model::DeferUpdatePva::~DeferUpdatePva()
{
    FieldModelBoom& boom = model().boomPart();
    if (!(boom.deferDepth() > 0))
        SV_FAIL("model().m_deferPvaUpdateLevel > 0");
    boom.resumeRebuild();
}

// ---- the road of a fix ----

void Model::updatePosition(const CGPSPosition& fix, int quality, int diffPrn, int ggaPeriodMs, bool noJob)
{
    m_position->acceptFix(fix, quality, diffPrn, ggaPeriodMs, m_boom->boomBackset());
    m_boom->updateActiveSpan();

    if (!m_position->havePosition())
        m_boom->desiredSectionsOff();
    else
    {
        m_position->updateVehicle(quality);
        if (!m_position->haveVelocity() || noJob)
            m_boom->desiredSectionsOff();
        else
        {
            m_position->updatePredictor();
            if (m_position->haveHeading())
            {
                m_position->markMoved();
                m_boom->updateSectionLines();
                m_boom->updateSections();
                guidance().vNewPosition(m_position->antennaPosition(), m_boom->sectionLines(),
                                        m_boom->estimatedSectionStatus());
                if (m_guidancePart->currentGuidancePattern() != Guidance::I_PATTERN_NONE)
                    m_guidancePart->newFix();
                if (m_boundaries->boundaryCollectionActive())
                    m_boundaries->addPoint();
            }
            else
                guidance().vEndAllSprayLines();
        }
    }
    publishFix();
}

void Model::publishFix()
{
    m_position->emitAntennaPosition();
    m_position->emitVelocityAndHeading();
    m_coverage->refreshAreas();
    m_boundaries->refreshInside();
    m_guidancePart->refreshHaveGuidance();
    m_position->emitPositionHandled();
}

void Model::handleLostPosition()
{
    m_position->handleLostPosition();
    guidance().vEndAllSprayLines();
    m_boom->desiredSectionsOff();
}

// ---- the parts ----

FieldModelPosition& Model::positionPart() const
{
    return *m_position;
}

FieldModelBoom& Model::boomPart() const
{
    return *m_boom;
}

FieldModelGuidance& Model::guidancePart() const
{
    return *m_guidancePart;
}

FieldModelBoundaries& Model::boundariesPart() const
{
    return *m_boundaries;
}

FieldModelCoverage& Model::coveragePart() const
{
    return *m_coverage;
}

CGuidance& Model::guidance() const
{
    return m_guidancePart->engine();
}

const CVehicle& Model::vehicle() const
{
    return m_position->vehicle();
}

int Model::workingZone()
{
    return FieldModelPosition::workingZone();
}

int Model::workingHemisphere()
{
    return FieldModelPosition::workingHemisphere();
}

SwathManager::SectionsStatus Model::combineDecisions(const SwathManager::SectionsStatus& previous,
                                                     const SwathManager::SectionsStatus& a,
                                                     const SwathManager::SectionsStatus& b)
{
    return FieldModelBoom::combineDecisions(previous, a, b);
}

void Model::startBoundary(BoundaryTypes type)
{
    m_boundaries->startBoundary(type, MarkAtGuidanceWidth, false, 0.0);
}

void Model::startBoundary(BoundaryTypes type, MarkBoundaryOptions markOption)
{
    m_boundaries->startBoundary(type, markOption, false, 0.0);
}

void Model::startBoundary(BoundaryTypes type, MarkBoundaryOptions markOption, bool autoClose)
{
    m_boundaries->startBoundary(type, markOption, autoClose, 0.0);
}

void Model::startBoundary(BoundaryTypes type, MarkBoundaryOptions markOption, bool autoClose, double virtualOffset)
{
    m_boundaries->startBoundary(type, markOption, autoClose, virtualOffset);
}

// ---- point of interest: the first place any part knows ----

void Model::setPointOfInterest(const CPosition& point)
{
    m_pointOfInterest = point;
}

void Model::clearPointOfInterest()
{
    m_pointOfInterest = CPosition();
}

CPosition Model::pointOfInterest()
{
    if (m_pointOfInterest.bTestFlag(CPosition::BIT_HAVE_DATA))
        return m_pointOfInterest;
    CGuidance& engine = guidance();
    std::optional<CPosition> found;
    if (const std::optional<xy> centre = m_boundaries->boundedRegionCentre())
        found = workingPosition(*centre);
    else if (!engine.clGetAppliedRegions().empty(0))
    {
        const CompGeom::Primitives::SBoundingBox box = engine.clGetAppliedRegions().region(0);
        found = workingPosition(xy((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0));
    }
    else if (CGuideline* ab = engine.pclGetAB())
        found = ab->clGetPointA();
    else if (CGuideCurvedAB* curve = engine.pclGetCurvedAB())
        found = curve->clGetPointA();
    else if (CGuideCircle* circle = engine.pclGetCircle())
        found = workingPosition(circle->stGetCenterXY());
    else if (m_guidancePart->haveReturnToPoint())
        found = m_guidancePart->returnToPoint();
    else if (m_position->haveUsableGps())
        found = m_position->antennaPosition();
    if (found)
        m_pointOfInterest = *found;
    return m_pointOfInterest;
}

// ---- forwarded to the parts ----

void Model::setGpsQuality(int quality)
{
    m_position->setGpsQuality(quality);
}

bool Model::havePosition() const
{
    return m_position->havePosition();
}

bool Model::haveUsableGps() const
{
    return m_position->haveUsableGps();
}

int Model::gpsQuality() const
{
    return m_position->gpsQuality();
}

int Model::ggaPeriod() const
{
    return m_position->ggaPeriod();
}

CPosition Model::position(int which) const
{
    return m_position->position(which);
}

bool Model::haveVelocity() const
{
    return m_position->haveVelocity();
}

bool Model::haveHeading() const
{
    return m_position->haveHeading();
}

bool Model::haveMoved() const
{
    return m_position->haveMoved();
}

Guidance::EGuidePattern Model::currentGuidancePattern() const
{
    return m_guidancePart->currentGuidancePattern();
}

bool Model::haveGuideline() const
{
    return m_guidancePart->haveGuideline();
}

bool Model::haveGuidance() const
{
    return m_guidancePart->haveGuidance();
}

bool Model::collectingGuideline(Guidance::EGuidePattern pattern) const
{
    return m_guidancePart->collectingGuideline(pattern);
}

bool Model::collectingAnyGuideline() const
{
    return m_guidancePart->collectingAnyGuideline();
}

bool Model::curveMemoryLow() const
{
    return m_guidancePart->curveMemoryLow();
}

bool Model::haveEnoughToDefineCircle()
{
    return m_guidancePart->haveEnoughToDefineCircle();
}

CGuideline* Model::straightABGuidance() const
{
    return m_guidancePart->straightABGuidance();
}

CGuideCurvedAB* Model::curvedABGuidance() const
{
    return m_guidancePart->curvedABGuidance();
}

CGuideNextRow* Model::nextRowGuidance() const
{
    return m_guidancePart->nextRowGuidance();
}

CGuideCircle* Model::circleGuidance() const
{
    return m_guidancePart->circleGuidance();
}

CPosition Model::startOfStraightABLine()
{
    return m_guidancePart->startOfStraightABLine();
}

CPosition Model::endOfStraightABLine()
{
    return m_guidancePart->endOfStraightABLine();
}

CPosition Model::startOfCurvedABLine()
{
    return m_guidancePart->startOfCurvedABLine();
}

CPosition Model::endOfCurvedABLine()
{
    return m_guidancePart->endOfCurvedABLine();
}

bool Model::haveNextAB() const
{
    return m_guidancePart->haveNextAB();
}

bool Model::haveNextCurvedAB() const
{
    return m_guidancePart->haveNextCurvedAB();
}

bool Model::haveNextCircle() const
{
    return m_guidancePart->haveNextCircle();
}

bool Model::selectStraightAB(int index)
{
    return m_guidancePart->selectStraightAB(index);
}

void Model::nextStraightAB()
{
    m_guidancePart->nextStraightAB();
}

bool Model::selectCurvedAB(int index)
{
    return m_guidancePart->selectCurvedAB(index);
}

void Model::nextCurvedAB()
{
    m_guidancePart->nextCurvedAB();
}

bool Model::selectCircle(int index)
{
    return m_guidancePart->selectCircle(index);
}

void Model::nextCircle()
{
    m_guidancePart->nextCircle();
}

double Model::crossTrack(const CPosition& pos)
{
    return m_guidancePart->crossTrack(pos);
}

bool Model::onGuideline(const CPosition& pos) const
{
    return m_guidancePart->onGuideline(pos);
}

Guidance::CPointList Model::guidanceGeometry(const Guidance::CWindow& window, int passOffset) const
{
    return m_guidancePart->guidanceGeometry(window, passOffset);
}

bool Model::guidanceState(double& pathAngle, double& crossTrack, int& direction, bool& onApplied)
{
    return m_guidancePart->guidanceState(pathAngle, crossTrack, direction, onApplied);
}

bool Model::haveSwathNumber() const
{
    return m_guidancePart->haveSwathNumber();
}

int Model::swathNumber() const
{
    return m_guidancePart->swathNumber();
}

bool Model::returnToPointDistanceAndBearing(double& distance, double& bearing) const
{
    return m_guidancePart->returnToPointDistanceAndBearing(distance, bearing);
}

void Model::switchGuidelineData(std::unique_ptr<CGeoObjectSet> set, bool keepOld)
{
    m_guidancePart->switchGuidelineData(std::move(set), keepOld);
}

void Model::switchGuideCircleData(std::unique_ptr<CGeoObjectSet> set, bool keepOld)
{
    m_guidancePart->switchGuideCircleData(std::move(set), keepOld);
}

PvaMode Model::pvaMode() const
{
    return m_boom->pvaMode();
}

int Model::boomSections() const
{
    return m_boom->boomSections();
}

double Model::sectionWidth(int section) const
{
    return m_boom->sectionWidth(section);
}

double Model::sectionLength(int section) const
{
    return m_boom->sectionLength(section);
}

CSwathManager::CSpanWidths Model::sectionWidths() const
{
    return m_boom->sectionWidths();
}

double Model::sprayWidth() const
{
    return m_boom->sprayWidth();
}

double Model::guidanceWidth() const
{
    return m_boom->guidanceWidth();
}

float Model::valveProtectionDelay() const
{
    return m_boom->valveProtectionDelay();
}

SwathManager::SectionsStatus Model::desiredSectionStatus() const
{
    return m_boom->desiredSectionStatus();
}

SwathManager::SectionsStatus Model::reportedSectionStatus() const
{
    return m_boom->reportedSectionStatus();
}

SwathManager::SectionsStatus Model::estimatedSectionStatus() const
{
    return m_boom->estimatedSectionStatus();
}

AppliedPaths::BoomType Model::boomType() const
{
    return m_boom->boomType();
}

void Model::setReportedSectionStatus(const SwathManager::SectionsStatus& status)
{
    m_boom->setReportedSectionStatus(status);
}

void Model::resetSections()
{
    m_boom->resetSections();
}

double Model::activeSpanWidth() const
{
    return m_boom->activeSpanWidth();
}

double Model::activeSpanOffset() const
{
    return m_boom->activeSpanOffset();
}

double Model::actualReportedActiveWidth() const
{
    return m_boom->actualReportedActiveWidth();
}

int Model::boomRebuilds() const
{
    return m_boom->boomRebuilds();
}

bool Model::boundaryCollectionActive() const
{
    return m_boundaries->boundaryCollectionActive();
}

bool Model::boundaryCollectionActive(BoundaryTypes type) const
{
    return m_boundaries->boundaryCollectionActive(type);
}

bool Model::haveValidBoundedRegion() const
{
    return m_boundaries->haveValidBoundedRegion();
}

bool Model::haveValidVirtualBoundedRegion() const
{
    return m_boundaries->haveValidVirtualBoundedRegion();
}

double Model::boundedArea() const
{
    return m_boundaries->boundedArea();
}

bool Model::insideBoundedRegion() const
{
    return m_boundaries->insideBoundedRegion();
}

bool Model::deleteBoundary(int number)
{
    return m_boundaries->deleteBoundary(number);
}

bool Model::deleteLastBoundary()
{
    return m_boundaries->deleteLastBoundary();
}

int Model::lastAddedBoundary() const
{
    return m_boundaries->lastAddedBoundary();
}

void Model::switchBoundedRegionData(std::unique_ptr<CGeoObjectSet> regionSet,
                                    std::unique_ptr<CGeoObjectSet> virtualRegionSet)
{
    m_boundaries->switchBoundedRegionData(std::move(regionSet), std::move(virtualRegionSet));
}

BoundaryCollector* Model::boundaryCollector() const
{
    return m_boundaries->boundaryCollector();
}

BoundedRegion* Model::boundedRegion() const
{
    return m_boundaries->boundedRegion();
}

BoundedRegion* Model::virtualBoundedRegion() const
{
    return m_boundaries->virtualBoundedRegion();
}

AppliedRegions::AppliedRegions& Model::appliedRegions() const
{
    return m_coverage->appliedRegions();
}

double Model::singleAppliedArea() const
{
    return m_coverage->singleAppliedArea();
}

double Model::doubleAppliedArea() const
{
    return m_coverage->doubleAppliedArea();
}

double Model::totalAppliedArea() const
{
    return m_coverage->totalAppliedArea();
}

double Model::totalOverlapArea() const
{
    return m_coverage->totalOverlapArea();
}

CGeoObjectSet* Model::guidelines() const
{
    return m_guidancePart->guidelines();
}

CGeoObjectSet* Model::guideCircles() const
{
    return m_guidancePart->guideCircles();
}

void Model::switchAppliedData(std::unique_ptr<CRecordObjectSet> set, bool keepOld)
{
    m_coverage->switchAppliedData(std::move(set), keepOld);
}

void Model::setTiltCorrection(double east, double north)
{
    m_position->setTiltCorrection(east, north);
}

void Model::setVehicleInReverse(bool inReverse)
{
    m_position->setVehicleInReverse(inReverse);
}

CPosition Model::returnToPoint() const
{
    return m_guidancePart->returnToPoint();
}

bool Model::haveReturnToPoint() const
{
    return m_guidancePart->haveReturnToPoint();
}

void Model::setReturnToPoint(const CPosition& point)
{
    m_guidancePart->setReturnToPoint(point);
}

void Model::clearReturnToPoint()
{
    m_guidancePart->clearReturnToPoint();
}

double Model::dGetBearing() const
{
    return m_position->dGetBearing();
}

double Model::dGetHeading() const
{
    return m_position->dGetHeading();
}

double Model::dGetSpeed() const
{
    return m_position->dGetSpeed();
}

bool Model::bKnowVelocity() const
{
    return m_position->bKnowVelocity();
}

bool Model::bIsInside(const CPosition& pos)
{
    return m_boundaries->bIsInside(pos);
}

bool Model::bIsInside(const xy& point)
{
    return m_boundaries->bIsInside(point);
}

bool Model::bIsOutside(const xy& point)
{
    return m_boundaries->bIsOutside(point);
}

void Model::vClearCache()
{
    m_boundaries->vClearCache();
}

bool Model::bTestInside(const xy& point)
{
    return m_boundaries->bTestInside(point);
}

xy Model::stFutureCenter(double seconds) const
{
    return m_position->stFutureCenter(seconds);
}

xy Model::stFutureLeftOffset(double seconds) const
{
    return m_position->stFutureLeftOffset(seconds);
}

xy Model::stFutureRightOffset(double seconds) const
{
    return m_position->stFutureRightOffset(seconds);
}

std::uint32_t Model::uiGetOpenMask() const
{
    return m_boom->uiGetOpenMask();
}

bool Model::haveSimulatedValves() const
{
    return m_boom->haveSimulatedValves();
}

bool Model::bIsOpen(int section) const
{
    return m_boom->bIsOpen(section);
}

bool Model::vehicleInReverse() const
{
    return m_position->vehicleInReverse();
}

std::vector<line> Model::sectionLines() const
{
    return m_boom->sectionLines();
}

void Model::clearBoundedRegionData()
{
    m_boundaries->clearBoundedRegionData();
}

void Model::clearGuidelineData()
{
    m_guidancePart->clearGuidelineData();
}

void Model::clearAppliedData()
{
    m_coverage->clearAppliedData();
}

void Model::setGuidancePattern(Guidance::EGuidePattern newPattern)
{
    m_guidancePart->setGuidancePattern(newPattern);
}

void Model::setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle style)
{
    m_guidancePart->setCurvedABContinuationStyle(style);
}

void Model::abortMarkGuideline()
{
    m_guidancePart->abortMarkGuideline();
}

void Model::startStraightAB()
{
    m_guidancePart->startStraightAB();
}

void Model::finishStraightAB()
{
    m_guidancePart->finishStraightAB();
}

bool Model::markingStraightAB() const
{
    return m_guidancePart->markingStraightAB();
}

void Model::markStraightABAzimuth(double heading)
{
    m_guidancePart->markStraightABAzimuth(heading);
}

void Model::startCurvedAB()
{
    m_guidancePart->startCurvedAB();
}

void Model::finishCurvedAB()
{
    m_guidancePart->finishCurvedAB();
}

void Model::nudgeStraightAB()
{
    m_guidancePart->nudgeStraightAB();
}

void Model::nudgeCurvedAB()
{
    m_guidancePart->nudgeCurvedAB();
}

void Model::startCircle()
{
    m_guidancePart->startCircle();
}

void Model::finishCircle()
{
    m_guidancePart->finishCircle();
}

bool Model::haveEnoughToDefineNextRow()
{
    return m_guidancePart->haveEnoughToDefineNextRow();
}

void Model::endRow()
{
    m_guidancePart->endRow();
}

void Model::setLookAhead(double seconds)
{
    m_guidancePart->setLookAhead(seconds);
}

void Model::setPvaMode(FieldApplicationModel::PvaMode mode)
{
    m_boom->setPvaMode(mode);
}

void Model::setOverlapMode(CSwathManager::EOverlapMode mode)
{
    m_boom->setOverlapMode(mode);
}

void Model::setBoomSections(int numberOfSections)
{
    m_boom->setBoomSections(numberOfSections);
}

void Model::setNumZeroWidthSections(int count)
{
    m_boom->setNumZeroWidthSections(count);
}

int Model::numZeroWidthSections() const
{
    return m_boom->numZeroWidthSections();
}

void Model::setSectionWidth(int section, double width)
{
    m_boom->setSectionWidth(section, width);
}

void Model::setGuidanceWidth(double width)
{
    m_boom->setGuidanceWidth(width);
}

void Model::setSectionBackset(int section, double backset)
{
    m_boom->setSectionBackset(section, backset);
}

std::vector<double> Model::sectionBacksets() const
{
    return m_boom->sectionBacksets();
}

void Model::setSectionLength(int section, double length)
{
    m_boom->setSectionLength(section, length);
}

std::vector<double> Model::sectionLengths() const
{
    return m_boom->sectionLengths();
}

void Model::setBoomBackset(double backset)
{
    m_boom->setBoomBackset(backset);
}

void Model::setLateralGuidePointOffset(double offset)
{
    m_position->setLateralGuidePointOffset(offset);
}

void Model::setDelayOnTime(double seconds)
{
    m_boom->setDelayOnTime(seconds);
}

void Model::setDelayOffTime(double seconds)
{
    m_boom->setDelayOffTime(seconds);
}

void Model::setValveProtectionDelay(float seconds)
{
    m_boom->setValveProtectionDelay(seconds);
}

void Model::cancelBoundary()
{
    m_boundaries->cancelBoundary();
}

void Model::finishBoundary()
{
    m_boundaries->finishBoundary();
}

void Model::setAppliedTolerance(double tolerance)
{
    m_boom->setAppliedTolerance(tolerance);
}

void Model::setAbscTestPointMultiplier(double multiplier)
{
    m_boom->setAbscTestPointMultiplier(multiplier);
}

void Model::setMinOpSpeed(double speed)
{
    m_position->setMinOpSpeed(speed);
}

void Model::setGpsRequirements(bool uncorrGpsRequired, bool diffGpsRequired)
{
    m_position->setGpsRequirements(uncorrGpsRequired, diffGpsRequired);
}

void Model::setAutoSteerAngularVelocity(double radPerSecond)
{
    m_position->setAutoSteerAngularVelocity(radPerSecond);
}

} // namespace FieldApplicationModel
