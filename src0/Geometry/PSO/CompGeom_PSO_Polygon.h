// Builds a polygon from a stream of boundary positions in a quadtree of its own: near-collinear
// points are thinned away, every new line is cut against the lines already there so that crossings
// become shared vertices and collinear overlaps merge. A closed ring can be offset sideways, trimmed
// to its largest loop or split into all its loops.
#pragma once

#include "Geometry/CompGeom/CPointThinner.h"
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_Handles.h"

#include <list>
#include <memory>

namespace CompGeom::PolygonSetOps
{

// One simple loop handed out by trim or split, in a tree of its own.
class TreePolygon
{
public:
    TreePolygon(double a, std::unique_ptr<CompGeom::PMQT::Tree> t, CompGeom::PMQT::BlackNode* f)
        : area(a), tree(std::move(t)), first(f)
    {
    }
    ~TreePolygon();
    TreePolygon(const TreePolygon&) = delete;
    TreePolygon& operator=(const TreePolygon&) = delete;

    // The sign of the area tells which side of the loop is inside.
    bool containsPoint(const xy& p) const;
    CompGeom::PMQT::BorderLine firstBorderLine() const;

    double area;
    std::unique_ptr<CompGeom::PMQT::Tree> tree;
    CompGeom::PMQT::BlackNode* first;
};

class PolygonBuilder
{
public:
    PolygonBuilder(const doubleComparer& comparer, double thinningTolerance);
    ~PolygonBuilder();
    PolygonBuilder(const PolygonBuilder&) = delete;
    PolygonBuilder& operator=(const PolygonBuilder&) = delete;

    void clear();
    void setThinningTolerance(double tolerance);
    void appendPoint(const xy& p);
    bool close();
    bool empty() const { return m_tree->lineCount() == 0; }
    double area() const;
    bool closed() const { return m_closed; }

    std::unique_ptr<PolygonBuilder> offset(double distance) const;
    std::unique_ptr<TreePolygon> trim(double minimumArea, bool orient, bool positive,
                      const CompGeom::PMQT::LineInfoFactory* lineFactory = nullptr,
                      const CompGeom::PMQT::BlackNodeFactory* nodeFactory = nullptr,
                      const CompGeom::PMQT::TreeFactory* treeFactory = nullptr) const;
    std::list<std::unique_ptr<TreePolygon>> split(double minimumArea,
                                                  const CompGeom::PMQT::LineInfoFactory* lineFactory = nullptr,
                                                  const CompGeom::PMQT::BlackNodeFactory* nodeFactory = nullptr,
                                                  const CompGeom::PMQT::TreeFactory* treeFactory = nullptr) const;

    std::unique_ptr<PolygonBuilder> copy() const;
    // Moves this builder's polygon into a new builder and leaves this one empty.
    std::unique_ptr<PolygonBuilder> release();

    bool followLines(CompGeom::PMQT::LineInfoHandler* hndl) const;
    bool followPoints(CompGeom::PMQT::BlackNodeHandler* hndl, bool closing) const;

    const doubleComparer& comparer() const { return m_comparer; }
    const CompGeom::PMQT::Tree* tree() const { return m_tree.get(); }
    const std::list<CompGeom::PMQT::LineInfo*>& lines() const { return m_lines; }
    bool hasPending() const { return m_hasPending; }
    const xy& pendingPoint() const { return m_pendingPnt; }

    static const std::size_t maximumLoopCount = 100;

private:
    using Pending = std::list<CompGeom::PMQT::LineInfo*>;

    void insertPoint(const xy& p);
    void insertLine(CompGeom::PMQT::BlackNode* a, CompGeom::PMQT::BlackNode* b);
    bool cutLines(CompGeom::PMQT::LineInfo* lineA, CompGeom::PMQT::LineInfo* lineB, const line& coordsA,
                  Pending& pending);
    void splitLine(CompGeom::PMQT::LineInfo* ln, CompGeom::PMQT::BlackNode* pnt, Pending& pending);
    bool movePoint(CompGeom::PMQT::BlackNode* pntA, CompGeom::PMQT::BlackNode* pntB, Pending& pending);
    void replace(CompGeom::PMQT::LineInfo* oldLn, CompGeom::PMQT::LineInfo* ln1, CompGeom::PMQT::LineInfo* ln2);
    void validate(int code, const std::list<CompGeom::PMQT::LineInfo*>& lines) const;
    void reportLoopLimit(const line& current, const Pending& pending) const;
    void reportUnknownConfiguration(const line& a, const line& b, CompGeom::Intersections::EIntersectionLocation locA,
                                    CompGeom::Intersections::EIntersectionLocation a1,
                                    CompGeom::Intersections::EIntersectionLocation a2,
                                    CompGeom::Intersections::EIntersectionLocation locB,
                                    CompGeom::Intersections::EIntersectionLocation b1,
                                    CompGeom::Intersections::EIntersectionLocation b2) const;

    const doubleComparer& m_comparer;
    std::unique_ptr<CPointThinner> m_thinner;
    bool m_closed = false;
    std::unique_ptr<CompGeom::PMQT::Tree> m_tree;
    std::list<CompGeom::PMQT::LineInfo*> m_lines;
    CompGeom::PMQT::BlackNode* m_firstPnt = nullptr;
    CompGeom::PMQT::BlackNode* m_lastPnt = nullptr;
    bool m_hasPending = false;
    xy m_pendingPnt;
    std::unique_ptr<CompGeom::PMQT::AreaCalculator> m_areaCalc;
    // Kept so that an offset builder thins with the same tolerance, not its square.
    double m_tolerance;
};

} // namespace CompGeom::PolygonSetOps
