// The tree's structure and updates. Queries, walks, iterators and plots are in
// CompGeom_PMQT_TreeQueries.cpp.
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include "Tools/Diagnostics.h"

#include <cmath>
#include <memory>
#include <string>

namespace CompGeom::PMQT
{

using CompGeom::Primitives::SBoundingBox;
namespace CD = CompGeom::Deltas;

namespace
{
enum
{
    NE = 0,
    NW = 1,
    SE = 2,
    SW = 3
};

// The coordinates a tree holds. At 1e9 neighbouring doubles are 1.2e-7 apart, well inside the
// split tolerance; far beyond it the squares' corners round off their own points, and a line
// between two ordinary points may then cross no leaf at all. UTM coordinates moved into any zone
// stay below 1e8.
constexpr double kLargestCoordinate = 1e9;
// Below this half width every point of a square lies within the 1e-6 centre-line tolerance, so
// two vertices in it can never be told apart by a split.
constexpr double kSmallestHalfWidth = 1e-6;

bool bUsable(const xy& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kLargestCoordinate &&
           std::fabs(p.y) <= kLargestCoordinate;
}

// The quadrant a grey node of that square would route p to (GreyNode::childIndexFor).
int iQuadrant(const xy& sw, double w, const xy& p)
{
    const doubleComparer& cmp = sharedComparer();
    const double mx = sw.x + w / 2.0, my = sw.y + w / 2.0;
    const bool south = p.y <= my || cmp.equal(p.y, my);
    const bool west = p.x <= mx || cmp.equal(p.x, mx);
    if (south)
        return west ? SW : SE;
    return west ? NW : NE;
}

xy stChildCorner(const xy& sw, double w, int q)
{
    const double h = w / 2.0;
    switch (q)
    {
    case NE:
        return xy(sw.x + h, sw.y + h);
    case NW:
        return xy(sw.x, sw.y + h);
    case SE:
        return xy(sw.x + h, sw.y);
    default:
        return sw;
    }
}

const BlackNodeFactory& defaultBlackNodeFactory()
{
    static const BlackNodeFactory s_factory;
    return s_factory;
}

const LineInfoFactory& defaultLineInfoFactory()
{
    static const LineInfoFactory s_factory;
    return s_factory;
}

const char* szBool(bool b)
{
    return b ? "True" : "False";
}

// One count for every tree, so that a tree made where a dropped one lived never repeats its value.
uint64_t nextEdit()
{
    static uint64_t s_edits = 0;
    return ++s_edits;
}
} // namespace

Tree::Tree() : m_region(0.0, 0.0, 0.0, 0.0), m_editSerial(nextEdit()) {}

Tree::~Tree() = default;

bool Tree::setRoot(Node* node)
{
    SV_ASSERT(node != __null);
    if (node == m_root.get())
        return false;
    // The old root stays alive when the new one has taken it in as a child.
    m_root.replace(node, nullptr);
    if (node->nodeType() != WhiteNodeType)
        static_cast<NonWhiteNode*>(node)->setParent(nullptr);
    return true;
}

void Tree::recordClear()
{
    if (m_deltas == nullptr)
        return;
    if (m_pointDeltas && m_lineDeltas)
        m_deltas->recordClearAll();
    else if (m_pointDeltas)
        m_deltas->recordClearPoints();
    else if (m_lineDeltas)
        m_deltas->recordClearLines();
}

void Tree::clear()
{
    if (m_root.get()->nodeType() == WhiteNodeType)
        return;
    m_root.destroy();
    m_pointCount = 0;
    m_lineCount = 0;
    m_previousNearestPoint = nullptr;
    m_previousNearestLine = nullptr;
    m_editSerial = nextEdit();
    forgetLineEdits();
    recordClear();
}

void Tree::setFootprint(const xy& centre, double width)
{
    if (m_root.get()->nodeType() == WhiteNodeType)
        return;
    m_root.destroy();
    m_root.replace(new GreyNode(xy(centre.x - width / 2.0, centre.y - width / 2.0), width), nullptr);
    m_pointCount = 0;
    m_lineCount = 0;
    m_previousNearestPoint = nullptr;
    m_previousNearestLine = nullptr;
    m_editSerial = nextEdit();
    forgetLineEdits();
    recordClear();
}

NonWhiteNode* Tree::expandFootprint(NonWhiteNode* node, const xy& p)
{
    while (!node->containsPoint(p))
    {
        const double w = node->width();
        const double x = node->southWest().x, y = node->southWest().y;
        const bool south = p.y <= y + w / 2.0;
        const bool east = p.x > x + w / 2.0;
        std::unique_ptr<GreyNode> grey;
        int index = 0;
        if (south && east)
        {
            grey = std::make_unique<GreyNode>(xy(x, y - w), 2.0 * w);
            index = NW;
        }
        else if (south)
        {
            grey = std::make_unique<GreyNode>(xy(x - w, y - w), 2.0 * w);
            index = NE;
        }
        else if (east)
        {
            grey = std::make_unique<GreyNode>(xy(x, y), 2.0 * w);
            index = SW;
        }
        else
        {
            grey = std::make_unique<GreyNode>(xy(x - w, y), 2.0 * w);
            index = SE;
        }
        grey->setChild(index, node);
        Node* replacement = grey->coalesce();
        // The root's slot takes the new grey node, or a lone leaf that made it needless.
        if (replacement == grey.get())
            grey.release();
        SV_ASSERT(replacement->nodeType() != WhiteNodeType);
        setRoot(replacement);
        node = static_cast<NonWhiteNode*>(replacement);
    }
    return node;
}

bool Tree::canSeparate(const xy& p) const
{
    Node* n = m_root.get();
    while (n->nodeType() == GreyNodeType)
    {
        const GreyNode* g = static_cast<const GreyNode*>(n);
        n = g->child(g->childIndexFor(p));
    }
    if (n->nodeType() != BlackNodeType)
        return true;
    const BlackNode* b = static_cast<const BlackNode*>(n);
    xy sw = b->southWest();
    double w = b->width();
    while (w / 2.0 >= kSmallestHalfWidth)
    {
        const int qb = iQuadrant(sw, w, b->point());
        if (qb != iQuadrant(sw, w, p))
            return true;
        sw = stChildCorner(sw, w, qb);
        w /= 2.0;
    }
    return false;
}

std::pair<BlackNode*, bool> Tree::tryInsertPoint(const doubleComparer& cmp, const xy& p,
                                                 const BlackNodeFactory* factory)
{
    return insertPoint(cmp, p, factory, true);
}

BlackNode* Tree::tryInsertAbsentPoint(const doubleComparer& cmp, const xy& p)
{
    return insertPoint(cmp, p, nullptr, false).first;
}

std::pair<BlackNode*, bool> Tree::insertPoint(const doubleComparer& cmp, const xy& p, const BlackNodeFactory* factory,
                                              bool lookUp)
{
    if (!bUsable(p))
    {
        Diagnostics::console() << Diagnostics::ERR << "Quadtree refused a point with coordinates " << p.x << ", " << p.y
                               << std::endl;
        return {nullptr, false};
    }
    if (lookUp)
        if (BlackNode* existing = findPoint(cmp, p))
            return {existing, false};

    if (m_root.get()->nodeType() != WhiteNodeType)
    {
        expandFootprint(static_cast<NonWhiteNode*>(m_root.get()), p);
        // Two vertices the caller's comparer keeps apart but that lie within the split tolerance
        // of each other would halve the square for ever.
        if (!canSeparate(p))
        {
            Diagnostics::console() << Diagnostics::ERR << "Quadtree refused a point too close to a vertex: " << p.x
                                   << ", " << p.y << std::endl;
            return {nullptr, false};
        }
    }

    if (factory == nullptr)
        factory = &defaultBlackNodeFactory();
    BlackNode* node = factory->create(xy(0.0, 0.0), 4.0, p);
    if (m_root.get()->nodeType() == WhiteNodeType)
    {
        node->setLocation(xy(p.x - 2.0, p.y - 2.0), 4.0);
        setRoot(node);
        SV_ASSERT(m_root.get()->nodeType() != WhiteNodeType);
    }
    else
        setRoot(static_cast<NonWhiteNode*>(m_root.get())->insertPoint(node));

    if (m_deltas != nullptr && m_pointDeltas)
        m_deltas->recordAddPoint(p);
    if (m_pointCount == 0)
        m_region = SBoundingBox(p, p);
    else
        m_region.vExpand(p);
    ++m_pointCount;
    m_editSerial = nextEdit();
    return {node, true};
}

BlackNode* Tree::tryInsertPoint(const doubleComparer& cmp, const xy& p)
{
    return tryInsertPoint(cmp, p, nullptr).first;
}

std::pair<LineInfo*, bool> Tree::tryInsertLine(BlackNode* startPoint, BlackNode* endPoint,
                                               const LineInfoFactory* lineFactory)
{
    SV_ASSERT(lineFactory != __null);
    SV_ASSERT(startPoint != __null);
    SV_ASSERT(endPoint != __null);
    if (startPoint == endPoint)
        return {nullptr, false};
    if (LineInfo* existing = startPoint->lineTo(endPoint))
        return {existing, false};
    return {insertNewLine(startPoint, endPoint, lineFactory), true};
}

LineInfo* Tree::tryInsertLine(BlackNode* startPoint, BlackNode* endPoint)
{
    return tryInsertLine(startPoint, endPoint, &defaultLineInfoFactory()).first;
}

std::pair<LineInfo*, bool> Tree::tryInsertLine(const doubleComparer& cmp, const line& s,
                                               const LineInfoFactory* lineFactory)
{
    SV_ASSERT(lineFactory != __null);
    const auto first = tryInsertPoint(cmp, s.stP1, nullptr);
    const auto second = tryInsertPoint(cmp, s.stP2, nullptr);
    if (first.first == nullptr || second.first == nullptr || first.first == second.first)
        return {nullptr, false};
    if (!first.second && !second.second)
        if (LineInfo* existing = first.first->lineTo(second.first))
            return {existing, false};
    return {insertNewLine(first.first, second.first, lineFactory), true};
}

LineInfo* Tree::tryInsertLine(const doubleComparer& cmp, const line& s)
{
    return tryInsertLine(cmp, s, &defaultLineInfoFactory()).first;
}

LineInfo* Tree::insertNewLine(BlackNode* startPoint, BlackNode* endPoint, const LineInfoFactory* lineFactory)
{
    SV_ASSERT(startPoint != __null);
    SV_ASSERT(endPoint != __null);
    SV_ASSERT(lineFactory != __null);
    SV_ASSERT(m_root.get()->nodeType() != WhiteNodeType);
    LineInfo* ln = lineFactory->create(startPoint, endPoint);
    GreyNode* ancestor = startPoint->commonAncestor(endPoint);
    if (ancestor == nullptr)
    {
        SV_ASSERT(startPoint->root() == m_root.get());
        SV_ASSERT(endPoint->root() == m_root.get());
        SV_ASSERT(ancestor != __null);
    }
    replaceNode(ancestor, ancestor->insertLine(ln));
    // Counted before journaling: a journal over its limit throws, and the line is in the tree.
    ++m_lineCount;
    m_editSerial = nextEdit();
    noteLineEdit(ln->m_line);
    if (m_deltas != nullptr && m_lineDeltas)
        m_deltas->recordAddLine(ln->m_line);
    return ln;
}

void Tree::replaceNode(Node* old, Node* replacement)
{
    while (replacement != old)
    {
        GreyNode* parent = static_cast<NonWhiteNode*>(old)->parent();
        if (parent == nullptr)
        {
            setRoot(replacement);
            return;
        }
        parent->setChild(parent->indexOf(old), replacement);
        Node* merged = parent->coalesce();
        old = parent;
        replacement = merged;
    }
}

void Tree::updateRegionAfterRemoval(const xy& p)
{
    if (m_pointCount == 0)
    {
        m_region = SBoundingBox(0.0, 0.0, 0.0, 0.0);
        return;
    }
    if (m_region.maxX <= p.x)
        m_region.maxX = m_root.get()->extremeCoordinate(true, true, m_region.minX);
    if (m_region.minX >= p.x)
        m_region.minX = m_root.get()->extremeCoordinate(true, false, m_region.maxX);
    if (m_region.maxY <= p.y)
        m_region.maxY = m_root.get()->extremeCoordinate(false, true, m_region.minY);
    if (m_region.minY >= p.y)
        m_region.minY = m_root.get()->extremeCoordinate(false, false, m_region.maxY);
}

void Tree::forgetPoint(BlackNode* point)
{
    // Detached already: this is its last owner.
    const std::unique_ptr<BlackNode> gone(point);
    if (m_previousNearestPoint == point)
        m_previousNearestPoint = nullptr;
    if (m_deltas != nullptr && m_pointDeltas)
        m_deltas->recordRemovePoint(point->point());
    --m_pointCount;
    m_editSerial = nextEdit();
    const xy p = point->point();
    updateRegionAfterRemoval(p);
}

void Tree::removePoint(BlackNode* point)
{
    SV_ASSERT(point != __null);
    SV_ASSERT(m_root.get()->nodeType() != WhiteNodeType);
    SV_ASSERT(point->isOrphan());
    if (point == m_root.get())
    {
        // The vertex is detached, not deleted: forgetPoint disposes of it below.
        m_root.release();
        m_root.replace(point->replacement(true), nullptr);
        SV_ASSERT(m_root.get()->nodeType() == WhiteNodeType);
    }
    else
    {
        GreyNode* parent = point->parent();
        SV_ASSERT(parent != __null);
        const int index = parent->indexOf(point);
        parent->setChild(index, point->replacement(true));
        replaceNode(parent, parent->coalesce());
    }
    forgetPoint(point);
}

void Tree::removeLine(LineInfo* ln, bool removeOrphans)
{
    SV_ASSERT(ln != __null);
    SV_ASSERT(m_root.get()->nodeType() != WhiteNodeType);
    if (m_previousNearestLine == ln)
        m_previousNearestLine = nullptr;
    if (m_deltas != nullptr && m_lineDeltas)
        m_deltas->recordRemoveLine(ln->m_line);
    BlackNode* ends[2] = {ln->m_node1, ln->m_node2};
    GreyNode* ancestor = ends[0]->commonAncestor(ends[1]);
    SV_ASSERT(ancestor != __null);
    replaceNode(ancestor, ancestor->removeLine(ln, removeOrphans));
    const line removed = ln->m_line;
    // Out of its start vertex's list, which owned it.
    const std::unique_ptr<LineInfo> gone(ln);
    if (removeOrphans)
        for (BlackNode* v : ends)
            if (v != m_root.get() && v->parent() == nullptr && v->isOrphan())
                forgetPoint(v);
    --m_lineCount;
    m_editSerial = nextEdit();
    noteLineEdit(removed);
}

void Tree::keepLineEdits(std::size_t count)
{
    if (count == m_lineEditLimit)
        return;
    m_lineEditLimit = count;
    forgetLineEdits();
}

void Tree::forgetLineEdits()
{
    m_lineEdits.clear();
    m_lineEditsFrom = m_editSerial;
}

void Tree::noteLineEdit(const line& s)
{
    if (m_lineEditLimit == 0)
        return;
    m_lineEdits.emplace_back(m_editSerial, SBoundingBox(s.stP1, s.stP2));
    if (m_lineEdits.size() > m_lineEditLimit)
    {
        m_lineEditsFrom = m_lineEdits.front().first;
        m_lineEdits.pop_front();
    }
}

bool Tree::linesEditedSince(uint64_t since, SBoundingBox& box) const
{
    if (m_lineEditLimit == 0 || since < m_lineEditsFrom)
        return false;
    bool any = false;
    for (auto it = m_lineEdits.rbegin(); it != m_lineEdits.rend() && it->first > since; ++it)
    {
        if (any)
        {
            box.vExpand(xy(it->second.minX, it->second.minY));
            box.vExpand(xy(it->second.maxX, it->second.maxY));
        }
        else
            box = it->second;
        any = true;
    }
    if (!any)
        box = SBoundingBox(0.0, 0.0, 0.0, 0.0);
    return true;
}

int Tree::removeOrphans()
{
    if (m_pointCount == 0)
        return 0;
    if (m_previousNearestPoint != nullptr && m_previousNearestPoint->isOrphan())
        m_previousNearestPoint = nullptr;
    int count = 0;
    setRoot(m_root.get()->removeOrphans(count));
    m_pointCount -= static_cast<unsigned int>(count);
    if (count > 0)
        m_editSerial = nextEdit();
    return count;
}

void Tree::processDeltas(const doubleComparer& cmp, CD::Deltas* deltas, const LineInfoFactory* lineFactory)
{
    SV_ASSERT(deltas != __null);
    const bool wasEnabled = deltas->isEnabled();
    deltas->setEnabled(false);
    for (const CD::DeltaEntry* e : *deltas)
    {
        switch (e->type())
        {
        case CD::AddPoint:
            tryInsertPoint(cmp, static_cast<const CD::DeltaPointEntry*>(e)->point(), nullptr);
            break;
        case CD::RemovePoint:
        {
            BlackNode* v = findPoint(cmp, static_cast<const CD::DeltaPointEntry*>(e)->point());
            // A stored journal may name a vertex that still has segments; it stays, as a missing one would.
            if (v != nullptr && v->isOrphan())
                removePoint(v);
            break;
        }
        case CD::AddLine:
            tryInsertLine(cmp, static_cast<const CD::DeltaLineEntry*>(e)->segment(), lineFactory);
            break;
        case CD::RemoveLine:
            if (LineInfo* ln = findLine(cmp, static_cast<const CD::DeltaLineEntry*>(e)->segment(), false))
                removeLine(ln, false);
            break;
        case CD::ClearPoints:
        case CD::ClearLines:
        case CD::ClearAll:
            clear();
            break;
        default:
            break;
        }
    }
    deltas->setEnabled(wasEnabled);
}

void Tree::processDeltas(const doubleComparer& cmp, CD::Deltas* deltas)
{
    processDeltas(cmp, deltas, &defaultLineInfoFactory());
}

bool Tree::bInReplayRange(const xy& p)
{
    return bUsable(p);
}

bool Tree::replayLines(const CD::Deltas& deltas, const LineInfoFactory* lineFactory)
{
    SV_ASSERT(lineFactory != __null);
    // The journal holds the coordinates of the vertices as they were: a wider tolerance would snap
    // a line onto a neighbouring vertex that was never its end. The split tolerance itself must
    // stay, as a vertex within it of a square's centre line is filed on the south-west side.
    const doubleComparer& exact = sharedComparer();
    for (const CD::DeltaEntry* e : deltas)
    {
        switch (e->type())
        {
        case CD::AddLine:
        {
            const line s = static_cast<const CD::DeltaLineEntry*>(e)->segment();
            if (!bInReplayRange(s.stP1) || !bInReplayRange(s.stP2))
                return false;
            if (tryInsertLine(exact, s, lineFactory).first == nullptr)
            {
                removeOrphans();
                return false;
            }
            break;
        }
        case CD::RemoveLine:
        {
            const line s = static_cast<const CD::DeltaLineEntry*>(e)->segment();
            if (!bInReplayRange(s.stP1) || !bInReplayRange(s.stP2))
                return false;
            if (LineInfo* ln = findLine(exact, s, false))
                removeLine(ln, true);
            break;
        }
        case CD::AddPoint:
        case CD::RemovePoint:
            if (!bInReplayRange(static_cast<const CD::DeltaPointEntry*>(e)->point()))
                return false;
            break;
        case CD::ClearPoints:
        case CD::ClearLines:
        case CD::ClearAll:
            clear();
            break;
        default:
            break;
        }
    }
    return true;
}

void Tree::print(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                 const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter,
                 const TreeDataPrinter* /*treePrinter*/) const
{
    os << prefix << (isChild ? " +-" : "") << "Tree: " << static_cast<const void*>(this) << std::endl;
    std::string next = prefix;
    if (isChild)
        next += isLast ? "   " : " | ";
    os << next << " +-Region: [" << m_region.minX << ", " << m_region.minY << ", " << m_region.maxX << ", "
       << m_region.maxY << "]" << std::endl;
    if (m_deltas != nullptr)
    {
        os << next << " +-Deltas: " << static_cast<const void*>(m_deltas) << std::endl;
        os << next << " +-Point Deltas: " << szBool(m_pointDeltas) << std::endl;
        os << next << " +-Line Deltas: " << szBool(m_lineDeltas) << std::endl;
    }
    os << next << " +-Point Count: " << m_pointCount << std::endl;
    os << next << " +-Line Count: " << m_lineCount << std::endl;
    os << next << " +-Previous Nearest Point: " << static_cast<const void*>(m_previousNearestPoint) << std::endl;
    os << next << " +-Previous Nearest Line: " << static_cast<const void*>(m_previousNearestLine) << std::endl;
    m_root.get()->printNode(os, next.c_str(), true, true, pointPrinter, linePrinter);
}

void Tree::dump(std::ostream& os, const char* prefix, int precision, const BlackNodeDataPrinter* pointPrinter,
                const LineInfoDataPrinter* linePrinter, const TreeDataPrinter* treePrinter) const
{
    PrecisionScope scope(os, precision);
    print(os, prefix, false, true, pointPrinter, linePrinter, treePrinter);
}

bool Tree::validate(std::ostream& os) const
{
    if (m_root.get()->nodeType() != WhiteNodeType)
    {
        const GreyNode* parent = static_cast<const NonWhiteNode*>(m_root.get())->parent();
        if (parent != nullptr)
        {
            os << "Error: The root node's parent should be null "
               << "but it is " << static_cast<const void*>(parent) << "." << std::endl;
            m_root.get()->validate(os);
            return false;
        }
    }
    return m_root.get()->validate(os);
}

} // namespace CompGeom::PMQT
