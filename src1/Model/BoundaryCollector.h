// Records a boundary while the vehicle drives it: the centre path and the two outer edges of the
// implement, each in a polygon builder of its own, and closes itself when the vehicle comes back
// to where it started (when asked to).
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <array>
#include <memory>

class doubleComparer;

namespace CompGeom::PolygonSetOps
{
class PolygonBuilder;
class TreePolygon;
} // namespace CompGeom::PolygonSetOps

class BoundaryCollector
{
public:
    enum State
    {
        Empty = 0,
        Started = 1,    // auto-close on, not yet far enough from the start to arm it
        Collecting = 2, // armed, or recording without auto-close
        Closed = 3
    };
    // Path indices.
    static constexpr int CentrePath = 0;
    static constexpr int Edge1Path = 1;
    static constexpr int Edge2Path = 2;

    explicit BoundaryCollector(double thinningTolerance);
    ~BoundaryCollector();
    BoundaryCollector(const BoundaryCollector&) = delete;
    BoundaryCollector& operator=(const BoundaryCollector&) = delete;

    // Refused (false) while recording; distances in metres.
    bool setAutoClose(bool autoClose, double leaveDistance, double closeDistance);
    void addPoint(const xy& centre);
    void addPoints(const xy& centre, const xy& edge1, const xy& edge2);
    void addPointTo(int path, const xy& p);
    bool close();
    void reset();
    // 0 counter-clockwise, 1 clockwise, 2 no area (by the centre path).
    int orientation() const;
    void setThinningTolerance(double tolerance);

    // The simple closed polygon of the path; null when none can be formed or it encloses less than
    // the minimum area.
    std::unique_ptr<CompGeom::PolygonSetOps::TreePolygon> pathPolygon(int path, double minimumArea, bool orient,
                                                                      bool field) const;
    // The same of the path moved sideways by the offset (positive: to the right of travel).
    std::unique_ptr<CompGeom::PolygonSetOps::TreePolygon> offsetPathPolygon(int path, double offset,
                                                                            double minimumArea, bool orient,
                                                                            bool field) const;

    static const doubleComparer& comparer();

    int state() const { return m_state; }
    bool autoClose() const { return m_autoClose; }
    const xy& startPoint() const { return m_start; }
    double leaveDistance2() const { return m_leaveDistance2; }
    double closeDistance2() const { return m_closeDistance2; }
    const CompGeom::PolygonSetOps::PolygonBuilder& path(int path) const;

private:
    CompGeom::PolygonSetOps::PolygonBuilder& builder(int path) const;

    int m_state = Empty;
    bool m_autoClose = false;
    double m_leaveDistance2 = 0.0;
    double m_closeDistance2 = 0.0;
    xy m_start;
    std::array<std::unique_ptr<CompGeom::PolygonSetOps::PolygonBuilder>, 3> m_paths;
};
