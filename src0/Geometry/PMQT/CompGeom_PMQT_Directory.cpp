#include "Geometry/PMQT/CompGeom_PMQT_Directory.h"

#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"

#include <algorithm>
#include <cmath>

namespace CompGeom::PMQT
{

using CompGeom::Primitives::SBoundingBox;

namespace
{
// No dynamic initialisation: reading it costs no guard call on the hot paths that ask.
constinit thread_local Directory* t_active = nullptr;

// At most 2^16 cells of one pointer, 512 KB, and no deeper than this.
constexpr long kMostCells = 1L << 16;
constexpr int kDeepest = 24;
// A point this far inside a square is routed into it by every descent from above, whatever the
// split tolerance and the rounding of the squares' corners.
constexpr double kInside = 1e-5;

double dArea(const SBoundingBox& b)
{
    return (b.maxX - b.minX) * (b.maxY - b.minY);
}

// The first and last of the depth's columns (or rows) the span from lo to hi meets.
void vSpan(double lo, double hi, double origin, double cell, long count, long& first, long& last)
{
    first = std::clamp(static_cast<long>(std::floor((lo - origin) / cell)), 0L, count - 1);
    last = std::clamp(static_cast<long>(std::floor((hi - origin) / cell)), 0L, count - 1);
}
} // namespace

Directory::Scope::Scope(Directory* d) : m_previous(t_active)
{
    t_active = d;
}

Directory::Scope::~Scope()
{
    t_active = m_previous;
}

void Directory::vNoteGrey(GreyNode* g)
{
    if (Directory* d = t_active; d != nullptr && d->m_state == State::Ready)
        d->enter(g);
}

void Directory::vForgetGrey(const GreyNode* g)
{
    if (Directory* d = t_active; d != nullptr && d->m_state == State::Ready)
        d->remove(g);
}

long Directory::cellOfPoint(double x, double y) const
{
    const double fx = (x - m_southWest.x) / m_cellWidth - static_cast<double>(m_column0);
    const double fy = (y - m_southWest.y) / m_cellWidth - static_cast<double>(m_row0);
    // Also false for NaN.
    if (!(fx >= 0.0 && fx < static_cast<double>(m_columns) && fy >= 0.0 && fy < static_cast<double>(m_rows)))
        return -1;
    return static_cast<long>(fy) * m_columns + static_cast<long>(fx);
}

long Directory::cellOfGrey(const GreyNode* g) const
{
    // Widths halve exactly from the root's: a grey node of the cells' width is one of the cells.
    if (g->width() != m_cellWidth)
        return -1;
    const double h = m_cellWidth / 2.0;
    return cellOfPoint(g->southWest().x + h, g->southWest().y + h);
}

void Directory::enter(GreyNode* g)
{
    if (const long c = cellOfGrey(g); c >= 0)
        m_cells[static_cast<std::size_t>(c)] = g;
}

void Directory::remove(const GreyNode* g)
{
    if (const long c = cellOfGrey(g); c >= 0 && m_cells[static_cast<std::size_t>(c)] == g)
        m_cells[static_cast<std::size_t>(c)] = nullptr;
}

void Directory::fill(GreyNode* g, int depth) const
{
    if (depth == m_depth)
    {
        const_cast<Directory*>(this)->enter(g);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (g->childType(i) == GreyNodeType)
            fill(static_cast<GreyNode*>(g->child(i)), depth + 1);
}

void Directory::refresh(const Node* root, const SBoundingBox& region, unsigned pointCount) const
{
    m_madeFor = pointCount;
    m_madeForArea = dArea(region);
    m_state = State::Off;
    if (pointCount < m_minPoints || root->nodeType() != GreyNodeType)
        return;
    const auto* g = static_cast<const GreyNode*>(root);
    m_southWest = g->southWest();
    m_rootWidth = g->width();
    // About four vertices a cell over the vertices' box: most cells of a filled field are then
    // grey nodes, a few levels above the leaves.
    const double side = std::max({region.maxX - region.minX, region.maxY - region.minY, 1e-3});
    const double wanted = std::max(1.0, static_cast<double>(pointCount) / 4.0);
    m_depth = std::clamp(static_cast<int>(std::lround(std::log2(m_rootWidth / side * std::sqrt(wanted)))), 1, kDeepest);
    for (;; --m_depth)
    {
        m_cellWidth = std::ldexp(m_rootWidth, -m_depth);
        const long count = 1L << m_depth;
        long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        vSpan(region.minX, region.maxX, m_southWest.x, m_cellWidth, count, x0, x1);
        vSpan(region.minY, region.maxY, m_southWest.y, m_cellWidth, count, y0, y1);
        m_column0 = x0;
        m_row0 = y0;
        m_columns = x1 - x0 + 1;
        m_rows = y1 - y0 + 1;
        if (m_columns * m_rows <= kMostCells || m_depth == 1)
            break;
    }
    m_cells.assign(static_cast<std::size_t>(m_columns * m_rows), nullptr);
    m_state = State::Ready;
    fill(const_cast<GreyNode*>(g), 0);
}

GreyNode* Directory::startFor(const Node* root, const SBoundingBox& region, unsigned pointCount, double x1, double y1,
                              double x2, double y2, double margin) const
{
    switch (m_state)
    {
    case State::Ready:
        // Remade as the tree grows or shrinks fourfold or its vertices' box doubles, so that the
        // grid follows its size and place. A new root marks the grid stale; its square is compared
        // as well, at the cost of a cached read.
        if (pointCount / 4 > m_madeFor || pointCount < m_madeFor / 4 || dArea(region) > 2.0 * m_madeForArea ||
            root->nodeType() != GreyNodeType ||
            static_cast<const GreyNode*>(root)->width() != m_rootWidth ||
            static_cast<const GreyNode*>(root)->southWest().x != m_southWest.x ||
            static_cast<const GreyNode*>(root)->southWest().y != m_southWest.y)
            refresh(root, region, pointCount);
        break;
    case State::Stale:
        refresh(root, region, pointCount);
        break;
    case State::Off:
        if (pointCount != m_madeFor)
            refresh(root, region, pointCount);
        break;
    }
    if (m_state != State::Ready)
        return nullptr;
    const long c = cellOfPoint(x1, y1);
    if (c < 0)
        return nullptr;
    GreyNode* g = m_cells[static_cast<std::size_t>(c)];
    if (g == nullptr)
        return nullptr;
    const xy& sw = g->southWest();
    const double w = g->width();
    const double m = margin + kInside;
    if (x1 - m > sw.x && y1 - m > sw.y && x2 + m < sw.x + w && y2 + m < sw.y + w)
        return g;
    return nullptr;
}

GreyNode* Directory::startFor(const Node* root, const SBoundingBox& region, unsigned pointCount, const xy& p) const
{
    return startFor(root, region, pointCount, p.x, p.y, p.x, p.y, 0.0);
}

bool Directory::check(const Node* root, std::ostream& os) const
{
    if (m_state != State::Ready)
        return true;
    if (root->nodeType() != GreyNodeType || static_cast<const GreyNode*>(root)->width() != m_rootWidth ||
        static_cast<const GreyNode*>(root)->southWest().x != m_southWest.x ||
        static_cast<const GreyNode*>(root)->southWest().y != m_southWest.y)
    {
        os << "Error: The point directory is ready for a root square the tree no longer has." << std::endl;
        return false;
    }
    Directory fresh;
    fresh.m_minPoints = 0;
    fresh.m_state = State::Ready;
    fresh.m_depth = m_depth;
    fresh.m_column0 = m_column0;
    fresh.m_row0 = m_row0;
    fresh.m_columns = m_columns;
    fresh.m_rows = m_rows;
    fresh.m_southWest = m_southWest;
    fresh.m_rootWidth = m_rootWidth;
    fresh.m_cellWidth = m_cellWidth;
    fresh.m_cells.assign(m_cells.size(), nullptr);
    fresh.fill(const_cast<GreyNode*>(static_cast<const GreyNode*>(root)), 0);
    bool ok = true;
    for (std::size_t c = 0; c < m_cells.size(); ++c)
        if (fresh.m_cells[c] != m_cells[c])
        {
            os << "Error: Point directory cell " << c << " holds " << static_cast<const void*>(m_cells[c])
               << " but the tree's node there is " << static_cast<const void*>(fresh.m_cells[c]) << "."
               << std::endl;
            ok = false;
        }
    return ok;
}

} // namespace CompGeom::PMQT
