// Applied ground decided from applied polylines: segments with a spray width and the time they were
// laid, kept in a PM quadtree. A point is applied when it lies within half a width of a segment
// laid more than 3 s ago, but not past a free end of its polyline.
#pragma once

#include "AgData/CAppliedAreaTest.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <memory>

namespace AppliedPolylines
{

class Applied : public Guidance::CAppliedAreaTest
{
public:
    struct LineData
    {
        float width = 0.0F; // full spray width, metres
        int time = 0;       // milliseconds of the day (UTC) when laid
    };

    Applied();
    ~Applied() override;

    bool iAppliedQuery(double distance, const xy& point) override;

    // An equal line already in the tree is returned as it is.
    CompGeom::PMQT::LineInfo* addLine(const line& segment, double width, int time);
    CompGeom::PMQT::LineIterator linesEnd() const;
    // No distance limit; linesEnd() when there are no lines.
    CompGeom::PMQT::LineIterator nearestLine(const xy& point) const;
    void dump() const;

    const CompGeom::PMQT::Tree& tree() const { return *m_tree; }
    double widest() const { return m_widest; }
    int latestTime() const { return m_latestTime; }

private:
    std::unique_ptr<CompGeom::PMQT::Tree> m_tree;
    double m_widest = 0.0;
    int m_latestTime = 0;
};

} // namespace AppliedPolylines
