// The PM quadtree of vertices and directed segments: the root node, counts, the bounding box of the
// vertices and an optional edit journal; its updates, queries and walks; the iterators over it and
// the forest that owns several trees.
#pragma once

#include "Geometry/CompGeom/CompGeom_Deltas.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_Directory.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Plotter
{
class PlotterBase;
}

namespace CompGeom::PMQT
{

class PointIterator;
class LineIterator;

class Tree
{
public:
    Tree();
    virtual ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    virtual void print(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                       const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter,
                       const TreeDataPrinter* treePrinter) const;
    virtual bool hasData() const { return false; }

    // Structure and updates.
    Node* root() const { return m_root.get(); }
    bool setRoot(Node* node);
    void clear();
    void setFootprint(const xy& centre, double width);
    // The leaf of the next vertex put into the empty tree takes the square (sw, w) instead of the
    // 4 m square round the vertex: a square whose splits part a small input's close vertices
    // early holds it in a few nodes. The tree still lists its vertices and lines (listVertices,
    // listLines) in the order of the tree the usual square would have grown, until it is emptied.
    void setFirstLeafSquare(const xy& sw, double w);
    // Whether the walks' order differs from the listing order: set while the first leaf square
    // given above shapes the tree.
    bool bListsOffShape() const { return m_listWidth > 0.0; }
    // The vertices in listing order, and the lines by their start vertex in that order (each
    // vertex's in its set's order): the walks' order unless bListsOffShape.
    void listVertices(std::vector<BlackNode*>& out) const;
    const std::vector<BlackNode*>& listedVertices() const;
    void listLines(std::vector<LineInfo*>& out) const;

    // The vertex the comparer calls equal to p, or a new one. A point with a non-finite or
    // unmanageably large coordinate, or one the tree cannot split apart from an existing vertex,
    // is refused: (null, false) and a line on the console stream.
    std::pair<BlackNode*, bool> tryInsertPoint(const doubleComparer& cmp, const xy& p, const BlackNodeFactory* factory);
    BlackNode* tryInsertPoint(const doubleComparer& cmp, const xy& p);
    // The same for a caller that has just found no vertex within the comparer's reach of p (and has
    // not changed the tree since): the lookup is not repeated.
    BlackNode* tryInsertAbsentPoint(const doubleComparer& cmp, const xy& p);
    // The vertex no split can part from p (so that the insertion of p is refused), or null.
    BlackNode* vertexTooCloseTo(const xy& p) const;
    std::pair<LineInfo*, bool> tryInsertLine(BlackNode* startPoint, BlackNode* endPoint,
                                             const LineInfoFactory* lineFactory);
    LineInfo* tryInsertLine(BlackNode* startPoint, BlackNode* endPoint);
    std::pair<LineInfo*, bool> tryInsertLine(const doubleComparer& cmp, const line& s,
                                             const LineInfoFactory* lineFactory);
    LineInfo* tryInsertLine(const doubleComparer& cmp, const line& s);
    LineInfo* insertNewLine(BlackNode* startPoint, BlackNode* endPoint, const LineInfoFactory* lineFactory);
    void removePoint(BlackNode* point);
    void removeLine(LineInfo* ln, bool removeOrphans);
    int removeOrphans();
    void processDeltas(const doubleComparer& cmp, CompGeom::Deltas::Deltas* deltas, const LineInfoFactory* lineFactory);
    void processDeltas(const doubleComparer& cmp, CompGeom::Deltas::Deltas* deltas);
    // Rebuilds the lines of a stored journal as they were recorded: end points are shared only when
    // equal, a removed line takes along the end points no other line uses, and point records are
    // skipped (a line journal states the whole tree). False, with the tree as far as it got, when a
    // record lies outside bInReplayRange or a line could not be placed: the journal is damaged.
    bool replayLines(const CompGeom::Deltas::Deltas& deltas, const LineInfoFactory* lineFactory);
    // Coordinates a tree holds (and so a stored journal may hold): finite, and small enough that
    // neighbouring doubles lie far closer than the split tolerance.
    static bool bInReplayRange(const xy& p);

    // The largest point set bInsertionOrder works out.
    static constexpr std::size_t kInsertionOrderMaxPoints = 8;
    // Fills order[0..n) with the indices of points[0..n) in the order an empty tree lists them
    // once they are inserted one by one from points[0] with cmp, without building the tree. False,
    // with order unspecified, where that cannot be told for sure: more than
    // kInsertionOrderMaxPoints points, a point the tree would refuse or cmp might call equal to
    // another, two points no split keeps apart, or a point on the root's edge within the tolerance.
    static bool bInsertionOrder(const doubleComparer& cmp, const xy* points, std::size_t n, std::size_t* order);
    // A first leaf square (setFirstLeafSquare) for an empty tree that points[0..n) go into one by
    // one from points[0] (a point cmp calls equal to an earlier one found, not made): one whose
    // splits part them with fewer grey nodes than the usual root's. False where the usual tree's
    // order cannot be told for sure (as for bInsertionOrder), a point may be equal to two earlier
    // ones, or no such square is found.
    static bool bFirstLeafSquareFor(const doubleComparer& cmp, const xy* points, std::size_t n, xy& sw, double& w);

    void dump(std::ostream& os, const char* prefix, int precision, const BlackNodeDataPrinter* pointPrinter,
              const LineInfoDataPrinter* linePrinter, const TreeDataPrinter* treePrinter) const;
    bool validate(std::ostream& os) const;
    // The size from which the tree keeps a grid of where point descents start (tests lower it).
    void setPointDirectoryMinimum(unsigned points) { m_directory.setMinPoints(points); }
    // The depth of that grid's cells below the root, 0 while there is none.
    int pointDirectoryDepth() const { return m_directory.depth(); }

    // Counts and state.
    unsigned int pointCount() const { return m_pointCount; }
    unsigned int lineCount() const { return m_lineCount; }
    // Changes whenever a point or line comes or goes, and differs between trees: a drawing made from
    // the tree stays good while this holds.
    uint64_t editSerial() const { return m_editSerial; }
    // Where lines came or went lately, for readers that redo only what an edit touched. Off until a
    // reader asks for it; then the boxes of the last `count` line edits are kept.
    void keepLineEdits(std::size_t count);
    // The box of the lines added or removed after the edit serial `since` (empty: none); false when
    // the kept boxes do not reach back that far or the tree was cleared since.
    bool linesEditedSince(uint64_t since, CompGeom::Primitives::SBoundingBox& box) const;
    const CompGeom::Primitives::SBoundingBox& region() const { return m_region; }
    CompGeom::Deltas::Deltas* deltas() const { return m_deltas; }
    void setDeltas(CompGeom::Deltas::Deltas* deltas) { m_deltas = deltas; }
    bool pointDeltas() const { return m_pointDeltas; }
    void setPointDeltas(bool b) { m_pointDeltas = b; }
    bool lineDeltas() const { return m_lineDeltas; }
    void setLineDeltas(bool b) { m_lineDeltas = b; }
    // Every point and line that comes or goes while a log is set, in order, whatever the journal
    // keeps: an edit of many steps checks what it touched and can be undone exactly from it.
    struct Edit
    {
        enum Kind : unsigned char
        {
            AddPoint,
            RemovePoint,
            AddLine,
            RemoveLine
        };
        Kind kind;
        line l; // a point's edit: stP1
    };
    void setEditLog(std::vector<Edit>* log) { m_editLog = log; }
    std::vector<Edit>* editLog() const { return m_editLog; }
    BlackNode* previousNearestPoint() const { return m_previousNearestPoint; }
    LineInfo* previousNearestLine() const { return m_previousNearestLine; }

    // Lookups at a point or along a segment.
    BlackNode* findPoint(const doubleComparer& cmp, const xy& p) const;
    LineInfo* findLine(const doubleComparer& cmp, const line& s, bool eitherDirection) const;
    void collectPoints(const doubleComparer& cmp, const xy& p, BlackNodeSet& out) const;
    void collectLines(const doubleComparer& cmp, const xy& p, LineInfoSet& out, bool endsToo) const;
    bool findLine(const doubleComparer& cmp, const line& s, LineInfo*& found, bool skipSame, bool skipReversed,
                  bool skipSharedEnd) const;
    bool collectLines(const doubleComparer& cmp, const line& s, LineInfoSet& out, bool skipSame, bool skipReversed,
                      bool skipSharedEnd) const;
    bool findPoint(const doubleComparer& cmp, const line& s, BlackNode*& found, bool skipEnds, bool skipLone,
                   bool skipLinked) const;
    bool collectPoints(const doubleComparer& cmp, const line& s, BlackNodeSet& out, bool skipEnds, bool skipLone,
                       bool skipLinked) const;

    // Walks and collections.
    bool foreachPoint(BlackNodeHandler* handler) const;
    bool foreachPoint(BlackNodeHandler* handler, const Region& region) const;
    bool foreachLine(LineInfoHandler* handler) const;
    bool foreachLine(LineInfoHandler* handler, const Region& region, bool startsOnly) const;
    bool foreachLineLeftOf(const xy& p, LineInfoHandler* hndl) const;
    bool foreachLineDownOf(const xy& p, LineInfoHandler* hndl) const;
    void collectPoints(BlackNodeSet& out, const BlackNodeMatcher* matcher) const;
    void collectPoints(BlackNodeSet& out) const;
    void collectPoints(BlackNodeSet& out, const Region& region, const BlackNodeMatcher* matcher) const;
    void collectPoints(BlackNodeSet& out, const Region& region) const;
    void collectLines(LineInfoSet& out, const LineInfoMatcher* matcher) const;
    void collectLines(LineInfoSet& out) const;
    void collectLines(LineInfoSet& out, const Region& region, const LineInfoMatcher* matcher, bool startsOnly) const;
    void collectLines(LineInfoSet& out, const Region& region, bool startsOnly) const;
    void collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering, LineInfoSet* crossing,
                               const LineInfoMatcher* matcher) const;
    void collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering,
                               LineInfoSet* crossing) const;
    LineInfo* findAnyLine(const LineInfoMatcher* matcher) const;
    LineInfo* findAnyLine() const;

    // Directional searches; containsPoint is the point-in-polygon test built on them.
    LineInfo* firstLineLeftOf(FirstLeftLineArgs* args) const;
    LineInfo* firstLineLeftOf(const xy& p, const LineInfoMatcher* matcher) const;
    LineInfo* firstLineDownOf(FirstDownLineArgs* args) const;
    LineInfo* firstLineDownOf(const xy& p, const LineInfoMatcher* matcher) const;
    CompGeom::Primitives::ESide sideOfFirstLineLeftOf(const xy& p, CompGeom::Primitives::ESide defaultSide) const;
    CompGeom::Primitives::ESide sideOfFirstLineDownOf(const xy& p, CompGeom::Primitives::ESide defaultSide) const;
    bool containsPoint(const xy& p, CompGeom::Primitives::ESide outsideSide) const;

    // Nearest searches. They remember their last answer as the seed of the next one.
    LineInfo* nearestLineTo(NearestLineArgs* args) const;
    LineInfo* nearestLineTo(const doubleComparer& cmp, const xy& p, double cutoffDist2,
                            const LineInfoMatcher* matcher) const;
    LineInfo* nearestLineTo(const doubleComparer& cmp, const xy& p, double cutoffDist2) const;
    LineInfo* nearestLineTo(const doubleComparer& cmp, const xy& p) const;
    LineInfo* nearestLineTo(const xy& p, double cutoffDist2, const LineInfoMatcher* matcher) const;
    LineInfo* nearestLineTo(const xy& p, double cutoffDist2) const;
    LineInfo* nearestLineTo(const xy& p) const;
    CompGeom::Primitives::ESide sideOfNearestLine(const xy& p) const;
    BlackNode* nearestPointTo(const xy& p, double maxDist2) const;
    BlackNode* nearestPointTo(const xy& p) const;
    BlackNode* nearestPointTo(const line& s, double maxDist2) const;
    BlackNode* nearestPointTo(const line& s) const;
    BlackNode* pointInsideTriangle(const xy& a, const xy& b, const xy& c, bool skipCorners) const;

    // Iterators in tree order (depth first, NE, NW, SE, SW).
    PointIterator firstPoint() const;
    PointIterator firstPoint(const BlackNodeMatcher* matcher) const;
    PointIterator firstPoint(const Region& region) const;
    PointIterator firstPoint(const Region& region, const BlackNodeMatcher* matcher) const;
    PointIterator lastPoint() const;
    PointIterator lastPoint(const BlackNodeMatcher* matcher) const;
    PointIterator lastPoint(const Region& region) const;
    PointIterator lastPoint(const Region& region, const BlackNodeMatcher* matcher) const;
    PointIterator pointsEnd() const;
    PointIterator pointsEnd(const BlackNodeMatcher* matcher) const;
    PointIterator pointsEnd(const Region& region) const;
    PointIterator pointsEnd(const Region& region, const BlackNodeMatcher* matcher) const;
    LineIterator linesBegin() const;
    LineIterator linesBegin(const LineInfoMatcher* matcher) const;
    LineIterator linesEnd() const;
    LineIterator linesEnd(const LineInfoMatcher* matcher) const;

    // Debug pictures. Colours are on only when asked for.
    void plot(Plotter::PlotterBase* plotter, bool lines, bool points, bool region, bool blackNodes, bool darkNodes,
              bool greyNodes, bool colours, bool lineOption, double errorRadius) const;
    // sizeToExtents: the image takes the plot's extents, or 2048 by 2048 when both spans are below that.
    bool plotSvg(const std::string& outputName, const std::string& title, bool sizeToExtents, bool lines, bool points,
                 bool region, bool blackNodes, bool darkNodes, bool greyNodes, bool lineOption,
                 double errorRadius) const;
    bool plotGnuplot(const std::string& outputName, const std::string& title, bool lines, bool points, bool region,
                     bool blackNodes, bool darkNodes, bool greyNodes, bool colours, bool lineOption,
                     double errorRadius) const;

private:
    std::pair<BlackNode*, bool> insertPoint(const doubleComparer& cmp, const xy& p, const BlackNodeFactory* factory,
                                            bool lookUp);
    NonWhiteNode* expandFootprint(NonWhiteNode* node, const xy& p);
    // Builds an empty tree from the AddLine records in [first, last) top-down, as insertion in
    // record order would have built it. False, with nothing changed, for a set insertion would
    // treat differently (repeated or degenerate lines, vertices within the tolerance).
    bool bulkLoadLines(CompGeom::Deltas::Deltas::const_iterator first, CompGeom::Deltas::Deltas::const_iterator last,
                       const LineInfoFactory* lineFactory);
    // Installs replacement in old's place and coalesces upward.
    void replaceNode(Node* old, Node* replacement);
    // Whether p can be split apart from the vertex on its way down; way: the lowest grey node on
    // that way (null when the root is a leaf).
    bool canSeparate(const xy& p, GreyNode*& way) const;
    void forgetPoint(BlackNode* point);
    void updateRegionAfterRemoval(const xy& p);
    void recordClear();
    NonWhiteNode* nearestLeafFrom(const xy& p, double dist2) const;
    // Where a lookup within the comparer's reach of the box starts (see the definition).
    Node* lookupStart(const doubleComparer& cmp, double minX, double minY, double maxX, double maxY) const;
    Node* lookupStart(const doubleComparer& cmp, const xy& p) const;
    Node* lookupStart(const doubleComparer& cmp, const line& s) const;

    NodeSlot m_root;
    // The square set for the next first vertex (width 0: none), and the root square the tree
    // would have without it, grown as insertion grows a root (width 0: the root's own).
    xy m_firstLeafCorner;
    double m_firstLeafWidth = 0.0;
    xy m_listCorner;
    double m_listWidth = 0.0;
    // listedVertices as of the edit serial m_listedSerial.
    mutable std::vector<BlackNode*> m_listed;
    mutable uint64_t m_listedSerial = 0;
    // After the root: it goes first when the tree does.
    Directory m_directory;
    CompGeom::Primitives::SBoundingBox m_region;
    CompGeom::Deltas::Deltas* m_deltas = nullptr;
    std::vector<Edit>* m_editLog = nullptr;
    bool m_pointDeltas = true;
    bool m_lineDeltas = true;
    unsigned int m_pointCount = 0;
    unsigned int m_lineCount = 0;
    uint64_t m_editSerial;
    void noteLineEdit(const line& s);
    void forgetLineEdits();
    std::deque<std::pair<uint64_t, CompGeom::Primitives::SBoundingBox>> m_lineEdits;
    std::size_t m_lineEditLimit = 0;
    uint64_t m_lineEditsFrom = 0; // edits up to this serial are not in m_lineEdits
    mutable BlackNode* m_previousNearestPoint = nullptr;
    mutable LineInfo* m_previousNearestLine = nullptr;
};

class TreeFactory
{
public:
    virtual ~TreeFactory() = default;
    virtual std::unique_ptr<Tree> create(unsigned int /*hint*/) const { return std::make_unique<Tree>(); }
};

// A handle on one segment of a ring, stepped along it with the right-hand preference.
class BorderLine
{
public:
    explicit BorderLine(LineInfo* ln = nullptr) : m_lineInfo(ln) {}
    BorderLine(LineInfo* ln, const LineInfoMatcher* matcher) : m_lineInfo(ln), m_matcher(matcher) {}

    line getLine() const;
    LineInfo* lineInfo() const { return m_lineInfo; }
    void next(bool atEnd);
    BorderLine& operator++()
    {
        next(true);
        return *this;
    }
    BorderLine& operator--()
    {
        next(false);
        return *this;
    }
    bool operator==(const BorderLine& o) const { return m_lineInfo == o.m_lineInfo && m_matcher == o.m_matcher; }
    bool operator!=(const BorderLine& o) const { return !(*this == o); }

private:
    LineInfo* m_lineInfo = nullptr;
    const LineInfoMatcher* m_matcher = nullptr;
};

// A position among the vertices of one tree; circular through the end position.
class PointIterator
{
public:
    PointIterator(const Tree* tree, BlackNode* node, const BlackNodeMatcher* matcher);
    PointIterator(const Tree* tree, BlackNode* node, const Region& region, const BlackNodeMatcher* matcher);

    xy operator*() const;
    BlackNode* node() const { return m_node; }
    PointIterator& operator++();
    PointIterator& operator--();
    bool operator==(const PointIterator& o) const;
    bool operator!=(const PointIterator& o) const { return !(*this == o); }

protected:
    const Tree* m_tree;
    BlackNode* m_node;
    bool m_hasRegion;
    Region m_region;
    const BlackNodeMatcher* m_matcher;
};

// The segments of a tree, each once, at its first vertex in tree order.
class LineIterator : public PointIterator
{
public:
    LineIterator(const Tree* tree, LineInfo* ln, const BlackNodeMatcher* pointMatcher,
                 const LineInfoMatcher* lineMatcher);
    LineIterator(const PointIterator& points, const LineInfoMatcher* lineMatcher);

    line operator*() const;
    LineInfo* lineInfo() const { return m_lineInfo; }
    LineIterator& operator++();
    LineIterator& operator--();
    bool operator==(const LineIterator& o) const;
    bool operator!=(const LineIterator& o) const { return !(*this == o); }

private:
    void seekForward();
    void seekBackward();
    bool accepts(const LineInfo* ln) const { return m_lineMatcher == nullptr || m_lineMatcher->isMatch(ln); }

    LineInfo* m_lineInfo = nullptr;
    const LineInfoMatcher* m_lineMatcher;
};

} // namespace CompGeom::PMQT
