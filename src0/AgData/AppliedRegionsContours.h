// Contours of an applied level: the border lines of its union tree chained into point lists, each
// closed or cut open by a view box, with a winding (outer border or hole) and a hierarchy of holes
// inside borders and islands inside holes. For drawing or exporting applied areas as polygons.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace AppliedRegions::Contours
{

enum Winding
{
    Interior = 0,
    Exterior = 1,
    Undetermined = 2
};

enum State
{
    Closed = 0,
    Incomplete = 1
};

class Contour
{
public:
    Contour(Winding winding, State state, const CompGeom::Primitives::SBoundingBox& box, std::list<xy> points);
    Contour(const Contour&) = delete;
    Contour& operator=(const Contour&) = delete;

    Winding winding() const { return m_winding; }
    void setWinding(Winding w) { m_winding = w; }
    State state() const { return m_state; }
    void setState(State s) { m_state = s; }
    const std::list<xy>& points() const { return m_data; }
    std::list<xy>& points() { return m_data; }
    const CompGeom::Primitives::SBoundingBox& box() const { return m_box; }
    CompGeom::Primitives::SBoundingBox& box() { return m_box; }
    // Links of the hierarchy; the list that made the contours owns them all.
    const std::vector<Contour*>& children() const { return m_children; }
    std::vector<Contour*>& children() { return m_children; }
    bool hasChildren() const { return !m_children.empty(); }
    std::uint64_t serial() const { return m_serial; }

    void appendPoint(const xy& p);
    // 1 inside, 0 outside, -1 on a vertex, -2 for an open contour.
    int pointInside(double x, double y) const;

private:
    Winding m_winding;
    State m_state;
    std::list<xy> m_data;
    CompGeom::Primitives::SBoundingBox m_box;
    std::vector<Contour*> m_children;
    std::uint64_t m_serial;
};

struct ContourPathNode;

struct ContourPathNodeLess
{
    bool operator()(const ContourPathNode& a, const ContourPathNode& b) const;
};

using ContourPathSet = std::set<ContourPathNode, ContourPathNodeLess>;
using PathIterator = ContourPathSet::iterator;

// The set orders by the line's creation serial; the links and the mark change while the set stands.
struct ContourPathNode
{
    CompGeom::PMQT::LineInfo* line = nullptr;
    mutable PathIterator next;
    mutable PathIterator previous;
    mutable bool flagged = false;
};

class ContourList;

// Lives only while the hierarchy is built; the set orders by the contour's creation serial.
struct ParentRecord
{
    Contour* contour;
    mutable std::set<const ParentRecord*> inside;
    mutable const ParentRecord* parent = nullptr;
    mutable bool done = false;
};

struct ParentRecordLess
{
    bool operator()(const ParentRecord& a, const ParentRecord& b) const
    {
        return a.contour->serial() < b.contour->serial();
    }
};

using ParentSet = std::set<ParentRecord, ParentRecordLess>;

class ContourList
{
public:
    explicit ContourList(const CompGeom::PMQT::Tree* tree);
    ContourList(const CompGeom::PMQT::Tree* tree, const CompGeom::Primitives::SBoundingBox& box);
    ContourList(const ContourList&) = delete;
    ContourList& operator=(const ContourList&) = delete;

    // Each answers false when it was already done.
    bool determineWindings();
    bool createHierarchy();
    bool flattenHierarchy();

    void closeIncompleteContours(const CompGeom::Primitives::SBoundingBox& box);
    // maxGap2 is a squared distance.
    void joinIncompleteContours(double maxGap2);
    void dump(const char* prefix) const;

    const std::vector<std::unique_ptr<Contour>>& contours() const { return m_contours; }
    const std::vector<Contour*>& roots() const { return m_roots; }
    const std::vector<Contour*>& flattened() const { return m_flattened; }

private:
    void build(const std::vector<CompGeom::PMQT::LineInfo*>& lines);
    static void dumpContour(const Contour* c, const std::string& prefix);

    bool m_windingsDetermined = false;
    bool m_hierarchyCreated = false;
    bool m_hierarchyFlattened = false;
    std::vector<std::unique_ptr<Contour>> m_contours;
    // Views into m_contours.
    std::vector<Contour*> m_roots;
    std::vector<Contour*> m_flattened;
};

std::unique_ptr<Contour> createOneContour(const ContourPathNode* start, PathIterator end);
void determineClosedWinding(Contour* contour);
void determineIncompleteWinding(Contour* contour);
// 1 inside, 0 outside, -1 on a vertex; the contour must be closed.
int insideContour(double x, double y, const Contour* contour);
// The box corners that close an open chain from its last point round to its first, clockwise, as
// 4-bit codes with the first corner in the lowest bits: 1 (maxX, minY), 2 (maxX, maxY),
// 4 (minX, maxY), 8 (minX, minY).
int getSupplementPoints(double firstX, double firstY, double lastX, double lastY, double minX, double minY, double maxX,
                        double maxY);
void fillParentSet(ContourList* list, ParentSet& set);

} // namespace AppliedRegions::Contours
