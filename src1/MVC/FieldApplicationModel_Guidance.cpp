// Guidance patterns and marks of the field application model: the engine owns the guides; the
// model adds the marked points for the map and pages, one signal per event, and the guards that
// each mark operation is used only under its own pattern.
#include "MVC/FieldApplicationModel.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideNextRow.h"
#include "AgData/CGuideline.h"
#include "Guidance/CGuidance.h"
#include "Hardware/CVehicle.h"
#include "Tools/SvAssert.h"

namespace FieldApplicationModel
{

namespace
{

// The marked straight AB: B lies this far from A along the given bearing.
constexpr double kAzimuthLineLength = 100.0;

// An identity that tells "no guide" apart from every guide.
template <typename TGuide> std::optional<unsigned> identityOf(const TGuide* guide)
{
    if (guide == nullptr)
        return std::nullopt;
    return guide->uiGetID();
}

// Another guide is active afterwards: the map and pages must follow it.
bool bActiveGuideChanged(const std::optional<unsigned>& before, const std::optional<unsigned>& after)
{
    // Losing the guide does not count: none to 3 and 3 to 4 are changes, 3 to 3 and 3 to none are
    // not.
    return after.has_value() && (!before.has_value() || *before != *after);
}

// Returns a copy, so a position taken before a nudge is still the old one when it is compared
// afterwards. No guide and a guide without points both give the empty optional.
std::optional<CPosition> firstPositionOf(const CGeoDataSet* guide)
{
    if (guide == nullptr || guide->pclFirstPosition() == nullptr)
        return std::nullopt;
    return *guide->pclFirstPosition();
}

} // namespace

// ---- pattern ----

void Model::setGuidancePattern(Guidance::EGuidePattern newPattern)
{
    SV_ASSERT(newPattern == Guidance::I_PATTERN_AB || newPattern == Guidance::I_PATTERN_CURVE_AB ||
              newPattern == Guidance::I_PATTERN_CIRCLE || newPattern == Guidance::I_PATTERN_FREEFORM ||
              newPattern == Guidance::I_PATTERN_NONE || newPattern == Guidance::I_PATTERN_NEXTROW);
    m_guidance->vSetGuidancePattern(newPattern);
    // The pattern is read back, so the signal reports what the engine holds rather than what was
    // asked for.
    const Guidance::EGuidePattern current = currentGuidancePattern();
    if (m_emittedPattern.bUpdate(current))
        emit guidancePatternChanged(current);
}

Guidance::EGuidePattern Model::currentGuidancePattern() const
{
    return m_guidance->eGetGuidancePattern();
}

void Model::setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle style)
{
    m_guidance->vSetContinuationStyle(style);
}

void Model::setLookAhead(double seconds)
{
    // The engine projects its guide point by a fixed time of its own; the value is kept for when
    // it takes one.
    m_lookAheadSeconds = seconds;
}

// Asks the engine about the current pattern only; a stored circle does not count while straight AB
// is chosen. Freeform and none have no guideline to offer.
bool Model::haveGuideline() const
{
    switch (currentGuidancePattern())
    {
    case Guidance::I_PATTERN_AB:
        return m_guidance->bHaveAB();
    case Guidance::I_PATTERN_CIRCLE:
        return m_guidance->bHaveCircle();
    case Guidance::I_PATTERN_CURVE_AB:
        return m_guidance->bHaveCurvedAB();
    case Guidance::I_PATTERN_NEXTROW:
        return m_guidance->bHaveNextRow();
    case Guidance::I_PATTERN_FREEFORM:
    case Guidance::I_PATTERN_NONE:
        return false;
    default:
        SV_FAIL("1==0");
    }
}

bool Model::haveGuidance() const
{
    // This is the answer recorded at the end of the last handled fix, not a fresh query of the
    // engine.
    return m_haveGuidance.value;
}

// The straight AB is tracked by the model's own flag, as its two points are kept here. Curves and
// circles are recorded by the engine, which is asked instead.
bool Model::collectingGuideline(Guidance::EGuidePattern pattern) const
{
    switch (pattern)
    {
    case Guidance::I_PATTERN_AB:
        return m_markingStraightAB;
    case Guidance::I_PATTERN_CIRCLE:
        return m_guidance->bCollectingCircle();
    case Guidance::I_PATTERN_CURVE_AB:
        return m_guidance->bCollectingCurvedAB();
    case Guidance::I_PATTERN_FREEFORM:
    case Guidance::I_PATTERN_NONE:
    case Guidance::I_PATTERN_NEXTROW:
        return false;
    default:
        SV_FAIL("1==0");
    }
}

bool Model::collectingAnyGuideline() const
{
    return m_markingStraightAB || m_guidance->bCollectingCircle() || m_guidance->bCollectingCurvedAB();
}

// ---- straight AB ----

void Model::startStraightAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_AB);
    m_markingStraightAB = true;
    m_straightA = position(2);
    // The active line is switched off while a new one is marked; finishStraightAB gives the engine
    // the new pair of points.
    m_guidance->vDeactivateAB();
    emit guidelinePointMarked(PointA, m_straightA);
}

void Model::finishStraightAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_AB);
    m_markingStraightAB = false;
    m_straightB = position(2);
    // The engine gets the line before the signals go out, so a listener that asks for the guide
    // finds the new one. Point A must already have been set by startStraightAB.
    m_guidance->vMoveGuideline(m_straightA, m_straightB);
    emit guidelinePointMarked(PointB, m_straightB);
    emit straightABMarked();
}

// Marks the line in one step from the current position, so there is no collecting phase and
// m_markingStraightAB is not touched. B starts as a copy of A and is moved 100 along the heading,
// after which the signals follow as for a line marked by two points.
void Model::markStraightABAzimuth(double heading)
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_AB);
    m_straightA = position(2);
    m_straightB = m_straightA;
    m_straightB.vMovePolar(heading, kAzimuthLineLength);
    m_guidance->vMoveGuideline(m_straightA, m_straightB);
    emit guidelinePointMarked(PointA, m_straightA);
    emit guidelinePointMarked(PointB, m_straightB);
    emit straightABMarked();
}

void Model::nudgeStraightAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_AB);
    // Without guidance on the last solution there is no offset to take up, so the nudge is skipped
    // without a signal.
    if (!m_guidance->bGetHaveGuidance())
        return;
    const std::optional<CPosition> before = firstPositionOf(m_guidance->pclGetAB());
    m_guidance->vNudgeStraightAB(position(2), true);
    // Comparing the first point before and after keeps a nudge that moved nothing from being
    // announced.
    if (firstPositionOf(m_guidance->pclGetAB()) != before)
        emit straightABGuidelineMoved();
}

// Refreshes the stored point from the active guide, which may have been nudged or selected since
// marking; this is why the method is not const. Without a guide the last known point is returned.
CPosition Model::startOfStraightABLine()
{
    SV_ASSERT(currentGuidancePattern() == Guidance::I_PATTERN_AB);
    if (const CGuideline* guide = m_guidance->pclGetAB())
        m_straightA = guide->clGetPointA();
    return m_straightA;
}

// Works like startOfStraightABLine, with B as the point refreshed and kept.
CPosition Model::endOfStraightABLine()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_AB);
    if (const CGuideline* guide = m_guidance->pclGetAB())
        m_straightB = guide->clGetPointB();
    return m_straightB;
}

CGuideline* Model::straightABGuidance() const
{
    return m_guidance->pclGetAB();
}

bool Model::haveNextAB() const
{
    // The active line is not counted as a next one. One stored line that is active gives false;
    // one stored line that is not active gives true, and so do two lines in either case.
    return m_guidance->uiCountAB() > (m_guidance->bHaveAB() ? 1U : 0U);
}

bool Model::selectStraightAB(int index)
{
    const std::optional<unsigned> before = identityOf(straightABGuidance());
    // The index is used as the guide's identity. A negative one must be refused before the cast,
    // which would turn -1 into a very large unsigned number.
    const bool selected = index >= 0 && m_guidance->bActivateABById(static_cast<unsigned>(index));
    // The signal depends on the identity, not on the return value, so selecting the line that is
    // already active may succeed without one.
    if (bActiveGuideChanged(before, identityOf(straightABGuidance())))
        emit straightABGuidelineChanged();
    return selected;
}

void Model::nextStraightAB()
{
    // The identity must be taken before the step, since afterwards the engine knows only the new
    // guide. With a single line, already active, no signal follows if it stays active.
    const std::optional<unsigned> before = identityOf(straightABGuidance());
    m_guidance->vActivateNextAB();
    if (bActiveGuideChanged(before, identityOf(straightABGuidance())))
        emit straightABGuidelineChanged();
}

// ---- curved AB ----

void Model::startCurvedAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CURVE_AB);
    // The start is kept in the model because startOfCurvedABLine returns it for a curve that has
    // no name yet.
    m_curvedStart = position(2);
    // A new recording starts from nothing, whatever was being recorded before.
    if (m_guidance->bCollectingCurvedAB())
        m_guidance->vAbortMarkCurvedAB();
    m_guidance->vStartMarkCurvedAB(1.0);
    emit guidelinePointMarked(PointA, m_curvedStart);
}

void Model::finishCurvedAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CURVE_AB);
    // Recording must finish before the end point is asked for below, as that is read from the
    // finished curve. If no recording is running, both signals still go out with the last known
    // end point.
    if (m_guidance->bCollectingCurvedAB())
        m_guidance->iFinishCurvedAB();
    emit guidelinePointMarked(PointB, endOfCurvedABLine());
    emit curvedABMarked();
    m_curveMemoryLow = false;
}

// Follows the same steps as nudgeStraightAB: no guidance means no nudge, and the signal is sent
// only if the first point moved.
void Model::nudgeCurvedAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CURVE_AB);
    if (!m_guidance->bGetHaveGuidance())
        return;
    const std::optional<CPosition> before = firstPositionOf(curvedABGuidance());
    m_guidance->vNudgeCurvedAB(position(2), true);
    if (firstPositionOf(curvedABGuidance()) != before)
        emit curvedABGuidelineMoved();
}

CPosition Model::startOfCurvedABLine()
{
    SV_ASSERT(currentGuidancePattern() == Guidance::I_PATTERN_CURVE_AB);
    // A stored curve carries a name; one just recorded keeps the point where marking started.
    const CGuideCurvedAB* guide = curvedABGuidance();
    if (guide != nullptr && guide->iGetGuidelineNameLength() > 0 && guide->pclFirstPosition() != nullptr)
        m_curvedStart = m_guidance->clStartOfCurvedAB();
    return m_curvedStart;
}

// The stored end is refreshed only when the curve has a last position. Otherwise the earlier value
// is returned, which may belong to a former curve.
CPosition Model::endOfCurvedABLine()
{
    SV_ASSERT(currentGuidancePattern() == Guidance::I_PATTERN_CURVE_AB);
    const CGuideCurvedAB* guide = curvedABGuidance();
    if (guide != nullptr && guide->pclLastPosition() != nullptr)
        m_curvedEnd = m_guidance->clEndOfCurvedAB();
    return m_curvedEnd;
}

// Null means there is no curve, so callers must test before use. The engine is asked whether it
// has one before the pointer is fetched.
CGuideCurvedAB* Model::curvedABGuidance() const
{
    return m_guidance->bHaveCurvedAB() ? m_guidance->pclGetCurvedAB() : nullptr;
}

bool Model::haveNextCurvedAB() const
{
    // The current curve is left out of the count, as in haveNextAB.
    return m_guidance->uiCountCurvedAB() > (curvedABGuidance() != nullptr ? 1U : 0U);
}

// Takes an identity and not a place in a list, and signals only a change of curve, as
// selectStraightAB does.
bool Model::selectCurvedAB(int index)
{
    const std::optional<unsigned> before = identityOf(curvedABGuidance());
    const bool selected = index >= 0 && m_guidance->bActivateCurvedABById(static_cast<unsigned>(index));
    if (bActiveGuideChanged(before, identityOf(curvedABGuidance())))
        emit curvedABGuidelineChanged();
    return selected;
}

void Model::nextCurvedAB()
{
    const std::optional<unsigned> before = identityOf(curvedABGuidance());
    m_guidance->vActivateNextCurvedAB();
    if (bActiveGuideChanged(before, identityOf(curvedABGuidance())))
        emit curvedABGuidelineChanged();
}

// ---- circle ----

void Model::startCircle()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CIRCLE);
    // The engine keeps the circle's points, so the model stores none and sends no signal for the
    // first point, unlike the AB patterns.
    m_guidance->vStartCircle(position(2));
}

void Model::finishCircle()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CIRCLE);
    // The current position goes in as the closing point. The signal follows whatever the engine
    // made of it, so callers should ask haveEnoughToDefineCircle first.
    m_guidance->vFinishCircle(position(2));
    emit circleMarked();
}

bool Model::haveEnoughToDefineCircle()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CIRCLE);
    return m_guidance->bHaveEnoughToDefineCircle();
}

// Null when the engine has no circle; the other circle methods rely on this to tell no guide from
// a guide.
CGuideCircle* Model::circleGuidance() const
{
    return m_guidance->bHaveCircle() ? m_guidance->pclGetCircle() : nullptr;
}

bool Model::haveNextCircle() const
{
    return m_guidance->uiCountCircles() > (circleGuidance() != nullptr ? 1U : 0U);
}

// Same rules as selectStraightAB: negative values are refused, and the signal means that another
// circle became active.
bool Model::selectCircle(int index)
{
    const std::optional<unsigned> before = identityOf(circleGuidance());
    const bool selected = index >= 0 && m_guidance->bActivateCircleById(static_cast<unsigned>(index));
    if (bActiveGuideChanged(before, identityOf(circleGuidance())))
        emit circleGuidelineChanged();
    return selected;
}

void Model::nextCircle()
{
    const std::optional<unsigned> before = identityOf(circleGuidance());
    m_guidance->vActivateNextCircle();
    if (bActiveGuideChanged(before, identityOf(circleGuidance())))
        emit circleGuidelineChanged();
}

// ---- next row ----

bool Model::haveEnoughToDefineNextRow()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_NEXTROW);
    return m_guidance->bMayEndRow();
}

void Model::endRow()
{
    // There is no check of the pattern here; the engine's permission to end the row is the
    // condition. haveEnoughToDefineNextRow asks the same question beforehand.
    if (!m_guidance->bMayEndRow())
        SV_FAIL("m_guidance.bHaveEnoughToDefineNextRow()");
    // Latching creates the guide that both points below are read from, so it must come first. The
    // assertion holds the engine to having produced one.
    m_guidance->vLatchNextRow();
    const CGuideNextRow* guide = nextRowGuidance();
    SV_ASSERT(guide != nullptr);
    emit guidelinePointMarked(PointA, guide->clGetPointA());
    emit guidelinePointMarked(PointB, guide->clGetPointB());
    emit nextRowMarked();
}

CGuideNextRow* Model::nextRowGuidance() const
{
    return m_guidance->bHaveNextRow() ? m_guidance->pclGetNextRowGuide() : nullptr;
}

// ---- abort ----

void Model::abortMarkGuideline()
{
    switch (currentGuidancePattern())
    {
    case Guidance::I_PATTERN_CIRCLE:
        m_guidance->vAbortMarkCircle();
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        m_guidance->vAbortMarkCurvedAB();
        break;
    case Guidance::I_PATTERN_AB:
        // The straight AB lives only in this flag until it is finished, so the engine has nothing
        // to abort. The line switched off by startStraightAB is not brought back here.
        m_markingStraightAB = false;
        break;
    default:
        // Only the three patterns above can be aborted; calling this under next row, freeform or
        // none is an error of the caller.
        SV_FAIL("1==0");
    }
    emit markGuidelineAborted();
}

// ---- queries ----

CRecordObjectSet* Model::appliedRecords() const
{
    return m_guidance->pclGetAppliedData();
}

double Model::crossTrack(const CPosition& pos)
{
    switch (currentGuidancePattern())
    {
    case Guidance::I_PATTERN_CIRCLE:
        // The circle is measured with the vehicle and a search cache kept between calls, so the
        // method cannot be const. The other patterns need only the position and the bearing.
        return m_guidance->dCalculateCircleCrossTrack(pos, m_passSearchCache, *m_vehicle);
    case Guidance::I_PATTERN_NONE:
        // Without a pattern there is no guide to measure from (the engine would stop).
        return 0.0;
    default:
        return m_guidance->dCalculateCrossTrack(pos, dGetBearing());
    }
}

bool Model::onGuideline(const CPosition& pos) const
{
    return m_guidance->bOnGuideline(pos.stGetXY());
}

Guidance::CPointList Model::guidanceGeometry(const Guidance::CWindow& window, int passOffset) const
{
    return m_guidance->clGetGuideGeometry(window, passOffset);
}

bool Model::guidanceState(double& pathAngle, double& crossTrack, int& direction, bool& onApplied)
{
    // This is filled in on every call. The other three outputs are written only when true is
    // returned, so a caller must not read them after false.
    onApplied = m_guidance->bIsPositionApplied(0.0, position(2));
    if (!m_guidance->bGetHaveGuidance())
        return false;
    const CGuidance::SSolution& solution = m_guidance->stGetSolution();
    pathAngle = solution.dPathAngle;
    crossTrack = solution.dCrossTrack;
    direction = static_cast<int>(solution.eDirection);
    return true;
}

bool Model::haveSwathNumber() const
{
    return m_guidance->bHasSwathNumber();
}

int Model::swathNumber() const
{
    // Zero is returned when there is no number; haveSwathNumber tells that case apart.
    return m_guidance->bHasSwathNumber() ? m_guidance->iGetSwathNumber() : 0;
}

bool Model::returnToPointDistanceAndBearing(double& distance, double& bearing) const
{
    if (!haveReturnToPoint())
        return false;
    // The engine takes the bearing first and the distance second, the reverse of this method. Both
    // are double, so the compiler would not notice a swap.
    return m_guidance->bDistanceAndBearingTo(bearing, distance, m_returnToPoint, *m_vehicle);
}

// ---- guideline and circle data ----

void Model::clearGuidelineData()
{
    // Straight lines, curves and the next row go together here; circles have their own clearing
    // method. The signals follow once all three are gone.
    m_guidance->vClearAllCurvedAB();
    m_guidance->vClearAllAB();
    m_guidance->vDropNextRow();
    emit guidelineDataCleared();
    emit dataChanged();
}

void Model::switchGuidelineData(std::unique_ptr<CGeoObjectSet> set, bool keepOld)
{
    // The old data is cleared first, so listeners get the cleared signal, then the switched one,
    // with dataChanged after each. The new set is moved into the engine and must not be used by
    // the caller afterwards.
    clearGuidelineData();
    // The model owns the sets it is given; a set handed back has no other owner to go to.
    std::unique_ptr<CGeoObjectSet> old =
        m_guidance->vSwitchGuidelineData(std::move(set), keepOld ? CGuidance::KEEP_OLD : CGuidance::DISPOSE_OLD);
    old.reset();
    emit guidelineDataSwitched();
    emit dataChanged();
}

void Model::clearGuideCircleData()
{
    m_guidance->vClearAllCircle();
    emit guideCircleDataCleared();
    emit dataChanged();
}

void Model::switchGuideCircleData(std::unique_ptr<CGeoObjectSet> set, bool keepOld)
{
    // Follows switchGuidelineData in order and ownership: clear, move the new set in, destroy a
    // set handed back, then signal.
    clearGuideCircleData();
    std::unique_ptr<CGeoObjectSet> old =
        m_guidance->vSwitchCircleData(std::move(set), keepOld ? CGuidance::KEEP_OLD : CGuidance::DISPOSE_OLD);
    old.reset();
    emit guideCircleDataSwitched();
    emit dataChanged();
}

// ---- per fix ----

void Model::guidanceNewFix()
{
    // The outputs are required by the call but dropped here. It is made so that the engine works
    // out its solution for this fix, which guidanceState and guidanceFoundOnLastFix read later.
    double pathAngle = 0.0;
    double crossTrack = 0.0;
    Guidance::CrossTrackDirection direction = Guidance::OnLine;
    bool onApplied = false;
    m_guidance->vChristmasTree(pathAngle, crossTrack, direction, m_passSearchCache, onApplied, *m_vehicle);
}

// updatePosition asks this after the engine has seen the fix and records the answer that
// haveGuidance returns.
bool Model::guidanceFoundOnLastFix() const
{
    return m_guidance->bGetHaveGuidance();
}

} // namespace FieldApplicationModel
