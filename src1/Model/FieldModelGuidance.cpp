// The guidance part of the field application model: patterns, marks and the guides' data.
#include "Model/FieldModelGuidance.h"

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideNextRow.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CGuideline.h"
#include "AgData/CRecordObjectSet.h"
#include "Define/CKeyword.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/CGuidance.h"
#include "Guidance/GuidePointProvider.h"
#include "Hardware/CVehicle.h"
#include "Model/FieldModelPosition.h"
#include "Tools/SvAssert.h"

namespace
{

// The engine needs a delay policy and a path maker before the first boom exists.
AppliedPaths::TimeBasedDelay& initialDelay()
{
    // The engine gets this object's address, so it has to live on after the constructor that
    // passes it. A function-local static is built on the first call and then shared by every later
    // one.
    static AppliedPaths::TimeBasedDelay delay(3.0);
    return delay;
}

AppliedPaths::StraightBoom& initialPathMaker()
{
    // Static for the same reason as the delay: the engine keeps using the path maker long after
    // the call that handed it over.
    static AppliedPaths::StraightBoom maker(0.0, std::vector<double>{5.0}, 0.0);
    return maker;
}

// The marked straight AB: B lies this far from A along the given bearing.
constexpr double kAzimuthLineLength = 100.0;

// An identity that tells "no guide" apart from every guide.
template <typename TGuide> std::optional<unsigned> identityOf(const TGuide* guide)
{
    // An empty optional cannot be mistaken for a guide whose id happens to be 0, which a plain
    // number could not tell apart.
    if (guide == nullptr)
        return std::nullopt;
    return guide->uiGetID();
}

// Another guide is active afterwards: the map and pages must follow it.
bool bActiveGuideChanged(const std::optional<unsigned>& before, const std::optional<unsigned>& after)
{
    // From none to 3 or from 3 to 4 counts as a change. From 3 to 3 does not, and neither does
    // from 3 to none: losing the active guide is no news here.
    return after.has_value() && (!before.has_value() || *before != *after);
}

std::optional<CPosition> firstPositionOf(const CGeoDataSet* guide)
{
    // A guide can exist without any positions, so both pointers are tested before the point is
    // read. The result is a copy, so a caller can hold it across a nudge and compare it with the
    // point afterwards.
    if (guide == nullptr || guide->pclFirstPosition() == nullptr)
        return std::nullopt;
    return *guide->pclFirstPosition();
}

} // namespace

// The engine receives addresses of objects that belong to the position part, so that part must be
// fully built before this one and must outlast the engine.
FieldModelGuidance::FieldModelGuidance(FieldModelPosition& position) : QObject(nullptr), m_position(position)
{
    auto guidelines = std::make_unique<CGeoObjectSet>(0, 0);
    auto applied = std::make_unique<CRecordObjectSet>(0, 0);
    auto circles = std::make_unique<CGeoObjectSet>(0, 0);
    // Straight lines, curves and circles share one file type; only the applied records carry
    // another. The types are set while the sets are still held here, since the moves below leave
    // these pointers null.
    guidelines->vSetFileType(CKeyword::I_FT_GLN);
    applied->vSetFileType(CKeyword::I_FT_RCD);
    circles->vSetFileType(CKeyword::I_FT_GLN);

    CGuidance::CInitializer init;
    init.vSetGuidanceWidth(5.0);
    init.vSetSprayWidth(5.0);
    init.vSetGuidelineData(std::move(guidelines));
    init.vSetAppliedData(std::move(applied));
    init.vSetCircleData(std::move(circles));
    init.vSetGuidePolygonData(std::make_unique<CGuidePolygonSet>(0, 0));
    // From here on, apart from nothing but addresses, no ownership passes: the boom locator, delay
    // policy, path maker, guide point and velocity providers stay with their owners, unlike the
    // sets moved in above.
    init.vSetBoomLocator(&position.boomOffsetProvider());
    init.vSetDelayPolicy(&initialDelay());
    init.vSetPathMaker(&initialPathMaker());
    init.vSetGuidePointProvider(&position.guidePointProvider());
    init.vSetVelocityProvider(&position.vehicle());
    m_engine = std::make_unique<CGuidance>(std::move(init));
}

FieldModelGuidance::~FieldModelGuidance() = default;

// Nearly every other method goes through the engine pointer without testing it, so this is for
// shutdown only: after it no pattern, guide or data call may be made.
void FieldModelGuidance::releaseEngine()
{
    // Not flushed: at process exit the quadtree's node factory may be gone already.
    m_engine.reset();
}

// ---- pattern ----

void FieldModelGuidance::setGuidancePattern(Guidance::EGuidePattern newPattern)
{
    SV_ASSERT(newPattern == Guidance::I_PATTERN_AB || newPattern == Guidance::I_PATTERN_CURVE_AB ||
              newPattern == Guidance::I_PATTERN_CIRCLE || newPattern == Guidance::I_PATTERN_FREEFORM ||
              newPattern == Guidance::I_PATTERN_NONE || newPattern == Guidance::I_PATTERN_NEXTROW);
    m_engine->vSetGuidancePattern(newPattern);
    // The pattern is read back from the engine instead of reusing the argument, so the signal
    // tells what is really in force. The change record then holds back a repeat of the pattern
    // last announced.
    const Guidance::EGuidePattern current = currentGuidancePattern();
    if (m_emittedPattern.bUpdate(current))
        emit guidancePatternChanged(current);
}

Guidance::EGuidePattern FieldModelGuidance::currentGuidancePattern() const
{
    return m_engine->eGetGuidancePattern();
}

void FieldModelGuidance::setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle style)
{
    m_engine->vSetContinuationStyle(style);
}

void FieldModelGuidance::setLookAhead(double seconds)
{
    // The engine projects its guide point by a fixed time of its own; the value is kept for when
    // it takes one.
    m_lookAheadSeconds = seconds;
}

bool FieldModelGuidance::haveGuideline() const
{
    // The answer is for the current pattern alone: a circle that is held while the straight AB
    // pattern is active does not count. Freeform and no pattern have no guide to report and give
    // false.
    switch (currentGuidancePattern())
    {
    case Guidance::I_PATTERN_AB:
        return m_engine->bHaveAB();
    case Guidance::I_PATTERN_CIRCLE:
        return m_engine->bHaveCircle();
    case Guidance::I_PATTERN_CURVE_AB:
        return m_engine->bHaveCurvedAB();
    case Guidance::I_PATTERN_NEXTROW:
        return m_engine->bHaveNextRow();
    case Guidance::I_PATTERN_FREEFORM:
    case Guidance::I_PATTERN_NONE:
        return false;
    default:
        SV_FAIL("1==0");
    }
}

bool FieldModelGuidance::collectingGuideline(Guidance::EGuidePattern pattern) const
{
    // The pattern is the caller's, not the current one. A straight AB needs just two points, so
    // its marking state is a flag in this class, while the engine records circles and curves and
    // is asked about them.
    switch (pattern)
    {
    case Guidance::I_PATTERN_AB:
        return m_markingStraightAB;
    case Guidance::I_PATTERN_CIRCLE:
        return m_engine->bCollectingCircle();
    case Guidance::I_PATTERN_CURVE_AB:
        return m_engine->bCollectingCurvedAB();
    case Guidance::I_PATTERN_FREEFORM:
    case Guidance::I_PATTERN_NONE:
    case Guidance::I_PATTERN_NEXTROW:
        return false;
    default:
        SV_FAIL("1==0");
    }
}

bool FieldModelGuidance::collectingAnyGuideline() const
{
    // The current pattern plays no part, so a straight AB that was begun and neither finished nor
    // aborted still counts after a switch to another pattern.
    return m_markingStraightAB || m_engine->bCollectingCircle() || m_engine->bCollectingCurvedAB();
}

// ---- straight AB ----

void FieldModelGuidance::startStraightAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_AB);
    m_markingStraightAB = true;
    // Position 2 is the guide point, worked out from the antenna with the lateral offset. Marks
    // use it, and not the antenna itself, so that the line lies where guidance will later measure
    // from.
    m_straightA = m_position.position(2);
    // The former line is deactivated while a new one is being marked. Point A stays in this class
    // until finishStraightAB hands both points to the engine.
    m_engine->vDeactivateAB();
    emit guidelinePointMarked(FieldApplicationModel::PointA, m_straightA);
}

void FieldModelGuidance::finishStraightAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_AB);
    m_markingStraightAB = false;
    m_straightB = m_position.position(2);
    // The engine gets the line before any signal goes out, so a listener that asks for the guide
    // in its slot finds the new one. Point A is the one startStraightAB kept.
    m_engine->vMoveGuideline(m_straightA, m_straightB);
    emit guidelinePointMarked(FieldApplicationModel::PointB, m_straightB);
    emit straightABMarked();
}

void FieldModelGuidance::markStraightABAzimuth(double heading)
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_AB);
    m_straightA = m_position.position(2);
    // B starts as a copy of A because vMovePolar shifts the point it is called on. With a heading
    // given, B ends up 100.0 from A, and no driving between two marks is needed.
    m_straightB = m_straightA;
    m_straightB.vMovePolar(heading, kAzimuthLineLength);
    m_engine->vMoveGuideline(m_straightA, m_straightB);
    emit guidelinePointMarked(FieldApplicationModel::PointA, m_straightA);
    emit guidelinePointMarked(FieldApplicationModel::PointB, m_straightB);
    emit straightABMarked();
}

void FieldModelGuidance::nudgeStraightAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_AB);
    if (!m_engine->bGetHaveGuidance())
        return;
    // The first point is copied before the nudge, since the guide may be changed in place and a
    // pointer would then show the new value on both sides of the comparison.
    const std::optional<CPosition> before = firstPositionOf(m_engine->pclGetAB());
    m_engine->vNudgeStraightAB(m_position.position(2), true);
    // The signal depends on the line having really moved. If the nudge leaves the first point
    // where it was, or there is no line before and after, the map is not told to redraw.
    if (firstPositionOf(m_engine->pclGetAB()) != before)
        emit straightABGuidelineMoved();
}

CPosition FieldModelGuidance::startOfStraightABLine()
{
    SV_ASSERT(currentGuidancePattern() == Guidance::I_PATTERN_AB);
    // This getter also refreshes the stored point, which is why it is not const. A line in the
    // engine has precedence; without one, the point last marked or last read is returned.
    if (const CGuideline* guide = m_engine->pclGetAB())
        m_straightA = guide->clGetPointA();
    return m_straightA;
}

CPosition FieldModelGuidance::endOfStraightABLine()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_AB);
    // Works as for point A: the engine's line overrides the stored B, and the stored B answers
    // when the engine has no line.
    if (const CGuideline* guide = m_engine->pclGetAB())
        m_straightB = guide->clGetPointB();
    return m_straightB;
}

CGuideline* FieldModelGuidance::straightABGuidance() const
{
    // May be null. The callers in this class test the pointer or pass it to helpers that accept
    // null, and other callers have to do the same.
    return m_engine->pclGetAB();
}

bool FieldModelGuidance::haveNextAB() const
{
    // The active line is taken off the count. Two lines with one active give 2 > 1, so there is
    // another to go to; one active line gives 1 > 1, so there is none; one line with none active
    // gives 1 > 0 and can still be activated.
    return m_engine->uiCountAB() > (m_engine->bHaveAB() ? 1U : 0U);
}

bool FieldModelGuidance::selectStraightAB(int index)
{
    const std::optional<unsigned> before = identityOf(straightABGuidance());
    // The sign is tested first because the cast would turn -1 into a huge unsigned id. The engine
    // takes the value as a guide's id, not as a place in a list.
    const bool selected = index >= 0 && m_engine->bActivateABById(static_cast<unsigned>(index));
    // The signal and the return value are separate answers: choosing the line that is already
    // active sends no signal, whatever the engine returns.
    if (bActiveGuideChanged(before, identityOf(straightABGuidance())))
        emit straightABGuidelineChanged();
    return selected;
}

void FieldModelGuidance::nextStraightAB()
{
    // The id is taken before the engine moves on. If it comes round to the same line again, the
    // ids match and no signal is sent.
    const std::optional<unsigned> before = identityOf(straightABGuidance());
    m_engine->vActivateNextAB();
    if (bActiveGuideChanged(before, identityOf(straightABGuidance())))
        emit straightABGuidelineChanged();
}

// ---- curved AB ----

void FieldModelGuidance::startCurvedAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CURVE_AB);
    // Kept here because startOfCurvedABLine falls back on it as long as the curve has no name.
    m_curvedStart = m_position.position(2);
    // A new recording starts from nothing, whatever was being recorded before.
    if (m_engine->bCollectingCurvedAB())
        m_engine->vAbortMarkCurvedAB();
    m_engine->vStartMarkCurvedAB(1.0);
    emit guidelinePointMarked(FieldApplicationModel::PointA, m_curvedStart);
}

void FieldModelGuidance::finishCurvedAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CURVE_AB);
    if (m_engine->bCollectingCurvedAB())
        m_engine->iFinishCurvedAB();
    // The end is asked for after the recording is closed, so the mark carries the last point of
    // the curve just made. If the engine has no such point, the end last known is sent.
    emit guidelinePointMarked(FieldApplicationModel::PointB, endOfCurvedABLine());
    emit curvedABMarked();
    m_curveMemoryLow = false;
}

void FieldModelGuidance::nudgeCurvedAB()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CURVE_AB);
    if (!m_engine->bGetHaveGuidance())
        return;
    // As with the straight line, a copy of the first point is compared after the nudge. Going
    // through curvedABGuidance gives null when there is no curve, which the helper turns into an
    // empty optional.
    const std::optional<CPosition> before = firstPositionOf(curvedABGuidance());
    m_engine->vNudgeCurvedAB(m_position.position(2), true);
    if (firstPositionOf(curvedABGuidance()) != before)
        emit curvedABGuidelineMoved();
}

CPosition FieldModelGuidance::startOfCurvedABLine()
{
    SV_ASSERT(currentGuidancePattern() == Guidance::I_PATTERN_CURVE_AB);
    // A stored curve carries a name; one just recorded keeps the point where marking started.
    const CGuideCurvedAB* guide = curvedABGuidance();
    // The null test has to come first, as the other two read the guide. An unnamed curve with
    // fifty points still answers with m_curvedStart; a named one replaces that stored point.
    if (guide != nullptr && guide->iGetGuidelineNameLength() > 0 && guide->pclFirstPosition() != nullptr)
        m_curvedStart = m_engine->clStartOfCurvedAB();
    return m_curvedStart;
}

CPosition FieldModelGuidance::endOfCurvedABLine()
{
    SV_ASSERT(currentGuidancePattern() == Guidance::I_PATTERN_CURVE_AB);
    const CGuideCurvedAB* guide = curvedABGuidance();
    // No name is needed here, unlike at the start: any curve with a last point supplies the end.
    // Otherwise the stored end stands, so the answer can be from an earlier curve.
    if (guide != nullptr && guide->pclLastPosition() != nullptr)
        m_curvedEnd = m_engine->clEndOfCurvedAB();
    return m_curvedEnd;
}

CGuideCurvedAB* FieldModelGuidance::curvedABGuidance() const
{
    // The engine is asked whether it has a curve before the pointer is fetched, so callers can
    // rely on null meaning none.
    return m_engine->bHaveCurvedAB() ? m_engine->pclGetCurvedAB() : nullptr;
}

bool FieldModelGuidance::haveNextCurvedAB() const
{
    // Same count as for straight lines: the active curve is subtracted, so one stored curve counts
    // as a next one only while it is not active.
    return m_engine->uiCountCurvedAB() > (curvedABGuidance() != nullptr ? 1U : 0U);
}

bool FieldModelGuidance::selectCurvedAB(int index)
{
    const std::optional<unsigned> before = identityOf(curvedABGuidance());
    // A negative index never reaches the engine, and the result is then false with no signal.
    const bool selected = index >= 0 && m_engine->bActivateCurvedABById(static_cast<unsigned>(index));
    if (bActiveGuideChanged(before, identityOf(curvedABGuidance())))
        emit curvedABGuidelineChanged();
    return selected;
}

void FieldModelGuidance::nextCurvedAB()
{
    const std::optional<unsigned> before = identityOf(curvedABGuidance());
    m_engine->vActivateNextCurvedAB();
    if (bActiveGuideChanged(before, identityOf(curvedABGuidance())))
        emit curvedABGuidelineChanged();
}

// ---- circle ----

void FieldModelGuidance::startCircle()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CIRCLE);
    // The points of a circle are held by the engine alone. No point is stored here and no point
    // mark is signalled, so the map hears of a circle first through circleMarked.
    m_engine->vStartCircle(m_position.position(2));
}

void FieldModelGuidance::finishCircle()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CIRCLE);
    m_engine->vFinishCircle(m_position.position(2));
    emit circleMarked();
}

bool FieldModelGuidance::haveEnoughToDefineCircle()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_CIRCLE);
    // finishCircle does not repeat this test; it is for the caller to ask before finishing.
    return m_engine->bHaveEnoughToDefineCircle();
}

CGuideCircle* FieldModelGuidance::circleGuidance() const
{
    return m_engine->bHaveCircle() ? m_engine->pclGetCircle() : nullptr;
}

bool FieldModelGuidance::haveNextCircle() const
{
    // Three circles with one active give 3 > 1; a single active circle gives 1 > 1 and so no next
    // one.
    return m_engine->uiCountCircles() > (circleGuidance() != nullptr ? 1U : 0U);
}

bool FieldModelGuidance::selectCircle(int index)
{
    const std::optional<unsigned> before = identityOf(circleGuidance());
    const bool selected = index >= 0 && m_engine->bActivateCircleById(static_cast<unsigned>(index));
    // Both ids come from circleGuidance, which is null without a circle, so the first circle to
    // become active is news as well.
    if (bActiveGuideChanged(before, identityOf(circleGuidance())))
        emit circleGuidelineChanged();
    return selected;
}

void FieldModelGuidance::nextCircle()
{
    const std::optional<unsigned> before = identityOf(circleGuidance());
    m_engine->vActivateNextCircle();
    if (bActiveGuideChanged(before, identityOf(circleGuidance())))
        emit circleGuidelineChanged();
}

// ---- next row ----

bool FieldModelGuidance::haveEnoughToDefineNextRow()
{
    SV_ASSERT(currentGuidancePattern()==Guidance::I_PATTERN_NEXTROW);
    // The same question endRow puts to the engine, so a yes here means endRow passes its own check
    // as long as no fix comes in between.
    return m_engine->bMayEndRow();
}

void FieldModelGuidance::endRow()
{
    if (!m_engine->bMayEndRow())
        SV_FAIL("m_guidance.bHaveEnoughToDefineNextRow()");
    // The row has to be latched before the guide is fetched, since the points signalled below are
    // read from the guide that latching makes.
    m_engine->vLatchNextRow();
    const CGuideNextRow* guide = nextRowGuidance();
    SV_ASSERT(guide != nullptr);
    emit guidelinePointMarked(FieldApplicationModel::PointA, guide->clGetPointA());
    emit guidelinePointMarked(FieldApplicationModel::PointB, guide->clGetPointB());
    emit nextRowMarked();
}

CGuideNextRow* FieldModelGuidance::nextRowGuidance() const
{
    return m_engine->bHaveNextRow() ? m_engine->pclGetNextRowGuide() : nullptr;
}

// ---- abort ----

void FieldModelGuidance::abortMarkGuideline()
{
    // Only patterns with a mark operation can be aborted; no pattern, freeform and next row end in
    // the failure branch. For a straight AB there is nothing to undo in the engine's recording, so
    // dropping the flag is enough.
    switch (currentGuidancePattern())
    {
    case Guidance::I_PATTERN_CIRCLE:
        m_engine->vAbortMarkCircle();
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        m_engine->vAbortMarkCurvedAB();
        break;
    case Guidance::I_PATTERN_AB:
        m_markingStraightAB = false;
        break;
    default:
        SV_FAIL("1==0");
    }
    emit markGuidelineAborted();
}

// ---- queries ----

double FieldModelGuidance::crossTrack(const CPosition& pos)
{
    switch (currentGuidancePattern())
    {
    case Guidance::I_PATTERN_CIRCLE:
        // The circle measures with the points the last pass search left in the cache, so its
        // answer builds on newFix having run. The other patterns need just the position and the
        // vehicle's bearing.
        return m_engine->dCalculateCircleCrossTrack(pos, m_passSearchCache, m_position.vehicle());
    case Guidance::I_PATTERN_NONE:
        // Without a pattern there is no guide to measure from (the engine would stop).
        return 0.0;
    default:
        return m_engine->dCalculateCrossTrack(pos, m_position.dGetBearing());
    }
}

bool FieldModelGuidance::onGuideline(const CPosition& pos) const
{
    return m_engine->bOnGuideline(pos.stGetXY());
}

Guidance::CPointList FieldModelGuidance::guidanceGeometry(const Guidance::CWindow& window, int passOffset) const
{
    return m_engine->clGetGuideGeometry(window, passOffset);
}

bool FieldModelGuidance::guidanceState(double& pathAngle, double& crossTrack, int& direction, bool& onApplied)
{
    // Written before the guidance test, so onApplied is valid even when the method returns false.
    // The other three outputs are then left as the caller had them.
    onApplied = m_engine->bIsPositionApplied(0.0, m_position.position(2));
    if (!m_engine->bGetHaveGuidance())
        return false;
    const CGuidance::SSolution& solution = m_engine->stGetSolution();
    pathAngle = solution.dPathAngle;
    crossTrack = solution.dCrossTrack;
    direction = static_cast<int>(solution.eDirection);
    return true;
}

bool FieldModelGuidance::haveSwathNumber() const
{
    return m_engine->bHasSwathNumber();
}

int FieldModelGuidance::swathNumber() const
{
    // 0 stands for no number. A caller that must tell it from a real swath 0 asks haveSwathNumber.
    return m_engine->bHasSwathNumber() ? m_engine->iGetSwathNumber() : 0;
}

bool FieldModelGuidance::returnToPointDistanceAndBearing(double& distance, double& bearing) const
{
    if (!haveReturnToPoint())
        return false;
    // The engine takes the bearing first and the distance second, the reverse of this method. Both
    // are double references, so a mix-up would compile without a word.
    return m_engine->bDistanceAndBearingTo(bearing, distance, m_returnToPoint, m_position.vehicle());
}

// ---- return to point ----

bool FieldModelGuidance::haveReturnToPoint() const
{
    // The point itself carries the mark of being set, so no separate flag can get out of step.
    // clearReturnToPoint relies on a fresh CPosition not having this bit.
    return m_returnToPoint.bTestFlag(CPosition::BIT_HAVE_DATA);
}

void FieldModelGuidance::setReturnToPoint(const CPosition& point)
{
    m_returnToPoint = point;
    emit returnToPointSet();
}

void FieldModelGuidance::clearReturnToPoint()
{
    m_returnToPoint = CPosition();
    emit returnToPointCleared();
}

// ---- guideline and circle data ----

CGeoObjectSet* FieldModelGuidance::guidelines() const
{
    return m_engine->pclGetGuidelineData();
}

CGeoObjectSet* FieldModelGuidance::guideCircles() const
{
    return m_engine->pclGetCircleData();
}

void FieldModelGuidance::clearGuidelineData()
{
    // Curves, straight lines and the next row are cleared together, while circles have a set and a
    // clear of their own. The signals follow last, so listeners do not meet a half-cleared state.
    m_engine->vClearAllCurvedAB();
    m_engine->vClearAllAB();
    m_engine->vDropNextRow();
    emit guidelineDataCleared();
    emit dataChanged();
}

void FieldModelGuidance::switchGuidelineData(std::unique_ptr<CGeoObjectSet> set, bool keepOld)
{
    // Clearing first drops the guides of the old set before it is exchanged. Listeners therefore
    // get the cleared signal, then the switched one, and dataChanged twice.
    clearGuidelineData();
    // The model owns the sets it is given; a set handed back has no other owner to go to.
    std::unique_ptr<CGeoObjectSet> old =
        m_engine->vSwitchGuidelineData(std::move(set), keepOld ? CGuidance::KEEP_OLD : CGuidance::DISPOSE_OLD);
    // The old set is gone before the signals are sent, so a slot must not use a pointer it took
    // from guidelines() earlier.
    old.reset();
    emit guidelineDataSwitched();
    emit dataChanged();
}

void FieldModelGuidance::clearGuideCircleData()
{
    m_engine->vClearAllCircle();
    emit guideCircleDataCleared();
    emit dataChanged();
}

void FieldModelGuidance::switchGuideCircleData(std::unique_ptr<CGeoObjectSet> set, bool keepOld)
{
    // Same order as for the guidelines: clear, exchange, release the old set, then tell. Pointers
    // from guideCircles() are to be fetched anew after the signal.
    clearGuideCircleData();
    std::unique_ptr<CGeoObjectSet> old =
        m_engine->vSwitchCircleData(std::move(set), keepOld ? CGuidance::KEEP_OLD : CGuidance::DISPOSE_OLD);
    old.reset();
    emit guideCircleDataSwitched();
    emit dataChanged();
}

// ---- per fix ----

void FieldModelGuidance::newFix()
{
    double pathAngle = 0.0;
    double crossTrack = 0.0;
    Guidance::CrossTrackDirection direction = Guidance::OnLine;
    bool onApplied = false;
    // The four local results are discarded. What lasts is the cache, which crossTrack uses for
    // circles, and the solution in the engine, which guidanceState reads.
    m_engine->vChristmasTree(pathAngle, crossTrack, direction, m_passSearchCache, onApplied, m_position.vehicle());
}

void FieldModelGuidance::refreshHaveGuidance()
{
    // No pattern means no guidance, whatever the engine still reports from the last search.
    // haveGuidance() returns the recorded value, so it changes only when this method runs.
    const bool guided = currentGuidancePattern() != Guidance::I_PATTERN_NONE && m_engine->bGetHaveGuidance();
    if (m_haveGuidance.bUpdate(guided))
        emit haveGuidanceChanged(guided);
}
