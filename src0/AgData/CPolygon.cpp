/*
 * Reads, writes and measures a closed outline held as a linked list of positions, in which the
 * closed form repeats the first position at its end. Reading turns a start record and vertex
 * records into list elements and then closes the list; closing computes area, orientation and
 * lowest vertex, and depending on the write mode also writes records. Writing goes through one
 * error field that keeps the first failure. The point tests share one edge counter and rely on the
 * repeated last position, so they assert the closed state and walk only from element to successor.
 */
#include "AgData/CPolygon.h"

#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// State bit of a position that selects the H form of the vertex record on writing and is set again
// when such a record is read, so it survives a round trip.
constexpr unsigned kFlagH = 128;
// Record keywords are compared without the terminating null, since a comma follows them in the
// line.
constexpr int kKeyLen = CDefine::I_KEY_SIZE - 1;

} // namespace

CPolygon::CPolygon(int iZone, int iHemisphere) : CGeoDataSet(iZone, iHemisphere)
{
    m_iClass = I_CLASS_POLYGON;
    std::strcpy(m_acStartKeyword, CKeyword::START_POLYGON);
    std::strcpy(m_acEndKeyword, CKeyword::END_POLYGON);
}

CPolygon::CPolygon(const CPolygon& o) : CPolygon(o, 0) {}

// The lowest-vertex pointers are searched afresh, because those of the source point into its own
// list. Area and orientation are taken over as they are, and the write error starts at 0 for the
// new object.
CPolygon::CPolygon(const CPolygon& o, unsigned uiID)
    : CGeoDataSet(static_cast<const CGeoData*>(&o)), m_iSide(o.m_iSide), m_iOrientation(o.m_iOrientation),
      m_bHasAttribute(o.m_bHasAttribute), m_strAttribute(o.m_strAttribute), m_dArea(o.m_dArea)
{
    m_iClass = I_CLASS_POLYGON;
    m_iMethod = o.m_iMethod;
    m_iVersion = o.m_iVersion;
    std::strcpy(m_acStartKeyword, o.m_acStartKeyword);
    std::strcpy(m_acEndKeyword, o.m_acEndKeyword);
    m_uiID = uiID;
    vFindLowestVertex();
}

void CPolygon::vGetAttribute(char* pcText, int iSize) const
{
    if (iSize <= 0)
        return;
    pcText[0] = '\0';
    // A text whose first character is '0' reads back as empty here, although vWriteStart still
    // writes it to the record.
    if (!m_bHasAttribute || m_strAttribute[0] == '0')
        return;
    std::strncpy(pcText, m_strAttribute.c_str(), static_cast<std::size_t>(iSize - 1));
    pcText[iSize - 1] = '\0';
}

// A refused text leaves the old attribute in place, while a null or empty one that passes the
// check clears it. The stored text may have at most 127 characters.
void CPolygon::vSetAttribute(const char* pcText)
{
    if (!CAgFile::bIsQuotableText(pcText))
        return;
    m_bHasAttribute = false;
    m_strAttribute.clear();
    if (!pcText || !*pcText)
        return;
    const int iSize = static_cast<int>(std::strlen(pcText));
    SV_ASSERT(128 > iSize);
    m_strAttribute = pcText;
    m_bHasAttribute = true;
}

// Keeps the first failure only, so a later error that merely follows from it does not hide the
// cause.
void CPolygon::vNoteWrite(int iResult)
{
    if (iResult != CAgFile::I_RES_SUCCESS && m_iWriteError == 0)
        m_iWriteError = iResult;
}

// Builds keyword, ID, method, side and quoted attribute, separated by commas. Without an attribute
// the quotes stay, with nothing between them. iInitObject reads the fields back in this order.
void CPolygon::vWriteStart(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    const char* pcSide = m_iSide == I_SIDE_EXTERIOR   ? CKeyword::SIDE_EXTERIOR
                         : m_iSide == I_SIDE_INTERIOR ? CKeyword::SIDE_INTERIOR
                                                      : CKeyword::SIDE_UNKNOWN;
    const std::string strLine = std::string(m_acStartKeyword) + "," + std::to_string(uiGetID()) + "," +
                                (m_iMethod == I_METHOD_MARK ? CKeyword::METHOD_MARK : CKeyword::METHOD_STREAM) + "," +
                                pcSide + ",\"" + (m_bHasAttribute ? m_strAttribute : "") + "\"";
    vNoteWrite(pclFile->iPutString(strLine.c_str(), 1));
}

void CPolygon::vWriteElement(CAgFile* pclFile, CPosition* pclPos)
{
    CAgFile* pclDataFile = pclFile;
    SV_ASSERT(pclDataFile);
    // The file must be open for writing already; the qualified call runs CAgFile's own iOpen
    // whatever the object's class overrides.
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclDataFile->CAgFile::iOpen(CAgFile::Write));
    CPosition::SLatLonPos stLL;
    // A vertex without coordinates carries nothing a reader could take back.
    if (pclPos->iGetLatLonPos(&stLL) != 0)
        return;
    const char* pcKeyword = pclPos->bTestFlag(kFlagH) ? CKeyword::POLYGON_VERTEX_H : CKeyword::POLYGON_VERTEX;
    const std::string strSuffix = std::string(",").append(std::to_string(uiGetID()));
    vNoteWrite(pclDataFile->iPutKeyedPosString(pcKeyword, &stLL, strSuffix.c_str()));
}

void CPolygon::vWriteEnd(CAgFile* pclFile)
{
    // An ID of 0 must not reach a file, because iInitObject and iParseVertex both refuse it on
    // reading.
    SV_ASSERT(0 != uiGetID());
    const std::string strLine = std::string(m_acEndKeyword) + "," + std::to_string(uiGetID());
    vNoteWrite(pclFile->iPutString(strLine.c_str(), 1));
}

// Writes start record and vertices, and the end record only for a closed polygon, so an open one
// is read back as partial. The result is the first error among these records, or 0.
int CPolygon::iWriteToFile(CAgFile* pclFile)
{
    if (empty())
        return I_RES_NO_DATA;
    CAgFile* pclTargetFile = pclFile;
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclTargetFile->CAgFile::iOpen(CAgFile::Write));
    // The error field is cleared so that this write's own first failure can be told apart from an
    // older one. After a successful write the older error is put back; after a failure the new one
    // stays.
    const int iErrorBefore = m_iWriteError;
    m_iWriteError = 0;
    vWriteStart(pclFile);
    for (SListElement* p = pstFirst; p; p = p->pstNext)
        vWriteElement(pclFile, &p->clPosition);
    if (eGetState() == I_DATA_CLOSED)
        vWriteEnd(pclFile);
    const int iResult = m_iWriteError;
    if (iResult == 0)
        m_iWriteError = iErrorBefore;
    return iResult;
}

// Takes ID, method, side and attribute from a start record. ID and method are mandatory; an
// unknown side or a missing attribute is tolerated and leaves the member as it was.
int CPolygon::iInitObject(char* pcRecord)
{
    char* pcMyPointer = pcRecord;
    SV_ASSERT(0 == strncmp((pcMyPointer), (m_acStartKeyword), (CDefine::I_KEY_SIZE - 1)));
    const char* p = pcRecord + kKeyLen;
    if (*p++ != ',')
        return I_RES_BAD_START;
    const unsigned uiID = RecordFields::uiReadId(p);
    if (uiID == 0 || *p != ',')
        return I_RES_BAD_START;
    ++p;
    if (std::strncmp(p, CKeyword::METHOD_MARK, 3) == 0)
        m_iMethod = I_METHOD_MARK;
    else if (std::strncmp(p, CKeyword::METHOD_STREAM, 3) == 0)
        m_iMethod = I_METHOD_STREAM;
    else
        return I_RES_BAD_START;
    // The ID is stored only after the method field has been accepted, so a refused record does not
    // change it.
    m_uiID = uiID;
    p += 3;
    if (*p == ',')
    {
        ++p;
        if (std::strncmp(p, CKeyword::SIDE_EXTERIOR, 3) == 0)
            m_iSide = I_SIDE_EXTERIOR;
        else if (std::strncmp(p, CKeyword::SIDE_INTERIOR, 3) == 0)
            m_iSide = I_SIDE_INTERIOR;
    }
    char acAttribute[CAgFile::I_LINE_BUFFER];
    CAgFile::iGetQuotedString(acAttribute, &p);
    // An over-long attribute is cut; one with a line break inside is left out.
    acAttribute[I_MAX_ATTRIBUTE - 1] = '\0';
    // The cut to 127 characters above keeps the length assertion in vSetAttribute from failing on
    // file content.
    if (acAttribute[0] && CAgFile::bIsQuotableText(acAttribute))
        vSetAttribute(acAttribute);
    return 0;
}

// Accepts records of 21 to 199 characters that hold a keyword, a position, a comma and an ID other
// than 0. Whether the ID belongs to this polygon is checked by iGetNextVertex.
int CPolygon::iParseVertex(const char* pcRecord, SPolygonVertex* pstOut)
{
    const int iLen = static_cast<int>(std::strlen(pcRecord));
    if (iLen <= 20 || iLen >= 200)
        return I_RES_BAD_ELEMENT;
    char acKeyword[CAgFile::I_KEYWORD_BUFFER];
    char acRest[CAgFile::I_LINE_BUFFER];
    CPosition::SLatLonPos stLL;
    if (CAgFile::iParseKeyedPosString(pcRecord, acKeyword, &stLL, acRest) != 0)
        return I_RES_BAD_ELEMENT;
    const char* p = acRest;
    if (*p++ != ',')
        return I_RES_BAD_ELEMENT;
    pstOut->uiID = RecordFields::uiReadId(p);
    if (pstOut->uiID == 0)
        return I_RES_BAD_ELEMENT;
    // The caller reuses one vertex for all records, so it starts from a fresh position; otherwise
    // the H flag of an earlier vertex could carry over.
    pstOut->clPosition = CPosition();
    if (!pstOut->clPosition.vSetLatLonPos(stLL))
        return I_RES_BAD_ELEMENT;
    return 0;
}

// Returns 0 with the next vertex, or the reason why there is none. Lines with other keywords are
// skipped. A second start record or a vertex with a foreign ID is a sequence error, and a failed
// line read counts as a missing end.
int CPolygon::iGetNextVertex(CAgFile* pclFile, SPolygonVertex* pstOut)
{
    char acLine[CAgFile::I_LINE_BUFFER];
    for (;;)
    {
        if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
            return I_RES_NO_END;
        if (std::strncmp(acLine, m_acEndKeyword, kKeyLen) == 0)
            return I_RES_END_FOUND;
        if (std::strncmp(acLine, m_acStartKeyword, kKeyLen) == 0)
            return I_RES_BAD_SEQUENCE;
        // Five characters cover both vertex keywords; the sixth tells the H form apart below.
        if (std::strncmp(acLine, CKeyword::POLYGON_VERTEX, 5) != 0)
            continue;
        if (iParseVertex(acLine, pstOut) != 0)
            return I_RES_BAD_ELEMENT;
        if (pstOut->uiID != uiGetID())
            return I_RES_BAD_SEQUENCE;
        if (acLine[5] == 'H')
            pstOut->clPosition.iFlagState(kFlagH, CDefine::I_BIT_SET_ON);
        return 0;
    }
}

int CPolygon::iGetFromFile(CAgFile* pclFile)
{
    SV_ASSERT(I_DATA_NONE == eGetState());
    SV_ASSERT(empty());
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclFile->CAgFile::iOpen(CAgFile::Read));
    // Vertices are added through the same vAddElement as live recording, so the write mode is
    // switched off for the read and restored on every way out.
    const int iSavedMode = m_iWriteMode;
    m_iWriteMode = I_WRITE_NONE;
    char acLine[CAgFile::I_LINE_BUFFER];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0 ||
        std::strncmp(acLine, m_acStartKeyword, kKeyLen) != 0 || iInitObject(acLine) != 0)
    {
        m_iWriteMode = iSavedMode;
        return I_RES_BAD_START;
    }
    SPolygonVertex stVertex;
    int iResult = 0;
    while ((iResult = iGetNextVertex(pclFile, &stVertex)) == 0)
        vAddElement(&stVertex.clPosition);
    m_iWriteMode = iSavedMode;
    // Having no vertex at all outranks the reason the loop stopped, so a bad first vertex also
    // gives I_RES_NO_DATA.
    if (empty())
        return I_RES_NO_DATA;
    // A bad element or sequence still closes the polygon from the vertices read so far, and the
    // error is returned. Only a missing end record leaves it open. For a file holding A, B, C, A
    // the last A is dropped and vClose appends it again, which gives four positions and not five.
    if (iResult == I_RES_BAD_ELEMENT || iResult == I_RES_BAD_SEQUENCE || iResult == I_RES_END_FOUND)
    {
        // The file holds the closing vertex already; closing adds it again. Without this a
        // polygon would gain a vertex each time it is read and saved.
        if (uiCount > 1 && pstLast->clPosition == pstFirst->clPosition)
            vRemoveLast();
        // The write mode is off while closing: a read never writes.
        m_iWriteMode = I_WRITE_NONE;
        vClose();
        m_iWriteMode = iSavedMode;
    }
    return (iResult == I_RES_BAD_ELEMENT || iResult == I_RES_BAD_SEQUENCE) ? iResult : 0;
}

// Stream mode adds just the end record here, while on-close mode writes the whole polygon. The
// closed state must be set before either that write or the lowest-vertex search, as both depend on
// it. An empty polygon does not become closed.
void CPolygon::vClose()
{
    if (!empty())
    {
        const CPosition clFirst = pstFirst->clPosition;
        vAddElement(clFirst);
        m_iDataState = I_DATA_CLOSED;
        vComputeArea();
        if (m_iWriteMode == I_WRITE_STREAM)
        {
            SV_ASSERT(pclFile());
            vWriteEnd(pclFile());
        }
        else if (m_iWriteMode == I_WRITE_ON_CLOSE)
        {
            SV_ASSERT(pclFile());
            // The result is not returned, but a failure stays readable through iGetWriteError.
            iWriteToFile(pclFile());
        }
    }
    vFindLowestVertex();
}

// Finds the southernmost vertex, and the westernmost of those when several share that northing: of
// (5,0), (2,0) and (2,3) it takes (2,0). The comparison is strict, so the repeated closing
// position never replaces the first element. Unless the polygon is closed both pointers are null.
void CPolygon::vFindLowestVertex()
{
    m_pstLowest = nullptr;
    m_pstBeforeLowest = nullptr;
    if (eGetState() != I_DATA_CLOSED || !pstFirst)
        return;
    for (const SListElement* p = pstFirst; p; p = p->pstNext)
    {
        const CPosition& c = p->clPosition;
        if (!m_pstLowest || c.dGetNorthing() < m_pstLowest->clPosition.dGetNorthing() ||
            (c.dGetNorthing() == m_pstLowest->clPosition.dGetNorthing() &&
             c.dGetEasting() < m_pstLowest->clPosition.dGetEasting()))
            m_pstLowest = p;
    }
    m_pstBeforeLowest = m_pstLowest->pstPrev ? m_pstLowest->pstPrev : pstLast;
}

// Sums the cross products of successive positions, which gives twice the signed area. For the
// closed square (0,0), (2,0), (2,2), (0,2) the terms are 0, 4, 4, 0: the sum 8 is positive, hence
// counter-clockwise with area 4. With fewer than 3 positions the area is 0 and the orientation
// keeps its old value.
void CPolygon::vComputeArea()
{
    if (uiCount < 3 || !pstFirst)
    {
        m_dArea = 0.0;
        return;
    }
    double s = 0.0;
    for (const SListElement* p = pstFirst; p->pstNext; p = p->pstNext)
    {
        const xy& a = p->clPosition.stGetXY();
        const xy& b = p->pstNext->clPosition.stGetXY();
        s += a.x * b.y - a.y * b.x;
    }
    // An open list lacks the edge from last back to first, so it is added here; in a closed list
    // the loop has already covered it.
    if (eGetState() != I_DATA_CLOSED)
    {
        const xy& a = pstLast->clPosition.stGetXY();
        const xy& b = pstFirst->clPosition.stGetXY();
        s += a.x * b.y - a.y * b.x;
    }
    m_iOrientation = s == 0.0 ? I_NO_ORIENTATION : (s < 0.0 ? I_CLOCKWISE : I_COUNTER_CLOCKWISE);
    m_dArea = std::fabs(s) / 2.0;
}

// Sums only the edges present in the list, so for an open polygon the way back to the first
// position is not included, unlike in the area.
double CPolygon::dGetPerimeter() const
{
    double d = 0.0;
    for (const SListElement* p = pstFirst; p && p->pstNext; p = p->pstNext)
        d += dGetDistance(p->clPosition, p->pstNext->clPosition);
    return d;
}

// A closed polygon answers with the area stored at closing. An open one is computed anew on each
// call, which also updates the orientation.
double CPolygon::dGetArea()
{
    if (eGetState() != I_DATA_CLOSED)
        vComputeArea();
    return m_dArea;
}

// Adds a strip of dWidth along the perimeter and a full circle for the corners together, which is
// exact for a convex outline. A 10 by 10 square with width 1 gives 100 + 40 + 3.14 = 143.14. An
// open polygon gives 0.
double CPolygon::dGetAreaWithBuffer(double dWidth)
{
    if (eGetState() != I_DATA_CLOSED)
        return 0.0;
    return m_dArea + dGetPerimeter() * dWidth + 3.141592653589793 * dWidth * dWidth;
}

// Tests vertices, not edges, so a point beside the middle of a long edge is not near. The
// comparison is strict: a vertex at exactly dDistance does not count.
bool CPolygon::bHasVertexNear(const CPosition* pclPos, double dDistance) const
{
    for (const SListElement* p = pstFirst; p; p = p->pstNext)
    {
        const double dx = p->clPosition.dGetEasting() - pclPos->dGetEasting();
        const double dy = p->clPosition.dGetNorthing() - pclPos->dGetNorthing();
        if (std::fabs(dx) <= dDistance && std::fabs(dy) <= dDistance && dx * dx + dy * dy < dDistance * dDistance)
            return true;
    }
    return false;
}

// The vector points from b to a. With a at (3,4) and b at (0,0) normalising gives (0.6, 0.8) and
// length 5. The length is reported only when normalising, and coincident points leave the zero
// vector undivided.
void CPolygon::vGetDirection(SVector* pstOut, const CPosition& a, const CPosition& b, bool bNormalise, double* pdLength)
{
    pstOut->dX = a.dGetEasting() - b.dGetEasting();
    pstOut->dY = a.dGetNorthing() - b.dGetNorthing();
    if (!bNormalise)
        return;
    const double dLength = std::sqrt(pstOut->dX * pstOut->dX + pstOut->dY * pstOut->dY);
    if (pdLength)
        *pdLength = dLength;
    if (dLength > 0.0)
    {
        pstOut->dX /= dLength;
        pstOut->dY /= dLength;
    }
}

// Turns the vector by 90 degrees: north (0,1) becomes east (1,0) to the right and west (-1,0) to
// the left. The inputs are passed by value, so pstOut may be the vector they came from.
void CPolygon::vGetNormal(SVector* pstOut, double dX, double dY, bool bRight)
{
    pstOut->dX = bRight ? dY : -dY;
    pstOut->dY = bRight ? -dX : dX;
}

double CPolygon::dGetDistance(const CPosition& a, const CPosition& b)
{
    return std::hypot(a.dGetEasting() - b.dGetEasting(), a.dGetNorthing() - b.dGetNorthing());
}

// Compares positions regardless of their order. The area and count must be exactly equal first,
// which rejects most differing polygons before the quadratic search.
bool CPolygon::bSameVertexSet(const CPolygon* pclOther) const
{
    if (m_dArea != pclOther->m_dArea || uiCount != pclOther->uiCount)
        return false;
    std::vector<const SListElement*> remaining;
    for (const SListElement* p = pclOther->pstFirst; p; p = p->pstNext)
        remaining.push_back(p);
    for (const SListElement* p = pstFirst; p; p = p->pstNext)
    {
        bool bMatched = false;
        for (auto& r : remaining)
            if (r && r->clPosition == p->clPosition)
            {
                // A matched element is used up, so duplicates need a partner each: P, P, Q does
                // not match P, Q, Q.
                r = nullptr;
                bMatched = true;
                break;
            }
        if (!bMatched)
            return false;
    }
    return true;
}

// Gives 1 for a left turn and -1 for a right turn. Points on one line are told apart by where p2
// lies: with p0 (0,0) and p1 (2,0), p2 at (3,0) gives 1, at (1,0) gives 0 and at (-1,0) gives -1.
// bSegmentsIntersect depends on these collinear values.
int CPolygon::iCcw(const CPosition& p0, const CPosition& p1, const CPosition& p2)
{
    const double dx1 = p1.dGetEasting() - p0.dGetEasting(), dy1 = p1.dGetNorthing() - p0.dGetNorthing();
    const double dx2 = p2.dGetEasting() - p0.dGetEasting(), dy2 = p2.dGetNorthing() - p0.dGetNorthing();
    if (dx1 * dy2 > dy1 * dx2)
        return 1;
    if (dx1 * dy2 < dy1 * dx2)
        return -1;
    if (dx1 * dx2 < 0 || dy1 * dy2 < 0)
        return -1;
    if (dx1 * dx1 + dy1 * dy1 < dx2 * dx2 + dy2 * dy2)
        return 1;
    return 0;
}

// The ends of each segment must not lie on the same side of the other. A product of 0 counts, so
// touching is intersecting. The collinear segments (0,0)-(2,0) and (3,0)-(5,0) give 1 times 1 and
// are rejected.
bool CPolygon::bSegmentsIntersect(const CPosition& a1, const CPosition& a2, const CPosition& b1, const CPosition& b2)
{
    return iCcw(a1, a2, b1) * iCcw(a1, a2, b2) <= 0 && iCcw(b1, b2, a1) * iCcw(b1, b2, a2) <= 0;
}

// Finds the edges that cross the horizontal ray going east from the point. An upward edge adds 1
// to the winding and a downward one subtracts 1, while each adds 1 to the crossings. For the
// counter-clockwise square from (0,0) to (2,2) and the point (1,1) only the right edge counts, so
// both results are 1.
void CPolygon::vCountEdges(const CPosition* pclPos, int* piWinding, int* piCrossings) const
{
    using namespace CompGeom::Primitives;
    *piWinding = 0;
    *piCrossings = 0;
    if (uiCount < 3 || !m_pstNorth)
        return;
    const xy q = pclPos->stGetXY();
    // A point beyond the extents cannot be inside, so both counts stay 0 without visiting an edge.
    // A point exactly on the extents goes on to the edge test.
    if (q.y > m_pstNorth->clPosition.dGetNorthing() || q.y < m_pstSouth->clPosition.dGetNorthing() ||
        q.x > m_pstEast->clPosition.dGetEasting() || q.x < m_pstWest->clPosition.dGetEasting())
        return;
    auto onRay = [&q](const xy& e) { return e.y == q.y && e.x >= q.x; };
    auto north = [](EQuadrant e) { return e == NorthEast || e == NorthWest; };
    for (const SListElement* p = pstFirst; p->pstNext; p = p->pstNext)
    {
        const xy& P = p->clPosition.stGetXY();
        const xy& V = p->pstNext->clPosition.stGetXY();
        // A horizontal edge is left out; its neighbours account for its ends.
        if (P.y == V.y)
            continue;
        const bool bUp = V.y > P.y;
        const xy& U = bUp ? V : P;
        const xy& L = bUp ? P : V;
        const EQuadrant qU = eQuadrant(q, U);
        const EQuadrant qL = eQuadrant(q, L);
        // An upper end on the ray counts and a lower end does not, so an outline passing upward
        // through a vertex on the ray is counted once, not twice. Otherwise the quadrants of the
        // two ends settle most edges, and the side test is needed only for those running
        // diagonally past the point.
        bool bCounts;
        if (onRay(U) && !onRay(L))
            bCounts = true;
        else if (onRay(L))
            bCounts = false;
        else if (qU == NorthEast && qL == SouthEast)
            bCounts = true;
        else if (qU == qL || north(qU) == north(qL) || (qU == NorthWest && qL == SouthWest))
            bCounts = false;
        else
            bCounts = eSideOf(q, line(L, U)) == Left;
        if (bCounts)
        {
            *piWinding += bUp ? 1 : -1;
            ++*piCrossings;
        }
    }
}

int CPolygon::iInsideWN(const CPosition* pclPos) const
{
    SV_ASSERT(eGetState() == I_DATA_CLOSED);
    int iWinding = 0, iCrossings = 0;
    vCountEdges(pclPos, &iWinding, &iCrossings);
    return iWinding != 0 ? 1 : 0;
}

// Uses parity, so it differs from the winding test where the outline overlaps itself: an area
// wound twice in the same direction has winding 2, which is inside, but 2 crossings, which is
// outside.
int CPolygon::iInsideLineCrossing(const CPosition* pclPos) const
{
    SV_ASSERT(eGetState() == I_DATA_CLOSED);
    int iWinding = 0, iCrossings = 0;
    vCountEdges(pclPos, &iWinding, &iCrossings);
    return iCrossings % 2;
}

// Returns the number of crossings itself, not a 0 or 1 answer like the two tests above, and does
// not check the extents first.
int CPolygon::iInsideLeftHorizontalCross(const CPosition* pclPos) const
{
    SV_ASSERT(eGetState() == I_DATA_CLOSED);
    if (uiCount < 3)
        return 0;
    const xy q = pclPos->stGetXY();
    int iCount = 0;
    for (const SListElement* p = pstFirst; p->pstNext; p = p->pstNext)
    {
        if (CompGeom::Primitives::bCrossesRay(q, p->clPosition.stGetXY(), p->pstNext->clPosition.stGetXY()))
            ++iCount;
    }
    return iCount;
}

// The default is the winding test; derived classes may substitute their own.
int CPolygon::iInside(const CPosition* pclPos)
{
    return iInsideWN(pclPos);
}
