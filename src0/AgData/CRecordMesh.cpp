/*
 * Sorts record segments into a tree of square grids so that the ones near a point are found
 * without scanning the records. vAddSeg enlarges the tree until it encloses a segment's swath,
 * then links the segment into each cell its box covers. A query collects distinct segments from a
 * block of cells into a shared result list, and bIsApplied tests a point against that list, so a
 * query around the point has to come first. Records and their elements are only pointed to: they
 * must stay alive and in place while the mesh is in use.
 */
#include "AgData/CRecordMesh.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolylineRecord.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{
// Where the next applied test starts: near the last hit, so that consecutive positions find their
// swath quickly.
int g_iStartOffset = 0;
} // namespace

CRecordMesh::CRecordMesh(double dCellSize) : m_vpstResults(I_MAX_RESULTS, nullptr), m_dCellSize(dCellSize)
{
    SV_ASSERT(dCellSize > 0.0);
}

CRecordMesh::~CRecordMesh()
{
    vClear();
}

std::unique_ptr<CRecordMesh::SLevel> CRecordMesh::pclNewLevel(bool bFinest)
{
    // A new variant holds its first alternative, a table of null finer levels; the finest level is
    // switched to segment lists. The alternative in use is how vFreeLevel tells them apart.
    auto pclLevel = std::make_unique<SLevel>();
    if (bFinest)
        pclLevel->cells.emplace<SegmentCells>();
    return pclLevel;
}

// Recursion goes only as deep as the grid has levels.
void CRecordMesh::vFreeLevel(SLevel& stLevel)
{
    if (auto* pCells = std::get_if<LevelCells>(&stLevel.cells))
    {
        for (std::unique_ptr<SLevel>& pclFiner : *pCells)
            if (pclFiner)
                vFreeLevel(*pclFiner);
        return;
    }
    // A segment list is freed one node at a time: a long one must not free itself recursively.
    for (std::unique_ptr<SSegNode>& pstHead : std::get<SegmentCells>(stLevel.cells))
        while (pstHead)
            pstHead = std::move(pstHead->pstNext);
}

void CRecordMesh::vClear()
{
    if (paiMesh)
        vFreeLevel(*paiMesh);
    // The corner coordinates are left as they are: vAddSeg sets them afresh when it finds no mesh.
    // The result count must go to 0, because the stored results point into the freed lists.
    paiMesh.reset();
    m_iDepth = 0;
    m_llCellsPerSide = 0;
    m_iResultCount = 0;
}

// Makes the present grid one cell, row r and column c, of a new root 100 times as wide. Rows count
// from the north, columns from the west. A grid from 0 to 100 both ways put at (50,50) then spans
// x -5000 to 5000 and y -4900 to 5100; existing cells keep their place on the ground.
void CRecordMesh::vGrow(int r, int c)
{
    std::unique_ptr<SLevel> pclRoot = pclNewLevel(false);
    std::get<LevelCells>(pclRoot->cells)[static_cast<std::size_t>(r + I_SIDE * c)] = std::move(paiMesh);
    paiMesh = std::move(pclRoot);
    const double S = m_dMaxX - m_dMinX;
    m_dMinX -= c * S;
    m_dMaxX += (I_SIDE - 1 - c) * S;
    m_dMaxY += r * S;
    m_dMinY -= (I_SIDE - 1 - r) * S;
    ++m_iDepth;
    m_llCellsPerSide *= I_SIDE;
}

// Walks from the root to a finest cell, llBlock being the finest cells along one side of an entry.
// At depth 2, row 5012 and column 4999 with blocks of 100 pick root row 50, column 49, then row
// 12, column 99 below it. Needs an existing mesh and indices within it.
std::unique_ptr<CRecordMesh::SSegNode>* CRecordMesh::ppstCell(long long r, long long c, bool bCreate)
{
    SLevel* pclLevel = paiMesh.get();
    long long llBlock = m_llCellsPerSide / I_SIDE;
    for (int iLevel = 0;; ++iLevel)
    {
        const auto uiCell = static_cast<std::size_t>((r / llBlock) + I_SIDE * (c / llBlock));
        if (iLevel + 1 == m_iDepth)
            return &std::get<SegmentCells>(pclLevel->cells)[uiCell];
        std::unique_ptr<SLevel>& pclEntry = std::get<LevelCells>(pclLevel->cells)[uiCell];
        if (!pclEntry)
        {
            if (!bCreate)
                return nullptr;
            // The entry created lies one level down, so it is the finest when iLevel + 2 reaches
            // the depth.
            pclEntry = pclNewLevel(iLevel + 2 == m_iDepth);
        }
        pclLevel = pclEntry.get();
        r %= llBlock;
        c %= llBlock;
        llBlock /= I_SIDE;
    }
}

// The far edges are measured from the opposite side of the grid, so a box ending exactly on a cell
// border does not take in the next cell. With 100 cells of size 1 from 0, x 2.5 to 4.0 gives
// columns 2 and 99 - 96 = 3. A box of no width at 4.0 would give 4 to 3; the minimum turns that
// into 3 to 3.
void CRecordMesh::vCellsOf(const SBox& b, long long* pllColFrom, long long* pllColTo, long long* pllRowFrom,
                           long long* pllRowTo) const
{
    const long long N = m_llCellsPerSide;
    const double s = m_dCellSize;
    auto clampCell = [N](long long v) { return std::clamp(v, 0LL, N - 1); };
    const long long llFirstCol = clampCell(static_cast<long long>((b.dMinX - m_dMinX) / s));
    const long long llLastCol = clampCell(N - 1 - static_cast<long long>((m_dMaxX - b.dMaxX) / s));
    const long long llLastRow = clampCell(N - 1 - static_cast<long long>((b.dMinY - m_dMinY) / s));
    const long long llFirstRow = std::min(clampCell(static_cast<long long>((m_dMaxY - b.dMaxY) / s)), llLastRow);
    *pllColFrom = std::min(llFirstCol, llLastCol);
    *pllColTo = llLastCol;
    *pllRowFrom = llFirstRow;
    *pllRowTo = llLastRow;
}

void CRecordMesh::vAddSeg(GeoData::PolylineRecord* pclRecord, GeoData::PolylineRecord_SListElement* pstElement,
                          double dWidth)
{
    SV_ASSERT(pstElement && pstElement->pstNext);
    if (dWidth <= 0.0)
        dWidth = pclRecord->m_fWidth;
    const double h = dWidth / 2.0;
    const CPosition& a = pstElement->clPosition;
    const CPosition& b = pstElement->pstNext->clPosition;
    // The box is widened by half the swath on all sides, so a cell can list a segment whose swath
    // misses it; queries yield candidates only.
    const SBox box{std::min(a.dGetEasting(), b.dGetEasting()) - h, std::min(a.dGetNorthing(), b.dGetNorthing()) - h,
                   std::max(a.dGetEasting(), b.dGetEasting()) + h, std::max(a.dGetNorthing(), b.dGetNorthing()) + h};
    if (!paiMesh)
    {
        paiMesh = pclNewLevel(true);
        m_iDepth = 1;
        m_llCellsPerSide = I_SIDE;
        const double dHalf = I_SIDE * m_dCellSize / 2.0;
        const double cx = (box.dMinX + box.dMaxX) / 2.0, cy = (box.dMinY + box.dMaxY) / 2.0;
        m_dMinX = cx - dHalf;
        m_dMaxX = cx + dHalf;
        m_dMinY = cy - dHalf;
        m_dMaxY = cy + dHalf;
    }
    // The grid must enclose the box before cells are computed, as vCellsOf would clamp what sticks
    // out to the border cells. Column 50 leaves 50 old widths to the west and 49 to the east; the
    // row gives the larger half to the south if the box sticks out there too, otherwise to the
    // north.
    while (m_dMinX > box.dMinX)
        vGrow(m_dMinY <= box.dMinY ? 50 : 49, 50);
    while (m_dMaxX < box.dMaxX)
        vGrow(m_dMaxY >= box.dMaxY ? 49 : 50, 49);
    while (m_dMinY > box.dMinY)
        vGrow(49, 49);
    while (m_dMaxY < box.dMaxY)
        vGrow(50, 50);

    long long c0, c1, r0, r1;
    vCellsOf(box, &c0, &c1, &r0, &r1);
    for (long long r = r0; r <= r1; ++r)
        for (long long c = c0; c <= c1; ++c)
        {
            // The new node takes over the old head, which keeps the list newest first. A segment
            // gets one node per cell.
            std::unique_ptr<SSegNode>* ppstHead = ppstCell(r, c, true);
            *ppstHead = std::make_unique<SSegNode>(SSegNode{pclRecord, pstElement, std::move(*ppstHead)});
        }
}

int CRecordMesh::iAddRecordsImpl(CGeoObjectSet* pclSet, double dExtraWidth, double dMinRate, bool bCancellable)
{
    int iSegments = 0;
    for (auto it = pclSet->begin(CGeoData::I_CLASS_RECORD); it != pclSet->end(); ++it)
    {
        auto* pclRecord = dynamic_cast<CPolylineRecord*>(it.pclGet());
        if (!pclRecord || pclRecord->m_fRate < dMinRate)
            continue;
        // The extra width affects only which cells list the segment; bIsApplied uses the record's
        // own width.
        const double dWidth = pclRecord->m_fWidth + dExtraWidth;
        for (auto* e = pclRecord->m_pstFirst; e && e->pstNext; e = e->pstNext)
        {
            vAddSeg(pclRecord, e, dWidth);
            // Cancelling is polled once per 50 segments. The segments added up to then stay in the
            // mesh.
            if (bCancellable && ++iSegments % 50 == 0 && CGeoData::bCancelRequested())
                return 1;
        }
    }
    return 0;
}

int CRecordMesh::iAddRecords(CGeoObjectSet* pclSet, double dExtraWidth, double dMinRate)
{
    return iAddRecordsImpl(pclSet, dExtraWidth, dMinRate, true);
}

void CRecordMesh::vAddRecords(CGeoObjectSet* pclSet, double dExtraWidth, double dMinRate)
{
    iAddRecordsImpl(pclSet, dExtraWidth, dMinRate, false);
}

int CRecordMesh::iQueryNear(const xy& stPoint, double dRadius, bool bNewestFirst)
{
    m_iResultCount = 0;
    if (!paiMesh)
        return 0;
    const SBox box{std::max(stPoint.x - dRadius, m_dMinX), std::max(stPoint.y - dRadius, m_dMinY),
                   std::min(stPoint.x + dRadius, m_dMaxX), std::min(stPoint.y + dRadius, m_dMaxY)};
    // A box wholly outside the grid comes out inverted by the clipping and must stop here, or
    // vCellsOf would clamp it to border cells.
    if (box.dMinX > box.dMaxX || box.dMinY > box.dMaxY)
        return 0;
    long long c0, c1, r0, r1;
    vCellsOf(box, &c0, &c1, &r0, &r1);
    return iQueryCells(c0, c1, r0, r1, bNewestFirst);
}

int CRecordMesh::iQueryCells(long long llColFrom, long long llColTo, long long llRowFrom, long long llRowTo,
                             bool bNewestFirst)
{
    m_iResultCount = 0;
    if (!paiMesh)
        return 0;
    const long long N = m_llCellsPerSide;
    llColFrom = std::max(llColFrom, 0LL);
    llRowFrom = std::max(llRowFrom, 0LL);
    llColTo = std::min(llColTo, N - 1);
    llRowTo = std::min(llRowTo, N - 1);
    for (long long r = llRowFrom; r <= llRowTo && m_iResultCount < I_MAX_RESULTS; ++r)
        for (long long c = llColFrom; c <= llColTo && m_iResultCount < I_MAX_RESULTS; ++c)
        {
            std::unique_ptr<SSegNode>* ppstHead = ppstCell(r, c, false);
            for (SSegNode* n = ppstHead ? ppstHead->get() : nullptr; n && m_iResultCount < I_MAX_RESULTS;
                 n = n->pstNext.get())
            {
                bool bSeen = false;
                // A segment appears in several cells, and its start element identifies it. The
                // search is linear, but over 500 results at most.
                for (int i = 0; i < m_iResultCount && !bSeen; ++i)
                    bSeen = m_vpstResults[static_cast<std::size_t>(i)]->pstElement == n->pstElement;
                if (!bSeen)
                    m_vpstResults[static_cast<std::size_t>(m_iResultCount++)] = n;
            }
        }
    // Sorting follows the cap: beyond 500 segments these are the newest of those collected, not of
    // the whole block. Equal times keep their scan order.
    if (bNewestFirst)
        std::stable_sort(
            m_vpstResults.begin(), m_vpstResults.begin() + m_iResultCount,
            [](const SSegNode* a, const SSegNode* b)
            { return a->pstElement->clPosition.dGetTimeStamp() > b->pstElement->clPosition.dGetTimeStamp(); });
    return m_iResultCount;
}

bool CRecordMesh::bIsApplied(const xy& stPoint, int iNowMs, int iMinAgeMs)
{
    constexpr double kSame = 1e-4;
    const int n = m_iResultCount;
    // A hit at index 12 stores 11, and the next test starts at 6. The step back lets the start
    // drift towards 0 while tests miss.
    g_iStartOffset = std::max(g_iStartOffset - 5, 0);
    double dLastWidth = -1.0, dHalf2 = 0.0;
    bool bHaveEnd = false;
    xy stEnd;
    for (int i = 0; i < n; ++i)
    {
        // Wraps round so that all results are visited once; with no results the loop does not run
        // and n is not used as divisor.
        const int k = (i + g_iStartOffset) % n;
        const SSegNode* s = m_vpstResults[static_cast<std::size_t>(k)];
        const CPosition& a = s->pstElement->clPosition;
        const CPosition& b = s->pstElement->pstNext->clPosition;
        const double w = s->pclRecord->m_fWidth;
        // The squared half width is recomputed only when the width changes by more than 0.01; the
        // start value -1 forces it for the first segment reached.
        if (std::fabs(w - dLastWidth) > 0.01)
        {
            dHalf2 = (w / 2.0) * (w / 2.0);
            dLastWidth = w;
        }
        const double h = w / 2.0;
        // A cheap box test that spares far segments the time lookup and the projection.
        if (stPoint.x < std::min(a.dGetEasting(), b.dGetEasting()) - h ||
            stPoint.x > std::max(a.dGetEasting(), b.dGetEasting()) + h ||
            stPoint.y < std::min(a.dGetNorthing(), b.dGetNorthing()) - h ||
            stPoint.y > std::max(a.dGetNorthing(), b.dGetNorthing()) + h)
            continue;
        // The swath being laid now is not an older one.
        if (std::abs(iNowMs - b.iGetMsOfDay()) < iMinAgeMs)
            continue;
        const xy A = a.stGetXY(), B = b.stGetXY();
        const double dx = B.x - A.x, dy = B.y - A.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0.0 ? std::clamp(((stPoint.x - A.x) * dx + (stPoint.y - A.y) * dy) / l2, 0.0, 1.0) : 0.0;
        const xy q(A.x + t * dx, A.y + t * dy);
        const double d2 = (stPoint.x - q.x) * (stPoint.x - q.x) + (stPoint.y - q.y) * (stPoint.y - q.y);
        // Strictly less: a point exactly on the swath's edge is not applied.
        if (!(d2 < dHalf2))
            continue;
        auto near = [kSame](const xy& u, const xy& v) { return std::hypot(u.x - v.x, u.y - v.y) <= kSame; };
        // The foot must lie between the ends, or the point must be an end itself. This keeps the
        // round area beyond a swath's open end from counting.
        bool bHit = (!near(q, A) && !near(q, B)) || near(stPoint, A) || near(stPoint, B);
        if (!bHit)
        {
            // An end counts only where it joins two segments of a record.
            const bool bBIsLast = s->pstElement->pstNext->pstNext == nullptr;
            // On the outside of a bend both segments have their foot at the shared position: the
            // first one notes it, the second finds it again and makes the hit. Only the latest
            // such end is remembered, and a segment closing its record can note an end but not
            // confirm one.
            if (!bBIsLast && bHaveEnd && near(stEnd, q))
                bHit = true;
            else
            {
                stEnd = q;
                bHaveEnd = true;
            }
        }
        if (bHit)
        {
            // A hit at index 0 or 1 leaves the lowered offset as it is.
            if (k - 1 > 0)
                g_iStartOffset = k - 1;
            return true;
        }
    }
    return false;
}
