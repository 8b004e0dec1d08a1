/*
 * A leaf square that holds no vertex but has lines running through it keeps those lines in
 * m_passingLines and answers point, line, region and ray queries from that list. The static
 * helpers take the list as an argument and do the real work, while the member methods first rule
 * out squares the query cannot concern. Methods that insert or remove return the node that is to
 * stand in this place afterwards, which may be a different one, so the caller has to store the
 * result. Line tests made during a walk over many squares can share results through a per-thread
 * MeetingMemo.
 */
#include "Geometry/PMQT/CompGeom_PMQT_DarkNode.h"

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"

#include <string>

namespace CompGeom::PMQT
{

namespace CI = CompGeom::Intersections;
using CompGeom::Primitives::bEqual;

DarkNode::~DarkNode()
{
    m_passingLines.clear();
}

// Hands over every line the ray from p crosses or lies on: lines level with p across the ray, and
// lines crossing p's level at or behind p along it.
bool DarkNode::rayWalk(ERay ray, const LineInfoSet& lines, const xy& p, LineInfoHandler* handler)
{
    const double pa = dAlong(ray, p), pc = dAcross(ray, p);
    for (LineInfo* ln : lines)
    {
        const double a1 = dAlong(ray, ln->m_line.stP1), c1 = dAcross(ray, ln->m_line.stP1);
        const double a2 = dAlong(ray, ln->m_line.stP2), c2 = dAcross(ray, ln->m_line.stP2);
        // Both ends lie strictly on one side of p's level, so the line never reaches it. An end
        // exactly on the level passes on to the tests below.
        if ((c1 > pc && c2 > pc) || (c1 < pc && c2 < pc))
            continue;
        // A level line is handed over wherever it lies along the ray, even wholly ahead of p,
        // since its position along the ray is not tested here.
        if (c1 == pc && c2 == pc)
        {
            if (!handler->process(ln))
                return false;
            continue;
        }
        if (a1 > pa && a2 > pa)
            continue;
        // c1 and c2 differ here, as equal values were dealt with above, so the division is sound.
        // With ends at along 0, across 0 and along 4, across 2, and pc = 1, the crossing is at 4 +
        // (-4)(-1)/(-2) = 2: p at along 3 or exactly 2 is a hit, p at 1 is not.
        const double ac = a2 + (a1 - a2) * (pc - c2) / (c1 - c2);
        if (!(pa < ac) && !handler->process(ln))
            return false;
    }
    return true;
}

// Ends are compared within cmp's tolerance, so the first match in the set's order wins. The
// reversed line counts only with eitherDirection.
LineInfo* DarkNode::findEqualLine(const LineInfoSet& lines, const doubleComparer& cmp, const line& s,
                                  bool eitherDirection)
{
    for (LineInfo* ln : lines)
    {
        if (bEqual(cmp, ln->m_line.stP1, s.stP1) && bEqual(cmp, ln->m_line.stP2, s.stP2))
            return ln;
        if (eitherDirection && bEqual(cmp, ln->m_line.stP1, s.stP2) && bEqual(cmp, ln->m_line.stP2, s.stP1))
            return ln;
    }
    return nullptr;
}

// Adds to out without clearing it, so one set can gather the lines of several squares.
void DarkNode::collectLinesAt(const LineInfoSet& lines, const doubleComparer& cmp, const xy& p, LineInfoSet& out,
                              bool endsToo)
{
    const double margin = dClearMargin(cmp);
    for (LineInfo* ln : lines)
    {
        // The cheap box test comes first to spare distant lines the tolerance comparisons and the
        // projection.
        if (bApartFromBox(p, ln->m_line, margin))
            continue;
        bool hit = endsToo && (bEqual(cmp, ln->m_line.stP1, p) || bEqual(cmp, ln->m_line.stP2, p));
        if (!hit)
            hit = CI::bProjectOnSegment(cmp, ln->m_line, p, nullptr, nullptr);
        if (hit)
            out.insert(ln);
    }
}

namespace
{
// The innermost live memo of this thread, or null when results are not being remembered.
thread_local DarkNode::MeetingMemo* t_meetingMemo = nullptr;
} // namespace

// Memos nest as a stack: the new one hides the outer one until it is destroyed. They must
// therefore end in reverse order of creation, on the thread that made them.
DarkNode::MeetingMemo::MeetingMemo() : m_outer(t_meetingMemo)
{
    t_meetingMemo = this;
}

DarkNode::MeetingMemo::~MeetingMemo()
{
    t_meetingMemo = m_outer;
}

// A line crossing several squares is met once in each, and the memo saves repeating the
// intersection test. Results are keyed by the line alone, so cmp, s and the three flags must stay
// the same for as long as one memo is in force.
bool DarkNode::isMeetingHitOnWalk(const doubleComparer& cmp, const line& s, const LineInfo* ln, bool skipSame,
                                  bool skipReversed, bool skipSharedEnd)
{
    MeetingMemo* memo = t_meetingMemo;
    if (memo == nullptr)
        return isMeetingHit(cmp, s, ln, skipSame, skipReversed, skipSharedEnd);
    for (int i = 0; i < memo->m_count; ++i)
        if (memo->m_lines[i] == ln)
            return memo->m_hits[i];
    const bool hit = isMeetingHit(cmp, s, ln, skipSame, skipReversed, skipSharedEnd);
    // Once the memo is full, further lines are simply tested again at each meeting; the answer
    // does not change.
    if (memo->m_count < MeetingMemo::kRoom)
    {
        memo->m_lines[memo->m_count] = ln;
        memo->m_hits[memo->m_count] = hit;
        ++memo->m_count;
    }
    return hit;
}

bool DarkNode::isMeetingHit(const doubleComparer& cmp, const line& s, const LineInfo* ln, bool skipSame,
                            bool skipReversed, bool skipSharedEnd)
{
    const line& l = ln->m_line;
    // Whatever the flags, segments that do not intersect are no hit.
    if (bApartFromBox(s, l, dClearMargin(cmp)))
        return false;
    const bool ap = bEqual(cmp, s.stP1, l.stP1), bq = bEqual(cmp, s.stP2, l.stP2);
    const bool aq = bEqual(cmp, s.stP1, l.stP2), bp = bEqual(cmp, s.stP2, l.stP1);
    // Stays false for an identical or reversed pair that was not skipped, so skipSharedEnd has no
    // effect on those.
    bool shares = false;
    if (ap && bq)
    {
        if (skipSame)
            return false;
    }
    else if (aq && bp)
    {
        if (skipReversed)
            return false;
    }
    else if (ap || bq || aq || bp)
        shares = skipSharedEnd;
    CI::EIntersectionLocation locA = CI::NoLocation, locB = CI::NoLocation;
    if (!CI::bSegmentsIntersect(cmp, s, l, nullptr, nullptr, &locA, &locB))
        return false;
    // A pair sharing an end is dropped only if neither segment is met in its interior. Segments
    // (0,0)-(4,0) and (0,0)-(0,3) touch just at their common corner and are no hit under
    // skipSharedEnd.
    return !(shares && locA != CI::InSegment && locB != CI::InSegment);
}

// Sorts lines by which ends the region holds: start only is leaving, end only is entering, neither
// is crossing. A line with both ends inside goes nowhere, and a null set means that kind is not
// wanted.
void DarkNode::classifyMigrating(const LineInfoSet& lines, const Region& region, LineInfoSet* leaving,
                                 LineInfoSet* entering, LineInfoSet* crossing, const LineInfoMatcher* matcher)
{
    for (LineInfo* ln : lines)
    {
        if (!matcher->isMatch(ln) || !region.meetsClosed(ln->m_line))
            continue;
        const bool startIn = region.holdsClosed(ln->m_line.stP1);
        const bool endIn = region.holdsClosed(ln->m_line.stP2);
        LineInfoSet* target = nullptr;
        if (startIn && !endIn)
            target = leaving;
        else if (!startIn && endIn)
            target = entering;
        else if (!startIn && !endIn)
            target = crossing;
        if (target != nullptr)
            target->insert(ln);
    }
}

// With all set the caller vouches that every line meets the region, and the test per line is
// saved. False means the handler stopped the walk.
bool DarkNode::visitLines(const LineInfoSet& lines, const Region& region, bool all, LineInfoHandler* handler)
{
    for (LineInfo* ln : lines)
        if ((all || region.meets(ln->m_line)) && !handler->process(ln))
            return false;
    return true;
}

void DarkNode::collectLinesIn(const LineInfoSet& lines, const Region& region, bool all, const LineInfoMatcher* matcher,
                              LineInfoSet& out)
{
    for (LineInfo* ln : lines)
        if ((all || region.meets(ln->m_line)) && matcher->isMatch(ln))
            out.insert(ln);
}

void DarkNode::printLines(std::ostream& os, const LineInfoSet& lines, const char* prefix,
                          const LineInfoDataPrinter* linePrinter)
{
    uint32_t i = 0;
    for (LineInfo* ln : lines)
    {
        // Counted before printing, so that i equals lines.size() exactly at the last line: with
        // three lines, at i = 3.
        ++i;
        ln->printNode(os, prefix, true, i == lines.size(), linePrinter);
    }
}

void DarkNode::printNode(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                         const BlackNodeDataPrinter* /*pointPrinter*/, const LineInfoDataPrinter* linePrinter) const
{
    os << prefix << (isChild ? " +-" : "") << "DarkNode: " << static_cast<const void*>(this);
    printSquare(os);
    os << std::endl;
    std::string next = prefix;
    if (isChild)
        next += isLast ? "   " : " | ";
    printLines(os, m_passingLines, next.c_str(), linePrinter);
}

// Goes on after a fault so that one run reports them all. A null entry is the exception that skips
// its remaining checks, since they would dereference it.
bool DarkNode::validatePassing(std::ostream& os, const char* kind) const
{
    bool ok = true;
    for (LineInfo* ln : m_passingLines)
    {
        if (ln == nullptr)
        {
            os << kind << static_cast<const void*>(this) << ": A null line was in the passing list." << std::endl;
            ok = false;
            continue;
        }
        if (!crossesLine(ln->m_line))
        {
            os << kind << static_cast<const void*>(this) << ": A line in the passing list, "
               << static_cast<const void*>(ln) << ", doesn't pass through this node." << std::endl;
            ok = false;
        }
        // A line that starts or ends at this node must not also be listed as passing through it.
        if (ln->m_node1 == this)
        {
            os << kind << static_cast<const void*>(this) << ": A line in the passing list, "
               << static_cast<const void*>(ln) << ", should be in the starting list." << std::endl;
            ok = false;
        }
        if (ln->m_node2 == this)
        {
            os << kind << static_cast<const void*>(this) << ": A line in the passing list, "
               << static_cast<const void*>(ln) << ", should be in the ending list." << std::endl;
            ok = false;
        }
        if (!ln->validate(os))
            ok = false;
    }
    return ok;
}

bool DarkNode::validate(std::ostream& os) const
{
    return validatePassing(os, "Error in Dark Node ");
}

bool DarkNode::foreachLine(LineInfoHandler* handler, const Region& region, bool startsOnly)
{
    // No line starts in a square without a vertex, so startsOnly leaves nothing to visit. True
    // lets the walk go on to other squares.
    if (startsOnly || !intersects(region))
        return true;
    // A square that meets the region without touching its border lies wholly inside, and so every
    // line through it meets the region too.
    return visitLines(m_passingLines, region, !touchesBorderOf(region), handler);
}

void DarkNode::collectDarkNodes(DarkNodeSet& out)
{
    out.insert(this);
}

LineInfo* DarkNode::findAnyLine(const LineInfoMatcher* matcher)
{
    for (LineInfo* ln : m_passingLines)
        if (matcher->isMatch(ln))
            return ln;
    return nullptr;
}

void DarkNode::collectLines(LineInfoSet& out, const Region& region, const LineInfoMatcher* matcher, bool startsOnly)
{
    if (startsOnly || !intersects(region))
        return;
    collectLinesIn(m_passingLines, region, !touchesBorderOf(region), matcher, out);
}

void DarkNode::collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering,
                                     LineInfoSet* crossing, const LineInfoMatcher* matcher)
{
    // A line that leaves, enters or crosses the region is found in the squares along the border,
    // so the others need no look.
    if (!touchesBorderOf(region))
        return;
    classifyMigrating(m_passingLines, region, leaving, entering, crossing, matcher);
}

void DarkNode::nearestLineTo(NearestLineArgs* args)
{
    // Requests the coordinates of all lines before measuring the first, so that the memory loads
    // can overlap.
    for (LineInfo* ln : m_passingLines)
        vPrefetch(&ln->m_line);
    for (LineInfo* ln : m_passingLines)
        args->update(ln);
}

void DarkNode::firstLineAlong(FirstLineArgs* args)
{
    for (LineInfo* ln : m_passingLines)
        args->update(ln);
}

bool DarkNode::foreachLineAlong(ERay ray, const xy& p, LineInfoHandler* handler)
{
    return rayWalk(ray, m_passingLines, p, handler);
}

LineInfo* DarkNode::findLine(const doubleComparer& cmp, const line& s, bool eitherDirection)
{
    if (!crossesLine(cmp, s))
        return nullptr;
    return findEqualLine(m_passingLines, cmp, s, eitherDirection);
}

void DarkNode::collectLines(const doubleComparer& cmp, const xy& p, LineInfoSet& out, bool endsToo)
{
    if (containsPoint(cmp, p))
        collectLinesAt(m_passingLines, cmp, p, out, endsToo);
}

// found is written only on a hit; otherwise the caller's value is kept.
bool DarkNode::findLine(const doubleComparer& cmp, const line& s, LineInfo*& found, bool skipSame, bool skipReversed,
                        bool skipSharedEnd)
{
    if (!crossesLine(cmp, s))
        return false;
    for (LineInfo* ln : m_passingLines)
        if (isMeetingHitOnWalk(cmp, s, ln, skipSame, skipReversed, skipSharedEnd))
        {
            found = ln;
            return true;
        }
    return false;
}

// True only if out gained a line: one already collected from a neighbouring square does not count.
bool DarkNode::collectLines(const doubleComparer& cmp, const line& s, LineInfoSet& out, bool skipSame,
                            bool skipReversed, bool skipSharedEnd)
{
    if (!crossesLine(cmp, s))
        return false;
    bool any = false;
    for (LineInfo* ln : m_passingLines)
        if (isMeetingHitOnWalk(cmp, s, ln, skipSame, skipReversed, skipSharedEnd) && out.insert(ln).second)
            any = true;
    return any;
}

NonWhiteNode* DarkNode::leafAt(const xy& p)
{
    return containsPoint(p) ? this : nullptr;
}

bool DarkNode::nearestLeaf(const xy& p, double& bestDist2, NonWhiteNode*& best)
{
    const double d = distance2(p);
    // Strictly nearer only, so on a tie the leaf found earlier stays. The distance and the leaf
    // are updated together.
    if (!(d < bestDist2))
        return false;
    bestDist2 = d;
    best = this;
    return true;
}

Node* DarkNode::insertLine(LineInfo* ln)
{
    if (crossesNearLine(ln->m_line))
        m_passingLines.insert(ln);
    return this;
}

// The probe must have been made for ln's own line, as it alone decides whether ln is listed here.
Node* DarkNode::insertLine(LineInfo* ln, const LineProbe& probe)
{
    if (probe.crosses(m_southWest, m_width))
        m_passingLines.insert(ln);
    return this;
}

// The vertex's node takes over this square and a copy of its lines, then replaces this node in the
// tree. This node is not deleted here.
Node* DarkNode::insertPoint(BlackNode* node)
{
    node->setLocation(m_southWest, m_width);
    node->passingLines().insert(m_passingLines);
    return node;
}

Node* DarkNode::removeLine(const LineInfo* ln, bool /*dropOrphans*/)
{
    // Erased whether or not the square still tests as crossed: a line must never outlive its entry.
    m_passingLines.erase(ln);
    // With its last line gone the square is plain empty, which the shared white node stands for.
    if (m_passingLines.empty())
        return WhiteNode::instance();
    return this;
}

} // namespace CompGeom::PMQT
