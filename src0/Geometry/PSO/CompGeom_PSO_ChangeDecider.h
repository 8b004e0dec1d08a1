// The change decision of an addition: the union lines inside the input go, the input lines outside
// the union come, and whatever goes or is shared is recorded as the overlap.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/PSO/CompGeom_PSO_AdditionStep.h"

#include <utility>
#include <vector>

namespace CompGeom::PolygonSetOps
{

class LineNoder;
class PointMerger;

// The lists a decision fills, kept by the collector from one addition to the next for their room.
struct ChangeDeciderLists
{
    std::vector<line> inputLines;
    std::vector<const PMQT::LineInfo*> inputInfos;
    std::vector<const PMQT::BlackNode*> inputVertices;
    std::vector<std::pair<xy, PMQT::BlackNode*>> unionVertexAt;
    std::vector<PMQT::BlackNode*> unionVerticesNear;
};

class ChangeDecider : public AdditionStep
{
public:
    ChangeDecider(UnionCollector& owner, const LineNoder& noder, const PointMerger& merger);

    // The input lines to add (in the order of a set of lines by coordinates, each once; add is
    // cleared first) and the union lines to remove; the lines dropped go to the overlap.
    // placed: the input points the merger put into the union as vertices of their own, by their
    // coordinates; given, the union vertices at the input's are mostly found without a lookup.
    void decideChangeSets(std::vector<line>& add, PMQT::LineInfoSet& remove,
                          const std::vector<xy>* placed = nullptr);
    // The union's vertex (or null) at an input vertex of a small input, as the decision looked it
    // up; false when it did not look there. Good until the union changes.
    bool unionVertexLookedUp(const xy& p, PMQT::BlackNode*& v) const;

    // What a small input's tree answers, from a list of all its vertices or lines. The vertex the
    // comparer calls equal to p (null: none); false when two are. A comparer without a clear margin
    // is not scanned: false.
    static bool bScanVertexAt(const doubleComparer& cmp, const std::vector<const PMQT::BlackNode*>& vertices,
                              const xy& p, const PMQT::BlackNode*& found);
    // The line the nearest-line query answers; null when two candidates tie or there are none.
    static const PMQT::LineInfo* scanNearestLine(const doubleComparer& cmp,
                                                 const std::vector<const PMQT::LineInfo*>& lines, const xy& p);

private:
    // Where a point lies against a small input when it is well clear of every input line: the
    // nearest-line side test then cannot differ from the winding number, which a scan of a few lines
    // gives for less than a walk of the input's tree.
    enum class Clear
    {
        Inside,
        Outside,
        Unknown
    };
    Clear clearOfInput(const xy& p);
    void readInput();
    // The input's vertex at p, as the input tree's lookup answers it, found among the lines read.
    // False when the lines read cannot tell (too big an input, a lone vertex, or two vertices in reach).
    bool scanInputVertex(const xy& p, const PMQT::BlackNode*& found) const;
    // The input line nearest to p as the input tree's nearest-line query picks it, from the lines
    // read; null when they cannot tell (not read, or two candidates tie).
    const PMQT::LineInfo* scanNearestInputLine(const xy& p) const;
    // The union line nearest to p (near the input) as the union tree's query answers it.
    PMQT::LineInfo* nearestUnionLine(const xy& p) const;
    bool insideInput(const PMQT::LineInfo* u);
    void removeInsideChain(PMQT::LineInfo* u, PMQT::LineInfoSet& remove, bool forward);
    void followRing(PMQT::LineInfo* u, PMQT::LineInfoSet& remove, PMQT::LineInfoSet* candidates);

    void collectCandidates(PMQT::LineInfoSet& candidates) const;
    bool findLookedUp(const xy& p, PMQT::BlackNode*& v) const;
    // The union's vertex at an input vertex p as the tree's lookup answers it, found among the ends
    // of the union lines the noder gathered near the input; false when those cannot tell.
    bool scanUnionVertex(const xy& p, const std::vector<xy>& placed, PMQT::BlackNode*& v);

    const LineNoder& m_noder;
    const PointMerger& m_merger;
    // The input's lines, read once: the input does not change while the changes are decided.
    std::vector<line>& m_inputLines;
    std::vector<const PMQT::LineInfo*>& m_inputInfos;
    std::vector<const PMQT::BlackNode*>& m_inputVertices;
    // The union's vertex at each input vertex looked up, by exact coordinates.
    std::vector<std::pair<xy, PMQT::BlackNode*>>& m_unionVertexAt;
    // The ends of the gathered union lines within reach of the input, listed once per decision.
    std::vector<PMQT::BlackNode*>& m_unionVerticesNear;
    int m_unionVerticesListed = 0; // 0: not yet; 1: listed; -1: cannot be listed
    CompGeom::Primitives::SBoundingBox m_inputBox;
    bool m_inputRead = false;
    bool m_inputScanned = false;
    // Every input vertex ends one of the lines read.
    bool m_inputVerticesListed = false;
};

} // namespace CompGeom::PolygonSetOps
