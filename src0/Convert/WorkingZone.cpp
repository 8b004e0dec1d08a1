/*
 * Turns working-zone coordinates into positions and applied records into line geometry. A record's
 * positions become centre-line segments, which are offset to both sides, and the two edges are
 * then joined into one closed ring. No state is kept between calls.
 */
#include "Convert/WorkingZone.h"

#include "AgData/CGuideAdaptiveCurve_Passes.h"
#include "AgData/CPolylineRecord.h"
#include "Geometry/CompGeom/CompGeom_Intersections.h"

namespace VaxmorGeo
{

CPosition clPositionInZone(const xy& point, double altitude)
{
    return CPosition(CDefine::UTM, xyz(point.x, point.y, altitude), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

std::list<line> recordSegments(const CPolylineRecord& record)
{
    std::list<line> segments;
    auto it = record.begin();
    if (it == record.end())
        return segments;
    xy previous = it->stGetXY();
    for (++it; it != record.end(); ++it)
    {
        // Each end point becomes the next start point, so the segments form an unbroken chain.
        const xy next = it->stGetXY();
        segments.emplace_back(previous, next);
        previous = next;
    }
    return segments;
}

std::list<xy> recordOutline(const CPolylineRecord& record)
{
    std::list<xy> outline;
    const std::list<line> segments = recordSegments(record);
    if (segments.empty())
        return outline;
    // Half the width goes to each side: a width of 6 puts both edges 3 from the centre line.
    const double half = static_cast<double>(record.m_fWidth * 0.5F);
    std::list<line> left;
    std::list<line> right;
    vOffsetLines(segments.begin(), segments.end(), half, CompGeom::Primitives::Left, left, 0.001);
    vOffsetLines(segments.begin(), segments.end(), half, CompGeom::Primitives::Right, right, 0.001);
    if (left.empty() || right.empty())
        return outline;

    outline.push_back(left.front().stP1);
    for (const line& l : left)
        outline.push_back(l.stP2);
    xy crossing;
    // If the line joining the two starts crosses the line joining the two ends, going from the
    // left end to the right end would make the ring cross itself, so the right edge is then
    // entered at its start.
    const bool crossed = CompGeom::Intersections::eLineIntersection(
                             line(left.front().stP1, right.front().stP1), line(left.back().stP2, right.back().stP2),
                             crossing, CompGeom::Intersections::SegmentOnly) == CompGeom::Intersections::Point;
    if (crossed)
    {
        outline.push_back(right.front().stP1);
        for (const line& l : right)
            outline.push_back(l.stP2);
    }
    else
    {
        outline.push_back(right.back().stP2);
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            outline.push_back(it->stP1);
    }
    outline.push_back(left.front().stP1);
    return outline;
}

} // namespace VaxmorGeo
