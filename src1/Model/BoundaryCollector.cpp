/*
 * Feeds incoming points to three polygon builders and steps a small state machine from Empty to
 * Closed. Only centre points move that state: the first fixes the start, later ones arm the
 * automatic closing and then trigger it. close() ends all three paths together, after which points
 * are ignored until reset(). The polygons are made on request from the builders.
 */
#include "Model/BoundaryCollector.h"

#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PSO/CompGeom_PSO_Polygon.h"
#include "Tools/SvAssert.h"

using CompGeom::PolygonSetOps::PolygonBuilder;
using CompGeom::PolygonSetOps::TreePolygon;

namespace
{

double squared(double d)
{
    return d * d;
}

// The first segment of a built path, and its last one including the point still pending.
line firstSegment(const PolygonBuilder& b)
{
    return b.lines().front()->m_line;
}

line lastSegment(const PolygonBuilder& b)
{
    const line& last = b.lines().back()->m_line;
    // A pending point equal to the last end would make a segment of no length, which has no
    // direction to compare.
    if (b.hasPending() && !(b.pendingPoint() == last.stP2))
        return line(last.stP2, b.pendingPoint());
    return last;
}

} // namespace

BoundaryCollector::BoundaryCollector(double thinningTolerance)
{
    for (auto& p : m_paths)
        p = std::make_unique<PolygonBuilder>(comparer(), thinningTolerance);
}

// Defined here because destroying the unique_ptr members needs the complete PolygonBuilder, which
// the header only declares.
BoundaryCollector::~BoundaryCollector() = default;

const doubleComparer& BoundaryCollector::comparer()
{
    static const epsilonDoubleComparer cmp(0.01);
    return cmp;
}

PolygonBuilder& BoundaryCollector::builder(int path) const
{
    // The index goes straight into the array, so it has to be one of the three path constants.
    SV_ASSERT(path >= CentrePath && path <= Edge2Path);
    return *m_paths[static_cast<std::size_t>(path)];
}

const PolygonBuilder& BoundaryCollector::path(int path) const
{
    return builder(path);
}

bool BoundaryCollector::setAutoClose(bool autoClose, double leaveDistance, double closeDistance)
{
    if (m_state == Started || m_state == Collecting)
        return false;
    // Accepted when Empty or Closed, so the settings can't change under a running recording.
    // Distances are kept squared to compare without a square root: 20 is stored as 400.
    m_autoClose = autoClose;
    m_leaveDistance2 = squared(leaveDistance);
    m_closeDistance2 = squared(closeDistance);
    return true;
}

void BoundaryCollector::addPoint(const xy& centre)
{
    if (m_state == Closed)
        return;
    // Appended before the state is looked at, so the point that triggers the closing is part of
    // the path too.
    builder(CentrePath).appendPoint(centre);
    switch (m_state)
    {
    case Empty:
        m_start = centre;
        m_state = m_autoClose ? Started : Collecting;
        break;
    case Started:
        // Arm the closing only once the vehicle has really left the start.
        if (CompGeom::Primitives::dDistance2(m_start, centre) > m_leaveDistance2)
            m_state = Collecting;
        break;
    case Collecting:
        // With leave 20 and close 5 from (0, 0): (12, 0) gives 144, not above 400, and stays
        // Started; (21, 0) gives 441 and arms; (3, 4) gives 25, not above 25, and closes. Each
        // point makes one step at most, so the arming point is not tested for closing.
        if (m_autoClose && CompGeom::Primitives::dDistance2(m_start, centre) <= m_closeDistance2)
            close();
        break;
    default:
        break;
    }
}

void BoundaryCollector::addPoints(const xy& centre, const xy& edge1, const xy& edge2)
{
    if (m_state == Closed)
        return;
    // The edges go first because addPoint may close all paths, and the closing needs their final
    // points.
    builder(Edge1Path).appendPoint(edge1);
    builder(Edge2Path).appendPoint(edge2);
    addPoint(centre);
}

void BoundaryCollector::addPointTo(int path, const xy& p)
{
    if (m_state == Closed)
        return;
    // Edge points alone leave the state at Empty, and close() then refuses.
    if (path == CentrePath)
        addPoint(p);
    else
        builder(path).appendPoint(p);
}

bool BoundaryCollector::close()
{
    if (m_state != Started && m_state != Collecting)
        return false;
    PolygonBuilder& centre = builder(CentrePath);
    PolygonBuilder& edge1 = builder(Edge1Path);
    PolygonBuilder& edge2 = builder(Edge2Path);
    // Driven out and back along the same way: the edges swap sides, so each edge ring closes
    // through the start of the other one.
    if (!centre.empty() && !edge1.empty() && !edge2.empty() &&
        CompGeom::Primitives::bOpposedDirections(firstSegment(centre), lastSegment(centre)))
    {
        // Going out east, the left edge lies north; coming back west, it lies south, beside the
        // start of the right edge. Hence each ring gets the other's first point.
        const xy first1 = edge1.lines().front()->m_line.stP1;
        const xy first2 = edge2.lines().front()->m_line.stP1;
        edge1.appendPoint(first2);
        edge2.appendPoint(first1);
    }
    for (auto& p : m_paths)
        p->close();
    m_state = Closed;
    return true;
}

void BoundaryCollector::reset()
{
    // The auto-close settings are kept; the old start is overwritten by the next first centre
    // point.
    m_state = Empty;
    for (auto& p : m_paths)
        p->clear();
}

int BoundaryCollector::orientation() const
{
    const double a = builder(CentrePath).area();
    if (a > 0.0)
        return 0;
    if (a < 0.0)
        return 1;
    return 2;
}

void BoundaryCollector::setThinningTolerance(double tolerance)
{
    for (auto& p : m_paths)
        p->setThinningTolerance(tolerance);
}

std::unique_ptr<TreePolygon> BoundaryCollector::pathPolygon(int path, double minimumArea, bool orient,
                                                            bool field) const
{
    return builder(path).trim(minimumArea, orient, field);
}

std::unique_ptr<TreePolygon> BoundaryCollector::offsetPathPolygon(int path, double offset, double minimumArea,
                                                                  bool orient, bool field) const
{
    // The offset yields a builder of its own, needed only until the polygon has been made from it.
    const std::unique_ptr<PolygonBuilder> moved = builder(path).offset(offset);
    return moved->trim(minimumArea, orient, field);
}
