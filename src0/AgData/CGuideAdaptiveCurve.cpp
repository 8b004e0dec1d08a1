/*
 * Records a driven pass, derives one guidance pass on each side of it, and replaces the current
 * one whenever the vehicle turns round and crosses over. Recording, vEndCurve, latching and
 * switching are steps of m_eMode, and vUpdatePosition decides by that mode what a new position
 * does. Recording and the later marking along a latched pass both fill m_clRawData, which
 * bBuildNeighbourPasses turns into two offset passes and then empties. The boom width must be set
 * before the first point, because the thinning, trimming, offset and latch distances scale with
 * it. Writing and reading store the driven points and both passes as keyed position records.
 */
#include "AgData/CGuideAdaptiveCurve.h"

#include "AgData/CGuideAdaptiveCurve_Passes.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Tools/CTString.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <numbers>

using namespace CompGeom::Primitives;
using CompGeom::StripTree::LeafIterator;

namespace
{
// Segments are kept only when their squared length exceeds this.
constexpr double kMinSegment2 = 0.001;
// Gaps between offset segments below this are closed rather than bridged.
constexpr double kJoinRadius = 0.001;
// Handed to the strip tree when a pass is built from offset lines; passes read from a file are
// built with 0 instead.
constexpr double kOffsetTolerance = 0.05;
// Within this fraction of the width of a new pass the vehicle latches onto it.
constexpr double kLatchFactor = 0.33;
// Within this fraction of the width of a pass its direction of travel may be fixed.
constexpr double kDirectionFactor = 0.25;
// Applies from the second marked segment on; the first one has to pass the kMinSegment2 test
// alone.
constexpr double kMarkedSegmentMin = 0.1;

xy stXY(const CPosition& p)
{
    return p.stGetXY();
}

// The points of a pass: its first leaf's first point, then every leaf's second point.
std::vector<xy> clPassPoints(const CStripTreeGuidance& clPass)
{
    std::vector<xy> out;
    const LeafIterator end(&clPass);
    for (LeafIterator it(&clPass, 0.0); !(it == end); ++it)
    {
        // Neighbouring leaves share a point, so the first point is taken once: leaves A-B and B-C
        // give A, B, C. A pass without leaves gives an empty vector.
        if (out.empty())
            out.push_back((*it)->m_stAxis.stP1);
        out.push_back((*it)->m_stAxis.stP2);
    }
    return out;
}
} // namespace

// The turn angle of 2*pi/3 is 120 degrees: bCrossedPass ignores smaller heading errors.
CGuideAdaptiveCurve::CGuideAdaptiveCurve(int iZone, int iHemisphere)
    : CGuidelineBase(iZone, iHemisphere), CLineSimplifier(0.1), m_dTurnAngle(2.0 * std::numbers::pi / 3.0)
{
    m_iClass = I_CLASS_GUIDE_ADAPTIVECURVE;
}

// Has the signature of CGeoObjectSet::Factory, so it can be registered there for a start keyword.
std::unique_ptr<CGeoData> CGuideAdaptiveCurve::pclCreate(int iZone, int iHemisphere)
{
    return std::make_unique<CGuideAdaptiveCurve>(iZone, iHemisphere);
}

// Raw segments left from earlier marking must go, or the new pass would start with them. The two
// neighbour passes are not touched here.
void CGuideAdaptiveCurve::vStartRecording()
{
    m_clRawData.clear();
    m_bFirstMark = true;
    m_eMode = Recording;
    m_bHasLeftStart = false;
}

void CGuideAdaptiveCurve::vClear()
{
    m_pclLeft.reset();
    m_pclRight.reset();
    m_bFirstMark = true;
    m_lLeftPasses = 0;
    m_lRightPasses = 0;
    m_eMode = Idle;
    m_bHasLeftStart = false;
    CGuidelineBase::vClear();
}

void CGuideAdaptiveCurve::vSetBoomWidth(double dWidth)
{
    CGuidelineBase::vSetBoomWidth(dWidth);
    // Length over which bBuildNeighbourPasses straightens the end of a pass: 18 for a width of 6,
    // but 1.5 for a width of 0.4, where three widths would be just 1.2.
    m_dTrimDistance = std::max(3.0 * dWidth, 1.5);
}

// The shift is measured on the first recorded position before and after the base class has moved
// the list, so both passes follow by exactly the same amount.
bool CGuideAdaptiveCurve::bMoveAlong(double dHeading, double dDistance)
{
    const xy stBefore = pstFirst ? stXY(pstFirst->clPosition) : xy();
    if (!CGuidelineBase::bMoveAlong(dHeading, dDistance))
        return false;
    const xy stDelta = stXY(pstFirst->clPosition) - stBefore;
    if (m_pclLeft)
        m_pclLeft->vTranslate(stDelta);
    if (m_pclRight)
        m_pclRight->vTranslate(stDelta);
    return true;
}

// Thins the input by distance first, then by the simplifier. With a width of 6, the second segment
// has to end more than 3 from the start of the pass, and later ones more than 1 from the last raw
// end. A point that gets past these tests is fed to the simplifier, so calling this twice for one
// point changes the result; 1 from iAddPosition means the point is to be used.
bool CGuideAdaptiveCurve::bSkipPoint(const CPosition& clPos)
{
    const double w = m_dBoomWidth;
    const xy p = stXY(clPos);
    if (m_clRawData.size() == 1 && dDistance(p, m_clRawData.front().stP1) <= w / 2.0)
        return true;
    if (m_clRawData.size() > 1 && dDistance(p, m_clRawData.back().stP2) <= w / 6.0)
        return true;
    return iAddPosition(clPos, m_dSimplifierParam) != 1;
}

// The limit is on the squared length: a segment of 0.03 (0.0009) is dropped, one of 0.04 (0.0016)
// is kept. This also swallows the zero-length segment that arises when both points are the same.
void CGuideAdaptiveCurve::vAppendRaw(const xy& a, const xy& b)
{
    const line l(a, b);
    if (dLength2(l) > kMinSegment2)
        m_clRawData.push_back(l);
}

void CGuideAdaptiveCurve::vAddElement(const CPosition* pclPos)
{
    SV_ASSERT(m_dBoomWidth > 0);
    if (m_eMode != Recording)
        return;
    // Until a first segment exists the point is taken without bSkipPoint, which compares against
    // existing segments. The very first point has no predecessor and gives no segment.
    if (m_clRawData.empty() || !bSkipPoint(*pclPos))
    {
        if (pstLast)
            vAppendRaw(stXY(pstLast->clPosition), stXY(*pclPos));
        CGuidelineBase::vAddElement(pclPos, true);
    }
    // Once set, this stays set for the recording: the vehicle has been more than one boom width
    // away from the start, even if it comes back.
    if (!m_bHasLeftStart && !m_clRawData.empty())
        m_bHasLeftStart = dDistance(stXY(*pclPos), m_clRawData.front().stP1) > m_dBoomWidth;
}

// Turns the raw segments into one offset pass per side. Returns false, with the raw segments kept,
// when there are fewer than two. On true an output can still be null if its side yields no points,
// so callers check both pointers.
bool CGuideAdaptiveCurve::bBuildNeighbourPasses(std::unique_ptr<CStripTreeGuidance>& pclLeft,
                                                std::unique_ptr<CStripTreeGuidance>& pclRight)
{
    // Points the simplifier still holds back belong to the end of the pass and have to be joined
    // before the segments are counted.
    for (const CPosition& p : vecFlush())
    {
        const xy a = m_clRawData.empty() ? (pstLast ? stXY(pstLast->clPosition) : stXY(p)) : m_clRawData.back().stP2;
        vAppendRaw(a, stXY(p));
    }
    if (m_clRawData.size() < 2)
        return false;

    // A hook at the end of the pass (the turn into the headland) is straightened.
    const std::size_t n = m_clRawData.size();
    const xy E = m_clRawData.back().stP2;
    std::size_t i = n - 2;
    // Walks back over segments that end within the trim distance of the last point E. With 10
    // segments the walk starts at index 8; if it stops at 5, segments 0 to 5 stay and one straight
    // line to E replaces the other four. It never goes below index 2, so a short pass keeps its
    // first three segments.
    while (i >= 3 && dDistance(m_clRawData[i].stP2, E) <= m_dTrimDistance)
        --i;
    m_clRawData.resize(i + 1);
    m_clRawData.emplace_back(m_clRawData.back().stP2, E);

    for (ESide eSide : {Left, Right})
    {
        std::list<line> clOffset;
        vOffsetPass(m_clRawData.data(), m_clRawData.data() + m_clRawData.size(), m_dBoomWidth, eSide, clOffset,
                    kJoinRadius);
        std::vector<xy> clPoints;
        vLinesToPoints(clOffset.cbegin(), clOffset.cend(), clPoints);
        std::unique_ptr<CStripTreeGuidance>& pclOut = eSide == Left ? pclLeft : pclRight;
        if (!clPoints.empty())
            pclOut = std::make_unique<CStripTreeGuidance>(clPoints.data(), clPoints.data() + clPoints.size(),
                                                          kOffsetTolerance);
    }

    // The buffer and the mark are reset together, so that marking for the next pass begins at a
    // fresh point.
    m_clRawData.clear();
    m_bFirstMark = true;
    m_iDataState = I_DATA_CLOSED;
    vSetPosCount(
        static_cast<unsigned>((pclLeft ? pclLeft->iLeafCount() : 0) + (pclRight ? pclRight->iLeafCount() : 0)));
    return true;
}

// Ends the recording. Ended makes the next position update latch at whatever distance the vehicle
// is, and both pass counters start at 1.
void CGuideAdaptiveCurve::vEndCurve()
{
    std::unique_ptr<CStripTreeGuidance> pclLeft;
    std::unique_ptr<CStripTreeGuidance> pclRight;
    bBuildNeighbourPasses(pclLeft, pclRight);
    m_pclLeft = std::move(pclLeft);
    m_pclRight = std::move(pclRight);
    m_eMode = Ended;
    m_lLeftPasses = 1;
    m_lRightPasses = 1;
    m_bHasLeftStart = false;
    SV_ASSERT(m_pclLeft != nullptr);
    SV_ASSERT(m_pclRight != nullptr);
}

// Picks the nearer pass, the right one on a tie, and copies its guidance values into this object.
// Both passes must exist.
void CGuideAdaptiveCurve::vUpdateFromPasses(const CPosition& clPos, double dHeading, bool bAllowLatch)
{
    const xy p = stXY(clPos);
    line s;
    xy q;
    const double dl = m_pclLeft->dNearestSegment(p, s, q, true);
    const double dr = m_pclRight->dNearestSegment(p, s, q, true);
    m_iCurrentSide = dl < dr ? 0 : 1;
    CStripTreeGuidance* pclPass = pclCurrentStrip();
    // Direction may be fixed only close to the pass: with a width of 6, within 1.5 of it.
    pclPass->vUpdate(p, dHeading, bAllowLatch && std::min(dl, dr) <= kDirectionFactor * m_dBoomWidth);
    // Beyond the end of the pass the cross-track value is used in place of the distance to the
    // pass.
    m_dDistToLine = std::fabs(pclPass->m_bAtEnd ? pclPass->m_dCrossTrack : pclPass->m_dDistance);
    // The pass's side value as it stands: 1 (Right) means left of the pass or on it.
    m_eSide = static_cast<ESide>(pclPass->m_iSide);
    m_eDirection = pclPass->m_eDirection;
    m_dBearingToLine = pclPass->m_dBearingToLine;
}

// Latches onto the nearer pass and remembers on which side of each pass the vehicle is, as the
// sign of the signed distance. bCrossedPass later compares against these signs.
void CGuideAdaptiveCurve::vTryToLatch(const CPosition& clPos, double /*dHeading*/)
{
    SV_ASSERT(m_pclLeft != nullptr);
    SV_ASSERT(m_pclRight != nullptr);
    const xy p = stXY(clPos);
    line s;
    xy q;
    const double dl = m_pclLeft->dNearestSegment(p, s, q, false);
    const double dr = m_pclRight->dNearestSegment(p, s, q, false);
    const double dNear = kLatchFactor * m_dBoomWidth;
    // After Ended the vehicle latches at any distance; after Switched it must be near one pass,
    // with a width of 6 closer than 1.98.
    if (m_eMode != Ended && std::fabs(dl) >= dNear && std::fabs(dr) >= dNear)
        return;
    m_eMode = Latched;
    m_iCurrentSide = std::fabs(dl) < std::fabs(dr) ? 0 : 1;
    m_bLeftNegative = dl < 0.0;
    m_bRightNegative = dr < 0.0;
}

// True when the vehicle has turned by more than m_dTurnAngle against the pass, is far enough from
// it, and lies on the other side than the stored sign says. Heading error and distance are those
// of the pass's last vUpdate, so vUpdateFromPasses must run first. The negated comparisons make a
// NaN count as not crossed.
bool CGuideAdaptiveCurve::bCrossedPass(const xy& p) const
{
    const CStripTreeGuidance* pclPass = pclCurrentStrip();
    if (!(std::fabs(pclPass->m_dHeadingError) > m_dTurnAngle))
        return false;
    if (!(pclPass->m_dDistance > m_dCrossFactor * m_dBoomWidth))
        return false;
    line s;
    xy q;
    const bool bNegative = pclPass->dNearestSegment(p, s, q, false) < 0.0;
    const bool bAtLatch = m_iCurrentSide == 1 ? m_bRightNegative : m_bLeftNegative;
    return bNegative != bAtLatch;
}

// Collects the track driven along the latched pass, from which the next pass is built. The first
// call just sets the starting mark.
void CGuideAdaptiveCurve::vMarkForNextGuideline(const CPosition& clPos)
{
    const xy p = stXY(clPos);
    if (m_bFirstMark)
    {
        m_stLastMark = p;
        m_bFirstMark = false;
        return;
    }
    // bSkipPoint stands last because it feeds the simplifier. A refused point leaves m_stLastMark
    // where it was, so the next segment starts at the last accepted mark and the chain has no gap.
    if (!(dDistance2(p, m_stLastMark) > kMinSegment2) || empty() || bSkipPoint(clPos))
        return;
    const line stL(m_stLastMark, p);
    // A GPS jump back onto the last mark must not end the program: such a point is not marked.
    if (!(m_clRawData.empty() || dLength(stL) > kMarkedSegmentMin))
        return;
    m_clRawData.push_back(stL);
    m_stLastMark = p;
}

// Builds two passes from the marked track and puts the one nearer to the vehicle in place of the
// pass just driven; the other new one is dropped. The pass on the opposite side stays.
void CGuideAdaptiveCurve::vSwitchGuideline(const CPosition& clPos)
{
    SV_ASSERT(m_pclLeft != nullptr);
    SV_ASSERT(m_pclRight != nullptr);
    // Set before building: if a new pass is not available, the old passes remain and the next
    // update tries to latch onto them again.
    m_eMode = Switched;
    std::unique_ptr<CStripTreeGuidance> pclLeft;
    std::unique_ptr<CStripTreeGuidance> pclRight;
    bBuildNeighbourPasses(pclLeft, pclRight);
    if (!pclLeft || !pclRight)
        return;
    const xy p = stXY(clPos);
    line s;
    xy q;
    const double dl = pclLeft->dNearestSegment(p, s, q, true);
    const double dr = pclRight->dNearestSegment(p, s, q, true);
    std::unique_ptr<CStripTreeGuidance>& pclNearer = dl < dr ? pclLeft : pclRight;
    if (m_iCurrentSide == 1)
    {
        m_pclRight = std::move(pclNearer);
        ++m_lRightPasses;
    }
    else
    {
        m_pclLeft = std::move(pclNearer);
        ++m_lLeftPasses;
    }
    // The side is chosen anew, since the pass kept on the other side may now be the nearer one.
    const double dLeft = m_pclLeft->dNearestSegment(p, s, q, true);
    const double dRight = m_pclRight->dNearestSegment(p, s, q, true);
    m_iCurrentSide = dLeft < dRight ? 0 : 1;
    m_eMode = Latched;
}

void CGuideAdaptiveCurve::vHandleLatchedState(const CPosition& clPos, double dHeading, bool bAllowSwitch)
{
    SV_ASSERT(m_pclLeft != nullptr);
    SV_ASSERT(m_pclRight != nullptr);
    // Has to come first: bCrossedPass reads what this update leaves in the current pass.
    vUpdateFromPasses(clPos, dHeading, bAllowSwitch);
    if (bAllowSwitch)
    {
        if (bCrossedPass(stXY(clPos)))
            vSwitchGuideline(clPos);
        else
            vMarkForNextGuideline(clPos);
    }
    SV_ASSERT(m_pclLeft != nullptr);
    SV_ASSERT(m_pclRight != nullptr);
}

void CGuideAdaptiveCurve::vUpdatePosition(const CPosition& clPos, double dHeading, bool bAllowSwitch)
{
    switch (m_eMode)
    {
    case Ended:
    case Switched:
        vTryToLatch(clPos, dHeading);
        // The mode is read after vTryToLatch, so a position that has just latched may already fix
        // the direction. Without a latch the distances are still refreshed.
        vUpdateFromPasses(clPos, dHeading, m_eMode == Latched);
        break;
    case Latched:
        vHandleLatchedState(clPos, dHeading, bAllowSwitch);
        break;
    default:
        break;
    }
}

// Refreshes the guidance values without marking or switching, though a pass that is not yet
// latched can still be latched here.
void CGuideAdaptiveCurve::vTrackPosition(const CPosition& clPos, double dHeading)
{
    vUpdatePosition(clPos, dHeading, false);
}

// The result is false even after a switch; the change shows in the pass counters.
bool CGuideAdaptiveCurve::bUpdateAndSwitch(const CPosition& clPos, double dHeading)
{
    vUpdatePosition(clPos, dHeading, true);
    return false;
}

double CGuideAdaptiveCurve::dDistanceToPoint(const CPosition& clPos) const
{
    SV_ASSERT(pclCurrentStrip() != nullptr);
    line s;
    xy q;
    return pclCurrentStrip()->dNearestSegment(stXY(clPos), s, q, true);
}

bool CGuideAdaptiveCurve::bInProperArea(const xy& p) const
{
    SV_ASSERT(pclCurrentStrip() != nullptr);
    return pclCurrentStrip()->bInProperArea(p);
}

// Vector from the point to the nearest point on the current pass, or a default vector while there
// is no pass.
SVector CGuideAdaptiveCurve::stVectorToPass(const xy& p)
{
    const CStripTreeGuidance* pclPass = pclCurrentStrip();
    if (!pclPass)
        return SVector();
    line s;
    xy q;
    pclPass->dNearestSegment(p, s, q, true);
    return SVector(p, q);
}

// Fills the list with the parts of the current pass inside the window, and returns their number.
// An end of the pass that lies in the window is prolonged by the window's diagonal, the longest
// straight run inside it, so that the line reaches the edge.
int CGuideAdaptiveCurve::iFindGuideSegments(const Guidance::CWindow& stWindow, Guidance::CSegmentList& clList) const
{
    clList.clear();
    const CStripTreeGuidance* pclPass = pclCurrentStrip();
    if (!pclPass)
        return 0;
    const double dDiagonal = stWindow.dDiagonal();
    if (stWindow.bContains(pclPass->stFrontPoint()))
        Guidance::vGetGuideSegments(stWindow, pclPass->stEndExtension(false, dDiagonal), false, clList);
    const LeafIterator end(pclPass);
    for (LeafIterator it(pclPass, 0.0); !(it == end); ++it)
        Guidance::vGetGuideSegments(stWindow, (*it)->m_stAxis, false, clList);
    if (stWindow.bContains(pclPass->stBackPoint()))
        Guidance::vGetGuideSegments(stWindow, pclPass->stEndExtension(true, dDiagonal), false, clList);
    // The window shows nothing of the pass itself, so the extension of the end nearer to the
    // window is tried.
    if (clList.empty())
    {
        // The window's first corner stands for it.
        const bool bBack =
            dDistance2(stWindow.A, pclPass->stBackPoint()) < dDistance2(stWindow.A, pclPass->stFrontPoint());
        Guidance::vGetGuideSegments(stWindow, pclPass->stEndExtension(bBack, dDiagonal), false, clList);
    }
    return static_cast<int>(clList.size());
}

// For ID 7, width 6, one pass per side and an active guide, the keyword is followed by
// 7,6.00000,1,1,0,1 and an empty quoted name. The fixed 0 is read back and ignored by
// iGetFromFile.
void CGuideAdaptiveCurve::vWriteStart(CAgFile* pclFile)
{
    const char* pcKeyword = m_iVersion < 3 ? CKeyword::START_ADAPTIVECURVE_U : CKeyword::START_ADAPTIVECURVE;
    // The name is never stored with this guide.
    const CTString strLine = CTString::format(
        "%s,%d,%6.5f,%ld,%ld,%ld,%d,\"%s\"", pcKeyword, static_cast<int>(uiGetID()), m_dBoomWidth,
        static_cast<long>(m_lLeftPasses), static_cast<long>(m_lRightPasses), 0L, m_bActive ? 1 : 0, "");
    m_iElementResult = pclFile->iPutString(strLine.c_str(), 1);
}

// The keyword depends on m_iWriteSide, which iWritePass sets beforehand; the outcome is left in
// m_iElementResult.
void CGuideAdaptiveCurve::vWriteElement(CAgFile* pclFile, CPosition* pclPos)
{
    CPosition::SLatLonPos stLL;
    if (pclPos->iGetLatLonPos(&stLL) != 0)
    {
        m_iElementResult = CAgFile::I_RES_NO_POSITION;
        return;
    }
    const char* pcKeyword = m_iWriteSide == 1 ? CKeyword::ADAPTIVECURVE_RIGHT : CKeyword::ADAPTIVECURVE_LEFT;
    const std::string strSuffix = std::string(",").append(std::to_string(uiGetID()));
    m_iElementResult = pclFile->iPutKeyedPosString(pcKeyword, &stLL, strSuffix.c_str());
}

// Goes on after a failing point and returns the last error, whereas iWritePass stops at its first.
int CGuideAdaptiveCurve::iWriteMiddle(CAgFile* pclFile)
{
    int iResult = 0;
    const std::string strSuffix = std::string(",").append(std::to_string(uiGetID()));
    for (const SListElement* n = pstFirst; n; n = n->pstNext)
    {
        CPosition::SLatLonPos stLL;
        const int r = n->clPosition.iGetLatLonPos(&stLL) != 0
                          ? CAgFile::I_RES_NO_POSITION
                          : pclFile->iPutKeyedPosString(CKeyword::ADAPTIVECURVE_MAIN, &stLL, strSuffix.c_str());
        if (r != 0)
            iResult = r;
    }
    return iResult;
}

int CGuideAdaptiveCurve::iWritePass(CAgFile* pclFile, const CStripTreeGuidance& clPass, int iSide)
{
    m_iWriteSide = iSide;
    // Pass points are plain x and y. The first recorded position supplies the other UTM fields,
    // and a copy of it carries each point to the file.
    CPosition::SUTMPos stUtm;
    if (pstFirst)
        pstFirst->clPosition.iGetUTMPos(&stUtm);
    for (const xy& p : clPassPoints(clPass))
    {
        stUtm.dEasting = p.x;
        stUtm.dNorthing = p.y;
        CPosition clPos = pstFirst ? pstFirst->clPosition : CPosition();
        clPos.vSetUTMPos(stUtm);
        vWriteElement(pclFile, &clPos);
        if (m_iElementResult != 0)
            return m_iElementResult;
    }
    return 0;
}

// Writes start, driven points, right pass, left pass and end, stopping at the first part that
// fails. A guide that is not closed or lacks a pass gives I_RES_NO_DATA before anything is
// written.
int CGuideAdaptiveCurve::iWriteToFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CBasicFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Write));
    if (eGetState() != I_DATA_CLOSED || !m_pclLeft || !m_pclRight)
        return I_RES_NO_DATA;
    vWriteStart(pclFile);
    if (m_iElementResult != 0)
        return m_iElementResult;
    int iResult = iWriteMiddle(pclFile);
    if (iResult != 0)
        return iResult;
    if ((iResult = iWritePass(pclFile, *m_pclRight, 1)) != 0)
        return iResult;
    if ((iResult = iWritePass(pclFile, *m_pclLeft, 0)) != 0)
        return iResult;
    const CTString strEnd = CTString::format("%s,%d", CKeyword::END_ADAPTIVECURVE, static_cast<int>(uiGetID()));
    return pclFile->iPutString(strEnd.c_str(), 1);
}

// Reads the records up to the end keyword and rebuilds both passes from their stored points rather
// than from the driven ones.
int CGuideAdaptiveCurve::iGetFromFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CBasicFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Read));
    char acLine[CAgFile::I_LINE_BUFFER];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
        return CBasicFile::I_RES_CANT_READ;
    int iID = 0;
    double dWidth = 0.0;
    int iLeft = 0, iRight = 0, iIgnored = 0, iActive = 0;
    // Three characters identify the keyword and the numbers start at offset 7. The length test
    // comes before the scan, so that the scan never starts beyond the end of the line.
    if (std::strncmp(acLine, CKeyword::START_ADAPTIVECURVE, 3) != 0 || std::strlen(acLine) <= 9 ||
        std::sscanf(acLine + 7, "%d,%lf,%d,%d,%d,%d", &iID, &dWidth, &iLeft, &iRight, &iIgnored, &iActive) != 6)
        return CBasicFile::I_RES_CANT_READ;
    // A width of zero or less would put both passes onto the driven one and stop recording.
    if (!(dWidth > 0.0))
        return CBasicFile::I_RES_CANT_READ;
    vSetID(static_cast<unsigned>(iID));
    // Must precede the points, since vAddElement needs a positive width.
    vSetBoomWidth(dWidth);
    m_bActive = iActive != 0;
    m_lLeftPasses = iLeft;
    m_lRightPasses = iRight;

    std::vector<xy> clLeft;
    std::vector<xy> clRight;
    bool bMiddle = false, bLeft = false, bRight = false;
    int iEnded = 0;
    for (;;)
    {
        const int r = pclFile->iGetString(acLine, CDefine::I_MAXLENGTH);
        if (r != 0)
        {
            // Reading stops here, but the code is kept: what has been read so far may still make
            // usable passes.
            iEnded = r;
            break;
        }
        if (std::strncmp(acLine, CKeyword::END_ADAPTIVECURVE, 3) == 0)
            break;
        char acKeyword[CAgFile::I_KEYWORD_BUFFER];
        char acRest[CAgFile::I_LINE_BUFFER];
        CPosition::SLatLonPos stLL;
        const int iParsed = CAgFile::iParseKeyedPosString(acLine, acKeyword, &stLL, acRest);
        if (iParsed != 0)
        {
            iEnded = iParsed;
            break;
        }
        CPosition clPos;
        if (!clPos.vSetLatLonPos(stLL))
        {
            iEnded = CAgFile::I_RES_NO_POSITION;
            break;
        }
        // The third character of the keyword tells the kind: M for driven points, L for the left
        // pass, otherwise the right pass.
        if (acKeyword[2] == 'M')
        {
            bMiddle = true;
            // vAddElement ignores points in any other mode.
            m_eMode = Recording;
            vAddElement(&clPos);
        }
        else if (acKeyword[2] == 'L')
        {
            bLeft = true;
            clLeft.push_back(stXY(clPos));
        }
        else
        {
            bRight = true;
            clRight.push_back(stXY(clPos));
        }
    }

    // A record that ended properly but lacks one of the three kinds is discarded as a whole. After
    // a read error this test is passed over.
    if ((!bMiddle || !bLeft || !bRight) && iEnded == 0)
    {
        vClear();
        return CBasicFile::I_RES_BAD_RECORD;
    }
    // A pass needs two points to have a segment.
    if (clLeft.size() < 2 || clRight.size() < 2)
        return CBasicFile::I_RES_CANT_READ;
    // The stored points are the leaves of a pass that was already built once, so no tolerance is
    // applied again.
    m_pclLeft = std::make_unique<CStripTreeGuidance>(clLeft.data(), clLeft.data() + clLeft.size(), 0.0);
    m_pclRight = std::make_unique<CStripTreeGuidance>(clRight.data(), clRight.data() + clRight.size(), 0.0);
    vSetPosCount(static_cast<unsigned>(m_pclLeft->iLeafCount() + m_pclRight->iLeafCount()));
    m_eMode = Ended;
    // The passes are in place by now, but the guide is not marked closed and the caller gets the
    // error.
    if (iEnded != 0)
        return iEnded;
    m_bFirstMark = false;
    m_iDataState = I_DATA_CLOSED;
    m_pclLeft->vDump();
    m_pclRight->vDump();
    return 0;
}
