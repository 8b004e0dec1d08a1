/*
 * Gathers the ground covered between two positions of a segment, or by an arbitrary ring, as one
 * union kept in m_collector. appendSweep sorts a pair of segments by how they meet and by which
 * side of one another their ends lie, then passes triangles or quadrilaterals on; appendRing gets
 * its polygons from the clipper instead. Both routes turn a shape counter-clockwise before merge,
 * which does not check the direction itself. takeTree hands over what has been merged so far.
 */
#include "Geometry/PSO/CompGeom_PSO_EpochBuilder.h"

#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_PolygonClipper.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include <memory>

namespace CompGeom::PolygonSetOps
{

using namespace CompGeom::PMQT;
namespace CGI = CompGeom::Intersections;
using CompGeom::Primitives::ESide;

namespace
{

// The same for all builders, so it does not tell two epochs apart.
const int epochCollectorId = 101;

} // namespace

EpochBuilder::EpochBuilder(const doubleComparer& comparer, TreeFactory* factory)
    : m_collector(std::make_unique<UnionCollector>(comparer, epochCollectorId, false, factory, nullptr))
{
    m_collector->setTrackOverlaps(false);
    // The epoch goes to the applied levels as their input.
    m_collector->setShapeFirstRing(true);
}

// Defaulted here, where UnionCollector is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete type.
EpochBuilder::~EpochBuilder() = default;

// The points run counter-clockwise round a simple ring; the collector cleans points the comparer
// calls equal.
void EpochBuilder::merge(const std::vector<xy>& ccwRing, bool closingFirst)
{
    m_collector->addRing(ccwRing, closingFirst);
}

void EpochBuilder::merge(std::initializer_list<xy> ccwRing)
{
    // assign reuses the storage of the previous shape, so a long run of sweeps does not allocate a
    // ring per triangle.
    m_ring.assign(ccwRing);
    m_collector->addRing(m_ring, false);
}

void EpochBuilder::appendTri(const xy& p1, const xy& p2, const xy& p3)
{
    // Swapping the last two points reverses the direction and keeps p1 first. A p3 exactly on the
    // line counts as not clockwise, and the flat triangle goes on unchanged.
    if (eSideOfLine(p3, line(p1, p2)) == ESide::Right)
        merge({p1, p3, p2});
    else
        merge({p1, p2, p3});
}

void EpochBuilder::appendQuad(const xy& p1, const xy& p2, const xy& p3, const xy& p4)
{
    // The side of p3 alone misjudges a concave quadrilateral (a section end moving backwards in a
    // tight turn); the signed area does not.
    AreaCalculator area;
    area.add(p1, p2);
    area.add(p2, p3);
    area.add(p3, p4);
    area.add(p4, p1);
    // A negative sum means clockwise: (0,0), (0,1), (1,1), (1,0) is merged as (0,0), (1,0), (1,1),
    // (0,1). The side of p3 decides only when the sum is exactly zero.
    const bool clockwise =
        area.m_area != 0.0 ? area.m_area < 0.0 : eSideOfLine(p3, line(p1, p2)) == ESide::Right;
    if (clockwise)
        merge({p1, p4, p3, p2});
    else
        merge({p1, p2, p3, p4});
}

void EpochBuilder::appendTri(const xy& p1, const xy& p2, const xy& p3, CGI::EIntersectionLocation loc, const xy& p4)
{
    // The base is the stretch between the outer two of the three collinear points, so a p3 beyond
    // the segment lengthens it.
    switch (loc)
    {
    case CGI::BeforeStart:
    case CGI::AtStart:
        appendTri(p3, p2, p4);
        break;
    case CGI::InSegment:
        appendTri(p1, p2, p4);
        break;
    case CGI::PastEnd:
    case CGI::AtEnd:
        appendTri(p1, p3, p4);
        break;
    default:
    {
        // On the line through p1 and p2 to the last bit, yet beyond the comparer's reach of the
        // segment: placed by where it projects.
        const double dx = p2.x - p1.x, dy = p2.y - p1.y;
        const double len2 = dx * dx + dy * dy;
        // With p1 (0,0), p2 (4,0) and p3 (6,0), t is 24 / 16 = 1.5, hence PastEnd and the base p1
        // to p3. A zero-length segment gets t = 0 and counts as InSegment. The call below passes
        // one of the handled locations, so it recurses just once.
        const double t = len2 > 0.0 ? ((p3.x - p1.x) * dx + (p3.y - p1.y) * dy) / len2 : 0.0;
        appendTri(p1, p2, p3, t < 0.0 ? CGI::BeforeStart : (t > 1.0 ? CGI::PastEnd : CGI::InSegment), p4);
        break;
    }
    }
}

void EpochBuilder::appendSweep(const line& a, const line& b)
{
    // The collector's own comparer, so that segments are judged here with the tolerance their
    // shapes are merged with.
    const doubleComparer& cmp = m_collector->comparer();
    if (CompGeom::Primitives::bIsDegenerate(cmp, a) && CompGeom::Primitives::bIsDegenerate(cmp, b))
        return;
    const xy& a1 = a.stP1;
    const xy& a2 = a.stP2;
    const xy& b1 = b.stP1;
    const xy& b2 = b.stP2;

    CGI::ELineIntersection type = CGI::None;
    xy meet;
    CGI::EIntersectionLocation locA = CGI::NoLocation, locB = CGI::NoLocation;
    CGI::bSegmentsIntersect(cmp, a, b, &type, &meet, &locA, &locB);
    if (type == CGI::Point)
    {
        if (locA == CGI::AtStart)
        {
            if (locB != CGI::AtStart)
                appendTri(a1, a2, b1);
        }
        else if (locA == CGI::AtEnd)
        {
            if (locB != CGI::AtEnd)
                appendTri(a1, a2, b2);
        }
        else if (locB == CGI::AtStart)
            appendTri(b1, b2, a1);
        else if (locB == CGI::AtEnd)
            appendTri(b1, b2, a2);
        else
        {
            // A bow-tie: the two triangles meeting at the crossing.
            appendTri(a1, meet, b2);
            appendTri(b1, meet, a2);
        }
        return;
    }
    if (type == CGI::Coincident)
        return;

    CGI::EIntersectionLocation l1 = CGI::NoLocation, l2 = CGI::NoLocation;
    const ESide s1 = CGI::eSideOfSegment(cmp, b, a1, &l1, nullptr);
    const ESide s2 = CGI::eSideOfSegment(cmp, b, a2, &l2, nullptr);
    // Collinear segments with a gap between them do not intersect, yet sweep no area either.
    if (s1 == ESide::Same && s2 == ESide::Same)
        return;
    // One end of a lies on b's line but off b itself. For b from (0,0) to (4,0), a1 (6,0) and a2
    // (6,3), the triangle is (0,0), (6,0), (6,3).
    if (s1 == ESide::Same)
    {
        appendTri(b1, b2, a1, l1, a2);
        return;
    }
    if (s2 == ESide::Same)
    {
        appendTri(b1, b2, a2, l2, a1);
        return;
    }
    if (s1 != s2)
    {
        appendQuad(a1, a2, b1, b2);
        return;
    }
    // Both ends of a lie on one side of b's line, but b may still touch or straddle a's line, so
    // the test is repeated the other way round.
    CGI::EIntersectionLocation m1 = CGI::NoLocation, m2 = CGI::NoLocation;
    const ESide t1 = CGI::eSideOfSegment(cmp, a, b1, &m1, nullptr);
    const ESide t2 = CGI::eSideOfSegment(cmp, a, b2, &m2, nullptr);
    if (t1 == ESide::Same && t2 == ESide::Same)
        return;
    // Opposite answers mean parallel travel: with a from (0,0) to (0,1) and b from (1,0) to (1,1),
    // a is left of b and b is right of a. Starting at a2 then gives (0,1), (0,0), (1,0), (1,1),
    // which does not cross itself; a1, a2, b1, b2 would.
    if (t1 == ESide::Same)
        appendTri(a1, a2, b1, m1, b2);
    else if (t2 == ESide::Same)
        appendTri(a1, a2, b2, m2, b1);
    else if (t1 == t2 && s1 != t1)
        appendQuad(a2, a1, b1, b2); // both segments point the same way
    else
        appendQuad(a1, a2, b1, b2);
}

void EpochBuilder::appendRing(const std::vector<xy>& points)
{
    const doubleComparer& cmp = m_collector->comparer();
    PolygonClipper clipper(cmp);
    clipper.append(points);
    polygonList polygons;
    if (!clipper.clip(polygons))
    {
        std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
        d->write("Error: Clipper found invalid data.\n");
        d->write("   Typically an open polygon, dangling line, or figure 6.\n");
        d->print("   Input: ", points);
        d->write("   Tree:  ");
        d->dumpTree(nullptr, clipper.tree(), false, false, clipper.tree()->deltas(), true, false, true, false);
#ifdef SV_PSO_VALIDATOR
        d->validate(clipper.tree(), cmp, Debug::AnyData, false, false, "Clipper Tree", 279, nullptr, 20);
#endif
        // The ring is dropped; the epoch stays as it was.
        return;
    }
    for (const polygon& p : polygons)
    {
        if (p.empty())
            continue;
        AreaCalculator area;
        for (std::size_t i = 0; i < p.size(); ++i)
            area.add(p[i], p[(i + 1) % p.size()]);
        // Fewer than three points enclose nothing and have no direction to correct, so they are
        // passed on as they are.
        if (area.m_area > 0.0 || p.size() < 3)
            merge(p, true);
        else
        {
            // From P[0] backwards: P[0] -> P[n-1] first.
            merge(std::vector<xy>(p.rbegin(), p.rend()), true);
        }
    }
}

std::unique_ptr<Tree> EpochBuilder::takeTree(TreeFactory* factory)
{
    return m_collector->takeTree(factory);
}

} // namespace CompGeom::PolygonSetOps
