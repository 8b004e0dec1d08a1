// The field application model: it owns the five parts, runs the road of a fix through them in a
// fixed order, finds the point of interest from all of them, and forwards its operations.
#include "Model/FieldApplicationModel.h"

#include "AgData/AppliedRegions.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideline.h"
#include "Guidance/CGuidance.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace FieldApplicationModel
{

namespace
{

// Field geometry hands out bare x/y pairs. This wraps one as a UTM position with height 0, a zero
// time and neither zone nor quadrant, so a reader may use only its easting and northing.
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
    // These five shortcuts go through model() on each call, so any of them can be the first use
    // that builds the whole model.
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
Model::Model() : QObject(nullptr)
{
    // Construction order follows the references: guidance needs the position, the boom needs the
    // position and the guidance engine, and the boundaries need the position and the boom. Each
    // part must exist before it is passed on.
    m_position = std::make_unique<FieldModelPosition>();
    m_guidancePart = std::make_unique<FieldModelGuidance>(*m_position);
    m_boom = std::make_unique<FieldModelBoom>(*m_position, m_guidancePart->engine());
    m_boundaries = std::make_unique<FieldModelBoundaries>(*m_position, *m_boom);
    // Boom and boundaries need each other, so the boom gets its boundary test after both exist.
    // This must precede the first build at the end of the constructor, because rebuildBoom hands
    // the test to the swath manager it creates.
    m_boom->setBoundaryTest(*m_boundaries);
    m_coverage = std::make_unique<FieldModelCoverage>(m_guidancePart->engine());

    // With a direct connection the relay runs inside the part's own emit, on the emitting thread.
    // A part carries on with its work only after the relayed signal has returned.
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
    // dataChanged is relayed from guidance, boundaries and coverage alike and has no argument, so
    // a receiver cannot tell which of the three sent it.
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

    // The width is stored before the count, so setBoomSections(1) already builds the default boom
    // from one section of 5.0. Both calls come after the connections and after setBoundaryTest.
    m_boom->setSectionWidth(0, 5.0);
    m_boom->setBoomSections(1);
}

Model::~Model()
{
    // The engine's store holds the boom's path maker and delay policy without owning them: it
    // goes first, then the boom, then the regions.
    m_guidancePart->releaseEngine();
    m_boom.reset();
    // What remains goes in reverse order of declaration: coverage, guidance, position. The
    // position and the guidance engine, which the boom holds by reference, therefore outlive it.
    m_boundaries.reset();
}

// ---- deferral guard ----

Model::DeferUpdatePva::DeferUpdatePva()
{
    // The guard works on the one model that model() returns and only raises the boom's depth
    // counter. Setters called under it still store their values and emit their signals; just the
    // rebuild waits.
    model().boomPart().deferRebuild();
}

Model::DeferUpdatePva::~DeferUpdatePva()
{
    FieldModelBoom& boom = model().boomPart();
    if (!(boom.deferDepth() > 0))
        SV_FAIL("model().m_deferPvaUpdateLevel > 0");
    // When this is the outermost guard, the rebuild runs here, inside the destructor, and may emit
    // boomTypeChanged before the guard's scope is left. An inner guard only lowers the depth.
    boom.resumeRebuild();
}

// ---- the road of a fix ----

void Model::updatePosition(const CGPSPosition& fix, int quality, int diffPrn, int ggaPeriodMs, bool noJob)
{
    // The fix is accepted first because the tests below ask the position part about its state
    // after this fix.
    m_position->acceptFix(fix, quality, diffPrn, ggaPeriodMs, m_boom->boomBackset());
    // The span is measured from the valves as they stand before this fix's section decision, and
    // it is refreshed even when the fix brings no position.
    m_boom->updateActiveSpan();

    // Three gates follow, each needing the one before: position, velocity, heading. Failing either
    // of the first two switches the desired sections off and skips the engine, the guidance and
    // the boundary point for this fix.
    if (!m_position->havePosition())
        m_boom->desiredSectionsOff();
    else
    {
        m_position->updateVehicle(quality);
        // noJob has the same effect as a missing velocity: the vehicle has been updated, but no
        // pass is handed to the engine and no boundary point is added.
        if (!m_position->haveVelocity() || noJob)
            m_boom->desiredSectionsOff();
        else
        {
            m_position->updatePredictor();
            if (m_position->haveHeading())
            {
                m_position->markMoved();
                // The lines come before the decision: updateSections projects them ahead to test
                // the ground, so with the order swapped it would judge this fix by the boom's
                // place at the last one.
                m_boom->updateSectionLines();
                m_boom->updateSections();
                // The engine is given the estimated status, what the simulated valves have open
                // now, and not the desired status just decided. Valve delays thus show up in the
                // pass it is told of.
                m_guidancePart->engine().vNewPosition(m_position->antennaPosition(), m_boom->sectionLines(),
                                                      m_boom->estimatedSectionStatus());
                // The engine has taken in this position by now, so the guidance part's work for
                // the fix starts from an engine that is up to date.
                if (m_guidancePart->currentGuidancePattern() != Guidance::I_PATTERN_NONE)
                    m_guidancePart->newFix();
                if (m_boundaries->boundaryCollectionActive())
                    m_boundaries->addPoint();
            }
            else
                m_guidancePart->engine().vPassUnrecorded(m_position->antennaPosition(),
                                                         m_boom->estimatedSectionStatus());
        }
    }
    // Publishing happens on each path through the gates, so listeners get their news for a fix
    // without position too.
    publishFix();
}

void Model::publishFix()
{
    // positionHandled goes last: a listener that reads the model on it finds the areas, the inside
    // test and the guidance state already refreshed for this fix.
    m_position->emitAntennaPosition();
    m_position->emitVelocityAndHeading();
    m_coverage->refreshAreas();
    m_boundaries->refreshInside();
    m_guidancePart->refreshHaveGuidance();
    m_position->emitPositionHandled();
}

// A lost position ends the open spray lines in the engine before the sections are switched off. It
// does not go through publishFix, so the areas and the other refreshes wait for the next fix.
void Model::handleLostPosition()
{
    m_position->handleLostPosition();
    m_guidancePart->engine().vEndAllSprayLines();
    m_boom->desiredSectionsOff();
}

// ---- the parts ----

FieldModelPosition& Model::positionPart() const
{
    // The parts are made in the constructor and are not replaced later, so these references stay
    // good until the model's destructor begins.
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

// ---- point of interest: the first place any part knows ----

void Model::setPointOfInterest(const CPosition& point)
{
    // A point set here that carries BIT_HAVE_DATA takes precedence over the whole search in
    // pointOfInterest until it is cleared or replaced.
    m_pointOfInterest = point;
}

void Model::clearPointOfInterest()
{
    // The empty position stands for no point, so the next query searches the parts again.
    m_pointOfInterest = CPosition();
}

// The search stores its result, which is why the method is not const. Once the stored point has
// its data flag, later calls return it unchanged, even if a source earlier in the order appears
// meanwhile; clearPointOfInterest starts a new search.
CPosition Model::pointOfInterest()
{
    if (m_pointOfInterest.bTestFlag(CPosition::BIT_HAVE_DATA))
        return m_pointOfInterest;
    CGuidance& engine = m_guidancePart->engine();
    std::optional<CPosition> found;
    // Order decides: the bounded region's centre, then applied ground, point A of a straight line,
    // point A of a curve, the circle's centre, the return point and last the antenna. The first
    // source that has something ends the search.
    if (const std::optional<xy> centre = m_boundaries->boundedRegionCentre())
        found = workingPosition(*centre);
    else if (!engine.clGetAppliedRegions().empty(0))
    {
        // The middle of the bounding box of region 0 serves as the place. A box from x 100 to 300
        // and y 40 to 60 gives (200, 50), which need not lie on applied ground.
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
    // When no source has a place, the stored point is left as it is and returned without its data
    // flag, so a caller must test the flag, and the next call searches again.
    if (found)
        m_pointOfInterest = *found;
    return m_pointOfInterest;
}

} // namespace FieldApplicationModel
