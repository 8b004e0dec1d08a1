// The node family of the PM quadtree: the abstract node, the shared empty leaf and the base of every
// node that owns a square.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_Tools.h"

#include <memory>
#include <ostream>

namespace CompGeom::PMQT
{

// The margin beyond which the comparer can no longer call a gap closed; 0 when unknown. A node
// square farther than this from a query is clearly apart from it and its walk finds nothing.
inline double dClearMargin(const doubleComparer& cmp)
{
    return cmp.clearMargin();
}

// Whether v lies at or below the split at m as the shared comparer judges it (equal counts as
// below). Every descent asks this twice per level; a v clearly above m needs no comparer call.
inline bool bAtOrBelowSplit(double v, double m)
{
    struct Judge
    {
        const doubleComparer& cmp;
        double margin;
    };
    static const Judge s_judge{sharedComparer(), dClearMargin(sharedComparer())};
    if (v <= m)
        return true;
    if (s_judge.margin > 0.0 && v - m > s_judge.margin)
        return false;
    return s_judge.cmp.equal(v, m);
}

// Whether the point, or the second segment, lies farther than margin from the segment's box along
// an axis: no tolerant test of a comparer with that clear margin then has them meet. Never with
// margin 0 or a NaN coordinate.
inline bool bApartFromBox(const xy& p, const line& s, double margin)
{
    if (!(margin > 0.0))
        return false;
    const double x1 = s.stP1.x < s.stP2.x ? s.stP1.x : s.stP2.x, x2 = s.stP1.x < s.stP2.x ? s.stP2.x : s.stP1.x;
    const double y1 = s.stP1.y < s.stP2.y ? s.stP1.y : s.stP2.y, y2 = s.stP1.y < s.stP2.y ? s.stP2.y : s.stP1.y;
    return p.x < x1 - margin || p.x > x2 + margin || p.y < y1 - margin || p.y > y2 + margin;
}

inline bool bApartFromBox(const line& a, const line& s, double margin)
{
    if (!(margin > 0.0))
        return false;
    const double x1 = s.stP1.x < s.stP2.x ? s.stP1.x : s.stP2.x, x2 = s.stP1.x < s.stP2.x ? s.stP2.x : s.stP1.x;
    const double y1 = s.stP1.y < s.stP2.y ? s.stP1.y : s.stP2.y, y2 = s.stP1.y < s.stP2.y ? s.stP2.y : s.stP1.y;
    const xy& p = a.stP1;
    const xy& q = a.stP2;
    return (p.x < x1 - margin && q.x < x1 - margin) || (p.x > x2 + margin && q.x > x2 + margin) ||
           (p.y < y1 - margin && q.y < y1 - margin) || (p.y > y2 + margin && q.y > y2 + margin);
}

class Node
{
public:
    virtual ~Node() = default;

    virtual void print(std::ostream& os, const char* prefix, int precision, const BlackNodeDataPrinter* pointPrinter,
                       const LineInfoDataPrinter* linePrinter) const;
    virtual void printNode(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                           const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter) const = 0;
    virtual bool validate(std::ostream& os) const = 0;

    virtual bool foreachPoint(BlackNodeHandler* handler) = 0;
    virtual bool foreachPoint(BlackNodeHandler* handler, const Region& region) = 0;
    virtual bool foreachLine(LineInfoHandler* handler) = 0;
    virtual bool foreachLine(LineInfoHandler* handler, const Region& region, bool startsOnly) = 0;
    virtual void collectPoints(BlackNodeSet& out, const BlackNodeMatcher* matcher) = 0;
    virtual void collectPoints(BlackNodeSet& out, const Region& region, const BlackNodeMatcher* matcher) = 0;
    virtual void collectDarkNodes(DarkNodeSet& out) = 0;
    virtual void collectGreyNodes(GreyNodeSet& out) = 0;
    virtual LineInfo* findAnyLine(const LineInfoMatcher* matcher) = 0;
    virtual void collectLines(LineInfoSet& out, const LineInfoMatcher* matcher) = 0;
    virtual void collectLines(LineInfoSet& out, const Region& region, const LineInfoMatcher* matcher,
                              bool startsOnly) = 0;
    virtual void collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering,
                                       LineInfoSet* crossing, const LineInfoMatcher* matcher) = 0;
    // Kept in the node, not asked of it virtually: every walk step and child update asks it.
    NodeType nodeType() const { return static_cast<NodeType>(m_bits & kTypeMask); }
    virtual bool hasPoint() const = 0;
    virtual bool hasLines() const = 0;
    virtual bool isNear(const xy& p, double dist2) const = 0;
    virtual bool isNear(const line& s, double dist2) const = 0;
    virtual bool nearestPointTo(const xy& p, BlackNode*& best, double& bestDist2) = 0;
    virtual bool nearestPointTo(const line& s, BlackNode*& best, double& bestDist2) = 0;
    virtual void nearestLineTo(NearestLineArgs* args) = 0;
    // Ray searches from a point towards smaller x or smaller y (args->m_ray).
    virtual void firstLineAlong(FirstLineArgs* args) = 0;
    virtual bool foreachLineAlong(ERay ray, const xy& p, LineInfoHandler* handler) = 0;
    virtual LineInfo* findLine(const doubleComparer& cmp, const line& s, bool eitherDirection) = 0;
    virtual BlackNode* findPoint(const doubleComparer& cmp, const xy& p) = 0;
    virtual void collectPoints(const doubleComparer& cmp, const xy& p, BlackNodeSet& out) = 0;
    virtual void collectLines(const doubleComparer& cmp, const xy& p, LineInfoSet& out, bool endsToo) = 0;
    virtual bool findLine(const doubleComparer& cmp, const line& s, LineInfo*& found, bool skipSame, bool skipReversed,
                          bool skipSharedEnd) = 0;
    virtual bool collectLines(const doubleComparer& cmp, const line& s, LineInfoSet& out, bool skipSame,
                              bool skipReversed, bool skipSharedEnd) = 0;
    virtual bool findPoint(const doubleComparer& cmp, const line& s, BlackNode*& found, bool skipEnds, bool skipLone,
                           bool skipLinked) = 0;
    virtual bool collectPoints(const doubleComparer& cmp, const line& s, BlackNodeSet& out, bool skipEnds,
                               bool skipLone, bool skipLinked) = 0;
    virtual double extremeCoordinate(bool xAxis, bool maximum, double current) const = 0;
    virtual Node* removeOrphans(int& count) = 0;
    virtual NonWhiteNode* leafAt(const xy& p) = 0;
    virtual bool nearestLeaf(const xy& p, double& bestDist2, NonWhiteNode*& best) = 0;

protected:
    explicit constexpr Node(NodeType type) : m_bits(static_cast<uint64_t>(type)) {}
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;

    // One word after the virtual table: the kind in the low byte, a grey node's four quadrant
    // kinds (two bits each) in the next, a square's serial number above. Every byte saved in a
    // node is a share of a cache miss on a tree larger than the caches.
    static constexpr uint64_t kTypeMask = 0xff;
    static constexpr int kChildTypesShift = 8;
    static constexpr int kSerialShift = 16;
    uint64_t m_bits;
};

// The empty leaf: one shared instance fills every empty quadrant and the root of an empty tree.
class WhiteNode final : public Node
{
public:
    static WhiteNode* instance();

    // Fills an empty quadrant of the given square: with the vertex, or with a dark leaf for a line
    // whose walk has found the quadrant crossed.
    Node* insertPoint(const xy& southWest, double width, BlackNode* node);
    Node* insertLine(const xy& southWest, double width, LineInfo* ln);

    void printNode(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                   const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter) const override;
    bool validate(std::ostream&) const override { return true; }
    bool foreachPoint(BlackNodeHandler*) override { return true; }
    bool foreachPoint(BlackNodeHandler*, const Region&) override { return true; }
    bool foreachLine(LineInfoHandler*) override { return true; }
    bool foreachLine(LineInfoHandler*, const Region&, bool) override { return true; }
    void collectPoints(BlackNodeSet&, const BlackNodeMatcher*) override {}
    void collectPoints(BlackNodeSet&, const Region&, const BlackNodeMatcher*) override {}
    void collectDarkNodes(DarkNodeSet&) override {}
    void collectGreyNodes(GreyNodeSet&) override {}
    LineInfo* findAnyLine(const LineInfoMatcher*) override { return nullptr; }
    void collectLines(LineInfoSet&, const LineInfoMatcher*) override {}
    void collectLines(LineInfoSet&, const Region&, const LineInfoMatcher*, bool) override {}
    void collectMigratingLines(const Region&, LineInfoSet*, LineInfoSet*, LineInfoSet*, const LineInfoMatcher*) override
    {
    }
    bool hasPoint() const override { return false; }
    bool hasLines() const override { return false; }
    bool isNear(const xy&, double) const override { return false; }
    bool isNear(const line&, double) const override { return false; }
    bool nearestPointTo(const xy&, BlackNode*&, double&) override { return false; }
    bool nearestPointTo(const line&, BlackNode*&, double&) override { return false; }
    void nearestLineTo(NearestLineArgs*) override {}
    void firstLineAlong(FirstLineArgs*) override {}
    bool foreachLineAlong(ERay, const xy&, LineInfoHandler*) override { return true; }
    LineInfo* findLine(const doubleComparer&, const line&, bool) override { return nullptr; }
    BlackNode* findPoint(const doubleComparer&, const xy&) override { return nullptr; }
    void collectPoints(const doubleComparer&, const xy&, BlackNodeSet&) override {}
    void collectLines(const doubleComparer&, const xy&, LineInfoSet&, bool) override {}
    bool findLine(const doubleComparer&, const line&, LineInfo*&, bool, bool, bool) override { return false; }
    bool collectLines(const doubleComparer&, const line&, LineInfoSet&, bool, bool, bool) override { return false; }
    bool findPoint(const doubleComparer&, const line&, BlackNode*&, bool, bool, bool) override { return false; }
    bool collectPoints(const doubleComparer&, const line&, BlackNodeSet&, bool, bool, bool) override { return false; }
    double extremeCoordinate(bool, bool, double current) const override { return current; }
    Node* removeOrphans(int&) override { return this; }
    NonWhiteNode* leafAt(const xy&) override { return nullptr; }
    bool nearestLeaf(const xy&, double&, NonWhiteNode*&) override { return false; }

private:
    constexpr WhiteNode() : Node(WhiteNodeType) {}

    static WhiteNode s_instance;
};

// Constant-initialised: usable from any other static's start-up or exit, and the slots' checks
// against it need no guard.
constinit inline WhiteNode WhiteNode::s_instance;

inline WhiteNode* WhiteNode::instance()
{
    return &s_instance;
}

// A node with a square: south-west corner and width. It owns the points x < p.x <= x + w and
// y < p.y <= y + w, the east and north edges taking 1e-6 more.
class NonWhiteNode : public Node
{
public:
    // Inline: nodes are made by the hundred per collector addition.
    NonWhiteNode(const xy& southWest, double width, NodeType type)
        : Node(type), m_southWest(southWest), m_width(width)
    {
        const uint64_t serial = nextSerial();
        // Far beyond what any run creates; checked as the serial orders every node set.
        SV_ASSERT(serial < (uint64_t(1) << (64 - kSerialShift)));
        m_bits |= serial << kSerialShift;
        if (!(width > 0.0))
            vRefuseWidth(width);
    }
    ~NonWhiteNode() override { m_parent = nullptr; }

    // Nodes come and go by the hundred per collector addition.
    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::release(p, size); }

    virtual Node* insertLine(LineInfo* ln) = 0;
    virtual Node* insertPoint(BlackNode* node) = 0;
    virtual Node* removeLine(const LineInfo* ln, bool dropOrphans) = 0;

    bool isNear(const xy& p, double dist2) const override;
    bool isNear(const line& s, double dist2) const override;

    void setLocation(const xy& southWest, double width);
    const xy& southWest() const { return m_southWest; }
    double width() const { return m_width; }
    uint64_t serial() const { return m_bits >> kSerialShift; }

    GreyNode* parent() const { return m_parent; }
    void setParent(GreyNode* parent) { m_parent = parent; }
    NonWhiteNode* root();
    int depth() const;
    GreyNode* commonAncestor(const NonWhiteNode* other) const;

    CompGeom::Primitives::SBoundingBox box() const;
    bool containsPoint(const xy& p) const;
    bool containsPoint(const doubleComparer& cmp, const xy& p) const;
    static bool containsPoint(const Region& region, const BlackNode* node);
    double distance2(const xy& p) const;
    static double distance2(const CompGeom::Primitives::SBoundingBox& box, const xy& p);
    bool encloses(const xy& centre, double dist2) const;
    bool intersects(const doubleComparer& cmp, const CompGeom::Primitives::SBoundingBox& box) const;
    bool intersects(const Region& region) const;
    bool touchesBorderOf(const doubleComparer& cmp, const CompGeom::Primitives::SBoundingBox& box) const;
    bool touchesBorderOf(const Region& region) const;
    bool crossesLine(const doubleComparer& cmp, const line& s) const;
    bool crossesLine(const line& s) const;
    // crossesLine of a square that has no node (yet).
    static bool bSquareCrossesLine(const xy& southWest, double width, const line& s);
    // The same answers, for the squares a line's walk finds near it (not apart from the segment's
    // box grown by twice the clear margin): the clear-margin box test, which these all but never
    // pass, is left out. A square farther off is answered right too, through the tolerant test.
    bool crossesNearLine(const line& s) const;
    static bool bSquareCrossesNearLine(const xy& southWest, double width, const line& s);

protected:
    // Reports a square of no width, which may not be made.
    [[gnu::cold]] static void vRefuseWidth(double width);
    // The header shared by the printed forms: " for [{x, y}, {x + w, y + w}, w]".
    void printSquare(std::ostream& os) const;

    xy m_southWest;
    double m_width;
    GreyNode* m_parent = nullptr;
};

// A segment being filed into the tree or taken out of it, made ready once for all the squares its
// walk asks about. Most of those squares are settled by where the segment's line runs past their
// corners, with no division and no comparer call; the few it leaves open go to the tolerant test.
class LineProbe
{
public:
    explicit LineProbe(const line& s);

    const line& segment() const { return m_s; }
    // Apart from the segment's box grown by twice the clear margin: clearly missed.
    bool apartFrom(const xy& sw, double w) const { return apartAlongX(sw.x, sw.x + w) || apartAlongY(sw.y, sw.y + w); }
    // The same along one axis, for the columns and rows of a split square.
    bool apartAlongX(double lo, double hi) const { return m_bx2 < lo || m_bx1 > hi; }
    bool apartAlongY(double lo, double hi) const { return m_by2 < lo || m_by1 > hi; }
    // -1: the line stays farther than the clear margin from the square on one side; 1: the
    // segment meets the square shrunk by the margin; 0: neither is clear.
    int iClear(const xy& sw, double w) const
    {
        // The line's cross product over the square runs from lo to hi (corner values).
        const double f = m_dx * (sw.y - m_s.stP1.y) - m_dy * (sw.x - m_s.stP1.x);
        const double lo = f + w * m_lo;
        const double hi = f + w * m_hi;
        if (lo > m_clear || hi < -m_clear)
            return -1;
        // A line through the shrunk square, and a box that reaches into it: the segment then meets
        // it too, since only the stretch beyond an end can lie apart from the segment's box.
        if (lo + m_shrink < 0.0 && hi - m_shrink > 0.0 && sw.x < m_sx2 && sw.x + w > m_sx1 && sw.y < m_sy2 &&
            sw.y + w > m_sy1)
            return 1;
        return 0;
    }
    // An end inside the lower-open square: crossed. Walks ask this first of the squares on their
    // way to an end.
    bool holdsEnd(const xy& sw, double w) const
    {
        const auto in = [&](const xy& p) { return p.x > sw.x && p.x <= sw.x + w && p.y > sw.y && p.y <= sw.y + w; };
        return in(m_s.stP1) || in(m_s.stP2);
    }
    // bSquareCrossesNearLine of the segment, for a square not apart from it.
    bool crosses(const xy& sw, double w) const;
    // False only for a square the segment clearly misses.
    bool mayCross(const xy& sw, double w) const { return iClear(sw, w) >= 0; }

private:
    line m_s;
    double m_dx, m_dy;
    // Per unit of width: the least and the most a corner adds to the south-west one's product.
    double m_lo, m_hi;
    // The margin times the segment's length: a corner's product beyond it is clear of the line.
    double m_clear;
    // How much shrinking the square by the margin narrows the products' range at each end.
    double m_shrink;
    double m_bx1, m_by1, m_bx2, m_by2;
    // The segment's box less the margin on each side: it meets a square where the box meets the
    // square shrunk by the margin.
    double m_sx1, m_sy1, m_sx2, m_sy2;
};

inline bool LineProbe::crosses(const xy& sw, double w) const
{
    const int c = iClear(sw, w);
    return c == 0 ? NonWhiteNode::bSquareCrossesNearLine(sw, w, m_s) : c > 0;
}

// A node no slot holds: a new one on its way in, or one taken out for good. Its blocks go back to
// the block pool through the node classes' own operator delete.
using NodeOwner = std::unique_ptr<NonWhiteNode>;

// A place where the tree keeps a node: a grey node's quadrant or the tree's root. It holds the
// shared empty leaf or a node it owns, and deletes that node when the slot is emptied or goes.
// The updates hand nodes up and down the tree as plain pointers; a node they have moved on, set
// under another grey node or detached for the caller to dispose of, shows it by its parent link,
// which then no longer names the slot's owner: replacing it leaves it alone.
class NodeSlot
{
public:
    NodeSlot() noexcept : m_node(WhiteNode::instance()) {}
    ~NodeSlot() { destroy(); }
    NodeSlot(const NodeSlot&) = delete;
    NodeSlot& operator=(const NodeSlot&) = delete;

    Node* get() const noexcept { return m_node; }
    bool isWhite() const noexcept { return m_node == WhiteNode::instance(); }

    // Puts node in; the occupant is deleted if it is still owner's (null for the root's slot).
    void replace(Node* node, const GreyNode* owner) noexcept
    {
        NodeOwner old = isWhite() || static_cast<NonWhiteNode*>(m_node)->parent() != owner
                            ? nullptr
                            : NodeOwner(static_cast<NonWhiteNode*>(m_node));
        m_node = node;
    }
    // Hands the occupant over without deleting it and leaves the slot empty.
    Node* release() noexcept
    {
        Node* n = m_node;
        m_node = WhiteNode::instance();
        return n;
    }
    // Deletes the occupant, whoever its parent, and leaves the slot empty.
    void destroy() noexcept
    {
        if (!isWhite())
            NodeOwner gone(static_cast<NonWhiteNode*>(release()));
    }

private:
    Node* m_node;
};

} // namespace CompGeom::PMQT
