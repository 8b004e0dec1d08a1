/*
 * Builds and edits a doubly linked list of positions whose nodes sit in a deque, and keeps the
 * extremes, the path length and two walking cursors in step with it. Tail and cursors are
 * addresses of links, not of nodes, so the head link serves an empty list and a cursor at the end
 * sees a position appended later. Appending updates extremes and length step by step and can
 * stream the position to a file; removing the last position works both out afresh. A closed object
 * takes no more positions until vClear resets its state.
 */
#include "AgData/CGeoDataSet.h"

#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>

namespace
{
bool bHasData(const CPosition& p)
{
    return p.bTestFlag(CPosition::BIT_HAVE_DATA);
}

double dPointDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// Distance from (px, py) to the nearest point of the segment (x1, y1)-(x2, y2), by projection on
// its direction: a slope and intercept lose every digit for a nearly north-south segment at UTM
// magnitudes.
double dSegmentDistance(double px, double py, double x1, double y1, double x2, double y2)
{
    xy stFoot;
    return std::sqrt(CompGeom::Primitives::dNearestPointDistance2(line(xy(x1, y1), xy(x2, y2)), xy(px, py), stFoot));
}
} // namespace

CGeoDataSet::CGeoDataSet(int iZone, int iHemisphere) : CGeoData(iZone, iHemisphere) {}

// GeoData is a virtual base, so this constructor has to copy it itself. The file pointer is not
// copied: a copy in stream mode needs a file from vSetWriteMode before its first append.
CGeoDataSet::CGeoDataSet(const CGeoDataSet& o)
    : GeoData(o), CGeoData(o), m_uiID(o.m_uiID), m_iWriteMode(o.m_iWriteMode), m_uiPosIndex(o.m_uiPosIndex),
      m_uiDrawIndex(o.m_uiDrawIndex), m_dLength(o.m_dLength), m_dLastX(o.m_dLastX), m_dLastY(o.m_dLastY)
{
    SListElement** ppstLink = &pstFirst;
    for (const SListElement* p = o.pstFirst; p; p = p->pstNext)
    {
        // pstLast still names the node copied before, which becomes the new node's pstPrev.
        SListElement* n = &m_nodes.emplace_back(SListElement{p->clPosition, pstLast, nullptr});
        *ppstLink = n;
        pstLast = n;
        ppstLink = &n->pstNext;
    }
    uiCount = o.uiCount;
    // The source's links are addresses inside its own nodes, so each is carried over as an index.
    // With three nodes the tail has index 3, which leads to the pstNext of the third copy; index 0
    // leads to this object's pstFirst.
    m_ppstPrevTail = ppstLinkAt(o.uiLinkIndex(o.m_ppstPrevTail));
    m_ppstTail = ppstLinkAt(o.uiLinkIndex(o.m_ppstTail));
    m_ppstPosPtr = ppstLinkAt(o.uiLinkIndex(o.m_ppstPosPtr));
    m_ppstDrawPtr = ppstLinkAt(o.uiLinkIndex(o.m_ppstDrawPtr));
    m_ppstLastDrawn = ppstLinkAt(o.uiLinkIndex(o.m_ppstLastDrawn));
    // The extreme nodes must be nodes of this list too, so they are found again rather than
    // copied.
    for (SListElement* p = pstFirst; p; p = p->pstNext)
        if (bHasData(p->clPosition))
            CGeoDataSet::vUpdateExtents(p);
}

// The write mode is still I_WRITE_NONE here, so the appends never reach the pure virtual write
// methods during construction.
CGeoDataSet::CGeoDataSet(const CGeoData* pclSource) : CGeoData(0, 0)
{
    const auto* pclSet = dynamic_cast<const CGeoDataSet*>(pclSource);
    SV_ASSERT(pclSet != nullptr);
    for (const SListElement* p = pclSet->pstFirst; p; p = p->pstNext)
        CGeoDataSet::vAddElement(&p->clPosition, true);
    // Set after the loop, because vAddElement refuses a closed object and sets the state to
    // partial.
    m_iDataState = I_DATA_CLOSED;
}

CGeoDataSet::~CGeoDataSet()
{
    vFreeNodes();
}

// Leaves the tail, the cursors and the extremes pointing at freed nodes; vClear resets them right
// afterwards.
void CGeoDataSet::vFreeNodes()
{
    m_nodes.clear();
    pstFirst = nullptr;
    pstLast = nullptr;
}

unsigned CGeoDataSet::uiLinkIndex(SListElement* const* ppstLink) const
{
    if (ppstLink == &pstFirst)
        return 0;
    unsigned i = 1;
    for (const SListElement* p = pstFirst; p; p = p->pstNext, ++i)
        if (ppstLink == &p->pstNext)
            return i;
    SV_FAIL("link of this list");
}

CGeoDataSet::SListElement** CGeoDataSet::ppstLinkAt(unsigned uiIndex)
{
    SListElement** ppstLink = &pstFirst;
    // An index beyond the list stops at the last link instead of following null.
    for (unsigned i = 0; i < uiIndex && *ppstLink; ++i)
        ppstLink = &(*ppstLink)->pstNext;
    return ppstLink;
}

// A null file keeps the one set before, so the mode can change alone.
void CGeoDataSet::vSetWriteMode(int iMode, CAgFile* pclNewFile)
{
    m_iWriteMode = iMode;
    if (pclNewFile)
        m_pclFile = pclNewFile;
}

// The extremes are chosen by easting and northing; mode 1 converts those four nodes to latitude
// and longitude. If no position has data, the caller's structure stays as it was, which
// CGeoObjectSet::vGetExtents relies on.
void CGeoDataSet::vGetExtents(SExtents* pstExtents, int iMode) const
{
    SV_ASSERT(uiCount);
    if (!m_pstNorth)
        return; // no position holds coordinates
    if (iMode == 1)
    {
        CPosition::SLatLonPos n, s, w, e;
        m_pstNorth->clPosition.iGetLatLonPos(&n);
        m_pstSouth->clPosition.iGetLatLonPos(&s);
        m_pstWest->clPosition.iGetLatLonPos(&w);
        m_pstEast->clPosition.iGetLatLonPos(&e);
        pstExtents->dNorth = n.dLat;
        pstExtents->dSouth = s.dLat;
        pstExtents->dWest = w.dLong;
        pstExtents->dEast = e.dLong;
        return;
    }
    pstExtents->dNorth = m_pstNorth->clPosition.dGetNorthing();
    pstExtents->dSouth = m_pstSouth->clPosition.dGetNorthing();
    pstExtents->dWest = m_pstWest->clPosition.dGetEasting();
    pstExtents->dEast = m_pstEast->clPosition.dGetEasting();
}

// Counts positions without the data flag as well; on an empty list the array is left alone.
int CGeoDataSet::iGetAltitudeRange(double adMinMax[2])
{
    if (!pstFirst)
        return I_RES_NOT_SUPPORTED;
    double dMin = pstFirst->clPosition.fGetAltitude();
    double dMax = dMin;
    for (const SListElement* p = pstFirst; p; p = p->pstNext)
    {
        dMin = std::min(dMin, static_cast<double>(p->clPosition.fGetAltitude()));
        dMax = std::max(dMax, static_cast<double>(p->clPosition.fGetAltitude()));
    }
    adMinMax[0] = dMin;
    adMinMax[1] = dMax;
    return 0;
}

// vUpdateExtents can only widen the extremes, so they are emptied first. The position cursor
// starts again as a side effect, which ends a walk in progress.
void CGeoDataSet::vRecomputeExtents()
{
    m_pstWest = m_pstEast = m_pstNorth = m_pstSouth = nullptr;
    vRewindPosPtr();
    for (SListElement* p = *m_ppstPosPtr; p; p = p->pstNext)
        if (bHasData(p->clPosition))
            vUpdateExtents(p);
    vRewindPosPtr();
}

// The first node becomes all four extremes, and a null m_pstNorth stands for none yet. The
// comparisons are strict, so the earliest of several equal positions stays.
void CGeoDataSet::vUpdateExtents(SListElement* pstNode)
{
    const double x = pstNode->clPosition.dGetEasting();
    const double y = pstNode->clPosition.dGetNorthing();
    if (!m_pstNorth)
    {
        m_pstWest = m_pstEast = m_pstNorth = m_pstSouth = pstNode;
        return;
    }
    if (x < m_pstWest->clPosition.dGetEasting())
        m_pstWest = pstNode;
    if (x > m_pstEast->clPosition.dGetEasting())
        m_pstEast = pstNode;
    if (y > m_pstNorth->clPosition.dGetNorthing())
        m_pstNorth = pstNode;
    if (y < m_pstSouth->clPosition.dGetNorthing())
        m_pstSouth = pstNode;
}

void CGeoDataSet::vAddElement(const CPosition* pclPos, bool bUpdateExtents)
{
    SV_ASSERT(I_DATA_CLOSED != eGetState());
    m_iDataState = I_DATA_PARTIAL;
    ++uiCount;
    // Taken before the tail moves on, so it keeps the link that leads to the new node.
    m_ppstPrevTail = m_ppstTail;
    SListElement* n = &m_nodes.emplace_back(SListElement{*pclPos, pstLast, nullptr});
    *m_ppstTail = n;
    pstLast = n;
    m_ppstTail = &n->pstNext;
    const bool bData = bHasData(*pclPos);
    if (bData && bUpdateExtents)
        vUpdateExtents(n);
    // The start record goes out before the first element, and the file must have been set by then.
    if (m_iWriteMode == I_WRITE_STREAM)
    {
        SV_ASSERT(m_pclFile);
        if (uiCount == 1)
            vWriteStart(m_pclFile);
        vWriteElement(m_pclFile, &n->clPosition);
    }
    if (bData)
    {
        // The first position only sets the starting point. From (0, 0) to (3, 4) the length grows
        // by 5.
        if (uiCount > 1)
            m_dLength += dPointDistance(m_dLastX, m_dLastY, pclPos->dGetEasting(), pclPos->dGetNorthing());
        m_dLastX = pclPos->dGetEasting();
        m_dLastY = pclPos->dGetNorthing();
    }
}

void CGeoDataSet::vRemoveLast()
{
    if (uiCount > 0 || pstFirst)
    {
        SV_ASSERT(nullptr != pstFirst);
        SListElement** ppstToLast = &pstFirst;
        SListElement** ppstToPrev = nullptr;
        // Walking by links makes a single node no special case: ppstToLast then stays at pstFirst
        // and ppstToPrev stays null.
        while ((*ppstToLast)->pstNext)
        {
            ppstToPrev = ppstToLast;
            ppstToLast = &(*ppstToLast)->pstNext;
        }
        // The cursor tests below must come before pop_back, since a cursor behind this node points
        // into the node itself.
        SListElement* pstGone = *ppstToLast;
        // Cursors that stand at the removed node or behind it start again.
        if (*m_ppstPosPtr == pstGone || m_ppstPosPtr == &pstGone->pstNext)
            vRewindPosPtr();
        if (*m_ppstDrawPtr == pstGone || m_ppstDrawPtr == &pstGone->pstNext || *m_ppstLastDrawn == pstGone ||
            m_ppstLastDrawn == &pstGone->pstNext)
            vRewindDrawPtr();
        // The new end must be known before the node is destroyed, because it is read from pstGone.
        pstLast = pstGone->pstPrev;
        *ppstToLast = nullptr;
        SV_ASSERT(&m_nodes.back() == pstGone);
        m_nodes.pop_back();
        m_ppstTail = ppstToLast;
        m_ppstPrevTail = ppstToPrev ? ppstToPrev : &pstFirst;
        if (uiCount > 0)
            --uiCount;
    }
    // The removed node may have been an extreme and its leg was part of the length, so neither can
    // be kept.
    vRecomputeExtents();
    vRecomputeLength();
}

void CGeoDataSet::vRecomputeLength()
{
    m_dLength = 0.0;
    m_dLastX = m_dLastY = 0.0;
    const SListElement* pstPrevData = nullptr;
    for (const SListElement* p = pstFirst; p; p = p->pstNext)
    {
        if (!bHasData(p->clPosition))
            continue;
        // Each leg joins neighbouring positions that have data: in A, no data, C the distance from
        // A to C is added.
        if (pstPrevData)
            m_dLength += dPointDistance(pstPrevData->clPosition.dGetEasting(), pstPrevData->clPosition.dGetNorthing(),
                                        p->clPosition.dGetEasting(), p->clPosition.dGetNorthing());
        pstPrevData = p;
    }
    if (pstLast)
    {
        m_dLastX = pstLast->clPosition.dGetEasting();
        m_dLastY = pstLast->clPosition.dGetNorthing();
    }
}

void CGeoDataSet::vRewindPosPtr()
{
    m_ppstPosPtr = &pstFirst;
    m_uiPosIndex = 0;
}

void CGeoDataSet::vRewindDrawPtr()
{
    m_ppstDrawPtr = &pstFirst;
    m_ppstLastDrawn = &pstFirst;
    m_uiDrawIndex = 0;
}

// The pointer handed out leads into the list and is valid only while that node exists. At the end
// the output and the index stay unchanged.
unsigned CGeoDataSet::uiGetNextPosition(CPosition** ppclPos)
{
    SListElement** ppstPointer = m_ppstPosPtr;
    if (!*ppstPointer)
        return 0;
    SV_ASSERT((*ppstPointer)->clPosition.iGetUTMZone());
    *ppclPos = &(*ppstPointer)->clPosition;
    m_ppstPosPtr = &(*ppstPointer)->pstNext;
    return ++m_uiPosIndex;
}

unsigned CGeoDataSet::uiGetNextPosition(CPosition* pclPos)
{
    CPosition* p = nullptr;
    const unsigned ui = uiGetNextPosition(&p);
    if (ui)
        *pclPos = *p;
    return ui;
}

unsigned CGeoDataSet::uiGetNextPosToDraw(CPosition** ppclPos)
{
    ++m_uiDrawIndex;
    // Drawing stops at uiCount even if the links go further: with the count set to 2 on a list of
    // five, the third call returns 0.
    if (!*m_ppstDrawPtr || m_uiDrawIndex > uiCount)
        return 0;
    SV_ASSERT((*m_ppstDrawPtr)->clPosition.iGetUTMZone());
    m_ppstLastDrawn = m_ppstDrawPtr;
    *ppclPos = &(*m_ppstDrawPtr)->clPosition;
    m_ppstDrawPtr = &(*m_ppstDrawPtr)->pstNext;
    return m_uiDrawIndex;
}

unsigned CGeoDataSet::uiGetNextPosToDraw(double& dEasting, double& dNorthing)
{
    CPosition* p = nullptr;
    const unsigned ui = uiGetNextPosToDraw(&p);
    if (ui)
    {
        dEasting = p->dGetEasting();
        dNorthing = p->dGetNorthing();
    }
    return ui;
}

unsigned CGeoDataSet::uiGetNextPosToDraw(double adPair[2])
{
    return uiGetNextPosToDraw(adPair[0], adPair[1]);
}

// Only one step is remembered, so a draw call has to come between two of these. After position 3
// the index drops to 2, and the next call returns 3 with the same position.
void CGeoDataSet::vStepBackDraw()
{
    if (m_uiDrawIndex > 0)
    {
        --m_uiDrawIndex;
        m_ppstDrawPtr = m_ppstLastDrawn;
    }
}

double CGeoDataSet::dGetDist(double dEasting, double dNorthing) const
{
    SV_ASSERT(uiCount);
    // One position has no segment, so its own distance is the answer.
    if (uiCount == 1 || !pstFirst->pstNext)
        return dPointDistance(dEasting, dNorthing, pstFirst->clPosition.dGetEasting(),
                              pstFirst->clPosition.dGetNorthing());
    double dBest = 1e9;
    for (const SListElement* p = pstFirst; p->pstNext; p = p->pstNext)
    {
        const CPosition& a = p->clPosition;
        const CPosition& b = p->pstNext->clPosition;
        dBest = std::min(dBest, dSegmentDistance(dEasting, dNorthing, a.dGetEasting(), a.dGetNorthing(),
                                                 b.dGetEasting(), b.dGetNorthing()));
    }
    return dBest;
}

// With both flags false each vertex counts; otherwise only the ends asked for.
double CGeoDataSet::dGetVertexDist(double dEasting, double dNorthing, bool bFirst, bool bLast) const
{
    SV_ASSERT(uiCount);
    double dBest = 1e9;
    for (const SListElement* p = pstFirst; p; p = p->pstNext)
    {
        const bool bChosen = (!bFirst && !bLast) || (bFirst && p == pstFirst) || (bLast && p == pstLast);
        if (bChosen)
            dBest = std::min(
                dBest, dPointDistance(dEasting, dNorthing, p->clPosition.dGetEasting(), p->clPosition.dGetNorthing()));
    }
    return dBest;
}

void CGeoDataSet::vClear()
{
    vFreeNodes();
    uiCount = 0;
    m_uiPosIndex = 0;
    m_uiDrawIndex = 0;
    // These links pointed into the freed nodes and must lead back to the head before anything is
    // appended.
    m_ppstPrevTail = m_ppstTail = m_ppstPosPtr = m_ppstDrawPtr = m_ppstLastDrawn = &pstFirst;
    m_pstWest = m_pstEast = m_pstNorth = m_pstSouth = nullptr;
    m_dLength = 0.0;
    m_dLastX = m_dLastY = 0.0;
    m_iDataState = I_DATA_NONE;
}

bool CGeoDataSet::bAddIfTurned(const CPosition* pclPos, float fTolerance)
{
    if (pstLast && pclPos->dGetEasting() == pstLast->clPosition.dGetEasting() &&
        pclPos->dGetNorthing() == pstLast->clPosition.dGetNorthing())
        return false;
    if (fTolerance >= 0.01F && uiCount >= 2 && pstLast->pstPrev)
    {
        const line l(pstLast->pstPrev->clPosition.stGetXY(), pstLast->clPosition.stGetXY());
        const bool bOff = std::fabs(CompGeom::Primitives::dSignedDistance(pclPos->stGetXY(), l)) > fTolerance;
        // If the last two lie far apart, a position on their line is kept all the same, which
        // bounds how long thinning goes on.
        const bool bFarApart = CompGeom::Primitives::dDistance2(l.stP1, l.stP2) > 100.0;
        if (!bOff && !bFarApart)
            return false;
    }
    vAddElement(pclPos);
    return true;
}

// From (100, 200) to (103, 198) each position shifts by (3, -2). The return value tells whether
// any coordinates really changed.
bool CGeoDataSet::bMoveBy(const CPosition* pclFrom, const CPosition* pclTo)
{
    const xy d = pclTo->stGetXY() - pclFrom->stGetXY();
    bool bChanged = false;
    for (SListElement* p = pstFirst; p; p = p->pstNext)
    {
        // The new value starts fresh and takes only the coordinates from the old position.
        CPosition moved;
        moved.iFlagState(CPosition::BIT_HAVE_DATA, CDefine::I_BIT_SET_ON);
        moved += p->clPosition.stGetXY() + d;
        if (!(moved.stGetXY() == p->clPosition.stGetXY()))
        {
            p->clPosition = moved;
            bChanged = true;
        }
    }
    if (bChanged)
        vRecomputeExtents();
    return bChanged;
}

// Moves the first position by heading and distance, then applies that offset to the whole list, so
// its shape stays.
bool CGeoDataSet::bMoveAlong(double dHeading, double dDistance)
{
    if (!pstFirst)
        return false;
    CPosition clTo = pstFirst->clPosition;
    clTo.vMovePolar(dHeading, dDistance);
    const CPosition clFrom = pstFirst->clPosition;
    return bMoveBy(&clFrom, &clTo);
}

// Equality includes the state of both walks: two lists with the same positions differ if only one
// has been partly read.
bool CGeoDataSet::operator==(const CGeoDataSet& o) const
{
    if (m_uiID != o.m_uiID || m_iWriteMode != o.m_iWriteMode || std::fabs(m_dLength - o.m_dLength) > 0.0001 ||
        std::fabs(m_dLastX - o.m_dLastX) > 0.0001 || std::fabs(m_dLastY - o.m_dLastY) > 0.0001 ||
        uiCount != o.uiCount || !GeoData::operator==(o))
        return false;
    const SListElement* a = pstFirst;
    const SListElement* b = o.pstFirst;
    for (; a && b; a = a->pstNext, b = b->pstNext)
        if (!(a->clPosition == b->clPosition))
            return false;
    if (a || b)
        return false;
    // Nodes of two lists never share an address, so the positions they hold are compared; two
    // nulls match.
    auto samePos = [](const SListElement* x, const SListElement* y)
    { return (!x && !y) || (x && y && x->clPosition == y->clPosition); };
    return samePos(m_pstWest, o.m_pstWest) && samePos(m_pstEast, o.m_pstEast) && samePos(m_pstNorth, o.m_pstNorth) &&
           samePos(m_pstSouth, o.m_pstSouth) && samePos(*m_ppstPosPtr, *o.m_ppstPosPtr) &&
           samePos(*m_ppstDrawPtr, *o.m_ppstDrawPtr);
}
