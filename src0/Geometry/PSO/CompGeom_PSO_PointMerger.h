// Snapping: the input's vertices moved onto the union, and nearby points merged into one vertex in
// either tree. A merge can make lines cross, which the line noder then repairs.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/PSO/CompGeom_PSO_AdditionStep.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace CompGeom::PolygonSetOps
{

class LineNoder;

// The points one merge joins, in the order a set of them keeps (by coordinates, each once): a few
// at most, so kept without the heap.
class MergeSources
{
public:
    static constexpr std::size_t kMaxPoints = 4;
    explicit MergeSources(const xy& first) : m_count(1) { m_points[0] = first; }
    explicit MergeSources(const CompGeom::Primitives::CPointSet& points);
    void insert(const xy& p);
    std::size_t size() const { return m_count; }
    std::size_t count(const xy& p) const;
    const xy* begin() const { return m_points.data(); }
    const xy* end() const { return m_points.data() + m_count; }
    CompGeom::Primitives::CPointSet toSet() const { return {begin(), end()}; }

private:
    std::array<xy, kMaxPoints> m_points{};
    std::size_t m_count = 0;
};

// The lists the merger fills, kept by the collector from one addition to the next for their room.
struct PointMergerLists
{
    std::vector<xy> inputPoints;
    std::vector<PMQT::LineInfo*> unionNear;
    std::vector<PMQT::BlackNode*> nearVertices;
    std::vector<PMQT::LineInfo*> scannedLines;
    std::vector<PMQT::BlackNode*> scannedPoints;
};

class PointMerger : public AdditionStep
{
public:
    PointMerger(UnionCollector& owner, LineNoder& noder);

    // added receives the input points put into the union as vertices of their own, in the order of
    // a set of points by coordinates, each once.
    void addInputPoints(std::vector<xy>& added);
    void mergePoints(const xy& target, const xy* source1, const xy* source2);
    void splitLineAt(const line& ln, const xy& p);
    // The union lines addInputPoints gathered for the box given, as gatherLinesNear gave them before
    // the input's points went in (a fresh gathering may miss only lines beyond the box), handed over
    // once while the union has not changed since; false otherwise.
    bool takeUnionNear(double minX, double minY, double maxX, double maxY, std::vector<PMQT::LineInfo*>& out);
    // The union's vertex at p (null: none) as the tree's lookup answers it, from the vertices
    // addInputPoints gathered, while the union has not changed since; false when they cannot tell.
    bool unionVertexAt(const xy& p, PMQT::BlackNode*& v) const;
    // Every line at the sources moved to end at the target in the tree given: the input (no rings,
    // no changed set) or the union.
    void mergeToPoint(const xy& target, const CompGeom::Primitives::CPointSet& sources, PMQT::Tree* tree,
                      RingsInfo* rings, PMQT::LineInfoSet* changed) const;

private:
    // A line at the merged sources, kept by its far vertex and its ring number or mark while the
    // line itself is taken out.
    struct LineStub
    {
        PMQT::BlackNode* far;
        bool entering;
        bool hasId;
        RingId id;
        bool hasMark;
    };
    using Stubs = std::list<LineStub>;

    // near receives the tree's vertices at the sources, as removeSourceVertices would find them.
    const PMQT::BlackNode* unmovedVertex(const xy& target, const MergeSources& sources,
                                         const PMQT::Tree* tree, PMQT::BlackNodeSet& near) const;
    static bool bFarVerticesDistinct(const PMQT::BlackNode* v, const PMQT::LineInfoSet& lines);
    Stubs stubsOf(const MergeSources& sources, const PMQT::LineInfoSet& touching,
                  RingsInfo* rings) const;
    void cancelOpposedStubs(Stubs& stubs, const xy& target, const MergeSources& sources,
                            PMQT::Tree* tree, PMQT::LineInfoSet* changed, const PMQT::BlackNodeSet* near) const;
    // near: the vertices at the sources if already known, looked up otherwise.
    void removeSourceVertices(const xy& target, const MergeSources& sources, PMQT::Tree* tree,
                              const PMQT::BlackNodeSet* near) const;
    PMQT::BlackNode* reconnect(const xy& target, bool targetIsSource, const Stubs& stubs, PMQT::Tree* tree,
                               PMQT::LineInfoSet* changed) const;
    // mergeToPoint, giving the vertex at the target when a merge of the target alone would now
    // find that tree unmoved there (see unmovedVertex), null when that is not known.
    // near as for removeSourceVertices: taking lines out leaves the vertices where they were.
    // placed receives the vertex the merge put at the target, null when no line was left to join.
    const PMQT::BlackNode* mergeAndSettle(const xy& target, const MergeSources& sources,
                                          PMQT::Tree* tree, RingsInfo* rings, PMQT::LineInfoSet* changed,
                                          const PMQT::BlackNodeSet* near = nullptr,
                                          const PMQT::BlackNode** placed = nullptr) const;

    // A handful of input lines answers the lookups at a point by a plain scan, which the quadtree
    // walk costs several times over. False when the input is too big or holds a lone vertex.
    bool scanInputAt(const MergeSources& sources, PMQT::BlackNodeSet* near,
                     PMQT::LineInfoSet* touching) const;

    // The union lines near a small input, gathered once before its points are snapped: while no
    // union line has gone or come since, they answer the lookups at those points by a scan. Each
    // lookup is a walk from the root otherwise.
    static constexpr std::size_t kMaxNearPoints = 16;
    static constexpr double kMaxNearSpan = 100.0; // metres: a larger box gathers too much to scan
    void gatherUnionNear(const std::vector<xy>& points);
    // Whether the lines gathered hold every union line the lookups at p could take.
    bool bUnionNearCovers(const xy& p) const;
    // True when no union line takes p onto it, as the projection onto the nearest line would ask.
    bool bNoUnionLineAt(const xy& p) const;
    // The union lines at the sources as the tree's lookup with ends finds them; false when the
    // lines gathered cannot tell.
    bool scanUnionAt(const MergeSources& sources, PMQT::LineInfoSet& touching) const;
    // The union vertices the comparer calls equal to p, as the tree's lookups find them: all into
    // all, or the one into one. False when the vertices gathered cannot tell (for one: two in reach).
    bool scanUnionVertices(const xy& p, PMQT::BlackNodeSet* all, const PMQT::BlackNode** one) const;

    LineNoder& m_noder;
    std::vector<PMQT::LineInfo*>& m_unionNear;
    // The union's vertices in the leaves gathered, and those put in since.
    std::vector<PMQT::BlackNode*>& m_nearVertices;
    CompGeom::Primitives::SBoundingBox m_nearBox;
    bool m_unionNearUsable = false;
    uint64_t m_handoverSerial = 0; // the union's edit serial when the gathering was last good
    uint64_t m_verticesSerial = 0; // the same, for the vertices gathered (not handed over)
    // The last merge of a lone target: the vertex each tree then held there unmoved, valid while
    // neither tree was edited since. The crossing repair splits both lines of a crossing at the
    // same point, the second split finding what the first one left.
    struct Settled
    {
        xy target;
        const PMQT::BlackNode* input = nullptr;
        const PMQT::BlackNode* onUnion = nullptr;
        uint64_t inputSerial = 0;
        uint64_t unionSerial = 0;
    };
    Settled m_settled;
    // The input's lines and vertices as of the input's edit serial m_scannedSerial.
    std::vector<PMQT::LineInfo*>& m_scannedLines;
    std::vector<PMQT::BlackNode*>& m_scannedPoints;
    mutable uint64_t m_scannedSerial = 0;
    mutable bool m_scanUsable = false;
};

} // namespace CompGeom::PolygonSetOps
