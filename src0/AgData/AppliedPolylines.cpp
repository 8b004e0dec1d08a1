/*
 * Answers whether a point lies on ground already applied, by searching a quadtree of polyline
 * segments that each carry a width and a lay time. addLine stores a segment and also sets the two
 * values that a query depends on: the widest width so far bounds the search, and the latest time
 * serves as the present moment. iAppliedQuery turns them into a search radius and lets a predicate
 * judge the lines by age, distance and free ends.
 */
#include "AgData/AppliedPolylines.h"

#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

namespace AppliedPolylines
{

namespace
{

using LineWithData = CompGeom::PMQT::LineInfoWithData<Applied::LineData>;

constexpr int iMsPerDay = 86400000;
// Lines this young belong to the boom that is asking: they never count as applied.
constexpr int iMinAgeMs = 2999;
constexpr double dEndTolerance = 0.0001;

class OnAppliedPredicate : public CompGeom::PMQT::LineInfoMatcher
{
public:
    OnAppliedPredicate(double distance, int time, const xy& point) : m_distance(distance), m_time(time), m_point(point)
    {
    }

    bool isMatch(const CompGeom::PMQT::LineInfo* lic) const override
    {
        const auto* withData = dynamic_cast<const LineWithData*>(lic);
        SV_ASSERT(withData != nullptr && "lic->hasData<AppliedPolylines::Applied::LineData>()");
        const Applied::LineData& data = withData->data();

        // Times restart at midnight, so a line that seems to lie in the future gets a day added:
        // laid at 86399000 and asked at 1000, it is 2000 ms old and still too young.
        int age = m_time - data.time;
        if (data.time > m_time)
            age += iMsPerDay;
        if (age <= iMinAgeMs)
            return false;

        const line& seg = lic->getLine();
        xy nearest;
        const double d = CompGeom::Primitives::dNearestPointDistance(seg, m_point, nearest);
        if (d > m_distance + data.width / 2.0)
            return false;

        // A polyline covers nothing beyond its free ends; at a joint the next line carries on.
        if (CompGeom::Primitives::dDistance(nearest, seg.stP1) <= dEndTolerance)
            return lic->connectedLineAt(false) != nullptr;
        if (CompGeom::Primitives::dDistance(nearest, seg.stP2) <= dEndTolerance)
            return lic->connectedLineAt(true) != nullptr;
        return true;
    }

private:
    double m_distance;
    int m_time;
    xy m_point;
};

} // namespace

Applied::Applied() : CAppliedAreaTest(10), m_tree(std::make_unique<CompGeom::PMQT::Tree>()) {}

Applied::~Applied() = default;

bool Applied::iAppliedQuery(double distance, const xy& point)
{
    if (m_tree->lineCount() == 0)
        return false;
    const OnAppliedPredicate predicate(distance, m_latestTime, point);
    // The predicate accepts half a width, the radius allows the full widest one, so no match falls
    // outside it: at distance 0 a 10 m line matches up to 5 m away and the search reaches 10 m.
    const double reach = distance + m_widest;
    // The tree wants a positive cut-off; a zero reach can only match a point exactly on a line.
    const double cutoff2 = std::max(reach * reach, 1e-12);
    return m_tree->nearestLineTo(point, cutoff2, &predicate) != nullptr;
}

CompGeom::PMQT::LineInfo* Applied::addLine(const line& segment, double width, int time)
{
    m_widest = std::max(m_widest, width);
    // Queries measure age against this value and not against a clock, so a line becomes old enough
    // only as later ones are added.
    m_latestTime = time;
    const CompGeom::PMQT::LineInfoWithDataFactory<LineData> factory(LineData{static_cast<float>(width), time});
    return m_tree->tryInsertLine(defaultDoubleComparer(), segment, &factory).first;
}

CompGeom::PMQT::LineIterator Applied::linesEnd() const
{
    return m_tree->linesEnd();
}

CompGeom::PMQT::LineIterator Applied::nearestLine(const xy& point) const
{
    CompGeom::PMQT::LineInfo* ln = m_tree->nearestLineTo(point);
    if (ln == nullptr)
        return m_tree->linesEnd();
    return CompGeom::PMQT::LineIterator(m_tree.get(), ln, nullptr, nullptr);
}

void Applied::dump() const
{
    m_tree->dump(std::cout, "", -1, nullptr, nullptr, nullptr);
    std::cout.flush();
}

} // namespace AppliedPolylines
