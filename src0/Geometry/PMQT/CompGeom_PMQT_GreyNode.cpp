/*
 * Implements the inner node of a quadtree that stores vertices and line segments: four child
 * slots, one per quadrant, through which queries and edits descend. The kind of each child is
 * recorded in this node beside its slot, so many walks can turn a child away without reading it.
 * Edits such as insertLine, insertPoint, removeLine and removeOrphans return the node that must
 * stand where this one stood; the parent stores that answer with setChild and, if a slot changed,
 * calls coalesce to fold itself into a leaf where it can. Queries first test this node's square,
 * then pass a running best, a result set or a handler down through the quadrants.
 */
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"

#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_Directory.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"
#include "Geometry/PMQT/CompGeom_PMQT_Prefetch.h"

#include <algorithm>
#include <array>
#include <string>

namespace CompGeom::PMQT
{

namespace
{
// The values double as slot indexes and as bit positions in the quadrant masks: bit 0 of an index
// is set for west and bit 1 for south, so SW is 3. The order tables, reachedQuadrants and iBehind
// all depend on this numbering.
enum
{
    NE = 0,
    NW = 1,
    SE = 2,
    SW = 3
};

// Empty quadrants share one white node, so comparing addresses is enough to recognise them.
bool bIsWhite(const Node* n)
{
    return n == WhiteNode::instance();
}

// The cast is unchecked, so rule out the white node first; it has no parent or square of its own
// to work with.
NonWhiteNode* asNonWhite(Node* n)
{
    return static_cast<NonWhiteNode*>(n);
}

// The children a tolerant segment (or point) walk has to enter: the non-empty ones whose square is not clearly
// apart from the segment's box. A child farther than the comparer's clear margin along an axis
// fails its own square test first thing, and a black leaf's vertex, which lies within 1e-6 of its
// square, is then out of the comparer's reach of the segment: such a walk finds nothing. With no
// clear margin (other comparers) only the empty children are skipped.
struct SegmentWalk
{
    // A point is treated as a segment of zero length, so its box shrinks to the point and the same
    // test in enters serves both walks.
    SegmentWalk(const doubleComparer& cmp, const xy& p) : SegmentWalk(cmp, line(p, p)) {}
    SegmentWalk(const doubleComparer& cmp, const line& s)
    {
        const double margin = dClearMargin(cmp);
        // The extra 1e-5 covers the 1e-6 by which a vertex may lie off its square as well as
        // rounding. A pad of -1 marks that no margin is known and switches the distance test off.
        pad = margin > 0.0 ? margin + 1e-5 : -1.0;
        x1 = std::min(s.stP1.x, s.stP2.x);
        x2 = std::max(s.stP1.x, s.stP2.x);
        y1 = std::min(s.stP1.y, s.stP2.y);
        y2 = std::max(s.stP1.y, s.stP2.y);
    }

    // Judged from the parent's quadrant and its record of the child's kind: a child turned away is
    // never read, which spares a memory miss per skipped child on a large tree. The quadrant is the
    // child's square to within rounding, far inside the pad.
    bool enters(const GreyNode& g, int i) const
    {
        if (g.childType(i) == WhiteNodeType)
            return false;
        // Without a usable margin no child may be ruled out by distance, so whatever is not empty
        // gets entered.
        if (!(pad > 0.0))
            return true;
        const xy sw = g.childSouthWest(i);
        const double sx = sw.x, sy = sw.y, w = g.width() / 2.0;
        // The child is refused only when the box lies wholly beyond one of its padded sides. With
        // sx = 0, w = 4 and a pad of 0.1, a segment spanning x from 4.05 to 6 is still let in,
        // while one starting at 4.2 is not.
        return !(x2 < sx - pad || x1 > sx + w + pad || y2 < sy - pad || y1 > sy + w + pad);
    }

    // Positive when children may be pruned by distance, otherwise -1.
    double pad;
    double x1, y1, x2, y2;
};

// Whether a grey node whose four slot kinds pack into the byte stays as it is: it holds a grey
// child or two black ones. Most coalesce calls end here, with one lookup.
constexpr std::array<bool, 256> kStays = []
{
    std::array<bool, 256> stays{};
    for (int b = 0; b < 256; ++b)
    {
        bool grey = false;
        int blacks = 0;
        for (int i = 0; i < 4; ++i)
        {
            // Slot i takes bits 2i and 2i+1, so slot 2 is read by shifting 4 places and masking
            // with 3. This must stay the packing that the node uses for its child kinds, since
            // coalesce looks the table up with those raw bits.
            const int t = (b >> (2 * i)) & 3;
            grey = grey || t == GreyNodeType;
            blacks += t == BlackNodeType ? 1 : 0;
        }
        stays[static_cast<std::size_t>(b)] = grey || blacks >= 2;
    }
    return stays;
}();

// The weights make a sum of 2 or more mean that the node must stay: one grey child reaches it
// alone and two black ones reach it together, while dark and white leaves add nothing.
int iWeight(NodeType t)
{
    switch (t)
    {
    case GreyNodeType:
        return 2;
    case BlackNodeType:
        return 1;
    default:
        return 0;
    }
}
} // namespace

// Takes the node back out of the directory that setChild and fillEmpty entered it in. A child
// still sitting in a slot must name this node as its parent, which is why coalesce empties the
// slot of a leaf it hands upwards.
GreyNode::~GreyNode()
{
    Directory::vForgetGrey(this);
    for (const NodeSlot& c : m_children)
        SV_ASSERT(c.isWhite() || asNonWhite(c.get())->parent() == this);
}

Node* GreyNode::child(int index) const
{
    const bool ValidChildNodeIndex = index >= 0 && index < 4;
    SV_ASSERT(ValidChildNodeIndex);
    return m_children[index].get();
}

// Puts a node into a slot and keeps the recorded kind, the parent link and the grey directory in
// step with it. The result tells callers whether the slot really changed: storing the same node
// again returns false, and they then skip coalesce.
bool GreyNode::setChild(int index, Node* node)
{
    const bool ValidChildNodeIndex = index >= 0 && index < 4;
    SV_ASSERT(ValidChildNodeIndex);
    Node* child = m_children[index].get();
    if (child == node)
        return false;
    SV_ASSERT(node != __null);
    m_children[index].replace(node, this);
    setChildType(index, node->nodeType());
    // The white node is shared between many parents, so no parent link may be written to it.
    if (!bIsWhite(node))
    {
        asNonWhite(node)->setParent(this);
        if (node->nodeType() == GreyNodeType)
            Directory::vNoteGrey(static_cast<GreyNode*>(node));
    }
    return true;
}

// Compares addresses, and gives -1 for a node that is not a child. The shared white node may fill
// several slots, in which case the first of them is returned.
int GreyNode::indexOf(const Node* node) const
{
    for (int i = 0; i < 4; ++i)
        if (m_children[i].get() == node)
            return i;
    return -1;
}

// Folds the four quadrants into one leaf when they hold no grey child and at most one vertex, and
// returns what should take this node's place. One black and three dark children become the black
// leaf, two dark and two white become one dark leaf, and four white give the shared white node.
// The caller must store the answer, because this node does not remove itself from its parent.
Node* GreyNode::coalesce()
{
    if (kStays[(m_bits >> kChildTypesShift) & 0xffu])
        return this;
    int sum = 0;
    for (int i = 0; i < 4; ++i)
    {
        const NodeType t = childType(i);
        if (t == GreyNodeType)
            return this;
        sum += iWeight(t);
    }
    if (sum >= 2)
        return this;
    // A single vertex is left below, so its black leaf can stand for the whole square.
    if (sum == 1)
    {
        BlackNode* black = nullptr;
        int blackIndex = -1;
        for (int i = 0; i < 4; ++i)
            if (childType(i) == BlackNodeType)
            {
                black = static_cast<BlackNode*>(m_children[i].get());
                blackIndex = i;
            }
        SV_ASSERT(black != __null);
        // The leaf now has to answer for this node's full square instead of one quadrant. Its
        // parent is cleared because the caller's setChild will link it to the new one.
        black->setLocation(m_southWest, m_width);
        black->setParent(nullptr);
        // The slot lets go of the leaf before this node is dropped; otherwise the leaf would still
        // be held here with a parent that is no longer this node. The recorded kind has to follow
        // the slot.
        m_children[blackIndex].release();
        setChildType(blackIndex, WhiteNodeType);
        for (int i = 0; i < 4; ++i)
        {
            if (childType(i) != DarkNodeType)
                continue;
            Node* c = m_children[i].get();
            // The dark siblings disappear with this node, so the lines passing through them move
            // to the surviving leaf. A line that ends at the black vertex is already tied to it
            // through m_node1 or m_node2 and must not be listed as passing too.
            for (LineInfo* ln : static_cast<DarkNode*>(c)->passingLines())
                if (ln->m_node1 != black && ln->m_node2 != black)
                    black->passingLines().insert(ln);
        }
        return black;
    }
    DarkNode* first = nullptr;
    for (int i = 0; i < 4; ++i)
    {
        if (childType(i) != DarkNodeType)
            continue;
        DarkNode* dark = static_cast<DarkNode*>(m_children[i].get());
        if (first == nullptr)
        {
            // With no vertex below, the first dark leaf is widened to this square and detached,
            // and later dark leaves pour their lines into it. The set keeps a line that crossed
            // several quadrants from being listed twice.
            first = dark;
            first->setLocation(m_southWest, m_width);
            first->setParent(nullptr);
            m_children[i].release();
            setChildType(i, WhiteNodeType);
        }
        else
            first->passingLines().insert(dark->passingLines());
    }
    if (first == nullptr)
        return WhiteNode::instance();
    return first;
}

// Walks the quadrants in index order, depth first, and returns the first vertex the matcher
// accepts; a null matcher accepts any vertex. This order defines the sequence that findNextPoint
// continues, so the two must agree.
BlackNode* GreyNode::firstPointBelow(const BlackNodeMatcher* matcher) const
{
    for (int i = 0; i < 4; ++i)
    {
        Node* c = m_children[i].get();
        if (childType(i) == BlackNodeType)
        {
            BlackNode* b = static_cast<BlackNode*>(c);
            if (matcher == nullptr || matcher->isMatch(b))
                return b;
        }
        else if (childType(i) == GreyNodeType)
        {
            if (BlackNode* b = static_cast<GreyNode*>(c)->firstPointBelow(matcher))
                return b;
        }
    }
    return nullptr;
}

// The mirror of firstPointBelow: it goes from slot 3 down to 0, so that findPreviousPoint steps
// through the same sequence backwards.
BlackNode* GreyNode::lastPointBelow(const BlackNodeMatcher* matcher) const
{
    for (int i = 3; i >= 0; --i)
    {
        Node* c = m_children[i].get();
        if (childType(i) == BlackNodeType)
        {
            BlackNode* b = static_cast<BlackNode*>(c);
            if (matcher == nullptr || matcher->isMatch(b))
                return b;
        }
        else if (childType(i) == GreyNodeType)
        {
            if (BlackNode* b = static_cast<GreyNode*>(c)->lastPointBelow(matcher))
                return b;
        }
    }
    return nullptr;
}

namespace
{
// The caller must already know that c is black, as the cast is unchecked. The region is tested
// before the matcher, so the matcher sees only vertices inside the region.
BlackNode* blackInRegion(Node* c, const Region& region, const BlackNodeMatcher* matcher)
{
    BlackNode* b = static_cast<BlackNode*>(c);
    if (region.holds(b->point()) && (matcher == nullptr || matcher->isMatch(b)))
        return b;
    return nullptr;
}
} // namespace

// Same order as the walk without a region, but a grey child whose square misses the region is
// skipped whole. A black child is judged by its vertex, not by its square.
BlackNode* GreyNode::firstPointBelow(const Region& region, const BlackNodeMatcher* matcher) const
{
    for (int i = 0; i < 4; ++i)
    {
        Node* c = m_children[i].get();
        if (childType(i) == BlackNodeType)
        {
            if (BlackNode* b = blackInRegion(c, region, matcher))
                return b;
        }
        else if (childType(i) == GreyNodeType && static_cast<GreyNode*>(c)->intersects(region))
        {
            if (BlackNode* b = static_cast<GreyNode*>(c)->firstPointBelow(region, matcher))
                return b;
        }
    }
    return nullptr;
}

BlackNode* GreyNode::lastPointBelow(const Region& region, const BlackNodeMatcher* matcher) const
{
    for (int i = 3; i >= 0; --i)
    {
        Node* c = m_children[i].get();
        if (childType(i) == BlackNodeType)
        {
            if (BlackNode* b = blackInRegion(c, region, matcher))
                return b;
        }
        else if (childType(i) == GreyNodeType && static_cast<GreyNode*>(c)->intersects(region))
        {
            if (BlackNode* b = static_cast<GreyNode*>(c)->lastPointBelow(region, matcher))
                return b;
        }
    }
    return nullptr;
}

// Continues the walk after fromChild: first the later siblings, then the parent, which resumes
// after this node in turn. Coming from slot 1, slots 2 and 3 are searched before climbing. Null
// means that the root was passed without a match. fromChild must be a non-white child of this
// node, or its slot cannot be told apart.
BlackNode* GreyNode::findNextPoint(const Node* fromChild, const BlackNodeMatcher* matcher) const
{
    const int childNo = indexOf(fromChild);
    SV_ASSERT(childNo >= 0);
    for (int i = childNo + 1; i < 4; ++i)
    {
        Node* c = m_children[i].get();
        if (childType(i) == BlackNodeType)
        {
            BlackNode* b = static_cast<BlackNode*>(c);
            if (matcher == nullptr || matcher->isMatch(b))
                return b;
        }
        else if (childType(i) == GreyNodeType)
        {
            if (BlackNode* b = static_cast<GreyNode*>(c)->firstPointBelow(matcher))
                return b;
        }
    }
    return m_parent == nullptr ? nullptr : m_parent->findNextPoint(this, matcher);
}

// Steps the other way: earlier siblings from the nearest one down, with lastPointBelow inside a
// grey one, then up through the parent.
BlackNode* GreyNode::findPreviousPoint(const Node* fromChild, const BlackNodeMatcher* matcher) const
{
    const int childNo = indexOf(fromChild);
    SV_ASSERT(childNo >= 0);
    for (int i = childNo - 1; i >= 0; --i)
    {
        Node* c = m_children[i].get();
        if (childType(i) == BlackNodeType)
        {
            BlackNode* b = static_cast<BlackNode*>(c);
            if (matcher == nullptr || matcher->isMatch(b))
                return b;
        }
        else if (childType(i) == GreyNodeType)
        {
            if (BlackNode* b = static_cast<GreyNode*>(c)->lastPointBelow(matcher))
                return b;
        }
    }
    return m_parent == nullptr ? nullptr : m_parent->findPreviousPoint(this, matcher);
}

// Climbing goes on even if this node's siblings lie outside the region, since a later branch
// higher up may still reach into it.
BlackNode* GreyNode::findNextPoint(const Node* fromChild, const Region& region, const BlackNodeMatcher* matcher) const
{
    const int childNo = indexOf(fromChild);
    SV_ASSERT(childNo >= 0);
    for (int i = childNo + 1; i < 4; ++i)
    {
        Node* c = m_children[i].get();
        if (childType(i) == BlackNodeType)
        {
            if (BlackNode* b = blackInRegion(c, region, matcher))
                return b;
        }
        else if (childType(i) == GreyNodeType && static_cast<GreyNode*>(c)->intersects(region))
        {
            if (BlackNode* b = static_cast<GreyNode*>(c)->firstPointBelow(region, matcher))
                return b;
        }
    }
    return m_parent == nullptr ? nullptr : m_parent->findNextPoint(this, region, matcher);
}

BlackNode* GreyNode::findPreviousPoint(const Node* fromChild, const Region& region,
                                       const BlackNodeMatcher* matcher) const
{
    const int childNo = indexOf(fromChild);
    SV_ASSERT(childNo >= 0);
    for (int i = childNo - 1; i >= 0; --i)
    {
        Node* c = m_children[i].get();
        if (childType(i) == BlackNodeType)
        {
            if (BlackNode* b = blackInRegion(c, region, matcher))
                return b;
        }
        else if (childType(i) == GreyNodeType && static_cast<GreyNode*>(c)->intersects(region))
        {
            if (BlackNode* b = static_cast<GreyNode*>(c)->lastPointBelow(region, matcher))
                return b;
        }
    }
    return m_parent == nullptr ? nullptr : m_parent->findPreviousPoint(this, region, matcher);
}

// Looks for a leaf nearer to p than bestDist2, a squared distance that the leaves lower together
// with best. It returns whether something improved. The child passed as except is neither
// prefetched nor asked, and null excludes none.
bool GreyNode::nearestLeafWalk(const xy& p, double& bestDist2, NonWhiteNode*& best, const Node* except)
{
    const double x1 = m_southWest.x, y1 = m_southWest.y;
    const double x2 = x1 + m_width, y2 = y1 + m_width;
    // The distance from p to the square is built one axis at a time, and is zero along an axis
    // where p lies within the span. For a square from 0 to 4 and p = (7, 5) the parts are 3 and 1,
    // giving 9 + 1 = 10. With a best of 9 the x part alone ends the search.
    const double ex = p.x < x1 ? x1 - p.x : (p.x > x2 ? p.x - x2 : 0.0);
    double sum = ex * ex;
    if (sum >= bestDist2)
        return false;
    const double ey = p.y < y1 ? y1 - p.y : (p.y > y2 ? p.y - y2 : 0.0);
    sum += ey * ey;
    if (sum >= bestDist2)
        return false;

    // Each row starts with the quadrant on p's side, then lists its two neighbours, and ends with
    // the one diagonally opposite. Starting close tends to lower the best early, which lets
    // mayBeNear turn away more of the rest.
    static const int s_orders[4][4] = {{NE, NW, SE, SW}, {NW, NE, SW, SE}, {SE, NE, SW, NW}, {SW, NW, SE, NE}};
    const double h = m_width / 2.0;
    const bool north = p.y > y1 + h;
    const bool east = p.x > x1 + h;
    const int q = north ? (east ? NE : NW) : (east ? SE : SW);
    const int* order = s_orders[q];
    // The candidates are requested together before the first is entered, so their memory can
    // arrive in parallel. The test is repeated below because the best may have dropped by then.
    for (int i = 0; i < 4; ++i)
        if (m_children[i].get() != except && mayBeNear(i, p, bestDist2))
            vPrefetchNode(m_children[i].get(), childType(i));
    bool improved = false;
    for (int i = 0; i < 3; ++i)
        if (m_children[order[i]].get() != except && mayBeNear(order[i], p, bestDist2) &&
            m_children[order[i]].get()->nearestLeaf(p, bestDist2, best))
            improved = true;
    // The diagonal quadrant is asked only when the other three brought no improvement.
    if (!improved && m_children[order[3]].get() != except && mayBeNear(order[3], p, bestDist2))
        improved = m_children[order[3]].get()->nearestLeaf(p, bestDist2, best);
    return improved;
}

// Whether child i may lie within dist2 of p, judged from this square alone: a child the walk would
// turn away is then never read, which spares a cache miss per pruned child on large trees. The
// distance is shrunk by far more than any rounding, so a child is only skipped where its own test
// would refuse it too.
bool GreyNode::mayBeNear(int i, const xy& p, double dist2) const
{
    if (childType(i) == WhiteNodeType)
        return false;
    constexpr double kSlack = 1e-6;
    const xy sw = childSouthWest(i);
    const double h = m_width / 2.0;
    // Inside the span the inner difference is negative and max turns it into 0. With sw.x = 0 and
    // h = 4, p.x = 3 gives -1 and so 0, while p.x = 6 gives 2 less the slack.
    const double ex = std::max(0.0, (p.x < sw.x ? sw.x - p.x : p.x - (sw.x + h)) - kSlack);
    const double ey = std::max(0.0, (p.y < sw.y ? sw.y - p.y : p.y - (sw.y + h)) - kSlack);
    return ex * ex + ey * ey < dist2;
}

bool GreyNode::nearestLeaf(const xy& p, double& bestDist2, NonWhiteNode*& best)
{
    return nearestLeafWalk(p, bestDist2, best, nullptr);
}

bool GreyNode::nearestLeafExcept(const xy& p, double& bestDist2, NonWhiteNode*& best, const Node* except)
{
    return nearestLeafWalk(p, bestDist2, best, except);
}

void GreyNode::nearestLineTo(NearestLineArgs* args)
{
    nearestLineToExcept(args, nullptr);
}

// Visits the quadrants in index order, with the running best kept in args. The cheap test on the
// parent's data comes first, so that isNear, which has to read the child, runs only for those that
// pass.
void GreyNode::nearestLineToExcept(NearestLineArgs* args, const Node* except)
{
    for (int i = 0; i < 4; ++i)
        if (m_children[i].get() != except && mayBeNear(i, args->m_point, args->m_bestDist2))
            vPrefetchNode(m_children[i].get(), childType(i));
    for (int i = 0; i < 4; ++i)
    {
        Node* c = m_children[i].get();
        if (c != except && mayBeNear(i, args->m_point, args->m_bestDist2) &&
            c->isNear(args->m_point, args->m_bestDist2))
            c->nearestLineTo(args);
    }
}

void GreyNode::printNode(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                         const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter) const
{
    os << prefix << (isChild ? " +-" : "") << "GreyNode: " << static_cast<const void*>(this);
    printSquare(os);
    os << std::endl;
    // The prefix grows by one column per level: a bar while further siblings follow, blanks below
    // the last child. The top node adds nothing, so its children start at the caller's own prefix.
    std::string next = prefix;
    if (isChild)
        next += isLast ? "   " : " | ";
    for (int i = 0; i < 4; ++i)
        m_children[i].get()->printNode(os, next.c_str(), true, i == 3, pointPrinter, linePrinter);
}

// Checks that each slot's recorded kind matches the child and that each non-white child points
// back here, then lets the children check themselves. It carries on after an error, so one run
// reports every mismatch it meets.
bool GreyNode::validate(std::ostream& os) const
{
    bool ok = true;
    // The report order differs from the slot order. The names are indexed by k, the place in this
    // order, and not by slot, so both tables must be changed together.
    static const int s_order[4] = {NE, NW, SW, SE};
    static const char* const s_names[4] = {": The NE child, ", ": The NW child, ", ": The SW child, ",
                                           ": The SE child, "};
    for (int k = 0; k < 4; ++k)
    {
        Node* c = m_children[s_order[k]].get();
        if (childType(s_order[k]) != c->nodeType())
        {
            os << "Error in Grey Node " << static_cast<const void*>(this) << s_names[k] << static_cast<const void*>(c)
               << ", is of type " << c->nodeType() << " but recorded as " << childType(s_order[k]) << "."
               << std::endl;
            ok = false;
        }
        if (bIsWhite(c))
            continue;
        const GreyNode* parent = asNonWhite(c)->parent();
        if (parent != this)
        {
            os << "Error in Grey Node " << static_cast<const void*>(this) << s_names[k] << static_cast<const void*>(c)
               << ", parent wasn't this node, it was " << static_cast<const void*>(parent) << "." << std::endl;
            ok = false;
        }
    }
    for (Node* c : children())
        if (!c->validate(os))
            ok = false;
    return ok;
}

// A handler that returns false ends the whole walk: the false is passed up through every level.
// True means that the walk ran to its end.
bool GreyNode::foreachPoint(BlackNodeHandler* handler)
{
    for (Node* c : children())
        if (!c->foreachPoint(handler))
            return false;
    return true;
}

bool GreyNode::foreachPoint(BlackNodeHandler* handler, const Region& region)
{
    // A square outside the region counts as finished, not as stopped, so the parent goes on with
    // its other children.
    if (!intersects(region))
        return true;
    for (Node* c : children())
        if (!c->foreachPoint(handler, region))
            return false;
    return true;
}

bool GreyNode::foreachLine(LineInfoHandler* handler)
{
    // Lines are walked from their start vertices: only grey and black quadrants can hold one, and
    // the others are not read at all. The ones to visit are asked for together.
    const auto holdsStarts = [this](int i) { return childType(i) == GreyNodeType || childType(i) == BlackNodeType; };
    for (int i = 0; i < 4; ++i)
        if (holdsStarts(i))
            vPrefetchNode(m_children[i].get(), childType(i));
    for (int i = 0; i < 4; ++i)
        if (holdsStarts(i) && !m_children[i].get()->foreachLine(handler))
            return false;
    return true;
}

bool GreyNode::foreachLine(LineInfoHandler* handler, const Region& region, bool startsOnly)
{
    if (!intersects(region))
        return true;
    for (Node* c : children())
        if (!c->foreachLine(handler, region, startsOnly))
            return false;
    return true;
}

void GreyNode::collectPoints(BlackNodeSet& out, const BlackNodeMatcher* matcher)
{
    for (Node* c : children())
        c->collectPoints(out, matcher);
}

void GreyNode::collectPoints(BlackNodeSet& out, const Region& region, const BlackNodeMatcher* matcher)
{
    if (!intersects(region))
        return;
    for (Node* c : children())
        c->collectPoints(out, region, matcher);
}

void GreyNode::collectDarkNodes(DarkNodeSet& out)
{
    for (Node* c : children())
        c->collectDarkNodes(out);
}

void GreyNode::collectGreyNodes(GreyNodeSet& out)
{
    out.insert(this);
    for (Node* c : children())
        c->collectGreyNodes(out);
}

// Stops at the first line that a child reports, in the order of the children, so the result is
// some matching line and not a nearest or smallest one.
LineInfo* GreyNode::findAnyLine(const LineInfoMatcher* matcher)
{
    for (Node* c : children())
        if (LineInfo* ln = c->findAnyLine(matcher))
            return ln;
    return nullptr;
}

void GreyNode::collectLines(LineInfoSet& out, const LineInfoMatcher* matcher)
{
    for (Node* c : children())
        c->collectLines(out, matcher);
}

void GreyNode::collectLines(LineInfoSet& out, const Region& region, const LineInfoMatcher* matcher, bool startsOnly)
{
    if (!intersects(region))
        return;
    for (Node* c : children())
        c->collectLines(out, region, matcher, startsOnly);
}

void GreyNode::collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering,
                                     LineInfoSet* crossing, const LineInfoMatcher* matcher)
{
    // Squares that do not touch the region's border are pruned here, whether they lie inside it or
    // outside.
    if (!touchesBorderOf(region))
        return;
    for (Node* c : children())
        c->collectMigratingLines(region, leaving, entering, crossing, matcher);
}

bool GreyNode::hasPoint() const
{
    for (Node* c : children())
        if (!c->hasPoint())
            return false;
    return true;
}

bool GreyNode::hasLines() const
{
    for (Node* c : children())
        if (!c->hasLines())
            return false;
    return true;
}

// best and bestDist2 are shared by the children, so a hit in one quadrant tightens the isNear test
// for those after it. The return value tells only whether this subtree lowered the best, not
// whether a best exists.
bool GreyNode::nearestPointTo(const xy& p, BlackNode*& best, double& bestDist2)
{
    bool improved = false;
    for (Node* c : children())
        if (c->isNear(p, bestDist2) && c->nearestPointTo(p, best, bestDist2))
            improved = true;
    return improved;
}

bool GreyNode::nearestPointTo(const line& s, BlackNode*& best, double& bestDist2)
{
    bool improved = false;
    for (Node* c : children())
        if (c->isNear(s, bestDist2) && c->nearestPointTo(s, best, bestDist2))
            improved = true;
    return improved;
}

// The quadrant of p and the one behind it along the ray, or -1 when the ray leaves this square
// from p's quadrant: a westward ray from an eastern quadrant goes on into the western one beside it,
// a southward ray from a northern quadrant into the southern one below it.
static int iBehind(ERay ray, int q)
{
    if (ray == ERay::West)
        return q == NE ? NW : q == SE ? SW : -1;
    return q == NE ? SE : q == NW ? SW : -1;
}

void GreyNode::firstLineAlong(FirstLineArgs* args)
{
    const int q = childIndexFor(args->m_point);
    m_children[q].get()->firstLineAlong(args);
    const int behind = iBehind(args->m_ray, q);
    if (behind < 0)
        return;
    // The far quadrant can hold a nearer hit only if the best so far lies beyond the midline.
    const double mid = dAlong(args->m_ray, m_southWest) + m_width / 2.0;
    // For a westward ray in a square spanning x from 0 to 8, the midline is 4: a hit at 6 settles
    // the search, while one at 3 leaves the western quadrant open. A hit exactly on the midline
    // still lets the far side be asked. m_best is read only once there is a hit.
    if (!args->hasHit() || !(mid < args->m_best))
        m_children[behind].get()->firstLineAlong(args);
}

// Visits p's own quadrant before the one behind it, without comparing hits, as the handler wants
// to see the lines of both. A false from the handler ends the walk before the second quadrant is
// entered.
bool GreyNode::foreachLineAlong(ERay ray, const xy& p, LineInfoHandler* handler)
{
    const int q = childIndexFor(p);
    const int behind = iBehind(ray, q);
    if (!m_children[q].get()->foreachLineAlong(ray, p, handler))
        return false;
    return behind < 0 || m_children[behind].get()->foreachLineAlong(ray, p, handler);
}

// Prunes twice: this square against the segment itself, then the children against the segment's
// padded box. The first match in quadrant order is returned, and null if no child has one.
LineInfo* GreyNode::findLine(const doubleComparer& cmp, const line& s, bool eitherDirection)
{
    if (!crossesLine(cmp, s))
        return nullptr;
    const SegmentWalk walk(cmp, s);
    for (int i = 0; i < 4; ++i)
        if (walk.enters(*this, i))
            if (LineInfo* ln = m_children[i].get()->findLine(cmp, s, eitherDirection))
                return ln;
    return nullptr;
}

// Returns the first vertex the comparer takes as equal to p, in quadrant order. If several lie
// within its tolerance, that need not be the closest; collectPoints gathers them instead.
BlackNode* GreyNode::findPoint(const doubleComparer& cmp, const xy& p)
{
    if (!containsPoint(cmp, p))
        return nullptr;
    const SegmentWalk walk(cmp, p);
    for (int i = 0; i < 4; ++i)
    {
        if (!walk.enters(*this, i))
            continue;
        Node* c = m_children[i].get();
        // Every vertex lookup runs this; the leaves' answers are spelled out to spare the calls.
        switch (childType(i))
        {
        case BlackNodeType:
            if (cmp.equal(p, static_cast<BlackNode*>(c)->point()))
                return static_cast<BlackNode*>(c);
            break;
        case GreyNodeType:
            // The recorded kind is known to be grey, so naming the class in the call skips virtual
            // dispatch.
            if (BlackNode* b = static_cast<GreyNode*>(c)->GreyNode::findPoint(cmp, p))
                return b;
            break;
        // White children were turned away by the walk, so this is a dark leaf, which has no vertex
        // to offer.
        default:
            break;
        }
    }
    return nullptr;
}

void GreyNode::collectPoints(const doubleComparer& cmp, const xy& p, BlackNodeSet& out)
{
    if (!containsPoint(cmp, p))
        return;
    const SegmentWalk walk(cmp, p);
    for (int i = 0; i < 4; ++i)
        if (walk.enters(*this, i))
            m_children[i].get()->collectPoints(cmp, p, out);
}

void GreyNode::collectLines(const doubleComparer& cmp, const xy& p, LineInfoSet& out, bool endsToo)
{
    if (!containsPoint(cmp, p))
        return;
    const SegmentWalk walk(cmp, p);
    for (int i = 0; i < 4; ++i)
        if (walk.enters(*this, i))
            m_children[i].get()->collectLines(cmp, p, out, endsToo);
}

// Ends at the first child that reports a hit, which it leaves in found. The skip flags are judged
// by the leaves and merely handed through here.
bool GreyNode::findLine(const doubleComparer& cmp, const line& s, LineInfo*& found, bool skipSame, bool skipReversed,
                        bool skipSharedEnd)
{
    if (!crossesLine(cmp, s))
        return false;
    const SegmentWalk walk(cmp, s);
    for (int i = 0; i < 4; ++i)
        if (walk.enters(*this, i) && m_children[i].get()->findLine(cmp, s, found, skipSame, skipReversed, skipSharedEnd))
            return true;
    return false;
}

bool GreyNode::collectLines(const doubleComparer& cmp, const line& s, LineInfoSet& out, bool skipSame,
                            bool skipReversed, bool skipSharedEnd)
{
    if (!crossesLine(cmp, s))
        return false;
    const SegmentWalk walk(cmp, s);
    // Unlike findLine, a hit does not end the loop, since the set needs the lines from every
    // quadrant the walk enters.
    bool any = false;
    for (int i = 0; i < 4; ++i)
        if (walk.enters(*this, i) && m_children[i].get()->collectLines(cmp, s, out, skipSame, skipReversed, skipSharedEnd))
            any = true;
    return any;
}

bool GreyNode::findPoint(const doubleComparer& cmp, const line& s, BlackNode*& found, bool skipEnds, bool skipLone,
                         bool skipLinked)
{
    if (!crossesLine(cmp, s))
        return false;
    const SegmentWalk walk(cmp, s);
    for (int i = 0; i < 4; ++i)
        if (walk.enters(*this, i) && m_children[i].get()->findPoint(cmp, s, found, skipEnds, skipLone, skipLinked))
            return true;
    return false;
}

bool GreyNode::collectPoints(const doubleComparer& cmp, const line& s, BlackNodeSet& out, bool skipEnds, bool skipLone,
                             bool skipLinked)
{
    if (!crossesLine(cmp, s))
        return false;
    const SegmentWalk walk(cmp, s);
    bool any = false;
    for (int i = 0; i < 4; ++i)
        if (walk.enters(*this, i) && m_children[i].get()->collectPoints(cmp, s, out, skipEnds, skipLone, skipLinked))
            any = true;
    return any;
}

// Raises or lowers current to the furthest coordinate found below and returns it. A square whose
// own edge cannot beat current is skipped: looking for the largest x with current at 10, a square
// ending at x = 8 hands back 10 at once.
double GreyNode::extremeCoordinate(bool xAxis, bool maximum, double current) const
{
    const double x1 = m_southWest.x, y1 = m_southWest.y;
    const double x2 = x1 + m_width, y2 = y1 + m_width;
    const int* order = nullptr;
    // Each order begins with the two quadrants on the wanted side, so that current is already good
    // when the other two are reached and grey ones there can drop out at their edge test.
    static const int s_maxX[4] = {NE, SE, NW, SW};
    static const int s_minX[4] = {NW, SW, NE, SE};
    static const int s_maxY[4] = {NE, NW, SE, SW};
    static const int s_minY[4] = {SE, SW, NE, NW};
    if (xAxis && maximum)
    {
        if (!(x2 > current))
            return current;
        order = s_maxX;
    }
    else if (xAxis)
    {
        if (!(x1 < current))
            return current;
        order = s_minX;
    }
    else if (maximum)
    {
        if (!(y2 > current))
            return current;
        order = s_maxY;
    }
    else
    {
        if (!(y1 < current))
            return current;
        order = s_minY;
    }
    for (int i = 0; i < 4; ++i)
        current = m_children[order[i]].get()->extremeCoordinate(xAxis, maximum, current);
    return current;
}

// Each child answers with the node that should fill its slot, and count is handed through to them
// all. Coalescing waits until the four slots are settled, because it may empty slots and merge the
// leaves.
Node* GreyNode::removeOrphans(int& count)
{
    bool changed = false;
    for (int i = 0; i < 4; ++i)
        if (setChild(i, m_children[i].get()->removeOrphans(count)))
            changed = true;
    return changed ? coalesce() : this;
}

NonWhiteNode* GreyNode::leafAt(const xy& p)
{
    const int i = childIndexFor(p);
    vPrefetchNode(m_children[i].get(), childType(i));
    NonWhiteNode* n = m_children[i].get()->leafAt(p);
    // A null answer means that the quadrant has no leaf for p, and this grey node then stands in
    // as the smallest node around it.
    return n != nullptr ? n : this;
}

unsigned GreyNode::reachedQuadrants(const LineProbe& probe) const
{
    // A quadrant is reached where both its column and its row are; the same sums as childSouthWest.
    const double h = m_width / 2.0;
    const double mx = m_southWest.x + h, my = m_southWest.y + h;
    // The masks hold one bit per slot: 5 is NE and SE, 10 is NW and SW, 3 is NE and NW, 12 is SE
    // and SW. A line confined to the east column but reaching both rows gives 5 & (3 | 12) = 5, so
    // NE and SE. Being a test of each axis alone, it may keep a quadrant that a slanted line
    // misses.
    const unsigned east = probe.apartAlongX(mx, mx + h) ? 0u : 5u;
    const unsigned west = probe.apartAlongX(m_southWest.x, mx) ? 0u : 10u;
    const unsigned north = probe.apartAlongY(my, my + h) ? 0u : 3u;
    const unsigned south = probe.apartAlongY(m_southWest.y, my) ? 0u : 12u;
    return (east | west) & (north | south);
}

// The probe is built once here and reused on every level below, so the line is not prepared again
// for each node.
Node* GreyNode::insertLine(LineInfo* ln)
{
    return insertLineBelow(ln, LineProbe(ln->m_line));
}

Node* GreyNode::insertLineBelow(LineInfo* ln, const LineProbe& probe)
{
    // The squares on the way to an end hold it.
    if (!probe.holdsEnd(m_southWest, m_width) && !probe.crosses(m_southWest, m_width))
        return this;
    const double h = m_width / 2.0;
    const double mx = m_southWest.x + h, my = m_southWest.y + h;
    bool changed = false;
    // Clearing the lowest set bit moves on to the next quadrant: a mask of 10 gives slot 1, then
    // slot 3, then ends.
    for (unsigned ask = reachedQuadrants(probe); ask != 0; ask &= ask - 1)
    {
        const int i = __builtin_ctz(ask);
        Node* c = m_children[i].get();
        Node* r;
        switch (childType(i))
        {
        case WhiteNodeType:
        {
            // Many empty quadrants an insertion passes miss the line: asked here, with no call.
            const xy sw = quadrantCorner(m_southWest, mx, my, i);
            if (!probe.crosses(sw, h))
                continue;
            // The shared white node knows no square of its own, so corner and width are passed in
            // for whatever replaces it.
            r = WhiteNode::instance()->insertLine(sw, h, ln);
            break;
        }
        case GreyNodeType:
            r = static_cast<GreyNode*>(c)->insertLineBelow(ln, probe);
            break;
        case BlackNodeType:
            r = static_cast<BlackNode*>(c)->BlackNode::insertLine(ln, probe);
            break;
        default:
            r = static_cast<DarkNode*>(c)->DarkNode::insertLine(ln, probe);
            break;
        }
        // Most children hand themselves back: no slot to rewrite.
        if (r != c && setChild(i, r))
            changed = true;
    }
    // A changed slot may let the quadrants fold together, so the result can be another node than
    // this one and the caller has to store it.
    return changed ? coalesce() : this;
}

// A vertex belongs to exactly one quadrant, so a single child is asked. If a grey child takes the
// vertex in without being replaced, the slot stays the same and nothing needs coalescing.
Node* GreyNode::insertPoint(BlackNode* node)
{
    const int i = childIndexFor(node->point());
    Node* c = m_children[i].get();
    Node* r = bIsWhite(c) ? WhiteNode::instance()->insertPoint(childSouthWest(i), m_width / 2.0, node)
                          : asNonWhite(c)->insertPoint(node);
    return setChild(i, r) ? coalesce() : this;
}

// Fills an empty slot with the same bookkeeping as setChild but without reporting a change, and
// nothing is coalesced here. The slot must be white and the node must not be, since its parent
// link is written without a check.
void GreyNode::fillEmpty(int index, NonWhiteNode* node)
{
    const bool EmptyChildNodeIndex = index >= 0 && index < 4 && m_children[index].isWhite();
    SV_ASSERT(EmptyChildNodeIndex);
    m_children[index].replace(node, this);
    setChildType(index, node->nodeType());
    node->setParent(this);
    if (node->nodeType() == GreyNodeType)
        Directory::vNoteGrey(static_cast<GreyNode*>(node));
}

// Requests ahead of time the nodes that removing ln will read, and changes nothing in the tree.
// Both of the line's end nodes must be set, because the upward walkers start from them.
void GreyNode::fetchLineWays(const LineInfo* ln) const
{
    const LineProbe probe(ln->m_line);
    // The crossed leaves and squares beside a way: the removal enters them from g.
    const auto fetchBeside = [&probe](const GreyNode* g, const Node* way)
    {
        const double h = g->width() / 2.0;
        for (int k = 0; k < 4; ++k)
            if (g->childType(k) != WhiteNodeType && g->child(k) != way && !probe.apartFrom(g->childSouthWest(k), h))
                vPrefetchNode(g->child(k), g->childType(k));
    };
    // Each step moves one level down from here and one level up from the leaf, on both ends' ways;
    // a way is done once its two walkers meet. A vertex on a split within the tolerance may sit
    // off its point's way down: then the walkers pass each other until a leaf or the step limit
    // ends the walk, and nothing but these hints depends on it.
    struct Way
    {
        // down descends from this node towards p, while up climbs from the end's leaf. from is the
        // child that up was reached from, so that it can be left out when the nodes beside the way
        // are fetched.
        const xy* p;
        const GreyNode* down;
        const NonWhiteNode* up;
        const NonWhiteNode* from;
        bool done;
    };
    Way ways[2] = {{&ln->m_line.stP1, this, ln->m_node1, nullptr, false},
                   {&ln->m_line.stP2, this, ln->m_node2, nullptr, false}};
    for (int step = 0; step < 24 && !(ways[0].done && ways[1].done); ++step)
        for (Way& w : ways)
        {
            if (w.done)
                continue;
            const GreyNode* above = w.up->parent();
            // from is null on the first step, when up is still the leaf. After that, up came from
            // a parent link and is therefore grey, which makes the cast valid.
            if (w.from != nullptr)
                fetchBeside(static_cast<const GreyNode*>(w.up), w.from);
            const GreyNode* d = w.down;
            const int i = d->childIndexFor(*w.p);
            fetchBeside(d, d->child(i));
            // Take a way this, A, B, leaf. The first step moves down to A and up to B; in the
            // second, B's parent is A, so the walkers have met and the way is done. The other
            // conditions cover a leaf right below the start, a walker at the top, and a descent
            // that runs into a leaf.
            if (above == nullptr || above == this || above == d || w.up == d || d->childType(i) != GreyNodeType)
            {
                w.done = true;
                continue;
            }
            w.down = static_cast<const GreyNode*>(d->child(i));
            w.from = w.up;
            w.up = above;
            vPrefetchNode(w.down, GreyNodeType);
            vPrefetchNode(w.up, GreyNodeType);
        }
}

Node* GreyNode::removeLine(const LineInfo* ln, bool dropOrphans)
{
    return removeLineBelow(ln, LineProbe(ln->m_line), dropOrphans);
}

// Mirrors insertLineBelow, except that empty quadrants are dropped from the mask, as they hold
// nothing to remove. dropOrphans is passed on for the leaves to act upon.
Node* GreyNode::removeLineBelow(const LineInfo* ln, const LineProbe& probe, bool dropOrphans)
{
    // Only a square the line crosses can hold it; entering one more changes nothing below.
    if (!probe.mayCross(m_southWest, m_width))
        return this;
    // The occupied quadrants the line's box reaches, as bits by child index.
    unsigned enter = reachedQuadrants(probe);
    for (int i = 0; i < 4; ++i)
        if (childType(i) == WhiteNodeType)
            enter &= ~(1u << i);
    // Works on a copy of the mask, since the removal loop below still needs the original bits.
    for (unsigned e = enter; e != 0; e &= e - 1)
    {
        const int i = __builtin_ctz(e);
        vPrefetchNode(m_children[i].get(), childType(i));
    }
    bool changed = false;
    for (; enter != 0; enter &= enter - 1)
    {
        const int i = __builtin_ctz(enter);
        Node* c = m_children[i].get();
        Node* r;
        switch (childType(i))
        {
        case GreyNodeType:
            r = static_cast<GreyNode*>(c)->removeLineBelow(ln, probe, dropOrphans);
            break;
        case BlackNodeType:
            r = static_cast<BlackNode*>(c)->BlackNode::removeLine(ln, dropOrphans);
            break;
        // The mask no longer contains white slots, so what remains is dark. Storing a result in
        // slot i leaves the slots still to be visited untouched, which keeps the mask valid
        // throughout the loop.
        default:
            r = static_cast<DarkNode*>(c)->DarkNode::removeLine(ln, dropOrphans);
            break;
        }
        if (r != c && setChild(i, r))
            changed = true;
    }
    // Taking a line out can leave fewer occupied quadrants, so this is where a split square
    // shrinks back to one leaf, level by level on the way up.
    return changed ? coalesce() : this;
}

} // namespace CompGeom::PMQT
