/*
 * Feeds the map scene from the field model. Signals of the model's parts arrive in slots that
 * convert world coordinates to floats around a local origin and hand them to the scene's layers.
 * The first point to arrive fixes that origin, so ensureOrigin() has to run before mapX() and
 * mapY(). Redrawing is kept apart from the updates: it happens when the model reports a position
 * as handled, or when the wait timer runs out. Guidelines and the look-ahead path are computed for
 * the part of the map that the view shows.
 */
#include "MapBinding/MapViewDriver.h"

#include "AgData/AppliedRegions.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "Geometry/Guide/CWindow.h"
#include "AgData/CGuideNextRow.h"
#include "MapBinding/BoundaryOutlines.h"
#include "MapBinding/ModelAppliedSource.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "MapView/CMVBaseView.h"
#include "MapView/CMVLayerABPoints.h"
#include "MapView/CMVLayerAppliedRegion.h"
#include "MapView/CMVLayerBoundary.h"
#include "MapView/CMVLayerCompass.h"
#include "MapView/CMVLayerFadingGrid.h"
#include "MapView/CMVLayerGuideline.h"
#include "MapView/CMVLayerHorizon.h"
#include "MapView/CMVLayerLookahead.h"
#include "MapView/CMVLayerR2P.h"
#include "MapView/CMVLayerR2PShadow.h"
#include "MapView/CMVLayerR2PVector.h"
#include "MapView/CMVLayerScalingGrid.h"
#include "MapView/CMVLayerSpreaderBoom.h"
#include "MapView/CMVLayerVehicle.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <chrono>
#include <cmath>
#include <cstdint>

namespace MapView
{

namespace
{

// One set of options for each service root, with the defaults of SOptions until SetOptions()
// replaces them.
Driver::SOptions& options()
{
    return Services::service<Driver::SOptions>("MapView::Driver options");
}

} // namespace

// Call this before the first instance(): the constructor reads the options while it builds the
// layers, and a later change does not reach the layers already made.
void Driver::SetOptions(const SOptions& o)
{
    options() = o;
}

// The first call builds the driver, which creates the layers and connects to the model. Later
// calls under the same service root return the same object.
Driver& Driver::instance()
{
    // The map widgets that draw through it go with the main window, before the root ends.
    return Services::service<Driver>("MapView::Driver::instance", [] { return std::unique_ptr<Driver>(new Driver); });
}

Driver::Driver() : m_appliedSource(std::make_unique<ModelAppliedSource>())
{
    SV_ASSERT(options().allowOpenGL);

    // The drawing order, first underneath; each class takes its id on first use, so the ids follow it.
    auto applied = std::make_unique<CMVLayerAppliedRegion>(options().appliedDrawMask,
                                                           CMVLayerAppliedRegion::LayerId());
    // The layer gets a plain pointer, while the driver keeps ownership of the source through
    // m_appliedSource.
    applied->SetAppliedSource(m_appliedSource.get());
    AddLayer(std::move(applied));
    AddLayer(std::make_unique<CMVLayerFadingGrid>(CMVLayerFadingGrid::LayerId()));
    AddLayer(std::make_unique<CMVLayerScalingGrid>(CMVLayerScalingGrid::LayerId()));
    AddLayer(std::make_unique<CMVLayerR2PShadow>(CMVLayerR2PShadow::LayerId()));
    AddLayer(std::make_unique<CMVLayerBoundary>(CMVLayerBoundary::LayerId()));
    AddLayer(std::make_unique<CMVLayerGuideline>(CMVLayerGuideline::LayerId()));
    AddLayer(std::make_unique<CMVLayerR2PVector>(CMVLayerR2PVector::LayerId()));
    AddLayer(std::make_unique<CMVLayerABPoints>(CMVLayerABPoints::LayerId()));
    AddLayer(std::make_unique<CMVLayerLookahead>(CMVLayerLookahead::LayerId()));
    AddLayer(std::make_unique<CMVLayerHorizon>(CMVLayerHorizon::LayerId()));
    AddLayer(std::make_unique<CMVLayerCompass>(CMVLayerCompass::LayerId()));
    AddLayer(std::make_unique<CMVLayerVehicle>(CMVLayerVehicle::LayerId()));
    AddLayer(std::make_unique<CMVLayerR2P>(CMVLayerR2P::LayerId()));
    AddLayer(std::make_unique<CMVLayerSpreaderBoom>(CMVLayerSpreaderBoom::LayerId()));

    FieldModelPosition* position = &FieldApplicationModel::positionPart();
    FieldModelBoom* boom = &FieldApplicationModel::boomPart();
    FieldModelGuidance* guidance = &FieldApplicationModel::guidancePart();
    FieldModelBoundaries* boundaries = &FieldApplicationModel::boundariesPart();
    FieldModelCoverage* coverage = &FieldApplicationModel::coveragePart();
    svCheckConnected(
        connect(position, &FieldModelPosition::antennaPositionChanged, this, &Driver::antennaPositionChanged));
    svCheckConnected(connect(position, &FieldModelPosition::velocityChanged, this, &Driver::velocityChanged));
    svCheckConnected(connect(boom, &FieldModelBoom::sectionsMoved, this, &Driver::sectionsMoved));
    svCheckConnected(connect(boom, &FieldModelBoom::sectionLengthsChanged, this, &Driver::sectionAftsChanged));
    svCheckConnected(connect(boom, &FieldModelBoom::boomTypeChanged, this, &Driver::boomTypeChanged));
    svCheckConnected(connect(boom, &FieldModelBoom::sprayWidthChanged, this, &Driver::sprayWidthChanged));
    svCheckConnected(
        connect(boom, &FieldModelBoom::reportedSectionStatusChanged, this, &Driver::reportedSectionStatusChanged));
    // This signal is connected to two slots, and Qt calls them in the order of connection.
    // guidancePatternChanged() first clears the A and B points, then updateGuidelineMarkPoints()
    // sets those of the new pattern. The other way round, the new points would be wiped at once.
    svCheckConnected(
        connect(guidance, &FieldModelGuidance::guidancePatternChanged, this, &Driver::guidancePatternChanged));
    svCheckConnected(
        connect(guidance, &FieldModelGuidance::guidancePatternChanged, this, &Driver::updateGuidelineMarkPoints));
    svCheckConnected(
        connect(guidance, &FieldModelGuidance::guidelinePointMarked, this, &Driver::updateGuidelineMarkPoints));
    svCheckConnected(connect(guidance, &FieldModelGuidance::guidelineDataSwitched, this, &Driver::clearABPoints));
    svCheckConnected(connect(guidance, &FieldModelGuidance::guidelineDataCleared, this, &Driver::clearABPoints));
    svCheckConnected(connect(guidance, &FieldModelGuidance::markGuidelineAborted, this, &Driver::clearABPoints));
    svCheckConnected(connect(boundaries, &FieldModelBoundaries::boundaryCollectionChanged, this,
                             &Driver::boundaryCollectionChanged));
    svCheckConnected(
        connect(boundaries, &FieldModelBoundaries::boundaryDataChanged, this, &Driver::boundaryDataChanged));
    svCheckConnected(
        connect(boundaries, &FieldModelBoundaries::boundaryDataCleared, this, &Driver::boundaryDataCleared));
    svCheckConnected(connect(coverage, &FieldModelCoverage::appliedDataCleared, this, &Driver::appliedDataCleared));
    svCheckConnected(connect(guidance, &FieldModelGuidance::returnToPointSet, this, &Driver::returnToPointSet));
    svCheckConnected(connect(guidance, &FieldModelGuidance::returnToPointCleared, this, &Driver::returnToPointCleared));
    svCheckConnected(connect(position, &FieldModelPosition::positionHandled, this, &Driver::positionHandled));
    // The guidance mode comes through this listener list rather than a Qt signal, so no connection
    // ends it automatically and the destructor has to take the driver off the list.
    IGuidanceModeListener::add(this);
    svCheckConnected(connect(ConfigSettings::GenericGuidance::showCurvedLookAhead(),
                             &ConfigSettings::SettingsValueBool::changed, this, &Driver::updateVisualLookahead));

    // The signals report later changes only, so the width and section lengths that already hold
    // are fetched here.
    SetSprayWidth(static_cast<float>(boom->sprayWidth()));
    sectionAftsChanged();

    // The timer fires once, 500 ms after it was last started. It covers updates that are not
    // followed by a handled position, which would otherwise stay undrawn.
    m_waitTimer.setSingleShot(true);
    m_waitTimer.setInterval(500);
    svCheckConnected(connect(&m_waitTimer, &QTimer::timeout, this, &Driver::updateWaitTimeout));
}

Driver::~Driver()
{
    // Without this, the next notifyAll() would call into a destroyed driver.
    IGuidanceModeListener::remove(this);
}

// Forgets the origin along with the scene's data, so the next point to arrive chooses a new one.
void Driver::Reset()
{
    m_bOriginSet = false;
    CMVSceneEx::Reset();
}

// Fixes the local origin at the first point given and ignores later calls until Reset(). Scene
// coordinates are floats, which lose precision on large world coordinates, so they are kept small
// by measuring from a nearby origin.
void Driver::ensureOrigin(double x, double y)
{
    if (m_bOriginSet)
        return;
    m_bOriginSet = true;
    // Cuts the coordinate to a multiple of 100 towards zero: 512345.6 becomes 5123 and then
    // 512300, which leaves a local 45.6.
    m_dOriginX = static_cast<double>(static_cast<std::int32_t>(x / 100.0)) * 100.0;
    m_dOriginY = static_cast<double>(static_cast<std::int32_t>(y / 100.0)) * 100.0;
    SetOrigin(m_dOriginX, m_dOriginY);
}

// ---- slots ----

void Driver::antennaPositionChanged(CPosition pos)
{
    const FieldModelPosition& m = FieldApplicationModel::positionPart();
    // The vehicle is placed only with both a usable GPS position and a heading. If either is lost,
    // it is taken off the map instead of staying at its last place.
    if (m.haveUsableGps() && m.haveHeading())
    {
        ensureOrigin(pos.dGetEasting(), pos.dGetNorthing());
        SetPosition(mapX(pos.dGetEasting()), mapY(pos.dGetNorthing()));
    }
    else
        ClearPosition();
    // Runs in both cases, since the look-ahead path starts at the position and has to go when GPS
    // is lost.
    updateVisualLookahead();
    restartWaitTimer();
}

// Called through IGuidanceModeListener::notifyAll() when the guidance mode changes.
void Driver::guideToPointChanged(bool toPoint)
{
    SetReturnToPointMode(toPoint);
    restartWaitTimer();
}

void Driver::velocityChanged(double metersPerSecond, double direction)
{
    SetVelocity(static_cast<float>(metersPerSecond), static_cast<float>(direction));
    restartWaitTimer();
}

void Driver::sectionsMoved(std::vector<line> sectionLocations)
{
    const FieldModelBoom& m = FieldApplicationModel::boomPart();
    std::vector<float> lines;
    lines.reserve(sectionLocations.size() * 4);
    // The start of the first section may have to provide the origin, so this comes before the
    // conversions in the loop. With no sections nothing is fixed.
    if (!sectionLocations.empty())
        ensureOrigin(sectionLocations.front().stP1);
    for (const line& l : sectionLocations)
    {
        // Four floats for each section, its two end points in turn, so three sections give twelve.
        lines.push_back(mapX(l.stP1.x));
        lines.push_back(mapY(l.stP1.y));
        lines.push_back(mapX(l.stP2.x));
        lines.push_back(mapY(l.stP2.y));
    }
    const SwathManager::SectionsStatus reported = m.reportedSectionStatus();
    // With simulated valves the applied status is taken from the open mask instead of the reported
    // status. Otherwise the two are the same.
    const SwathManager::SectionsStatus applied =
        m.haveSimulatedValves() ? SwathManager::SectionsStatus(m.uiGetOpenMask()) : reported;
    SetSections(lines, reported, applied);
    restartWaitTimer();
}

void Driver::sectionAftsChanged()
{
    const FieldModelBoom& m = FieldApplicationModel::boomPart();
    std::vector<float> afts;
    for (int i = 0; i < m.boomSections(); ++i)
        afts.push_back(static_cast<float>(m.sectionLength(i)));
    SetSectionAfts(afts);
    restartWaitTimer();
}

// The new type itself is not used. The section lengths are read again from the model, as they may
// differ for the new boom.
void Driver::boomTypeChanged(AppliedPaths::BoomType)
{
    sectionAftsChanged();
}

void Driver::sprayWidthChanged(double width)
{
    SetSprayWidth(static_cast<float>(width));
    restartWaitTimer();
}

void Driver::reportedSectionStatusChanged(SwathManager::SectionsStatus status)
{
    SetSectionStatus(status);
    restartWaitTimer();
}

// Removes the points of the previous pattern. Those of the new one are set by
// updateGuidelineMarkPoints(), which the same signal calls next.
void Driver::guidancePatternChanged(Guidance::EGuidePattern)
{
    SetABPoints(false, 0, 0, false, 0, 0);
    Invalidate();
    restartWaitTimer();
}

// Shows the A and B points that fit the current pattern: straight and curved AB lines take theirs
// from the guidance part, next-row guidance from its own object. Other patterns return without
// touching the points.
void Driver::updateGuidelineMarkPoints()
{
    FieldModelGuidance& m = FieldApplicationModel::guidancePart();
    const Guidance::EGuidePattern pattern = m.currentGuidancePattern();
    if (pattern != Guidance::I_PATTERN_AB && pattern != Guidance::I_PATTERN_CURVE_AB)
    {
        if (pattern != Guidance::I_PATTERN_NEXTROW)
            return;
        const CGuideNextRow* row = m.nextRowGuidance();
        // While a row is still being collected, the points shown before stay as they are.
        if (row == nullptr || row->eGetRowState() == CGuideNextRow::CollectingRow)
            return;
        const xy a = row->clGetPointA().stGetXY();
        const xy b = row->clGetPointB().stGetXY();
        ensureOrigin(a);
        SetABPoints(true, mapX(a.x), mapY(a.y), true, mapX(b.x), mapY(b.y));
        restartWaitTimer();
        return;
    }
    const bool ab = pattern == Guidance::I_PATTERN_AB;
    // During collection only A exists, so B is passed as absent. If nothing is being collected and
    // there is no guideline either, the points stay unchanged.
    if (m.collectingGuideline(pattern))
    {
        const xy a = (ab ? m.startOfStraightABLine() : m.startOfCurvedABLine()).stGetXY();
        ensureOrigin(a);
        SetABPoints(true, mapX(a.x), mapY(a.y), false, 0, 0);
    }
    else if (m.haveGuideline())
    {
        const xy a = (ab ? m.startOfStraightABLine() : m.startOfCurvedABLine()).stGetXY();
        const xy b = (ab ? m.endOfStraightABLine() : m.endOfCurvedABLine()).stGetXY();
        ensureOrigin(a);
        SetABPoints(true, mapX(a.x), mapY(a.y), true, mapX(b.x), mapY(b.y));
    }
    restartWaitTimer();
}

// Turns a list of segments into one polyline for the look-ahead layer. An empty list results in an
// empty polyline.
void Driver::setLookahead(Guidance::CSegmentList segList)
{
    std::vector<float> polyline;
    if (!segList.empty())
    {
        ensureOrigin(segList.front().stP1);
        polyline.push_back(mapX(segList.front().stP1.x));
        polyline.push_back(mapY(segList.front().stP1.y));
        const xy* previousEnd = nullptr;
        // The first point is already in the polyline, so each segment adds just its end. Segments
        // (0,0)-(0,5), (0,5)-(1,9) and (3,9)-(4,12) give the points (0,0), (0,5) and (1,9); the
        // third does not start where the second ends. The comparison is exact, so even a tiny
        // difference counts as a gap.
        for (const line& s : segList)
        {
            // The path stops at its first gap.
            if (previousEnd != nullptr && !(s.stP1.x == previousEnd->x && s.stP1.y == previousEnd->y))
                break;
            polyline.push_back(mapX(s.stP2.x));
            polyline.push_back(mapY(s.stP2.y));
            previousEnd = &s.stP2;
        }
    }
    SetLookahead(polyline);
}

// The boundaries are rebuilt after the flag is set, because starting or stopping collection may
// change which rings the model considers valid.
void Driver::boundaryCollectionChanged(bool inProgress)
{
    SetBoundaryCollection(inProgress);
    boundaryDataChanged();
}

void Driver::boundaryDataChanged()
{
    ClearBoundaryData();
    addBoundaries(true);
    addBoundaries(false);
    restartWaitTimer();
}

// Also ends the collection display, as there is nothing left to collect into.
void Driver::boundaryDataCleared()
{
    SetBoundaryCollection(false);
    ClearBoundaryData();
    ClearVirtualBoundaryData();
    restartWaitTimer();
}

// The extents go together with the applied data, so the scene does not keep an area for coverage
// that no longer exists.
void Driver::appliedDataCleared()
{
    ClearAppliedData();
    ClearExtents();
    restartWaitTimer();
}

void Driver::clearABPoints()
{
    SetABPoints(false, 0, 0, false, 0, 0);
    restartWaitTimer();
}

void Driver::returnToPointSet()
{
    const xy p = FieldApplicationModel::guidancePart().returnToPoint().stGetXY();
    ensureOrigin(p);
    SetReturnToPoint(true, mapX(p.x), mapY(p.y));
    restartWaitTimer();
}

void Driver::returnToPointCleared()
{
    SetReturnToPoint(false, 0, 0);
    restartWaitTimer();
}

// Draws at once and stops the timer, so that the same updates are not drawn a second time when it
// would have run out.
void Driver::positionHandled()
{
    m_waitTimer.stop();
    Redraw();
}

void Driver::updateWaitTimeout()
{
    m_waitTimer.stop();
    Redraw();
}

// Ending a job clears its data from the scene. Starting one with stored coverage extends the scene
// to the bounding box of region 0, and with an empty region 0 nothing is done.
void Driver::jobStateChanged(bool active)
{
    if (!active)
    {
        ClearJobData();
        return;
    }
    const AppliedRegions::AppliedRegions& store = FieldApplicationModel::coveragePart().appliedRegions();
    if (store.empty(0))
        return;
    const CompGeom::Primitives::SBoundingBox box = store.region(0);
    // The lower corner of the coverage may become the origin, so it has to be offered before the
    // corners are converted.
    ensureOrigin(box.minX, box.minY);
    ExpandExtentsToInclude(mapX(box.minX), mapY(box.minY));
    ExpandExtentsToInclude(mapX(box.maxX), mapY(box.maxY));
}

// Shows the path the vehicle is expected to take, as guide segments. It runs on each antenna
// position and when the setting is switched, but computes a new path only when the kept one is too
// old.
void Driver::updateVisualLookahead()
{
    FieldModelPosition& m = FieldApplicationModel::positionPart();
    // Without a view, the setting or usable GPS, an empty list removes the path that was shown.
    if (GetView() == nullptr || !ConfigSettings::GenericGuidance::showCurvedLookAhead()->value() ||
        !m.haveUsableGps())
    {
        setLookahead({});
        return;
    }
    const SvClock::MonoTime now = SvClock::now();
    Guidance::CSegmentList segments = m_lookaheadSegments;
    // The kept segments are reused for up to 500 ms. With positions every 200 ms, a path computed
    // at 0 is shown again at 200 and 400 and replaced at 600.
    if (!m_lookaheadTime ||
        std::chrono::duration_cast<std::chrono::milliseconds>(now - *m_lookaheadTime).count() > 500)
    {
        segments.clear();
        // Stored before the window is built, so a failed attempt also waits out the interval, with
        // an empty path meanwhile.
        m_lookaheadTime = now;
        Guidance::CWindow window;
        if (buildGuideWindow(window))
        {
            const xy p = m.position(0).stGetXY();
            const int seconds = ConfigSettings::GenericGuidance::curvedLookAheadTime()->value();
            xy previous = p;
            // Walks along the predicted positions, each an offset from the current one. With a
            // setting of 3, i takes the values 0, 1 and 2, and the steps searched run from the
            // position to the first prediction, then on to the second and the third.
            for (int i = 0; i < seconds; ++i)
            {
                const xy offset = m.stFutureCenter(static_cast<double>(i));
                const xy q(p.x + offset.x, p.y + offset.y);
                Guidance::vGetGuideSegments(window, line(previous, q), false, segments);
                previous = q;
            }
        }
    }
    m_lookaheadSegments = segments;
    setLookahead(segments);
}

// ---- frames ----

bool Driver::buildGuideWindow(Guidance::CWindow& window) const
{
    const CMVBaseView* view = GetView();
    if (view == nullptr)
        return false;
    // The corners are in local map coordinates, while guidance works in world coordinates. That is
    // why the origin is added back below.
    const MVQuad2f& q = view->GetVisibleQuad();
    const auto mid = [&q](int i, int j)
    {
        return xy((static_cast<double>(q.p[i][0]) + q.p[j][0]) / 2.0, (static_cast<double>(q.p[i][1]) + q.p[j][1]) / 2.0);
    };
    const xy m01 = mid(0, 1);
    const xy m23 = mid(2, 3);
    // The window runs between the middles of two opposite edges and reaches a quarter of their
    // distance past each. With the middles at y 100 and 0, a lies at 125 and b at -25, so the
    // window is 1.5 times as long as the view. The margin keeps lines from ending inside the
    // picture.
    const xy a(m_dOriginX + m23.x + 1.25 * (m01.x - m23.x), m_dOriginY + m23.y + 1.25 * (m01.y - m23.y));
    const xy b(m_dOriginX + m01.x + 1.25 * (m23.x - m01.x), m_dOriginY + m01.y + 1.25 * (m23.y - m01.y));
    // Based on the length of the edge between corners 0 and 1, widened by 1.25 times 1.25: an edge
    // of 80 gives a width of 125.
    const double width = 1.5625 * std::hypot(static_cast<double>(q.p[0][0]) - q.p[1][0],
                                             static_cast<double>(q.p[0][1]) - q.p[1][1]);
    window = Guidance::CWindow(line(a, b), width, true);
    return true;
}

// Rebuilds the guidelines for the area now in view. They depend on the view as well as on the
// model, so they are computed here and not in a slot.
void Driver::PrepareFrame()
{
    if (!m_bOriginSet || GetView() == nullptr)
        return;
    // Cleared before the test for guidance, so that the lines disappear from the map once there is
    // nothing to follow.
    ClearGuidelines();
    const FieldModelGuidance& m = FieldApplicationModel::guidancePart();
    if (!m.haveGuidance() && !m.haveGuideline())
        return;
    Guidance::CWindow window;
    if (!buildGuideWindow(window))
        return;
    addGuidelineSegments(0, m.guidanceGeometry(window, 0));
    // The neighbouring lines on both sides are added only up to a view distance of 500. Beyond
    // that the line with offset 0 is drawn alone.
    if (GetView()->GetDistance() <= 500.0F)
    {
        addGuidelineSegments(-1, m.guidanceGeometry(window, -1));
        addGuidelineSegments(1, m.guidanceGeometry(window, 1));
    }
}

// The offset tells the scene which line the polylines belong to: 0 for the current one, -1 and 1
// for its neighbours.
void Driver::addGuidelineSegments(int offset, const Guidance::CPointList& segments)
{
    // The list holds segments as pairs of points; each connected run becomes one polyline.
    if (segments.size() < 2)
        return;
    ensureOrigin(segments.front());
    std::vector<float> polyline{mapX(segments[0].x), mapY(segments[0].y)};
    // Takes two points at a time, and a single point left over at the end is ignored. The points
    // A, B, B, C, D, E give the polylines A-B-C and D-E, because the third segment does not start
    // at C.
    for (std::size_t i = 0; i + 1 < segments.size(); i += 2)
    {
        const xy& start = segments[i];
        const xy& end = segments[i + 1];
        if (i > 0)
        {
            const xy& previousEnd = segments[i - 1];
            if (!(start.x == previousEnd.x && start.y == previousEnd.y))
            {
                if (polyline.size() > 3)
                    AddGuideline(offset, polyline);
                // A new run begins with the start of this segment, and its end is added below as
                // for the others.
                polyline = {mapX(start.x), mapY(start.y)};
            }
        }
        polyline.push_back(mapX(end.x));
        polyline.push_back(mapY(end.y));
    }
    // The loop hands over a run only when the next one begins, so the last run is added here.
    if (polyline.size() > 1)
        AddGuideline(offset, polyline);
}

// Adds the rings of one kind to the scene, the field's own or the virtual ones. The existing rings
// are not cleared here; that is left to the caller.
void Driver::addBoundaries(bool field)
{
    const auto toLocal = [this](const xy& p)
    {
        // Outlines are converted point by point, so the first ring point can still fix the origin
        // before it is mapped.
        ensureOrigin(p);
        return std::pair{mapX(p.x), mapY(p.y)};
    };
    for (const SBoundaryOutline& o : modelBoundaryOutlines(field, toLocal))
    {
        if (field)
            AddBoundary(o.xy, o.minX, o.minY, o.maxX, o.maxY);
        else
            AddVirtualBoundary(o.xy, o.minX, o.minY, o.maxX, o.maxY);
    }
}

} // namespace MapView
