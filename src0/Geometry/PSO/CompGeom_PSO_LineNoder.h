// Noding: crossings of the input with the union split, and the overlaps a moved vertex makes in one
// tree repaired. Every split is a merge of points by the point merger.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/PSO/CompGeom_PSO_AdditionStep.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace CompGeom::PolygonSetOps
{

class PointMerger;

// The lists a crossing pass fills, kept by the collector from one addition to the next for their
// room.
struct LineNoderLists
{
    std::vector<PMQT::LineInfo*> near;
    std::vector<const PMQT::LineInfo*> untested;
    // Input lines the pass found to meet nothing in the union, with their coordinates then: sorted
    // by line from the first sortedClean entries on, the rest added since.
    std::vector<std::pair<const PMQT::LineInfo*, line>> clean;
    std::size_t sortedClean = 0;
};

class LineNoder : public AdditionStep
{
public:
    LineNoder(UnionCollector& owner, PointMerger& merger);

    void intersectAllLines();
    // Repairs every line at p in the input or the union until none crosses or overlaps another.
    // placed: the vertex that a merge into p (p among its sources) just put there, that tree not
    // edited since; its lines are then all the lines at p.
    void intersectLinesAt(const xy& p, bool input, const PMQT::BlackNode* placed = nullptr);
    void adjustALineOpposite(const PMQT::LineInfo* lic1, const PMQT::LineInfo* lic2, bool input);
    // The union lines filed near the input's box (grown by twice the clear margin) as the crossing
    // pass last gathered them, while neither tree has changed since; null otherwise.
    const std::vector<PMQT::LineInfo*>* unionLinesNearInput() const;
    // Where the union changes while the crossing pass runs: the merger and the repairs make their
    // edits of the union between these calls and name every line they take out or put in, so that
    // the pass need not test again the input lines nothing changed near, nor gather again the
    // union lines near the input.
    void unionEditBegins();
    void unionLineGoes(const PMQT::LineInfo* l);
    void unionLineComes(PMQT::LineInfo* l);
    void unionEditEnds();

private:
    bool gatherNearInput(std::vector<PMQT::LineInfo*>& near) const;
    // The input lines not known to be clean, in the line iterator's order; stale entries go.
    void listUntested(bool remember);
    void forgetCleanLinesNearEdits(double pad);
    bool intersectALine(const PMQT::LineInfo* inputLine, const std::vector<PMQT::LineInfo*>* near);
    bool meetNear(const line& a, const std::vector<PMQT::LineInfo*>& near, PMQT::LineInfoSet& meeting) const;
    bool intersectLineInTree(PMQT::LineInfo* lic, bool input);
    bool resolveSameDirectionOverlap(PMQT::LineInfo* lic, PMQT::LineInfo* other, bool input);
    bool splitConsecutiveAtEnd(const line& l, const line& o);
    void splitOnBySide(const line& l, const line& o, CompGeom::Intersections::EIntersectionLocation locA,
                       CompGeom::Intersections::EIntersectionLocation locB,
                       CompGeom::Intersections::ELineIntersection kind);

    PointMerger& m_merger;
    std::vector<PMQT::LineInfo*>& m_near;
    bool m_nearGathered = false;
    uint64_t m_nearTreeSerial = 0;
    uint64_t m_nearInputSerial = 0;
    // Input lines the crossing pass found to meet nothing in the union, by their coordinates, with
    // the box of the union lines that went or came since the pass last looked. An edit that was not
    // named (the union's edit serial moved on outside unionEditBegins..unionEditEnds) forgets them
    // all.
    std::vector<std::pair<const PMQT::LineInfo*, line>>& m_clean;
    std::size_t& m_sortedClean;
    std::vector<const PMQT::LineInfo*>& m_untested;
    bool m_editsNamed = true;
    CompGeom::Primitives::SBoundingBox m_editBox; // empty: no named edit since
    uint64_t m_namedSerial = 0;
    // While set, m_near is kept up to date by the named edits: it holds every union line that a
    // fresh gathering for an input within the tracked box would, and maybe lines farther off, so
    // the change decider does not get it.
    bool m_nearTracked = false;
    CompGeom::Primitives::SBoundingBox m_trackedBox;
};

} // namespace CompGeom::PolygonSetOps
