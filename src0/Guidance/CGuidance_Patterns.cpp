// The guidance engine's guides: marking, activating, moving, switching and clearing them.
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideAdaptiveCurve.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideNextRow.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolygonBoundary.h"
#include "Guidance/CGuidance.h"
#include "Guidance/GuideGeometry.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr double kHalfPi = std::numbers::pi / 2.0;

double dManhattan(const xy& a, const xy& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

// Every guide of the class in the set set inactive; each must be of the guide kind.
template <typename TGuide> void vDeactivateAll(CGeoObjectSet* pclSet, int iClass)
{
    if (pclSet == nullptr)
        return;
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it)
    {
        auto* pclTmp = dynamic_cast<TGuide*>(it.pclGet());
        SV_ASSERT(pclTmp);
        pclTmp->vSetActive(false);
    }
}

template <typename TGuide> TGuide* pclFindById(CGeoObjectSet* pclSet, int iClass, unsigned uiID)
{
    if (pclSet == nullptr)
        return nullptr;
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it)
        if (it->uiGetID() == uiID)
            return dynamic_cast<TGuide*>(it.pclGet());
    return nullptr;
}

// The member after the first active one, wrapping to the first; the first also when none is active.
template <typename TGuide> TGuide* pclFindNext(CGeoObjectSet* pclSet, int iClass)
{
    if (pclSet == nullptr || pclSet->begin(iClass) == pclSet->end())
        return nullptr;
    auto it = pclSet->begin(iClass);
    while (it != pclSet->end())
    {
        const auto* pclGuide = dynamic_cast<const TGuide*>(it.pclGet());
        if (pclGuide != nullptr && pclGuide->bIsActive())
            break;
        ++it;
    }
    if (it != pclSet->end())
        ++it;
    if (it == pclSet->end())
        it = pclSet->begin(iClass);
    return dynamic_cast<TGuide*>(it.pclGet());
}

template <typename TGuide> TGuide* pclFirstActiveOrFirst(CGeoObjectSet* pclSet, int iClass)
{
    if (pclSet == nullptr)
        return nullptr;
    TGuide* pclFirst = nullptr;
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it)
    {
        auto* pclGuide = dynamic_cast<TGuide*>(it.pclGet());
        if (pclGuide == nullptr)
            continue;
        if (pclGuide->bIsActive())
            return pclGuide;
        if (pclFirst == nullptr)
            pclFirst = pclGuide;
    }
    return pclFirst;
}

void vDeleteAllOfClass(CGeoObjectSet* pclSet, int iClass)
{
    if (pclSet == nullptr)
        return;
    std::vector<CGeoData*> apclDoomed;
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it)
        apclDoomed.push_back(it.pclGet());
    for (CGeoData* p : apclDoomed)
    {
        pclSet->vRemoveElement(p);
        delete p;
    }
}

} // namespace

// ---- Pattern and state

bool CGuidance::bMayEndRow() const
{
    return m_pclNextRowRecorder != nullptr && m_pclNextRowRecorder->bMayEndRow();
}

unsigned CGuidance::uiCountAB() const
{
    return m_pclGuidelineData ? m_pclGuidelineData->uiGetObjCount(CGeoData::I_CLASS_GUIDELINE) : 0U;
}

unsigned CGuidance::uiCountCurvedAB() const
{
    return m_pclGuidelineData ? m_pclGuidelineData->uiGetObjCount(CGeoData::I_CLASS_GUIDETURN) : 0U;
}

unsigned CGuidance::uiCountCircles() const
{
    return m_pclCircleData ? m_pclCircleData->uiGetObjCount(CGeoData::I_CLASS_GUIDECIRCLE) : 0U;
}

// ---- Moving guides sideways

void CGuidance::vMoveSideways(CGuidelineBase* pclGuide, double d)
{
    pclGuide->bMoveAlong(pclGuide->dGetHeading() - kHalfPi, d);
}

double CGuidance::dNudgeDistance(CGuidelineBase* pclGuide, const CPosition& clPos, bool bModulo) const
{
    double d = pclGuide->dDistanceToPoint(clPos);
    if (!bModulo)
        return d;
    const double w = m_dGuidanceWidth;
    d = std::fmod(d, w);
    if (d > 0.0 && d >= w / 2.0)
        d = -(w - d);
    else if (d <= 0.0 && std::fabs(d) >= w / 2.0)
        d = w - std::fabs(d);
    return d;
}

// ---- Straight AB

void CGuidance::vDeactivateAB()
{
    if (m_pclCurrGuideline != nullptr)
    {
        m_pclCurrGuideline->vSetActive(false);
        m_pclCurrGuideline = nullptr;
    }
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vNotifyListeners(1);
}

void CGuidance::vMoveGuideline(const CPosition& clA, const CPosition& clB)
{
    vDeactivateAB();
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vNotifyListeners(0);
    auto pclOwned = std::make_unique<CGuideline>(0, 0);
    CGuideline* pclNew = pclOwned.get();
    pclNew->vSetID(++m_uiLastGuideID);
    pclNew->vSetBoomWidth(m_dGuidanceWidth);
    pclNew->vAddElement(clA);
    // The set owns the line from here; without a set the engine keeps it.
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vAddElement(pclOwned.release());
    else
        m_pclUnfiledAB = std::move(pclOwned);
    pclNew->vSetActive(true);
    m_pclCurrGuideline = pclNew;
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vNotifyListeners(0);
    pclNew->vAddElement(clB);
    m_stABPrecomputes = Guidance::stMakePrecomputes(clA, clB);
}

void CGuidance::vActivateAB(CGuideline* pclObj)
{
    SV_ASSERT(pclObj->eClass() == CGeoData::I_CLASS_GUIDELINE);
    vDeactivateAB();
    vClearSolutionFlags();
    vDeactivateAll<CGuidelineBase>(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDELINE);
    pclObj->vSetActive(true);
    m_pclCurrGuideline = pclObj;
    if (pclObj->iInitialized())
        m_stABPrecomputes = Guidance::stMakePrecomputes(*pclObj->pclFirstPosition(), *pclObj->pclLastPosition());
}

bool CGuidance::bActivateABById(unsigned uiID)
{
    auto* pclGuide = pclFindById<CGuideline>(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDELINE, uiID);
    if (pclGuide == nullptr)
        return false;
    vActivateAB(pclGuide);
    return true;
}

void CGuidance::vActivateNextAB()
{
    if (auto* pclNext = pclFindNext<CGuideline>(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDELINE))
        vActivateAB(pclNext);
}

void CGuidance::vNudgeStraightAB(const CPosition& clPos, bool bModulo)
{
    if (m_pclCurrGuideline == nullptr || !m_pclCurrGuideline->iInitialized())
        return;
    vShiftStraightAB(dNudgeDistance(m_pclCurrGuideline, clPos, bModulo));
}

void CGuidance::vNudgeCurvedAB(const CPosition& clPos, bool bModulo)
{
    if (!m_bHaveCurvedAB || m_pclCurrCurvedAB == nullptr || m_pclCurrCurvedAB->uiGetCount() < 2)
        return;
    vShiftCurvedAB(dNudgeDistance(m_pclCurrCurvedAB, clPos, bModulo));
}

void CGuidance::setStraightAbName(const std::string& strName)
{
    SV_ASSERT(pclGetAB());
    m_pclCurrGuideline->vSetName(strName.c_str());
}

std::string CGuidance::getStraightAbName() const
{
    return m_pclCurrGuideline != nullptr ? std::string(m_pclCurrGuideline->pcGetName()) : std::string();
}

unsigned CGuidance::uiGetABID() const
{
    return m_pclCurrGuideline != nullptr ? m_pclCurrGuideline->uiGetID() : 0U;
}

line CGuidance::getStraightAbLine() const
{
    SV_FAIL("(long)\"Not Implemented Yet\" == 0");
    return line();
}

void CGuidance::vShiftStraightAB(double d)
{
    if (m_pclCurrGuideline == nullptr)
        return;
    vMoveSideways(m_pclCurrGuideline, d);
    // The mid-turn test measures from the line where it now lies.
    if (m_pclCurrGuideline->iInitialized())
        m_stABPrecomputes = Guidance::stMakePrecomputes(*m_pclCurrGuideline->pclFirstPosition(),
                                                        *m_pclCurrGuideline->pclLastPosition());
}

void CGuidance::vShiftCurvedAB(double d)
{
    if (!m_bHaveCurvedAB || m_pclCurrCurvedAB == nullptr)
        return;
    vMoveSideways(m_pclCurrCurvedAB, d);
}

// ---- Curved AB

void CGuidance::vDeactivateCurvedAB()
{
    m_bHaveCurvedAB = false;
    if (m_pclCurrCurvedAB != nullptr)
        m_pclCurrCurvedAB->vSetActive(false);
}

void CGuidance::vStartMarkCurvedAB(double dTolerance)
{
    SV_ASSERT(!m_bCollectCurve);
    SV_ASSERT(m_pclNextCurvedAB == nullptr);
    m_bCollectCurve = true;
    m_dMarkCurveTolerance = dTolerance;
}

void CGuidance::vCollectCurvedABPoint()
{
    if (m_pclNextCurvedAB == nullptr)
    {
        m_pclNextCurvedAB = std::make_unique<CGuideCurvedAB>(0, 2);
        m_pclNextCurvedAB->vSetID(++m_uiLastGuideID);
        m_pclNextCurvedAB->vSetBoomWidth(m_dGuidanceWidth);
        m_pclNextCurvedAB->vReset();
        m_pclNextCurvedAB->vSetRecordingTolerance(m_dMarkCurveTolerance);
        m_pclNextCurvedAB->vSetContinuationStyle(m_eContinuationStyle);
        m_pclNextCurvedAB->vAddElement(m_clBoomPosition);
        return;
    }
    const CPosition* pclLast = m_pclNextCurvedAB->pclLastPosition();
    if (pclLast != nullptr && dManhattan(m_clBoomPosition.stGetXY(), pclLast->stGetXY()) < 3.0)
        return;
    m_pclNextCurvedAB->vAddElement(m_clBoomPosition);
}

int CGuidance::iFinishMarkCurvedAB(bool bActivate)
{
    SV_ASSERT(m_bCollectCurve);
    m_bCollectCurve = false;
    if (m_pclNextCurvedAB == nullptr)
    {
        m_pclCurrCurvedAB = nullptr;
        m_bHaveCurvedAB = false;
        return -1;
    }
    // The set owns the curve from here; without a set the engine keeps it.
    std::unique_ptr<CGuideCurvedAB> pclOwned = std::move(m_pclNextCurvedAB);
    CGuideCurvedAB* pclCurve = pclOwned.get();
    pclCurve->vEndCurve();
    pclCurve->vSetID(++m_uiLastGuideID);
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vAddElement(pclOwned.release());
    if (bActivate)
    {
        vDeactivateAll<CGuidelineBase>(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDETURN);
        pclCurve->vSetActive(true);
        m_pclCurrCurvedAB = pclCurve;
    }
    m_bHaveCurvedAB = m_pclCurrCurvedAB != nullptr;
    if (pclOwned != nullptr)
        m_pclUnfiledCurvedAB = std::move(pclOwned);
    return static_cast<int>(pclCurve->uiGetID());
}

void CGuidance::vAbortMarkCurvedAB()
{
    m_bCollectCurve = false;
    m_pclNextCurvedAB.reset();
    vDeactivateCurvedAB();
}

void CGuidance::vActivateCurvedAB(CGuideCurvedAB* pclObj)
{
    SV_ASSERT(pclObj->eClass() == CGeoData::I_CLASS_GUIDETURN);
    vDeactivateCurvedAB();
    vClearSolutionFlags();
    vDeactivateAll<CGuidelineBase>(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDETURN);
    pclObj->vSetActive(true);
    pclObj->vSetContinuationStyle(m_eContinuationStyle);
    m_pclCurrCurvedAB = pclObj;
    m_bHaveCurvedAB = pclObj != nullptr;
}

bool CGuidance::bActivateCurvedABById(unsigned uiID)
{
    auto* pclGuide = pclFindById<CGuideCurvedAB>(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDETURN, uiID);
    if (pclGuide == nullptr)
        return false;
    vActivateCurvedAB(pclGuide);
    return true;
}

void CGuidance::vActivateNextCurvedAB()
{
    if (auto* pclNext = pclFindNext<CGuideCurvedAB>(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDETURN))
        vActivateCurvedAB(pclNext);
}

CPosition CGuidance::clStartOfCurvedAB() const
{
    if (m_pclCurrCurvedAB == nullptr || m_pclCurrCurvedAB->pclFirstPosition() == nullptr)
        return CPosition();
    return *m_pclCurrCurvedAB->pclFirstPosition();
}

CPosition CGuidance::clEndOfCurvedAB() const
{
    if (m_pclCurrCurvedAB == nullptr || m_pclCurrCurvedAB->pclLastPosition() == nullptr)
        return CPosition();
    return *m_pclCurrCurvedAB->pclLastPosition();
}

void CGuidance::vSetContinuationStyle(CGuideCurvedAB::EContinuationStyle e)
{
    m_eContinuationStyle = e;
    if (m_pclCurrCurvedAB != nullptr)
        m_pclCurrCurvedAB->vSetContinuationStyle(e);
    if (m_pclNextCurvedAB != nullptr)
        m_pclNextCurvedAB->vSetContinuationStyle(e);
}

// ---- Pivot circle

void CGuidance::vForgetOwnedCircle()
{
    if (m_pclOwnedCircle == nullptr)
        return;
    if (m_pclGuideCircle == m_pclOwnedCircle.get())
        m_pclGuideCircle = nullptr;
    m_pclOwnedCircle.reset();
}

void CGuidance::vStartCircle(const CPosition& clPos)
{
    SV_ASSERT(!m_bCollectingCirclePoints);
    if (m_pclGuideCircle != nullptr)
        m_pclGuideCircle->vSetActive(false);
    // An earlier circle that never joined the circle set is nobody else's.
    vForgetOwnedCircle();
    m_pclOwnedCircle = std::make_unique<CGuideCircle>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    m_pclGuideCircle = m_pclOwnedCircle.get();
    m_pclGuideCircle->vAddCollectedPoint(&clPos, false);
    m_pclCirclePoints = std::make_unique<CPolygonBoundary>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    m_bCollectingCirclePoints = true;
    m_bHaveCircle = false;
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vNotifyListeners(1);
    m_clMarkingSimplifier.vReset();
}

bool CGuidance::bHaveEnoughToDefineCircle()
{
    if (m_pclCirclePoints == nullptr || m_pclCirclePoints->uiGetPosCount() < 13)
        return false;
    if (!(m_pclCirclePoints->dGetPerimeter() > 50.0))
        return false;
    CGuideCircle clTrial(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    return clTrial.iFitCircle(*m_pclCirclePoints, true) == 0;
}

void CGuidance::vFinishCircle(const CPosition& clPos)
{
    SV_ASSERT(m_bCollectingCirclePoints);
    SV_ASSERT(m_pclGuideCircle != nullptr);
    m_bCollectingCirclePoints = false;
    if (m_clMarkingSimplifier.bHasPending() && m_pclCirclePoints != nullptr)
        m_pclCirclePoints->vAddElement(m_clMarkingSimplifier.clMostRecent());
    m_pclGuideCircle->vAddCollectedPoint(&clPos, true);
    if (m_pclCirclePoints != nullptr)
        m_pclGuideCircle->iFitCircle(*m_pclCirclePoints, false);
    m_pclGuideCircle->vSetSpacing(m_dGuidanceWidth);
    m_pclGuideCircle->vSetID(++m_uiLastCircleID);
    m_bHaveCircle = true;
    if (m_pclCircleData != nullptr && m_pclGuidelineData != nullptr)
    {
        // Now the set's; it was the marked one unless the marked one was already forgotten.
        if (m_pclGuideCircle == m_pclOwnedCircle.get())
            m_pclOwnedCircle.release();
        m_pclCircleData->vAddElement(m_pclGuideCircle);
        m_pclGuidelineData->vNotifyListeners(0);
    }
}

void CGuidance::vAbortMarkCircle()
{
    m_bCollectingCirclePoints = false;
    m_bHaveCircle = false;
}

void CGuidance::vActivateCircle(CGuideCircle* pclObj)
{
    SV_ASSERT(pclObj->eClass() == CGeoData::I_CLASS_GUIDECIRCLE);
    m_bCollectingCirclePoints = false;
    m_bHaveCircle = false;
    vClearSolutionFlags();
    vDeactivateAll<CGuideCircle>(m_pclCircleData.get(), CGeoData::I_CLASS_GUIDECIRCLE);
    if (pclObj != m_pclOwnedCircle.get())
        vForgetOwnedCircle();
    pclObj->vSetActive(true);
    pclObj->vSetSpacing(m_dGuidanceWidth);
    m_pclGuideCircle = pclObj;
    m_bHaveCircle = true;
}

bool CGuidance::bActivateCircleById(unsigned uiID)
{
    auto* pclCircle = pclFindById<CGuideCircle>(m_pclCircleData.get(), CGeoData::I_CLASS_GUIDECIRCLE, uiID);
    if (pclCircle == nullptr)
        return false;
    vActivateCircle(pclCircle);
    return true;
}

void CGuidance::vActivateNextCircle()
{
    if (auto* pclNext = pclFindNext<CGuideCircle>(m_pclCircleData.get(), CGeoData::I_CLASS_GUIDECIRCLE))
        vActivateCircle(pclNext);
}

// ---- Next row

void CGuidance::vLatchNextRow()
{
    if (m_pclNextRowRecorder == nullptr || !m_pclNextRowRecorder->bMayEndRow())
    {
        m_bHaveNextRow = false;
        return;
    }
    m_pclNextRowRecorder->vEndRow();
    m_pclNextRowRecorder->vSetID(++m_uiLastGuideID);
    m_pclNextRowGuide = std::move(m_pclNextRowRecorder);
    if (m_pclNextRowGuide->iInitialized() &&
        !(m_pclNextRowGuide->pclFirstPosition()->stGetXY() == m_pclNextRowGuide->pclLastPosition()->stGetXY()))
    {
        m_stNextRowPrecomputes =
            Guidance::stMakePrecomputes(*m_pclNextRowGuide->pclFirstPosition(), *m_pclNextRowGuide->pclLastPosition());
    }
    m_pclNextRowGuide->vSetBoomWidth(m_dGuidanceWidth);
    m_bHaveNextRow = true;
}

void CGuidance::vDropNextRow()
{
    m_bHaveNextRow = false;
    // Nothing else refers to them once forgotten.
    m_pclNextRowGuide.reset();
    m_pclNextRowRecorder.reset();
}

// ---- Adaptive curve

void CGuidance::vDeactivateAdaptiveCurve()
{
    m_bHaveAdaptiveCurve = false;
    if (m_pclAdaptiveCurve != nullptr)
        m_pclAdaptiveCurve->vSetActive(false);
}

void CGuidance::vRecordAdaptivePoint()
{
    if (m_pclRecordingAdaptiveCurve == nullptr)
    {
        m_pclRecordingAdaptiveCurve = std::make_unique<CGuideAdaptiveCurve>(0, 2);
        m_pclRecordingAdaptiveCurve->vSetID(++m_uiLastGuideID);
        m_pclRecordingAdaptiveCurve->vSetBoomWidth(m_dGuidanceWidth);
        m_pclRecordingAdaptiveCurve->vStartRecording();
    }
    else if (const CPosition* pclLast = m_pclRecordingAdaptiveCurve->pclLastPosition())
    {
        if (dManhattan(m_clBoomPosition.stGetXY(), pclLast->stGetXY()) < 3.0)
            return;
    }
    m_pclRecordingAdaptiveCurve->vAddElement(m_clBoomPosition);
}

void CGuidance::vFinishAdaptiveCurve()
{
    if (m_pclRecordingAdaptiveCurve != nullptr && !m_pclRecordingAdaptiveCurve->empty())
    {
        m_pclRecordingAdaptiveCurve->vEndCurve();
        m_pclRecordingAdaptiveCurve->vSetID(++m_uiLastGuideID);
        // The set owns the curve from here; without a set the engine keeps it.
        m_pclAdaptiveCurve = m_pclRecordingAdaptiveCurve.get();
        if (m_pclGuidelineData != nullptr)
            m_pclGuidelineData->vAddElement(m_pclRecordingAdaptiveCurve.release());
        else
            m_pclUnfiledAdaptiveCurve = std::move(m_pclRecordingAdaptiveCurve);
        m_bHaveAdaptiveCurve = true;
    }
    else
    {
        m_bHaveAdaptiveCurve = false;
    }
    m_bRecordingAdaptiveCurve = false;
}

void CGuidance::vAbortAdaptiveCurve()
{
    m_bRecordingAdaptiveCurve = false;
    m_pclRecordingAdaptiveCurve.reset();
    vDeactivateAdaptiveCurve();
}

bool CGuidance::bAdaptiveCurveClosed() const
{
    return m_pclAdaptiveCurve != nullptr && m_pclAdaptiveCurve->eGetState() == CGeoData::I_DATA_CLOSED;
}

void CGuidance::vNudgeAdaptiveCurve(const CPosition& clPos)
{
    if (m_pclAdaptiveCurve == nullptr)
        return;
    vMoveSideways(m_pclAdaptiveCurve, m_pclAdaptiveCurve->dDistanceToPoint(clPos));
}

// ---- Headland guide polygons

void CGuidance::vStartNecklace()
{
    SV_ASSERT(!m_bCollectingNecklacePoints);
    const int iFileType = m_pclNecklacePolygonData != nullptr ? m_pclNecklacePolygonData->iGetFileType() : 4;
    m_pclNecklacePolygonData = std::make_unique<CGuidePolygonSet>(0, 0);
    m_pclNecklacePolygonData->vSetFileType(iFileType);
    const double w = m_dGuidanceWidth;
    m_pclNecklacePolygonData->vSetAutoClose(w, std::max(w, 10.0));
    m_bCollectingNecklacePoints = true;
}

bool CGuidance::bHaveGuidePolygons() const
{
    return m_pclNecklacePolygonData != nullptr &&
           m_pclNecklacePolygonData->uiGetObjCount(CGeoData::I_CLASS_GUIDEPOLYGON) > 0;
}

bool CGuidance::bNecklaceReadyToBuild() const
{
    return !bHaveGuidePolygons() && m_pclNecklacePolygonData != nullptr && m_pclNecklacePolygonData->bReadyToBuild();
}

void CGuidance::vFinishNecklace()
{
    SV_ASSERT(m_bCollectingNecklacePoints);
    SV_ASSERT(m_pclNecklacePolygonData != nullptr);
    SV_ASSERT(m_pclNecklacePolygonData->bReadyToBuild());
    m_bCollectingNecklacePoints = false;
    m_pclNecklacePolygonData->vBuild();
}

void CGuidance::vDropNecklace()
{
    m_pclNecklacePolygonData.reset();
    m_bCollectingNecklacePoints = false;
}

double CGuidance::dGetHeadlandArea() const
{
    return m_pclNecklacePolygonData != nullptr ? m_pclNecklacePolygonData->dGetBufferedArea() : 0.0;
}

std::unique_ptr<CGuidePolygonSet> CGuidance::vLoadHeadland(CGeoObjectSet* pclSource, bool bKeep)
{
    std::unique_ptr<CGuidePolygonSet> pclOld = std::move(m_pclNecklacePolygonData);
    vDropNecklace();
    vClearSolutionFlags();
    if (!bKeep)
        pclOld.reset();
    if (pclSource == nullptr || pclSource->begin(CGeoData::I_CLASS_BOUNDARY) == pclSource->end())
        return pclOld;
    vStartNecklace();
    const auto* pclPolygon = dynamic_cast<const CGeoDataSet*>(pclSource->begin(CGeoData::I_CLASS_BOUNDARY).pclGet());
    if (pclPolygon != nullptr)
        for (auto it = pclPolygon->begin(); it != pclPolygon->end(); ++it)
            vAddNecklacePoint(*it, 1000);
    if (m_pclNecklacePolygonData->bReadyToBuild())
        vFinishNecklace();
    else
        vDropNecklace();
    return pclOld;
}

void CGuidance::vSwitchGuidePolygonData(std::unique_ptr<CGuidePolygonSet> pclSet)
{
    vDropNecklace();
    vClearSolutionFlags();
    m_pclNecklacePolygonData = std::move(pclSet);
}

// ---- Switching and clearing sets

std::unique_ptr<CGeoObjectSet> CGuidance::vSwitchGuidelineData(std::unique_ptr<CGeoObjectSet> pclSet,
                                                               EDisposition eDisposition)
{
    SV_ASSERT(!bCollectingCircle() && !bCollectingCurvedAB());
    vDeactivateAB();
    vDeactivateCurvedAB();
    vDeactivateAdaptiveCurve();
    m_pclCurrCurvedAB = nullptr;
    m_pclAdaptiveCurve = nullptr;
    vClearSolutionFlags();
    std::unique_ptr<CGeoObjectSet> pclOld = std::move(m_pclGuidelineData);
    if (eDisposition == DISPOSE_OLD)
        pclOld.reset();
    m_pclGuidelineData = std::move(pclSet);

    if (auto* pclCurve = pclFirstActiveOrFirst<CGuideCurvedAB>(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDETURN))
        vActivateCurvedAB(pclCurve);
    if (auto* pclLine = pclFirstActiveOrFirst<CGuideline>(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDELINE))
        vActivateAB(pclLine);
    m_pclAdaptiveCurve = nullptr;
    if (m_pclGuidelineData != nullptr)
    {
        for (auto it = m_pclGuidelineData->begin(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE);
             it != m_pclGuidelineData->end(); ++it)
        {
            auto* pclCurve = dynamic_cast<CGuideAdaptiveCurve*>(it.pclGet());
            if (pclCurve != nullptr && pclCurve->bIsActive())
            {
                m_pclAdaptiveCurve = pclCurve;
                break;
            }
        }
    }
    m_bHaveAdaptiveCurve = m_pclAdaptiveCurve != nullptr;
    vRecomputeLastGuideID();
    return pclOld;
}

std::unique_ptr<CGeoObjectSet> CGuidance::vSwitchCircleData(std::unique_ptr<CGeoObjectSet> pclSet,
                                                            EDisposition eDisposition)
{
    m_bCollectingCirclePoints = false;
    m_bHaveCircle = false;
    vClearSolutionFlags();
    std::unique_ptr<CGeoObjectSet> pclOld = std::move(m_pclCircleData);
    if (eDisposition == DISPOSE_OLD)
    {
        pclOld.reset();
        if (m_pclGuideCircle != m_pclOwnedCircle.get())
            m_pclGuideCircle = nullptr;
    }
    m_pclCircleData = std::move(pclSet);
    if (auto* pclCircle = pclFirstActiveOrFirst<CGuideCircle>(m_pclCircleData.get(), CGeoData::I_CLASS_GUIDECIRCLE))
        vActivateCircle(pclCircle);
    vRecomputeLastCircleID();
    return pclOld;
}

void CGuidance::vRemoveAllOfClass(int iClass)
{
    vDeleteAllOfClass(m_pclGuidelineData.get(), iClass);
    vRecomputeLastGuideID();
}

void CGuidance::vClearAllAB()
{
    vDeleteAllOfClass(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDELINE);
    m_pclCurrGuideline = nullptr;
    if (m_pclGuidelineData != nullptr)
        SV_ASSERT(m_pclGuidelineData->begin(CGeoData::I_CLASS_GUIDELINE) == m_pclGuidelineData->end());
    vRecomputeLastGuideID();
}

void CGuidance::vClearAllCurvedAB()
{
    m_bHaveCurvedAB = false;
    vDeleteAllOfClass(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDETURN);
    m_pclCurrCurvedAB = nullptr;
    if (m_pclGuidelineData != nullptr)
        SV_ASSERT(m_pclGuidelineData->begin(CGeoData::I_CLASS_GUIDETURN) == m_pclGuidelineData->end());
    vRecomputeLastGuideID();
}

void CGuidance::vClearAllAdaptiveCurve()
{
    m_bHaveAdaptiveCurve = false;
    vDeleteAllOfClass(m_pclGuidelineData.get(), CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE);
    m_pclAdaptiveCurve = nullptr;
    if (m_pclGuidelineData != nullptr)
        SV_ASSERT(m_pclGuidelineData->begin(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE) == m_pclGuidelineData->end());
    vRecomputeLastGuideID();
}

void CGuidance::vClearAllCircle()
{
    m_bHaveCircle = false;
    vDeleteAllOfClass(m_pclCircleData.get(), CGeoData::I_CLASS_GUIDECIRCLE);
    if (m_pclGuideCircle != m_pclOwnedCircle.get() || !m_bCollectingCirclePoints)
    {
        m_pclGuideCircle = nullptr;
        if (!m_bCollectingCirclePoints)
            vForgetOwnedCircle();
    }
    if (m_pclCircleData != nullptr)
        SV_ASSERT(m_pclCircleData->begin(CGeoData::I_CLASS_GUIDECIRCLE) == m_pclCircleData->end());
    vRecomputeLastCircleID();
}

void CGuidance::vSetMarkingTolerance(double v)
{
    m_dMarkingTolerance = v;
    m_clMarkingSimplifier.vSetWidth(v <= 0.5 ? 0.5 : v);
}
