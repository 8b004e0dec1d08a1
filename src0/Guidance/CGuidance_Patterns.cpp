// The guidance engine's guides: each operation goes to the object of its pattern; the engine adds
// what crosses patterns (the solution flags, switching the guideline set). The map's guide
// geometry is drawn by the object of the active pattern.
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuidePolygonSet.h"
#include "Guidance/CGuidance.h"
#include "Tools/SvAssert.h"

// ---- Pattern and state

bool CGuidance::bMayEndRow() const
{
    return m_clNextRow.bMayEndRow();
}

unsigned CGuidance::uiCountAB() const
{
    return m_clStraight.uiCount();
}

unsigned CGuidance::uiCountCurvedAB() const
{
    return m_clCurved.uiCount();
}

unsigned CGuidance::uiCountCircles() const
{
    return m_clCircle.uiCount();
}

// ---- Straight AB

void CGuidance::vDeactivateAB()
{
    m_clStraight.vDeactivate();
}

void CGuidance::vMoveGuideline(const CPosition& clA, const CPosition& clB)
{
    m_clStraight.vMove(clA, clB);
}

// The flags are cleared before the switch and without any condition, because the solution held so
// far was computed against the previous guideline. The by-ID and next variants clear them only
// once the pattern object has reported success.
void CGuidance::vActivateAB(CGuideline* pclObj)
{
    vClearSolutionFlags();
    m_clStraight.vActivate(pclObj);
}

// When the pattern object refuses the ID, the method returns before the flags are touched, so a
// failed request leaves the present solution as it was.
bool CGuidance::bActivateABById(unsigned uiID)
{
    if (!m_clStraight.bActivateById(uiID))
        return false;
    vClearSolutionFlags();
    return true;
}

void CGuidance::vActivateNextAB()
{
    if (m_clStraight.bActivateNext())
        vClearSolutionFlags();
}

// A nudge changes the guide in place. This method does not clear the solution flags, so the last
// stored solution stands until vChristmasTree runs again.
void CGuidance::vNudgeStraightAB(const CPosition& clPos, bool bModulo)
{
    m_clStraight.vNudge(clPos, bModulo);
}

void CGuidance::vNudgeCurvedAB(const CPosition& clPos, bool bModulo)
{
    m_clCurved.vNudge(clPos, bModulo);
}

void CGuidance::setStraightAbName(const std::string& strName)
{
    // Naming needs an active AB line, which the assert states as a precondition; getStraightAbName
    // makes no such check here.
    SV_ASSERT(pclGetAB());
    m_clStraight.vSetName(strName);
}

std::string CGuidance::getStraightAbName() const
{
    return m_clStraight.strGetName();
}

unsigned CGuidance::uiGetABID() const
{
    return m_clStraight.uiGetID();
}

line CGuidance::getStraightAbLine() const
{
    SV_FAIL("(long)\"Not Implemented Yet\" == 0");
    return line();
}

void CGuidance::vShiftStraightAB(double d)
{
    m_clStraight.vShift(d);
}

void CGuidance::vShiftCurvedAB(double d)
{
    m_clCurved.vShift(d);
}

// ---- Curved AB

void CGuidance::vDeactivateCurvedAB()
{
    m_clCurved.vDeactivate();
}

// Begins a marking that iFinishMarkCurvedAB or vAbortMarkCurvedAB has to end before the guideline
// set is switched, since vSwitchGuidelineData asserts that no curve is being collected.
void CGuidance::vStartMarkCurvedAB(double dTolerance)
{
    m_clCurved.vStartMark(dTolerance);
}

int CGuidance::iFinishMarkCurvedAB(bool bActivate)
{
    return m_clCurved.iFinishMark(bActivate);
}

void CGuidance::vAbortMarkCurvedAB()
{
    m_clCurved.vAbortMark();
}

void CGuidance::vActivateCurvedAB(CGuideCurvedAB* pclObj)
{
    vClearSolutionFlags();
    m_clCurved.vActivate(pclObj);
}

// Follows the rule of the straight lines: the flags go only after a successful switch, so false
// means the solution was not disturbed.
bool CGuidance::bActivateCurvedABById(unsigned uiID)
{
    if (!m_clCurved.bActivateById(uiID))
        return false;
    vClearSolutionFlags();
    return true;
}

void CGuidance::vActivateNextCurvedAB()
{
    if (m_clCurved.bActivateNext())
        vClearSolutionFlags();
}

CPosition CGuidance::clStartOfCurvedAB() const
{
    return m_clCurved.clStart();
}

CPosition CGuidance::clEndOfCurvedAB() const
{
    return m_clCurved.clEnd();
}

void CGuidance::vSetContinuationStyle(CGuideCurvedAB::EContinuationStyle e)
{
    m_clCurved.vSetContinuationStyle(e);
}

// ---- Pivot circle

void CGuidance::vStartCircle(const CPosition& clPos)
{
    // Until vFinishCircle or vAbortMarkCircle ends the marking, vSwitchGuidelineData must not be
    // called, as it asserts that no circle is being collected.
    m_clCircle.vStart(clPos);
}

// vFinishCircle does not ask this question itself, so a caller that depends on the answer has to
// ask before finishing.
bool CGuidance::bHaveEnoughToDefineCircle()
{
    return m_clCircle.bHaveEnough();
}

void CGuidance::vFinishCircle(const CPosition& clPos)
{
    m_clCircle.vFinish(clPos);
}

void CGuidance::vAbortMarkCircle()
{
    m_clCircle.vAbortMark();
}

void CGuidance::vActivateCircle(CGuideCircle* pclObj)
{
    vClearSolutionFlags();
    m_clCircle.vActivate(pclObj);
}

bool CGuidance::bActivateCircleById(unsigned uiID)
{
    if (!m_clCircle.bActivateById(uiID))
        return false;
    vClearSolutionFlags();
    return true;
}

void CGuidance::vActivateNextCircle()
{
    if (m_clCircle.bActivateNext())
        vClearSolutionFlags();
}

// ---- Next row

void CGuidance::vLatchNextRow()
{
    m_clNextRow.vLatch();
}

void CGuidance::vDropNextRow()
{
    m_clNextRow.vDrop();
}

// ---- Adaptive curve

void CGuidance::vDeactivateAdaptiveCurve()
{
    m_clAdaptive.vDeactivate();
}

void CGuidance::vFinishAdaptiveCurve()
{
    m_clAdaptive.vFinish();
}

void CGuidance::vAbortAdaptiveCurve()
{
    m_clAdaptive.vAbort();
}

bool CGuidance::bAdaptiveCurveClosed() const
{
    return m_clAdaptive.bClosed();
}

void CGuidance::vNudgeAdaptiveCurve(const CPosition& clPos)
{
    m_clAdaptive.vNudge(clPos);
}

// ---- Headland guide polygons

void CGuidance::vAddNecklacePoint(const CPosition& clPosition, int iMinIntervalMs)
{
    m_clHeadland.vAddPoint(clPosition, iMinIntervalMs);
}

void CGuidance::vStartNecklace()
{
    // The guidance width in force now is handed over once, at the start. Adding points and
    // finishing pass no width, so a later change of width does not reach a running necklace
    // through those calls.
    m_clHeadland.vStart(m_clSets.dGuidanceWidth());
}

bool CGuidance::bHaveGuidePolygons() const
{
    return m_clHeadland.bHaveGuidePolygons();
}

bool CGuidance::bNecklaceReadyToBuild() const
{
    return m_clHeadland.bReadyToBuild();
}

void CGuidance::vFinishNecklace()
{
    m_clHeadland.vFinish();
}

void CGuidance::vDropNecklace()
{
    m_clHeadland.vDrop();
}

double CGuidance::dGetHeadlandArea() const
{
    return m_clHeadland.dGetArea();
}

// Ownership of the old polygon set goes to the caller only when bKeep is true. Otherwise the set
// is destroyed here and the returned pointer is null.
std::unique_ptr<CGuidePolygonSet> CGuidance::vLoadHeadland(CGeoObjectSet* pclSource, bool bKeep)
{
    // Cleared before the load, because the stored solution refers to polygons that are about to be
    // replaced.
    vClearSolutionFlags();
    std::unique_ptr<CGuidePolygonSet> pclOld = m_clHeadland.pclLoad(pclSource, m_clSets.dGuidanceWidth());
    if (!bKeep)
        pclOld.reset();
    return pclOld;
}

// Takes ownership of the new set. Unlike vLoadHeadland it hands nothing back: the result of
// pclSwitch is discarded, so this is not the way to keep the old polygons.
void CGuidance::vSwitchGuidePolygonData(std::unique_ptr<CGuidePolygonSet> pclSet)
{
    vClearSolutionFlags();
    (void)m_clHeadland.pclSwitch(std::move(pclSet));
}

// ---- Switching and clearing sets

std::unique_ptr<CGeoObjectSet> CGuidance::vSwitchGuidelineData(std::unique_ptr<CGeoObjectSet> pclSet,
                                                               EDisposition eDisposition)
{
    // A marking in progress must be finished or aborted by the caller first; the switch does not
    // do that itself.
    SV_ASSERT(!bCollectingCircle() && !bCollectingCurvedAB());
    // The order matters from here on: the patterns let go of their active guides while the old set
    // still exists, then the sets are swapped, and only then may the old one be destroyed.
    // Swapping first could leave a pattern holding a guide of a set that is gone.
    m_clStraight.vDeactivate();
    m_clCurved.vDeactivate();
    m_clAdaptive.vDeactivate();
    m_clCurved.vForget();
    vClearSolutionFlags();
    std::unique_ptr<CGeoObjectSet> pclOld = m_clSets.pclSwapGuidelines(std::move(pclSet));
    // With DISPOSE_OLD the old set ends here and the caller receives null; with any other
    // disposition the caller becomes its owner.
    if (eDisposition == DISPOSE_OLD)
        pclOld.reset();

    // Each pattern now picks its active guide from the new set, so these calls have to follow the
    // swap.
    m_clCurved.vActivateFromSet();
    m_clStraight.vActivateFromSet();
    m_clAdaptive.vActivateFromSet();
    // The last guide ID was derived from the old set and has to be worked out again from the new
    // one.
    m_clSets.vRecomputeLastGuideID();
    return pclOld;
}

// Circles are switched by their own pattern object, so the straight, curved and adaptive guides
// stay active. The boolean tells that object whether to dispose of the old set.
std::unique_ptr<CGeoObjectSet> CGuidance::vSwitchCircleData(std::unique_ptr<CGeoObjectSet> pclSet,
                                                            EDisposition eDisposition)
{
    vClearSolutionFlags();
    return m_clCircle.pclSwitchSet(std::move(pclSet), eDisposition == DISPOSE_OLD);
}

// Works on the guideline set directly instead of through a pattern object, so the last guide ID
// has to be recomputed here: the guide it came from may be among those deleted.
void CGuidance::vRemoveAllOfClass(int iClass)
{
    Guidance::GuideSets::vDeleteAllOfClass(m_clSets.pclGuidelines(), iClass);
    m_clSets.vRecomputeLastGuideID();
}

void CGuidance::vClearAllAB()
{
    m_clStraight.vClearAll();
}

void CGuidance::vClearAllCurvedAB()
{
    m_clCurved.vClearAll();
}

void CGuidance::vClearAllAdaptiveCurve()
{
    m_clAdaptive.vClearAll();
}

void CGuidance::vClearAllCircle()
{
    m_clCircle.vClearAll();
}

// Applies to circles only; a curve gets its tolerance with each vStartMarkCurvedAB call.
void CGuidance::vSetMarkingTolerance(double v)
{
    m_clCircle.vSetMarkingTolerance(v);
}

// ---- Map

Guidance::CPointList CGuidance::clGetGuideGeometry(const Guidance::CWindow& clWindow, int k) const
{
    Guidance::CPointList points;
    // Without guidance in the stored solution the list stays empty, even if the active pattern has
    // a guide, so the map draws no line that the vehicle is not being guided along.
    if (!m_clSolution.stGet().bHaveGuidance)
        return points;
    switch (m_eGuidancePattern)
    {
    case Guidance::I_PATTERN_AB:
        m_clStraight.vAppendGeometry(clWindow, k, points);
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        m_clCurved.vAppendGeometry(clWindow, k, points);
        break;
    case Guidance::I_PATTERN_CIRCLE:
        m_clCircle.vAppendGeometry(clWindow, k, points);
        break;
    case Guidance::I_PATTERN_FREEFORM:
        m_clFreeform.vAppendGeometry(clWindow, k, points);
        break;
    case Guidance::I_PATTERN_HEADLAND:
        m_clHeadland.vAppendGeometry(clWindow, k, points);
        break;
    case Guidance::I_PATTERN_ADAPTIVE:
        // The adaptive curve is the one pattern that takes no k, so changing k has no effect on
        // what is drawn for it.
        m_clAdaptive.vAppendGeometry(clWindow, points);
        break;
    case Guidance::I_PATTERN_NEXTROW:
        m_clNextRow.vAppendGeometry(clWindow, k, points);
        break;
    // No pattern, or an unknown one, yields the empty list rather than an error.
    default:
        break;
    }
    return points;
}
