/*
 * Keeps a table of numbered straight guides and, for the current one, finds the pass to follow and
 * the direction to steer. Each new position first feeds the collection of points A and B, then
 * either produces a fresh snapshot or clears the old one; the result getters only read that
 * snapshot. Collecting runs from NeedFirst through NeedSecond to HaveBoth, and storing the guide
 * returns it to NotCollecting. Guide ID 0 is never stored: it means no current guide, or for
 * bookmarks the guide still being collected.
 */
#include "Guidance/Guidance_AB.h"

#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Guidance/GuidePointProvider.h"
#include "Hardware/CVelocityProvider.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Guidance
{

namespace
{
constexpr double kPi = std::numbers::pi;

// The candidate nearer the heading; the second one on a tie.
double dNearerCandidate(double dHeading, double dFirst, double dSecond)
{
    using namespace CompGeom::Primitives;
    const double d1 = std::fabs(dAnglesDelta(dHeading, dFirst, CounterClockwise));
    const double d2 = std::fabs(dAnglesDelta(dHeading, dSecond, CounterClockwise));
    return d1 < d2 ? dFirst : dSecond;
}
} // namespace

const xy& StraightAB::GuidePointBookMarkAb::location() const
{
    // Static because a reference is returned; it serves the indices before the first point and
    // past the last.
    static const xy stNowhere(0.0, 0.0);
    if (m_iIndex == 0)
        return m_stA;
    if (m_iIndex == 1)
        return m_stB;
    return stNowhere;
}

bool StraightAB::GuidePointBookMarkAb::next()
{
    // The guide being collected offers point A alone, so the walk goes -1, 0, 2 and skips index 1.
    if (m_iGuideId == 0)
        m_iIndex = m_iIndex == -1 ? 0 : 2;
    else
    {
        // A stored guide walks -1, 0, 1, 2 and then stays at 2, so further calls keep returning
        // false.
        m_iIndex = std::min(m_iIndex + 1, 2);
        if (m_iIndex < 0)
            m_iIndex = -1;
    }
    return m_iIndex == 0 || m_iIndex == 1;
}

bool StraightAB::GuidePointBookMarkAb::previous()
{
    if (m_iGuideId == 0)
        m_iIndex = m_iIndex == 2 ? 0 : -1;
    else
    {
        m_iIndex = std::min(m_iIndex - 1, 2);
        if (m_iIndex < 0)
            m_iIndex = -1;
    }
    return m_iIndex == 0 || m_iIndex == 1;
}

std::unique_ptr<Algorithm::GuidePointBookMark> StraightAB::GuidePointBookMarkAb::clone() const
{
    SV_FAIL("Not Implemented Yet");
}

bool StraightAB::GuidePointBookMarkAb::sameLocation(const GuidePointBookMark* pclOther) const
{
    SV_ASSERT(pclOther != nullptr);
    const auto* o = dynamic_cast<const GuidePointBookMarkAb*>(pclOther);
    // A bookmark of another class fails the cast and counts as a different location.
    return o && o->m_iGuideId == m_iGuideId && o->m_iIndex == m_iIndex;
}

StraightAB::StraightAB(GuidePointProvider* pclGuidePoints, const CVelocityProvider* pclVelocity)
    : m_pclGuidePoints(pclGuidePoints), m_pclVelocity(pclVelocity)
{
}

void StraightAB::newPosition(const CPosition& clPosition)
{
    const xy g = m_pclGuidePoints->stGetGuidePoint(clPosition.stGetXY());
    switch (m_eCollectionState)
    {
    case NeedFirst:
        m_stA = g;
        m_eCollectionState = NeedSecond;
        break;
    case NeedSecond:
    // B is overwritten by every further fix and so follows the guide point until collecting is
    // finished.
    case HaveBoth:
        m_stB = g;
        m_eCollectionState = HaveBoth;
        break;
    case NotCollecting:
        break;
    }
    // Without a guide to follow the snapshot is cleared, so haveCalculations() does not go on
    // reporting an old result.
    if (m_bActive && m_iCurrentGuideId > 0)
        vComputeGuidance(g);
    else
        m_snapshot.reset();
}

void StraightAB::setGuidanceWidth(double dWidth)
{
    // Written as a negated comparison so that NaN is refused too. The width is a divisor in
    // dSearchPass and has to be positive and finite.
    if (!(dWidth > 0.0) || !std::isfinite(dWidth))
    {
        Diagnostics::console() << Diagnostics::ERR << "Straight AB guidance width " << dWidth << " refused, it stays "
                               << m_dWidth << std::endl;
        return;
    }
    m_dWidth = dWidth;
}

void StraightAB::startCollectingGuide(double /*dTolerance*/)
{
    m_eCollectionState = NeedFirst;
}

void StraightAB::startCollectingGuide(const CPosition& clPosition, double /*dTolerance*/)
{
    SV_ASSERT(m_eCollectionState == HaveBoth || m_eCollectionState == NotCollecting);
    // A is the given position itself, without the guide point provider that newPosition goes
    // through.
    m_stA = clPosition.stGetXY();
    m_eCollectionState = NeedSecond;
}

int StraightAB::finishCollectingGuide()
{
    SV_ASSERT(m_eCollectionState == HaveBoth);
    return iStoreGuide(m_stB);
}

int StraightAB::finishCollectingGuide(const CPosition& clPosition)
{
    // NeedSecond is enough here because the given position serves as B; a B collected from fixes
    // is ignored.
    SV_ASSERT(m_eCollectionState == HaveBoth || m_eCollectionState == NeedSecond);
    return iStoreGuide(clPosition.stGetXY());
}

int StraightAB::iStoreGuide(const xy& stEnd)
{
    // Equal points give no direction for the heading or for the passes. The collection state is
    // left alone, so collecting can go on, and 0 tells the caller that nothing was stored.
    if (stEnd == m_stA)
    {
        Diagnostics::console() << Diagnostics::ERR << "Straight AB guide refused: B is the same point as A"
                               << std::endl;
        return 0;
    }
    m_eCollectionState = NotCollecting;
    // One above the highest ID in use: with 1 and 3 stored the next is 4, and the gap at 2 is not
    // filled.
    const int iId = m_guides.empty() ? 1 : m_guides.rbegin()->first + 1;
    GuideRecord& r = m_guides[iId];
    r.stBaseLine = line(m_stA, stEnd);
    r.stCurrentPassLine = r.stBaseLine;
    r.iCurrentPass = 0;
    r.strName.clear();
    // Counter-clockwise angle from the x axis in radians: A at (0, 0) and B at (0, 10) give π/2.
    // vComputeGuidance compares it directly with the vehicle's heading, which therefore has to use
    // the same convention.
    r.dHeading = std::atan2(stEnd.y - m_stA.y, stEnd.x - m_stA.x);
    return iId;
}

void StraightAB::deleteGuide(int iGuideId)
{
    // The current ID must be 0 or a stored one, since vComputeGuidance looks it up with
    // operator[], which would create an empty record.
    if (iGuideId == m_iCurrentGuideId)
        m_iCurrentGuideId = 0;
    m_guides.erase(iGuideId);
}

void StraightAB::deleteAllGuides()
{
    m_guides.clear();
    m_iCurrentGuideId = 0;
}

bool StraightAB::setCurrentGuide(int iGuideId)
{
    // An unknown ID does not keep the previous choice: it leaves no guide current.
    if (iGuideId != 0 && m_guides.find(iGuideId) == m_guides.end())
    {
        m_iCurrentGuideId = 0;
        return false;
    }
    m_iCurrentGuideId = iGuideId;
    return true;
}

bool StraightAB::canFinishCollectingGuide() const
{
    // Applies the same equal-points test by which iStoreGuide refuses a guide.
    return m_eCollectionState == HaveBoth && !(m_stB == m_stA);
}

Algorithm::GuidePointIterator StraightAB::guidePointsBegin(int iGuideId) const
{
    return GuidePointIterator(this, iGuideId, GuidePointBookMark::AtStart);
}

Algorithm::GuidePointIterator StraightAB::guidePointsEnd(int iGuideId) const
{
    return GuidePointIterator(this, iGuideId, GuidePointBookMark::PastEnd);
}

Algorithm::ReverseGuidePointIterator StraightAB::guidePointsRBegin(int iGuideId) const
{
    return ReverseGuidePointIterator(this, iGuideId, GuidePointBookMark::AtEnd);
}

Algorithm::ReverseGuidePointIterator StraightAB::guidePointsREnd(int iGuideId) const
{
    return ReverseGuidePointIterator(this, iGuideId, GuidePointBookMark::BeforeStart);
}

const StraightAB::GuideRecord* StraightAB::pstGuide(int iGuideId) const
{
    const auto it = m_guides.find(iGuideId);
    return it == m_guides.end() ? nullptr : &it->second;
}

const char* StraightAB::guideName(int iGuideId) const
{
    // -1 means the current guide. An unknown ID gives an empty string, not null; otherwise the
    // pointer belongs to the record and must not be kept past a renaming or deletion.
    const GuideRecord* r = pstGuide(iGuideId == -1 ? m_iCurrentGuideId : iGuideId);
    return r ? r->strName.c_str() : "";
}

void StraightAB::setGuideName(const char* pcName, int iGuideId)
{
    const auto it = m_guides.find(iGuideId == -1 ? m_iCurrentGuideId : iGuideId);
    if (it != m_guides.end())
        it->second.strName = pcName ? pcName : "";
}

bool StraightAB::haveCalculations() const
{
    return m_snapshot.haveSnapshot();
}

double StraightAB::angleShortestPathToGuide() const
{
    // This getter and those after it need a computed snapshot, so a caller tests
    // haveCalculations() first.
    SV_ASSERT(m_snapshot.validDirections());
    return m_snapshot.angleShortestPathToGuide();
}

double StraightAB::angleForReasonableIntersect() const
{
    SV_ASSERT(m_snapshot.validDirections());
    return m_snapshot.angleReasonablePathToGuide();
}

double StraightAB::crossTrack() const
{
    SV_ASSERT(m_snapshot.validDirections());
    return m_snapshot.crossTrackError();
}

CrossTrackDirection StraightAB::crossTrackDirection() const
{
    SV_ASSERT(m_snapshot.validDirections());
    return m_snapshot.crossTrackDirection();
}

double StraightAB::directionError() const
{
    SV_ASSERT(m_snapshot.validDirections());
    return m_snapshot.headingError();
}

bool StraightAB::inMidTurn() const
{
    SV_FAIL("Not Implemented Yet");
}

bool StraightAB::distanceToNextRow() const
{
    SV_FAIL("Not Implemented Yet");
}

void StraightAB::christmasTree(std::list<double> /*distances*/, CPointList& /*points*/) const
{
    SV_FAIL("Not Implemented Yet");
}

// Works from the base line and not from the previous pass, so rounding does not build up from pass
// to pass. For a base line along +x and a width of 10, pass 2 is moved by (0, -20).
line StraightAB::stPassLine(const GuideRecord& r, int iPass) const
{
    using namespace CompGeom::Primitives;
    // Pass n lies n widths to the right: against the unit left normal.
    const SVector stLeft = SVector(r.stBaseLine).stPerpendicular().stNormalised();
    return r.stBaseLine + stLeft * (-static_cast<double>(iPass) * m_dWidth);
}

double StraightAB::dSearchPass(GuideRecord& r, const xy& g, double dTolerance, xy& stNearest) const
{
    using namespace CompGeom::Primitives;
    double d = dSignedDistance(g, r.stCurrentPassLine);
    // While g is within the tolerance the current pass is kept, even if a neighbour has become
    // nearer. NaN fails the comparison and goes into the search.
    if (!(std::fabs(d) < dTolerance))
    {
        const double s = dSignedDistance(g, r.stBaseLine);
        // Adding half a width before truncating rounds to the nearest pass. With a width of 10 and
        // s = -17, 22 / 10 gives 2.2 and so pass 2, whose line lies 3 away; s = 17 gives pass -2.
        double n = (std::fabs(s) + m_dWidth / 2.0) / m_dWidth;
        if (s > 0.0)
            n = -n;
        // A point too far off for an int pass number stays on the outermost pass.
        if (std::isnan(n))
            n = r.iCurrentPass;
        n = std::trunc(std::clamp(n, static_cast<double>(INT_MIN + 1), static_cast<double>(INT_MAX - 1)));
        r.iCurrentPass = static_cast<int>(n);
        r.stCurrentPassLine = stPassLine(r, r.iCurrentPass);
        // The new pass lies within half a width of g, inside the tolerance: no further search.
        d = dSignedDistance(g, r.stCurrentPassLine);
    }
    stNearest = stNearestPointOnSegment(r.stCurrentPassLine, g);
    return d;
}

void StraightAB::vComputeGuidance(const xy& g)
{
    using namespace CompGeom::Primitives;
    GuideRecord& r = m_guides[m_iCurrentGuideId];
    xy n;
    // The tolerance must exceed half a width, or the choice would flip back and forth midway
    // between passes. With a width of 10 the pass is held up to 5.5, so at 5.3 it stays although
    // the next one is only 4.7 away.
    const double d = dSearchPass(r, g, 0.55 * m_dWidth, n);
    const double h = m_pclVelocity->dGetHeading();
    const double v = m_pclVelocity->dGetSpeed();
    const double a = dAngleOf(g, n);
    const double dDelta = dAnglesDelta(h, a, CounterClockwise);
    const double L = r.dHeading;

    double dReasonable = 0.0;
    // This close to the pass the path simply runs parallel to it, in whichever sense is nearer the
    // heading: with L = 0 and h = 3.0 the result is π.
    if (std::fabs(d) < 1.0)
        dReasonable = dWrapAngle2Pi(dNearerCandidate(h, L, L + kPi));
    else
    {
        double dReach = 4.0 * v;
        if (dReach <= 0.1)
            dReach = 0.1;
        // The approach angle is the one that meets the pass after a run of dReach: v = 5 and d =
        // 10 give asin(10 / 20), or π/6. For a slow vehicle the max keeps the ratio below 1: v = 1
        // gives 10 / 10.1, a nearly square approach.
        const double dAlpha = std::asin(std::fabs(d) / std::max(dReach, std::fabs(d) + 0.1));
        // Positive d lies to the left of the guide's direction, so the path bends right when
        // travelling along L and left when travelling against it. Negative d mirrors both.
        dReasonable = d > 0.0 ? dNearerCandidate(h, L - dAlpha, L + kPi + dAlpha)
                              : dNearerCandidate(h, L + dAlpha, L + kPi - dAlpha);
    }

    CrossTrackDirection eDir = MoveToLeft;
    // Tested before the angles because on the pass g and n can coincide, and the angle between
    // them then means nothing.
    if (d == 0.0)
        eDir = OnLine;
    else if (std::fabs(dDelta) <= 0.026)
        eDir = MoveAhead;
    else if (dDelta <= 0.0)
        eDir = MoveToRight;

    m_snapshot.reset();
    m_snapshot.setHaveSnapshot(true);
    m_snapshot.setValidDirections(true);
    m_snapshot.setAngleShortestPathToGuide(a);
    m_snapshot.setAngleReasonablePathToGuide(dReasonable);
    m_snapshot.setCrossTrackDirection(eDir);
    // Stored without its sign; the side to steer to is carried by the direction alone.
    m_snapshot.setCrossTrackError(std::fabs(d));
    m_snapshot.setHeadingError(0.0);
    m_snapshot.isInitialized(GuideSnapshot::AssertOnFailure);
}

void StraightAB::guideSegments(const CWindow& window, int iPassOffset, CSegmentList& segments) const
{
    segments.clear();
    if (m_iCurrentGuideId <= 0)
        return;
    const auto ptr = m_guides.find(m_iCurrentGuideId);
    SV_ASSERT(ptr != m_guides.end());
    const GuideRecord& r = ptr->second;
    // Offset 0 reuses the very line guidance measured against. Others are counted from the current
    // pass: on pass 3 an offset of -1 gives pass 2.
    const line l = iPassOffset == 0 ? r.stCurrentPassLine : stPassLine(r, r.iCurrentPass + iPassOffset);
    vGetGuideSegments(window, l, true, segments);
}

CompGeom::Primitives::SBoundingBox StraightAB::boundingBox() const
{
    CompGeom::Primitives::SBoundingBox box;
    for (GuideIterator it = guidesBegin(); it != guidesEnd(); ++it)
    {
        const CompGeom::Primitives::SBoundingBox b = boundingBox(*it);
        box.vExpand(xy(b.minX, b.minY));
        box.vExpand(xy(b.maxX, b.maxY));
    }
    return box;
}

CompGeom::Primitives::SBoundingBox StraightAB::boundingBox(int iGuideId) const
{
    CompGeom::Primitives::SBoundingBox box;
    // Only the base line counts, not the passes beside it; an unknown ID leaves the box as
    // constructed.
    if (const GuideRecord* r = pstGuide(iGuideId))
        box.vExpand(r->stBaseLine);
    return box;
}

int StraightAB::firstGuideId() const
{
    return m_guides.empty() ? 0 : m_guides.begin()->first;
}

int StraightAB::nextGuideId(int iGuideId) const
{
    if (iGuideId == 0)
        return 0;
    // Finds the next higher ID even if the given one has been deleted: with 1, 3 and 4 stored, 2
    // leads to 3. A result of 0 ends the walk.
    const auto it = m_guides.upper_bound(iGuideId);
    return it == m_guides.end() ? 0 : it->first;
}

int StraightAB::lastGuideId() const
{
    return m_guides.empty() ? 0 : m_guides.rbegin()->first;
}

Algorithm::GuidePointBookMark* StraightAB::newBookmark(int iGuideId, GuidePointBookMark::StartLocation eWhere) const
{
    using BM = GuidePointBookMark;
    if (iGuideId == 0)
    {
        // Point A exists only from NeedSecond onwards; before that there is nothing to point at.
        // As A is the only point offered, AtStart and AtEnd both become index 0.
        if (m_eCollectionState != NeedSecond && m_eCollectionState != HaveBoth)
            return nullptr;
        int i = -2;
        if (eWhere == BM::BeforeStart)
            i = -1;
        else if (eWhere == BM::AtStart || eWhere == BM::AtEnd)
            i = 0;
        else if (eWhere == BM::PastEnd)
            i = 2;
        auto pclNew = std::make_unique<GuidePointBookMarkAb>(this, 0, i, m_stA, xy(0.0, 0.0));
        GuidePointBookMark* p = pclNew.get();
        m_liveBookmarks.emplace(p, std::move(pclNew));
        return p;
    }
    SV_ASSERT(m_guides.find(iGuideId) != m_guides.end());
    const GuideRecord& r = m_guides.find(iGuideId)->second;
    int i = -2;
    switch (eWhere)
    {
    case BM::BeforeStart:
        i = -1;
        break;
    case BM::AtStart:
        i = 0;
        break;
    case BM::AtEnd:
        i = 1;
        break;
    case BM::PastEnd:
        i = 2;
        break;
    }
    auto pclNew = std::make_unique<GuidePointBookMarkAb>(this, iGuideId, i, r.stBaseLine.stP1, r.stBaseLine.stP2);
    // Taken before the move, as it is both the key and the return value. The table owns the
    // bookmark, so the pointer is good until deleteBookmark is called with it.
    GuidePointBookMark* p = pclNew.get();
    m_liveBookmarks.emplace(p, std::move(pclNew));
    return p;
}

void StraightAB::deleteBookmark(GuidePointBookMark* pclBookmark) const
{
    // One not handed out here, or already released, is left alone.
    m_liveBookmarks.erase(pclBookmark);
}

} // namespace Guidance
