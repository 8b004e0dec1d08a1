/*
 * Records curved guides and measures a moving position against the chosen one. A collection runs
 * from startCollectingGuide through newPosition, which appends guide points, to
 * finishCollectingGuide, which moves the curve out of entry 0 under a new id. Finishing does not
 * select the curve: setCurrentGuide must name it and setActive must be on before newPosition fills
 * the snapshot that crossTrack, crossTrackDirection and directionError read. Bookmarks walk a
 * curve's positions, finding the curve by id through their owner.
 */
#include "Guidance/Guidance_CurvedAB.h"

#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Guidance/GuidePointProvider.h"
#include "Hardware/CVelocityProvider.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace Guidance
{

namespace
{
// Numbers the curves in the order their collection starts, across every curved algorithm.
int g_iNextCurveNumber = 1;
} // namespace

// The iterator starts as a null placeholder until initializeIter places it. When the guide has no
// curve the placeholder stays, and next() and previous() return false because they check for the
// curve first.
CurvedAB::GuidePointBookMarkCurvedAB::GuidePointBookMarkCurvedAB(const CurvedAB* pclOwner, int iGuideId,
                                                                 GuidePointBookMark::StartLocation eWhere)
    : GuidePointBookMark(pclOwner, iGuideId), m_itPosition(nullptr, nullptr)
{
    initializeIter(eWhere);
}

// Looked up afresh on each call, so a bookmark holds no curve pointer and gets null once its guide
// is deleted. The cast holds because the constructor accepts only a CurvedAB as owner.
const CGuideCurvedAB* CurvedAB::GuidePointBookMarkCurvedAB::pclCurve() const
{
    return static_cast<const CurvedAB*>(m_pclOwner)->pclGuide(m_iGuideId);
}

void CurvedAB::GuidePointBookMarkCurvedAB::initializeIter(GuidePointBookMark::StartLocation eWhere)
{
    const CGuideCurvedAB* c = pclCurve();
    if (!c)
        return;
    switch (eWhere)
    {
    case AtStart:
        m_itPosition = c->begin();
        break;
    case AtEnd:
        m_itPosition = --c->end();
        break;
    case PastEnd:
        m_itPosition = c->end();
        break;
    default:
        // BeforeStart lands here. previous() marks the same place with end(), so sameLocation
        // matches the two only while stepping back from begin() yields end().
        m_itPosition = --c->begin();
        break;
    }
}

// The result refers to the bookmark's own m_stLocation, so a call made after a move overwrites
// what an earlier reference shows. Copy the point to keep it.
const xy& CurvedAB::GuidePointBookMarkCurvedAB::location() const
{
    if (pclCurve() && m_itPosition != pclCurve()->end())
        m_stLocation = (*m_itPosition).stGetXY();
    return m_stLocation;
}

// False means the bookmark now stands past the last position, or already stood there. On a curve
// of three positions, calls from the first give true, true, false, and further calls stay false
// without moving.
bool CurvedAB::GuidePointBookMarkCurvedAB::next()
{
    const CGuideCurvedAB* c = pclCurve();
    if (!c || m_itPosition == c->end())
        return false;
    ++m_itPosition;
    return m_itPosition != c->end();
}

// Stepping back from the first position parks the bookmark at end() and returns false. A further
// call would step from there onto the last position again, so a backward walk must stop at the
// first false.
bool CurvedAB::GuidePointBookMarkCurvedAB::previous()
{
    const CGuideCurvedAB* c = pclCurve();
    if (!c)
        return false;
    if (m_itPosition == c->begin())
    {
        m_itPosition = c->end();
        return false;
    }
    --m_itPosition;
    return true;
}

bool CurvedAB::GuidePointBookMarkCurvedAB::beforeStart() const
{
    SV_FAIL("Not Implemented Yet");
}

bool CurvedAB::GuidePointBookMarkCurvedAB::pastEnd() const
{
    SV_FAIL("Not Implemented Yet");
}

std::unique_ptr<Algorithm::GuidePointBookMark> CurvedAB::GuidePointBookMarkCurvedAB::clone() const
{
    SV_FAIL("Not Implemented Yet");
}

bool CurvedAB::GuidePointBookMarkCurvedAB::sameLocation(const GuidePointBookMark* pclOther) const
{
    // The cast gives null for a null pointer or another kind of bookmark. Owner and guide are
    // compared before the iterators, since iterators of different curves have no meaningful
    // comparison.
    const auto* o = dynamic_cast<const GuidePointBookMarkCurvedAB*>(pclOther);
    if (!o || o->m_pclOwner != m_pclOwner || o->m_iGuideId != m_iGuideId)
        return false;
    return o->m_itPosition == m_itPosition;
}

CurvedAB::CurvedAB(GuidePointProvider* pclGuidePoints, const CVelocityProvider* pclVelocity)
    : m_pclGuidePoints(pclGuidePoints), m_pclVelocity(pclVelocity)
{
    // Entry 0 must exist from the start: guideInProgress reads it with at(), which throws when the
    // key is absent.
    m_guides[0] = nullptr;
}

CPosition CurvedAB::clGuidePosition(const CPosition& clPosition) const
{
    const xy g = m_pclGuidePoints->stGetGuidePoint(clPosition.stGetXY());
    return CPosition(CDefine::UTM, xyz(g.x, g.y, 0.0), timeval{0, 0}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

void CurvedAB::newPosition(const CPosition& clPosition)
{
    if (guideInProgress())
    {
        const CPosition g = clGuidePosition(clPosition);
        m_guides[0]->vAddElement(&g);
    }
    // Both -1, the initial value, and 0, left by a deletion or a failed selection, mean that no
    // guide is current. Clearing the snapshot then keeps old cross track values from being read as
    // present ones.
    if (m_bActive && m_iCurrentGuideId > 0)
        vUpdateSnapshot(clPosition);
    else
        m_snapshot.reset();
}

void CurvedAB::vUpdateSnapshot(const CPosition& clPosition)
{
    const auto it = m_guides.find(m_iCurrentGuideId);
    if (it == m_guides.end() || !it->second)
        return;
    CGuideCurvedAB& c = *it->second;
    m_snapshot.reset();
    // The curve must get the new position and bearing before it is asked for directions, which are
    // read from its updated state.
    c.vUpdatePosition(clGuidePosition(clPosition), m_pclVelocity->dGetBearing(), true);
    double dDistance = 0.0;
    CrossTrackDirection eDir = OnLine;
    CompGeom::Primitives::ESide eSide = CompGeom::Primitives::Same;
    double dBearing = 0.0;
    c.vGetDirectionsToLine(&dDistance, &eDir, &eSide, &dBearing);
    m_snapshot.setHaveSnapshot(true);
    m_snapshot.setValidDirections(true);
    m_snapshot.setAngleShortestPathToGuide(CompGeom::Primitives::dMathToBearing(dBearing));
    m_snapshot.setAngleReasonablePathToGuide(0.0);
    m_snapshot.setCrossTrackDirection(eDir);
    m_snapshot.setCrossTrackError(dDistance);
    m_snapshot.setHeadingError(0.0);
}

void CurvedAB::setGuidanceWidth(double dWidth)
{
    // Written as a negated comparison so that NaN is refused too, as NaN > 0.0 is false. Infinity
    // passes that test and is caught by isfinite.
    if (!(dWidth > 0.0) || !std::isfinite(dWidth))
    {
        Diagnostics::console() << Diagnostics::ERR << "Curved AB guidance width " << dWidth << " refused, it stays "
                               << m_dWidth << std::endl;
        return;
    }
    m_dWidth = dWidth;
}

// A collection already running is dropped, not finished. The curve takes the zone, hemisphere and
// guidance width in force now. Its number is separate from its table id and is used up even if the
// collection is aborted: after an aborted curve 3 the next is 4.
void CurvedAB::startCollectingGuide(double dTolerance)
{
    if (guideInProgress())
        abortCollectingGuide();
    auto c = std::make_unique<CGuideCurvedAB>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    c->vSetRecordingTolerance(dTolerance);
    c->vSetBoomWidth(m_dWidth);
    c->vSetID(static_cast<unsigned>(g_iNextCurveNumber++));
    c->vReset();
    m_guides[0] = std::move(c);
}

void CurvedAB::startCollectingGuide(const CPosition& clPosition, double dTolerance)
{
    startCollectingGuide(dTolerance);
    m_guides[0]->vAddElement(&clPosition);
}

int CurvedAB::finishCollectingGuide()
{
    SV_ASSERT(guideInProgress());
    m_guides[0]->vEndCurve();
    // The map is ordered, so its last key is the highest. Keys 0, 1, 3 give 4, and a table with
    // only entry 0 gives 1. Deleting the highest guide frees its id for the next one, so an id
    // kept after deletion may name another curve.
    const int iId = m_guides.rbegin()->first + 1;
    // Moving the pointer out leaves entry 0 null, which is what ends the collection.
    m_guides[iId] = std::move(m_guides[0]);
    return iId;
}

int CurvedAB::finishCollectingGuide(const CPosition& clPosition)
{
    SV_ASSERT(guideInProgress());
    // The end position has to go in before finishCollectingGuide closes the curve.
    m_guides[0]->vAddElement(&clPosition);
    return finishCollectingGuide();
}

void CurvedAB::abortCollectingGuide()
{
    SV_ASSERT(guideInProgress());
    m_guides[0].reset();
}

void CurvedAB::deleteGuide(int iGuideId)
{
    if (iGuideId == 0)
        return;
    const auto it = m_guides.find(iGuideId);
    if (it == m_guides.end())
        return;
    m_guides.erase(it);
    // An id that no longer exists must not stay current. With 0 the next newPosition clears the
    // snapshot.
    if (iGuideId == m_iCurrentGuideId)
        m_iCurrentGuideId = 0;
}

void CurvedAB::deleteAllGuides()
{
    if (guideInProgress())
        abortCollectingGuide();
    m_guides.clear();
    // clear() removed entry 0 as well, and guideInProgress needs it back.
    m_guides[0] = nullptr;
    m_iCurrentGuideId = 0;
}

// An unknown id also drops the earlier selection instead of keeping it. Passing 0 deselects and
// counts as success.
bool CurvedAB::setCurrentGuide(int iGuideId)
{
    if (iGuideId != 0 && m_guides.find(iGuideId) == m_guides.end())
    {
        m_iCurrentGuideId = 0;
        return false;
    }
    m_iCurrentGuideId = iGuideId;
    return true;
}

// Needs two positions whose first and last lie more than 1.0 apart, measured as the sum of the x
// and y differences. Ends at (0, 0) and (0.5, 0.6) give 1.1 and pass, though the straight distance
// is about 0.78. A curve that returns to its start is refused, however long it is.
bool CurvedAB::canFinishCollectingGuide() const
{
    const CGuideCurvedAB* c = m_guides.at(0).get();
    if (!c || c->uiGetPosCount() < 2)
        return false;
    return CompGeom::Primitives::dManhattanDistance(c->pclFirstPosition()->stGetXY(), c->pclLastPosition()->stGetXY()) >
           1.0;
}

Algorithm::GuidePointIterator CurvedAB::guidePointsBegin(int iGuideId) const
{
    return GuidePointIterator(this, iGuideId, GuidePointBookMark::AtStart);
}

Algorithm::GuidePointIterator CurvedAB::guidePointsEnd(int iGuideId) const
{
    return GuidePointIterator(this, iGuideId, GuidePointBookMark::PastEnd);
}

Algorithm::ReverseGuidePointIterator CurvedAB::guidePointsRBegin(int iGuideId) const
{
    return ReverseGuidePointIterator(this, iGuideId, GuidePointBookMark::AtEnd);
}

Algorithm::ReverseGuidePointIterator CurvedAB::guidePointsREnd(int iGuideId) const
{
    return ReverseGuidePointIterator(this, iGuideId, GuidePointBookMark::BeforeStart);
}

const CGuideCurvedAB* CurvedAB::pclGuide(int iGuideId) const
{
    const auto it = m_guides.find(iGuideId);
    return it == m_guides.end() ? nullptr : it->second.get();
}

const char* CurvedAB::guideName(int iGuideId) const
{
    // The id -1 stands for the current guide. If none was ever selected that is still -1, which is
    // not in the table, so the name is empty.
    const CGuideCurvedAB* c = pclGuide(iGuideId == -1 ? m_iCurrentGuideId : iGuideId);
    return c ? c->pcGetName() : "";
}

void CurvedAB::setGuideName(const char* pcName, int iGuideId)
{
    const auto it = m_guides.find(iGuideId == -1 ? m_iCurrentGuideId : iGuideId);
    if (it != m_guides.end() && it->second)
        it->second->vSetName(pcName ? pcName : "");
}

bool CurvedAB::haveCalculations() const
{
    SV_FAIL("Not Implemented Yet");
}

bool CurvedAB::haveGuidance() const
{
    SV_FAIL("Not Implemented Yet");
}

double CurvedAB::angleShortestPathToGuide() const
{
    SV_FAIL("Not Implemented Yet");
}

double CurvedAB::angleForReasonableIntersect() const
{
    SV_FAIL("Not Implemented Yet");
}

// Valid only after newPosition has run with guidance active and a guide selected; otherwise the
// assertion fails.
double CurvedAB::crossTrack() const
{
    SV_ASSERT(m_snapshot.validDirections());
    return m_snapshot.crossTrackError();
}

CrossTrackDirection CurvedAB::crossTrackDirection() const
{
    SV_ASSERT(m_snapshot.validDirections());
    return m_snapshot.crossTrackDirection();
}

double CurvedAB::directionError() const
{
    SV_ASSERT(m_snapshot.validDirections());
    return m_snapshot.headingError();
}

bool CurvedAB::inMidTurn() const
{
    SV_FAIL("Not Implemented Yet");
}

bool CurvedAB::distanceToNextRow() const
{
    SV_FAIL("Not Implemented Yet");
}

void CurvedAB::christmasTree(CPointList& points) const
{
    points.clear();
    if (m_guides.find(m_iCurrentGuideId) != m_guides.end())
        SV_FAIL("Not Implemented Yet");
}

void CurvedAB::christmasTree(std::list<double> /*distances*/, CPointList& /*points*/) const
{
    SV_FAIL("Not Implemented Yet");
}

void CurvedAB::guideSegments(const CWindow& window, int iPassOffset, CSegmentList& segments) const
{
    segments.clear();
    const CGuideCurvedAB* c = pclGuide(m_iCurrentGuideId);
    if (!c || c->uiGetPosCount() < 2)
        return;
    std::vector<xy> run =
        c->stGetNearestSegments(window.stCorner(0), window.stCorner(1), window.stCorner(2), window.stCorner(3));
    if (run.size() < 2)
        return;
    // The run is chosen on the recorded curve and only then shifted to the wanted pass, point by
    // point. Points a, b, c then give the lines a-b and b-c.
    for (xy& p : run)
        p = c->stGetOffsetPoint(p, iPassOffset);
    for (std::size_t i = 1; i < run.size(); ++i)
        vGetGuideSegments(window, line(run[i - 1], run[i]), false, segments);
}

CompGeom::Primitives::SBoundingBox CurvedAB::boundingBox() const
{
    CompGeom::Primitives::SBoundingBox box;
    for (const auto& [iId, pclCurve] : m_guides)
    {
        const CompGeom::Primitives::SBoundingBox b = boundingBox(iId);
        // Skips the box of an entry without positions, whose limits would spoil the union. Entry 0
        // is visited too, so a curve still being collected counts.
        if (b.minX <= b.maxX)
        {
            box.vExpand(xy(b.minX, b.minY));
            box.vExpand(xy(b.maxX, b.maxY));
        }
    }
    return box;
}

CompGeom::Primitives::SBoundingBox CurvedAB::boundingBox(int iGuideId) const
{
    CompGeom::Primitives::SBoundingBox box;
    const CGuideCurvedAB* c = pclGuide(iGuideId);
    if (!c || c->uiGetPosCount() == 0)
        return box;
    CGeoData::SExtents e;
    c->vGetExtents(&e, 0);
    box.vExpand(xy(e.dWest, e.dSouth));
    box.vExpand(xy(e.dEast, e.dNorth));
    return box;
}

int CurvedAB::firstGuideId() const
{
    // Searching above 0 passes over the collection entry. That leaves 0 free to mean no guide, the
    // id guidesEnd uses.
    const auto it = m_guides.upper_bound(0);
    return it == m_guides.end() ? 0 : it->first;
}

int CurvedAB::nextGuideId(int iGuideId) const
{
    // Without this check, stepping on from the end would start again at the first guide. With
    // guides 1 and 3, 1 leads to 3, 3 to 0, and 0 stays 0. A deleted id such as 2 still leads on
    // to 3.
    if (iGuideId == 0)
        return 0;
    const auto it = m_guides.upper_bound(iGuideId);
    return it == m_guides.end() ? 0 : it->first;
}

int CurvedAB::lastGuideId() const
{
    SV_FAIL("Not Implemented Yet");
}

Algorithm::GuidePointBookMark* CurvedAB::newBookmark(int iGuideId, GuidePointBookMark::StartLocation eWhere) const
{
    const auto& guides = m_guides;
    SV_ASSERT(guides.find(iGuideId) != guides.end());
    auto pclNew = std::make_unique<GuidePointBookMarkCurvedAB>(this, iGuideId, eWhere);
    // Taken before the move, which empties pclNew. The same pointer is the map key and the
    // caller's handle, and the bookmark lives until deleteBookmark or the end of the algorithm.
    GuidePointBookMark* p = pclNew.get();
    m_liveBookmarks.emplace(p, std::move(pclNew));
    return p;
}

void CurvedAB::deleteBookmark(GuidePointBookMark* pclBookmark) const
{
    // One not handed out here, or already released, is left alone.
    m_liveBookmarks.erase(pclBookmark);
}

} // namespace Guidance
