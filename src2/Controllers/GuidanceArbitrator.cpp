/*
 * Answers the button questions afresh at each call from the guidance and position models and the
 * stored guidance mode. A mark begins in markA, which remembers the id of the guide in use before
 * recording starts; markB finishes the line or circle and saves it, while cancelMarkAB aborts and
 * selects the remembered guide again. Recording a curve also runs a timer, and its check can call
 * markB without the operator. Stopping a job aborts whatever is still being recorded and goes back
 * to line guidance.
 */
#include "Controllers/GuidanceArbitrator.h"

#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideline.h"
#include "Common/OperatorPort.h"
#include "Define/CDefine.h"
#include "Geodetic/CPosition.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "MapBinding/GuidanceModeListener.h"
#include "Jobs/QMDataController.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"
#include "Tools/ToolsMisc.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

using FieldApplicationModel::guidancePart;
using FieldApplicationModel::positionPart;

namespace QMGuidanceArbitrator
{

namespace
{

constexpr int kLowMemoryCheckMs = 1000;
constexpr std::size_t kHeapProbeBytes = 10240;
// Mark B waits until the line is at least 10 m long.
constexpr double kMinLineLengthSquared = 100.0;

// The patterns that are recorded between a Mark A and a Mark B. Next-row is left out because it
// has only the closing mark.
bool bIsMarkablePattern(Guidance::EGuidePattern p)
{
    return p == Guidance::I_PATTERN_AB || p == Guidance::I_PATTERN_CIRCLE || p == Guidance::I_PATTERN_CURVE_AB;
}

// Looks only at the pattern selected now. A recording under another pattern does not show here, so
// the job stop and the memory check name the pattern they ask about.
bool bRecording()
{
    FieldModelGuidance& m = guidancePart();
    return m.collectingGuideline(m.currentGuidancePattern());
}

// Compares squares, which saves the root: 6 m east and 7 m north give 36 + 49 = 85, below 100 and
// too near, while 6 m and 8 m give exactly 100 and pass.
bool bNearerThanMinLine(const CPosition& a, const CPosition& b)
{
    const double de = a.dGetEasting() - b.dGetEasting();
    const double dn = a.dGetNorthing() - b.dGetNorthing();
    return de * de + dn * dn < kMinLineLengthSquared;
}

// Only whether the block could be had matters, so it is given back at once. free accepts null, so
// a failed request needs no branch of its own.
bool bProbeHeap()
{
    void* block = std::malloc(kHeapProbeBytes);
    std::free(block);
    return block != nullptr;
}

void vLogMark(const char* label, const CPosition& point)
{
    // Flushed per mark, so the line does not wait in the stream's buffer for later output.
    Diagnostics::gpsLog() << strMarkLogLine(label, point.dGetEasting(), point.dGetNorthing(),
                                            FieldModelPosition::workingZone(), FieldModelPosition::workingHemisphere())
                          << std::flush;
}

// 0 stands for no guide. cancelMarkAB hands that 0 on to the select call when nothing was in use
// before Mark A.
template <typename TGuide> unsigned idOf(const TGuide* guide)
{
    return guide != nullptr ? guide->uiGetID() : 0U;
}

} // namespace

// With label MarkA, east 500000, north 4649776.5 and zone 7 in the south, the text is
// "$DUDO,CON,MarkA,500000.00,4649776.50,07S*", followed by the checksum and the line end. snprintf
// cuts the text at 159 characters, so labels must stay short enough for the star to fit.
std::string strMarkLogLine(const char* label, double east, double north, int zone, int hemisphere)
{
    char text[160];
    std::snprintf(text, sizeof text, "$DUDO,CON,%s,%.2f,%.2f,%02d%c*", label, east, north, zone,
                  hemisphere == CDefine::NORTH ? 'N' : 'S');
    const std::string sentence(text);
    return sentence + ToolsMisc::strNmeaChecksum(sentence) + "\r\n";
}

// The probe starts out as the real heap test. The timer is only prepared here; markA starts it
// when a curve begins.
GuidanceArbitrator::GuidanceArbitrator() : m_heapProbe(&bProbeHeap)
{
    // A member may have its owner as parent: members are destroyed before the QObject base deletes
    // its children, so the timer has left the child list by then and is not deleted twice.
    m_lowMemoryTimer.setParent(this);
    m_lowMemoryTimer.setInterval(kLowMemoryCheckMs);
    svCheckConnected(connect(&m_lowMemoryTimer, &QTimer::timeout, this, &GuidanceArbitrator::checkLowMemory));
}

GuidanceArbitrator::~GuidanceArbitrator() = default;

// The earlier manager's connection is dropped first, so its job stop no longer reaches this
// object. After a null, storeReturnPoint does nothing.
void GuidanceArbitrator::setJobManager(QObject* jobManager)
{
    disconnect(m_jobConnection);
    m_jobManager = jobManager;
    if (jobManager == nullptr)
        return;
    // The manager is known only as a QObject, so signal and slot are matched by name at run time;
    // a misspelt name shows up only in the check below.
    m_jobConnection = connect(jobManager, SIGNAL(aboutToStopJob()), this, SLOT(handleAboutToStopJob()));
    svCheckConnected(m_jobConnection);
}

// ---- rules ----

bool GuidanceArbitrator::showMarkA()
{
    return bIsMarkablePattern(guidancePart().currentGuidancePattern()) && !bRecording();
}

bool GuidanceArbitrator::disableMarkA()
{
    return !positionPart().haveUsableGps();
}

// Takes the place of Mark A while a markable pattern is recording. Next-row shows it whether or
// not anything is being recorded.
bool GuidanceArbitrator::showMarkB()
{
    const Guidance::EGuidePattern p = guidancePart().currentGuidancePattern();
    return (bIsMarkablePattern(p) && bRecording()) || p == Guidance::I_PATTERN_NEXTROW;
}

// Without usable GPS the button is disabled for every pattern. With it, the lines need a minimum
// distance from their start, and the circle and next-row ask the model whether enough has been
// gathered.
bool GuidanceArbitrator::disableMarkB()
{
    FieldModelGuidance& m = guidancePart();
    if (!positionPart().haveUsableGps())
        return true;
    switch (m.currentGuidancePattern())
    {
    case Guidance::I_PATTERN_AB:
        return bRecording() && bNearerThanMinLine(positionPart().position(2), m.startOfStraightABLine());
    case Guidance::I_PATTERN_CURVE_AB:
        // This is the straight distance back to the start and not the length driven, so a curve
        // that returns to within 10 m of its start disables the button again.
        return bRecording() && bNearerThanMinLine(positionPart().position(2), m.startOfCurvedABLine());
    case Guidance::I_PATTERN_CIRCLE:
        return !m.haveEnoughToDefineCircle();
    case Guidance::I_PATTERN_NEXTROW:
        return !m.haveEnoughToDefineNextRow();
    default:
        return false;
    }
}

bool GuidanceArbitrator::showMarkAAzimuth()
{
    return guidancePart().currentGuidancePattern() == Guidance::I_PATTERN_AB && !bRecording();
}

bool GuidanceArbitrator::disableMarkAAzimuth()
{
    return !positionPart().haveUsableGps();
}

// The one show rule that also needs usable GPS: there is no disable rule for this button, so it
// vanishes when the fix is lost.
bool GuidanceArbitrator::showCancelMarkAB()
{
    return positionPart().haveUsableGps() && bIsMarkablePattern(guidancePart().currentGuidancePattern()) &&
           bRecording();
}

bool GuidanceArbitrator::showAPlus()
{
    const Guidance::EGuidePattern p = guidancePart().currentGuidancePattern();
    // These are the two patterns moveLine accepts. A line being recorded cannot be moved, and
    // there must be a line to move.
    return (p == Guidance::I_PATTERN_AB || p == Guidance::I_PATTERN_CURVE_AB) && !bRecording() &&
           guidancePart().haveGuideline();
}

bool GuidanceArbitrator::disableAPlus()
{
    return !positionPart().haveUsableGps();
}

bool GuidanceArbitrator::showNextAB()
{
    return guidancePart().currentGuidancePattern() == Guidance::I_PATTERN_AB && guidancePart().haveNextAB();
}

bool GuidanceArbitrator::showNextCurveAB()
{
    return guidancePart().currentGuidancePattern() == Guidance::I_PATTERN_CURVE_AB && guidancePart().haveNextCurvedAB();
}

bool GuidanceArbitrator::showNextCircle()
{
    return guidancePart().currentGuidancePattern() == Guidance::I_PATTERN_CIRCLE && guidancePart().haveNextCircle();
}

// The return point buttons follow the point and the mode together: with no point and no point
// guidance Mark is shown, with a stored point Guide and Delete, and while guiding to it Cancel
// alone.
bool GuidanceArbitrator::showMarkR2PLocation()
{
    return !guidancePart().haveReturnToPoint() && m_guidanceMode != GuidanceToPoint;
}

bool GuidanceArbitrator::disableMarkR2PLocation()
{
    return !positionPart().haveUsableGps();
}

bool GuidanceArbitrator::showGuideToPoint()
{
    return guidancePart().haveReturnToPoint() && m_guidanceMode != GuidanceToPoint;
}

bool GuidanceArbitrator::disableGuideToPoint()
{
    return !positionPart().haveUsableGps() || !positionPart().haveVelocity() || !positionPart().haveMoved();
}

bool GuidanceArbitrator::showCancelGuideToPoint()
{
    return guidancePart().haveReturnToPoint() && m_guidanceMode == GuidanceToPoint;
}

bool GuidanceArbitrator::disableCancelGuideToPoint()
{
    return !positionPart().haveUsableGps();
}

bool GuidanceArbitrator::showDeleteR2PLocation()
{
    return guidancePart().haveReturnToPoint() && m_guidanceMode != GuidanceToPoint;
}

bool GuidanceArbitrator::disableDeleteR2PLocation()
{
    return !positionPart().haveUsableGps();
}

// ---- modes ----

void GuidanceArbitrator::setLightbarMode(LightbarModes mode)
{
    // There is no test for a repeated value: setting the same mode again emits the signal again.
    m_lightbarMode = mode;
    emit lightbarModeChanged();
}

// The mode is stored before anyone is told, so a slot that reads guidanceMode() gets the new
// value. The map listeners learn only whether it is point guidance; GuidanceOff and GuidanceToLine
// look the same to them.
void GuidanceArbitrator::setGuidanceMode(GuidanceModes mode)
{
    m_guidanceMode = mode;
    emit guidanceModeChanged();
    MapView::IGuidanceModeListener::notifyAll(mode == GuidanceToPoint);
}

// ---- marks ----

void GuidanceArbitrator::markA()
{
    FieldModelGuidance& m = guidancePart();
    if (!positionPart().haveUsableGps())
        return;
    switch (m.currentGuidancePattern())
    {
    case Guidance::I_PATTERN_AB:
        // Read before the start call, so it names the line in use until now, the one cancelMarkAB
        // selects again. The other two patterns keep the same order.
        m_straightABId = idOf(m.straightABGuidance());
        m.startStraightAB();
        vLogMark("MarkA", m.startOfStraightABLine());
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        // Only a curve is watched for memory. The timer runs until markB, cancelMarkAB or the job
        // stop ends it.
        m_lowMemoryTimer.start();
        m_curvedABId = idOf(m.curvedABGuidance());
        m.startCurvedAB();
        vLogMark("MarkA", m.startOfCurvedABLine());
        break;
    case Guidance::I_PATTERN_CIRCLE:
        m_circleId = idOf(m.circleGuidance());
        m.startCircle();
        break;
    default:
        break;
    }
}

// Called by checkLowMemory as well as for the operator. Without usable GPS it returns before it
// touches model or timer, so a recording simply goes on.
void GuidanceArbitrator::markB()
{
    FieldModelGuidance& m = guidancePart();
    if (!positionPart().haveUsableGps())
        return;
    switch (m.currentGuidancePattern())
    {
    case Guidance::I_PATTERN_AB:
        m.finishStraightAB();
        vLogMark("MarkB", m.endOfStraightABLine());
        QuenmarkDataController::dataController()->saveGuidelines();
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        // Stopped together with the recording, because checkLowMemory asserts that a curve is
        // being recorded.
        m_lowMemoryTimer.stop();
        m.finishCurvedAB();
        vLogMark("MarkB", m.endOfCurvedABLine());
        QuenmarkDataController::dataController()->saveGuidelines();
        break;
    case Guidance::I_PATTERN_CIRCLE:
        // disableMarkB asks the same question for the button; any other caller must make sure of
        // it before calling.
        SV_ASSERT(m.haveEnoughToDefineCircle());
        m.finishCircle();
        QuenmarkDataController::dataController()->saveGuideCircles();
        break;
    case Guidance::I_PATTERN_NEXTROW:
        SV_ASSERT(m.haveEnoughToDefineNextRow());
        m.endRow();
        break;
    default:
        break;
    }
}

void GuidanceArbitrator::cancelMarkAB()
{
    FieldModelGuidance& m = guidancePart();
    const Guidance::EGuidePattern p = m.currentGuidancePattern();
    SV_ASSERT(bIsMarkablePattern(p));
    m.abortMarkGuideline();
    switch (p)
    {
    case Guidance::I_PATTERN_AB:
        m.selectStraightAB(static_cast<int>(m_straightABId));
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        m_lowMemoryTimer.stop();
        m.selectCurvedAB(static_cast<int>(m_curvedABId));
        break;
    default:
        // The assertion above leaves only the circle for this branch.
        m.selectCircle(static_cast<int>(m_circleId));
        break;
    }
}

// Takes degrees and gives the model radians: the factor is pi / 180, so a heading of 90 becomes
// about 1.5708.
void GuidanceArbitrator::markStraightABAzimuth(double heading)
{
    guidancePart().markStraightABAzimuth(heading * 0.017453292519943295);
    QuenmarkDataController::dataController()->saveGuidelines();
}

// Without usable GPS nothing is moved and nothing is saved. Otherwise the moved line is saved at
// once.
void GuidanceArbitrator::moveLine()
{
    FieldModelGuidance& m = guidancePart();
    const Guidance::EGuidePattern p = m.currentGuidancePattern();
    SV_ASSERT(p == Guidance::I_PATTERN_AB || p == Guidance::I_PATTERN_CURVE_AB);
    if (!positionPart().haveUsableGps())
        return;
    if (p == Guidance::I_PATTERN_AB)
        m.nudgeStraightAB();
    else
        m.nudgeCurvedAB();
    QuenmarkDataController::dataController()->saveGuidelines();
}

void GuidanceArbitrator::activateNextAB()
{
    guidancePart().nextStraightAB();
}

void GuidanceArbitrator::activateNextCurvedAB()
{
    guidancePart().nextCurvedAB();
}

void GuidanceArbitrator::activateNextCircle()
{
    guidancePart().nextCircle();
}

// ---- return point ----

void GuidanceArbitrator::storeReturnPoint(const CPosition& point)
{
    // With no job manager the return point is held by the model alone.
    if (m_jobManager == nullptr)
        return;
    // The slot is looked up by name, and invokeMethod returns false if none takes a CPosition. The
    // direct call finishes before this function goes on, so the referenced point stays valid
    // throughout.
    const bool okay = QMetaObject::invokeMethod(m_jobManager, "setReturnToPoint", Qt::DirectConnection,
                                                Q_ARG(CPosition, point));
    SV_ASSERT(okay);
}

// A point that is already set must be deleted before a new one can be marked.
void GuidanceArbitrator::markR2PLocation()
{
    FieldModelGuidance& m = guidancePart();
    SV_ASSERT(!m.haveReturnToPoint());
    if (!positionPart().haveUsableGps())
        return;
    m.setReturnToPoint(positionPart().position(0));
    // The model is asked whether it took the position, and the job is given the point as the model
    // reports it.
    if (m.haveReturnToPoint())
        storeReturnPoint(m.returnToPoint());
}

void GuidanceArbitrator::deleteR2PLocation()
{
    FieldModelGuidance& m = guidancePart();
    SV_ASSERT(m.haveReturnToPoint());
    m.clearReturnToPoint();
    // Once the model has let go of its point, the job's point is overwritten with a default-built
    // position.
    if (!m.haveReturnToPoint())
        storeReturnPoint(CPosition());
}

// Only the mode changes. The return point stays, so Guide and Delete are offered again.
void GuidanceArbitrator::cancelGuideToPoint()
{
    SV_ASSERT(guidancePart().haveReturnToPoint());
    setGuidanceMode(GuidanceToLine);
}

// ---- job stop and memory ----

void GuidanceArbitrator::handleAboutToStopJob()
{
    FieldModelGuidance& m = guidancePart();
    // abortMarkGuideline takes no pattern, so each pattern that is recording is selected before
    // its abort, and the operator's choice is put back at the end. With the circle selected and a
    // curve still recording, the selection goes from circle to curve, the curve is aborted, and
    // the circle returns.
    const Guidance::EGuidePattern previous = m.currentGuidancePattern();
    if (m.collectingGuideline(Guidance::I_PATTERN_AB))
    {
        m.setGuidancePattern(Guidance::I_PATTERN_AB);
        m.abortMarkGuideline();
    }
    if (m.collectingGuideline(Guidance::I_PATTERN_CURVE_AB))
    {
        m_lowMemoryTimer.stop();
        m.setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
        m.abortMarkGuideline();
    }
    if (m.collectingGuideline(Guidance::I_PATTERN_CIRCLE))
    {
        m.setGuidancePattern(Guidance::I_PATTERN_CIRCLE);
        m.abortMarkGuideline();
    }
    m.setGuidancePattern(previous);
    setGuidanceMode(GuidanceToLine);
    QuenmarkDataController::dataController()->saveGuidelines();
}

// Runs on each tick while a curve is recorded. Either sign of shortage is enough to finish the
// line: a failed heap probe or the model's own report of low curve memory.
void GuidanceArbitrator::checkLowMemory()
{
    FieldModelGuidance& m = guidancePart();
    SV_ASSERT(m.collectingGuideline(Guidance::I_PATTERN_CURVE_AB));
    if (m_heapProbe() && !m.curveMemoryLow())
        return;
    const Guidance::EGuidePattern previous = m.currentGuidancePattern();
    // markB acts on the selected pattern, so the curve is selected for the call if the operator
    // has moved on to another one. Otherwise markB would finish the wrong pattern and leave the
    // curve recording.
    if (previous != Guidance::I_PATTERN_CURVE_AB)
    {
        m.setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
        markB();
        m.setGuidancePattern(previous);
    }
    else
        markB();
    // Without usable GPS Mark B does nothing: tell no one of a finish that did not happen (the
    // check runs again in a second).
    if (m.collectingGuideline(Guidance::I_PATTERN_CURVE_AB))
        return;
    // markB has stopped the timer by now, so one finish is announced once.
    emit forcedMarkB();
    Operator::port().tell({Operator::Kind::Information, std::nullopt,
                           tr("Low memory detected, auto-finishing current AB guideline."), 9.0F, 3.0F, 21.0F});
}

GuidanceArbitrator* arbitrator()
{
    return &Services::service<GuidanceArbitrator>("QMGuidanceArbitrator::arbitrator");
}

} // namespace QMGuidanceArbitrator
