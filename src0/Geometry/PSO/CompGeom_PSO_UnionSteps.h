// The steps of one addition to a UnionCollector, each its own class: the point merger snaps input
// vertices onto the union and merges nearby points into one vertex; the line noder splits crossings
// and repairs the overlaps a moved vertex makes; the change decider picks the lines that go and
// those that come; the border cleaner merges straight runs and fills thin notches afterwards. The
// merger and the noder call each other: a merge can make a crossing, a crossing is split by a merge.
// They live only while an addition (or a test of one step) runs and work on the collector's trees.
#pragma once

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_Rings.h"

#include <functional>
#include <list>

namespace CompGeom::PolygonSetOps
{

class Debug;
class UnionCollector;

// What every step shares: the union, the addition's input, the union's rings and the union lines the
// addition changed so far, and the collector's failure reports.
class AdditionStep
{
protected:
    explicit AdditionStep(UnionCollector& owner);

    PMQT::Tree* treeFor(bool input) const { return input ? m_input : m_tree; }
    PMQT::LineInfo* checkLineInfo(int number, PMQT::LineInfo* lic) const;
    CompGeom::Intersections::EIntersectionLocation locate(const line& s, const xy& p) const;
    bool findSuitableFirst(const PMQT::LineInfo* lic, const PMQT::LineInfoSet& excluded, RingsInfo* rings) const;
    bool findSuitableFirst(const PMQT::LineInfo* lic, const PMQT::LineInfoSet& excluded) const
    {
        return findSuitableFirst(lic, excluded, m_rings);
    }
    [[noreturn]] void fail(const char* file, int line, const char* plotTitle,
                           const std::function<void(Debug&)>& body) const;
    void report(const char* file, int line, const std::function<void(Debug&)>& body) const;

    UnionCollector& m_owner;
    const doubleComparer& m_comparer;
    const int m_id;
    PMQT::Tree* const m_tree;
    PMQT::Tree* const m_input;
    RingsInfo* const m_rings;
    PMQT::LineInfoSet* const m_changed;
};

class LineNoder;

class PointMerger : public AdditionStep
{
public:
    PointMerger(UnionCollector& owner, LineNoder& noder) : AdditionStep(owner), m_noder(noder) {}

    void addInputPoints(CompGeom::Primitives::CPointSet& added);
    void mergePoints(const xy& target, const xy* source1, const xy* source2);
    void splitLineAt(const line& ln, const xy& p);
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

    const PMQT::BlackNode* unmovedVertex(const xy& target, const CompGeom::Primitives::CPointSet& sources,
                                         const PMQT::Tree* tree) const;
    Stubs stubsOf(const CompGeom::Primitives::CPointSet& sources, const PMQT::LineInfoSet& touching,
                  RingsInfo* rings) const;
    void cancelOpposedStubs(Stubs& stubs, const xy& target, const CompGeom::Primitives::CPointSet& sources,
                            PMQT::Tree* tree, PMQT::LineInfoSet* changed) const;
    void removeSourceVertices(const xy& target, const CompGeom::Primitives::CPointSet& sources,
                              PMQT::Tree* tree) const;
    void reconnect(const xy& target, const Stubs& stubs, PMQT::Tree* tree, PMQT::LineInfoSet* changed) const;

    LineNoder& m_noder;
};

class LineNoder : public AdditionStep
{
public:
    LineNoder(UnionCollector& owner, PointMerger& merger) : AdditionStep(owner), m_merger(merger) {}

    void intersectAllLines();
    // Repairs every line at p in the input or the union until none crosses or overlaps another.
    void intersectLinesAt(const xy& p, bool input);
    void adjustALineOpposite(const PMQT::LineInfo* lic1, const PMQT::LineInfo* lic2, bool input);

private:
    bool gatherNearInput(PMQT::LineInfoSet& near) const;
    bool intersectALine(const PMQT::LineInfo* inputLine, const PMQT::LineInfoSet* near);
    bool mayMeetNear(const line& a, const PMQT::LineInfoSet& near) const;
    bool intersectLineInTree(PMQT::LineInfo* lic, bool input);
    bool resolveSameDirectionOverlap(PMQT::LineInfo* lic, PMQT::LineInfo* other, bool input);
    bool splitConsecutiveAtEnd(const line& l, const line& o);
    void splitOnBySide(const line& l, const line& o, CompGeom::Intersections::EIntersectionLocation locA,
                       CompGeom::Intersections::EIntersectionLocation locB,
                       CompGeom::Intersections::ELineIntersection kind);

    PointMerger& m_merger;
};

class ChangeDecider : public AdditionStep
{
public:
    explicit ChangeDecider(UnionCollector& owner) : AdditionStep(owner) {}

    // The input lines to add and the union lines to remove; the lines dropped go to the overlap.
    void decideChangeSets(CompGeom::Primitives::CLineSet& add, PMQT::LineInfoSet& remove);

private:
    bool insideInput(const PMQT::LineInfo* u) const;
    void removeInsideChain(PMQT::LineInfo* u, PMQT::LineInfoSet& remove, bool forward);
    void followRing(PMQT::LineInfo* u, PMQT::LineInfoSet& remove, PMQT::LineInfoSet* candidates);
};

class BorderCleaner : public AdditionStep
{
public:
    explicit BorderCleaner(UnionCollector& owner) : AdditionStep(owner) {}

    void simplifyStraightLines(int maxMerges);
    void removeSlivers();

private:
    bool simplifyStraightLine(PMQT::LineInfo*& lic, PMQT::LineInfoSet& work, bool forward);
    void removeSliver(PMQT::LineInfo* lic, PMQT::LineInfoSet& work);
    bool removeSliver(PMQT::LineInfo* lic1, PMQT::LineInfo* lic2, PMQT::LineInfoSet& work);
};

// The steps of one addition, wired to each other.
struct AdditionSteps
{
    explicit AdditionSteps(UnionCollector& owner) : merger(owner, noder), noder(owner, merger), decider(owner), cleaner(owner)
    {
    }

    PointMerger merger;
    LineNoder noder;
    ChangeDecider decider;
    BorderCleaner cleaner;
};

} // namespace CompGeom::PolygonSetOps
