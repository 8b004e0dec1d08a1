// The union of every polygon set handed to it, kept as one quadtree of closed directed rings with
// the covered side on the left. Each addition snaps the input onto the union, splits crossings,
// drops the lines that end up inside the other side, records them as the overlap, and journals
// every change of the union so that it can be stored incrementally and a failed addition undone.
// The steps of an addition are classes of their own (CompGeom_PSO_AdditionSteps.h), and so are its
// checks, undoing and second try (CompGeom_PSO_AdditionGuard.h).
#pragma once

#include "Geometry/CompGeom/CompGeom_Deltas.h"
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_Rings.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CompGeom::PolygonSetOps
{

class ChangeDecider;
struct ChangeDeciderLists;
class LineNoder;
struct LineNoderLists;
class PointMerger;
struct PointMergerLists;
class Debug;

class UnionCollector
{
public:
    // Thrown by the consistency checks of an addition; addPolygons catches it and rewinds.
    class AddPolygonError : public std::exception
    {
    };

    UnionCollector(const doubleComparer& comparer, int id, bool trackRings, PMQT::TreeFactory* treeFactory = nullptr,
                   PMQT::TreeFactory* overlapFactory = nullptr);
    ~UnionCollector();
    UnionCollector(const UnionCollector&) = delete;
    UnionCollector& operator=(const UnionCollector&) = delete;

    void setTrackOverlaps(bool b) { m_trackOverlaps = b; }
    void setSimplifyStraightLines(bool b) { m_simplifyStraightLines = b; }
    void setRemoveSlivers(bool b) { m_removeSlivers = b; }
    // A small ring put into the empty union goes on a first leaf square (Tree::setFirstLeafSquare)
    // where one is found: for a union handed on as another's input, which reads it in the usual
    // tree's order, not for one that grows on.
    void setShapeFirstRing(bool b) { m_shapeFirstRing = b; }
    void setDeltaLimitCheck(bool b) { m_deltaLimitCheck = b; }
    // Off: the snapping of a small input and the change decision ask the tree at each point instead
    // of scanning the union lines and vertices gathered near the input once. The result is the same;
    // tests compare the two.
    void setGatherNearInput(bool b) { m_gatherNearInput = b; }
    // Keeps the input of the last count additions as it was given, before snapping moved it. A
    // sweep's edge routed through a union vertex within the tolerance of it loses the wedge
    // between, and a few along one line close in a hole of ground they covered; the clean-up fills
    // a hole that ground covers. 0: off.
    void setFillCoveredHoles(std::size_t count);

    // Never throws: a failed addition is rewound.
    void addPolygons(PMQT::Tree* input, double inputArea);
    void addPolygons(PMQT::Tree* input);
    // One simple counter-clockwise ring: the same as addPolygons of a tree holding that ring (its
    // closing line first when closingFirst) with no input area. An empty union gets the ring built
    // once, straight into its own tree. A ring with points the comparer calls equal goes in as the
    // pieces cleanRing makes of it, one addition each; one with nothing left is dropped, logged.
    void addRing(const std::vector<xy>& ccwRing, bool closingFirst);
    // The overlap area of the last addition.
    double totalArea() const;

    int id() const { return m_id; }
    const doubleComparer& comparer() const { return m_comparer; }
    PMQT::Tree* tree() const { return m_tree.get(); }
    PMQT::Tree* overlap() const { return m_overlap.get(); }
    RingsInfo* rings() const { return m_rings.get(); }
    CompGeom::Deltas::Deltas* journal() const { return m_journal.get(); }
    double area() const { return m_area; }
    double total() const { return m_total; }
    bool hasRings() const { return m_rings != nullptr; }

    // Queries of the union.
    PMQT::LineIterator linesBegin() const { return m_tree->linesBegin(); }
    PMQT::LineIterator linesEnd() const { return m_tree->linesEnd(); }
    PMQT::LineInfo* nearestLineTo(const xy& p) const { return m_tree->nearestLineTo(m_comparer, p); }
    PMQT::BorderLine firstLineLeftOf(const xy& p) const
    {
        return PMQT::BorderLine(m_tree->firstLineLeftOf(p, nullptr));
    }
    CompGeom::Primitives::ESide sideOfFirstLeftLine(const xy& p) const;
    bool containsPoint(const xy& p) const;
    bool empty() const { return m_tree->pointCount() == 0; }

    // State and persistence.
    void clear();
    void reset(const xy& centre, double width);
    // The caller owns the returned tree; the collector goes on, cleared, with a fresh one.
    std::unique_ptr<PMQT::Tree> takeTree(PMQT::TreeFactory* factory);
    std::unique_ptr<CompGeom::Deltas::Deltas> createKeyFrame() const;
    // False when the journal is damaged (a record the tree cannot hold): the union is then empty.
    bool loadWithDeltas(CompGeom::Deltas::Deltas* deltas);
    bool rewind();
    // True when the last addition was refused (its check failed or it threw): the union, its areas
    // and its journal are then as they were before it.
    bool lastAdditionRefused() const { return m_lastRefused; }
    // Takes the last accepted addition back exactly, journal entries included, while nothing else
    // changed the union since (false otherwise): for an owner whose later step of the same input
    // was refused.
    bool undoLastAddition();
    bool findSuitableFirst(const PMQT::LineInfo* lic, const PMQT::LineInfoSet& excluded, RingsInfo* rings) const;
    bool findSuitableFirst(const PMQT::LineInfo* lic, const PMQT::LineInfoSet& excluded) const
    {
        return findSuitableFirst(lic, excluded, m_rings.get());
    }

    // The frame of an addition: the input and the changed set the steps work on. Reachable for tests
    // that run one step on its own.
    void beginStep(PMQT::Tree* input);
    void endStep();
    void adjustALineOpposite(const PMQT::LineInfo* lic1, const PMQT::LineInfo* lic2, bool input);
    void applyChangeSets(const CompGeom::Primitives::CLineSet* add, const PMQT::LineInfoSet* remove);
    std::set<RingId> applyChangeSetsKeepingRings(const CompGeom::Primitives::CLineSet* add,
                                                 const PMQT::LineInfoSet* remove);
    // Records a line the addition found covered already; opposite lines cancel.
    void insertOverlapLine(const line& l);
    PMQT::LineInfoSet* changed() const { return m_changed.get(); }

    void debugPlot(const char* title, bool validateUnion, bool validateInput, bool withPoints) const;

private:
    // The steps share the collector's trees and its failure reports.
    friend class AdditionGuard;
    friend class AdditionStep;
    friend class BorderCleaner;
    friend class ChangeDecider;
    friend class LineNoder;
    friend class PointMerger;

    const PMQT::LineInfoFactory* lineFactory() const;
    // Whether p lies inside the input of one of the recent additions, the running one's included.
    bool coveredByRecentInput(const xy& p) const;
    bool fillsCoveredHoles() const { return m_keepInputs != 0; }
    // The last addition's input leaves the recent ones: the union did not keep it.
    void forgetLastInput();
    // The addition's input lines in its walk's order, as read when the addition began, while the
    // input has not changed since; null otherwise (and for an input too large to be read).
    const std::vector<const PMQT::LineInfo*>* inputLinesAsRead() const;
    // smallInput: the input's lines when it is small enough for the crossing check, else null.
    void addPolygons(PMQT::Tree* input, double inputArea, const std::vector<line>* smallInput);
    // The addition once the input passed its checks. With ring given, the union is empty and takes
    // the ring's points in the order of ringOrder (their indices in a tree holding them); the input
    // then has no lines.
    void runAddition(PMQT::Tree* input, double inputArea, const std::vector<xy>* ring,
                     const std::size_t* ringOrder);
    void insertRing(const std::vector<xy>& ring, const std::size_t* ringOrder);
    PMQT::LineInfo* checkLineInfo(int number, PMQT::LineInfo* lic) const;
    // With decider given, the lines added end at the union vertices it looked up where those
    // outlive the removals, instead of at vertices looked up again.
    // gone collects the vertices the removals took along.
    // add: in the order of a set of lines by coordinates.
    void removeAndAdd(const std::vector<line>& add, const PMQT::LineInfoSet& remove,
                      const PMQT::LineInfoFactory* factory, const ChangeDecider* decider,
                      std::set<RingId>* removedIds, std::vector<const PMQT::BlackNode*>& gone);
    // With decider given, its vertices not gone since are taken instead of looking them up again.
    void removeOrphanInputPoints(const std::vector<xy>& added, const ChangeDecider* decider,
                                 std::vector<const PMQT::BlackNode*>& gone);
    // Writes a report to the debug file (the body by the writer given), the debug plot, and throws.
    [[noreturn]] void fail(const char* file, int line, const char* plotTitle,
                           const std::function<void(Debug&)>& body) const;
    void report(const char* file, int line, const std::function<void(Debug&)>& body) const;
    void handleFailure(const char* what, bool addPolygonError);
    void logRefusal() const;
    void logDroppedRing(std::size_t points) const;

    const doubleComparer& m_comparer;
    int m_id;
    std::unique_ptr<PMQT::Tree> m_tree;
    std::unique_ptr<RingsInfo> m_rings;
    // Only while an addition runs.
    std::unique_ptr<PMQT::LineInfoSet> m_changed;
    std::unique_ptr<PMQT::LineInfoSet> m_spareChanged; // between additions
    // The addition's input, owned by the caller.
    PMQT::Tree* m_input = nullptr;
    bool m_trackOverlaps = true;
    bool m_simplifyStraightLines = true;
    bool m_removeSlivers = false;
    bool m_shapeFirstRing = false;
    bool m_deltaLimitCheck = true;
    bool m_gatherNearInput = true;
    std::unique_ptr<PMQT::Tree> m_overlap;
    PMQT::AreaCalculator m_areaCalc;
    std::unique_ptr<CompGeom::Deltas::Deltas> m_journal;
    double m_area = 0.0;
    double m_total = 0.0;
    std::unique_ptr<ChangeDeciderLists> m_decisionLists;
    std::unique_ptr<LineNoderLists> m_noderLists;
    std::unique_ptr<PointMergerLists> m_mergerLists;
    std::vector<const PMQT::LineInfo*> m_inputRead;
    // The lines of a small input as read, the lines an addition adds and the input points it
    // placed alone, kept for their room.
    std::vector<line> m_inputLines;
    std::vector<line> m_add;
    std::vector<xy> m_placed;
    // The input of a ring whose order was worked out without a tree: always empty.
    std::unique_ptr<PMQT::Tree> m_ringInput;
    // The union's vertices of the ring being put in, by the ring's index.
    std::vector<PMQT::BlackNode*> m_ringVertices;
    uint64_t m_inputReadSerial = 0; // 0: nothing read
    // Every edit of the running addition, and after it of the last accepted one while it can
    // still be undone.
    std::vector<PMQT::Tree::Edit> m_editLog;
    mutable std::vector<std::pair<xy, int>> m_degreeScratch;
    bool m_lastRefused = false;
    bool m_quietRefusal = false; // a retry may follow: the caller logs
    // Why the last addition was refused, for the log.
    mutable std::string m_refusal;
    double m_checkInputLength = 0.0;
    bool m_lastUndoable = false;
    std::uint32_t m_lastJournalStart = 0;
    double m_lastAreaBefore = 0.0;
    double m_lastTotalBefore = 0.0;
    uint64_t m_lastEditSerial = 0;
    // The lines of the recent additions' inputs as given, newest last, and how many are kept.
    std::deque<std::vector<line>> m_recentInputs;
    std::size_t m_keepInputs = 0;
    // The running or last addition put its input there.
    bool m_recentPushed = false;
};

} // namespace CompGeom::PolygonSetOps
