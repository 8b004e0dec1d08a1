/*
 * Builds, prints and checks one directed line, and picks the line that follows it round a ring.
 * Links between lines live in the two vertices: the neighbours past the end are the second
 * vertex's starting lines, those before the start are the first vertex's ending lines, so stepping
 * along a ring needs no tree walk. Constructing a line does not enter it in those sets; validate
 * reports a line that is missing from either.
 */
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"

#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"

namespace CompGeom::PMQT
{

using CompGeom::Primitives::ESide;

// The initialisers run before the asserts in the body, so they test for null themselves before
// reading a point. m_line holds copies of the two vertices' coordinates.
LineInfo::LineInfo(BlackNode* first, BlackNode* second)
    : m_line(first != nullptr ? first->point() : xy(), second != nullptr ? second->point() : xy()), m_node1(first),
      m_node2(second), m_serial(nextSerial())
{
    SV_ASSERT(m_node1 != __null);
    SV_ASSERT(m_node2 != __null);
    SV_ASSERT(m_node1 != m_node2);
}

void LineInfo::print(std::ostream& os, const char* prefix, int precision, const LineInfoDataPrinter* printer) const
{
    PrecisionScope scope(os, precision);
    printNode(os, prefix, false, true, printer);
}

void LineInfo::printNode(std::ostream& os, const char* prefix, bool isChild, bool /*isLast*/,
                         const LineInfoDataPrinter* printer) const
{
    os << prefix << (isChild ? " +-" : "") << "Line: " << static_cast<const void*>(this) << " ["
       << static_cast<const void*>(m_node1) << " -> " << static_cast<const void*>(m_node2) << "] {" << m_line.stP1.x
       << ", " << m_line.stP1.y << ", " << m_line.stP2.x << ", " << m_line.stP2.y << "}";
    if (hasData())
        printData(os, printer);
    os << std::endl;
}

bool LineInfo::validate(std::ostream& os) const
{
    bool ok = true;
    const void* self = static_cast<const void*>(this);
    // commonAncestor climbs both sides and asserts on a missing parent, so it is asked only once
    // both nodes are known to share a root. A null m_ancestor passes, as the line may not be filed
    // yet.
    if (m_node1->parent() == nullptr || m_node2->parent() == nullptr || m_node1->root() != m_node2->root())
    {
        os << "Error in Line " << self << ": The nodes don't have a common ancestor." << std::endl;
        ok = false;
    }
    else if (m_ancestor != nullptr && m_ancestor != m_node1->commonAncestor(m_node2))
    {
        os << "Error in Line " << self << ": Its shared node is kept as " << static_cast<const void*>(m_ancestor)
           << " but the nodes' lowest common ancestor is "
           << static_cast<const void*>(m_node1->commonAncestor(m_node2)) << "." << std::endl;
        ok = false;
    }
    if (!m_node1->startingLines().contains(this))
    {
        os << "Error in Line " << self << ": The start node, " << static_cast<const void*>(m_node1)
           << ", doesn't have this line in it's starting list." << std::endl;
        ok = false;
    }
    if (!m_node2->endingLines().contains(this))
    {
        os << "Error in Line " << self << ": The end node, " << static_cast<const void*>(m_node2)
           << ", doesn't have this line in it's ending list." << std::endl;
        ok = false;
    }
    return ok;
}

// Returns the vertex's own set, so the result changes as lines join or leave that vertex.
const LineInfoSet& LineInfo::connectedLines(bool atEnd) const
{
    return atEnd ? m_node2->startingLines() : m_node1->endingLines();
}

LineInfo* LineInfo::connectedLineAt(bool atEnd) const
{
    return connectedLines(atEnd).first();
}

// Ranks candidates by turn: the sharpest towards the preferred side, then straight on, then the
// mildest to the other side, and last a way back. The result does not depend on a ring being
// closed; null means no candidate matched.
LineInfo* LineInfo::nextLine(bool atEnd, const LineInfoMatcher* matcher, bool preferRight) const
{
    const LineInfoSet& candidates = connectedLines(atEnd);
    if (candidates.empty())
        return nullptr;
    // A lone candidate needs no geometry, and is returned even if it leads straight back.
    if (candidates.size() == 1)
    {
        LineInfo* only = candidates.first();
        return (matcher == nullptr || matcher->isMatch(only)) ? only : nullptr;
    }
    const ESide preferred = preferRight ? ESide::Right : ESide::Left;
    LineInfo* best = nullptr;
    bool chosen = false;
    bool foundPreferred = false;
    bool foundOther = false;
    bool straightAllowed = true;
    bool otherAllowed = true;
    auto take = [&](LineInfo* c)
    {
        best = c;
        chosen = true;
    };
    for (LineInfo* c : candidates)
    {
        if (matcher != nullptr && !matcher->isMatch(c))
            continue;
        const xy& far = atEnd ? c->m_line.stP2 : c->m_line.stP1;
        // Compares vertices, not coordinates, so no tolerance is involved. Taking such a line sets
        // no flag, which lets a later straight or turning candidate replace it.
        const bool reverse = atEnd ? c->m_node2 == m_node1 : c->m_node1 == m_node2;
        if (reverse)
        {
            if (!chosen)
                take(c);
            continue;
        }
        const ESide side = eSideOfLine(far, m_line);
        if (side == ESide::Same)
        {
            if (!straightAllowed && chosen)
                continue;
            // On the same line but pointing the other way, the candidate folds back over this one,
            // so it serves only while nothing else is chosen.
            if (CompGeom::Primitives::bSameDirection(c->m_line, m_line))
            {
                if (straightAllowed)
                {
                    take(c);
                    straightAllowed = false;
                    otherAllowed = false;
                }
            }
            else if (!chosen)
                take(c);
        }
        else if (side == preferred)
        {
            if (!foundPreferred)
            {
                take(c);
                foundPreferred = true;
                straightAllowed = false;
                // A preferred turn shuts out straight and other-side candidates still to come,
                // whatever the set's order.
                otherAllowed = false;
            }
            else if (eSideOfLine(far, best->m_line) == preferred)
                take(c);
        }
        else if (otherAllowed)
        {
            if (!foundOther)
            {
                take(c);
                // The same test here keeps the candidate nearest to straight on, since leaning to
                // the preferred side now means turning less.
                foundOther = true;
            }
            else if (eSideOfLine(far, best->m_line) == preferred)
                take(c);
        }
    }
    return best;
}

} // namespace CompGeom::PMQT
