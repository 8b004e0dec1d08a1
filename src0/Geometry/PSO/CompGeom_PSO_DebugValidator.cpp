// The validators of the polygon set operations' invariants: every check walks a whole tree or ring
// set, so they are built only into the test programs, or into the library with SV_PSO_VALIDATOR.
#include "Geometry/PSO/CompGeom_PSO_Debug.h"

#include "Geometry/PSO/CompGeom_PSO_DebugTrees.h"
#include "Geometry/PSO/CompGeom_PSO_Rings.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace CompGeom::PolygonSetOps
{

using PMQT::BlackNode;
using PMQT::BlackNodeSet;
using PMQT::LineInfo;
using PMQT::LineInfoSet;
using PMQT::Tree;
namespace CGI = CompGeom::Intersections;
using DebugTrees::linesOf;
using DebugTrees::pointsOf;

namespace
{
// Tolerance for the scratch tree in validateRings. Its inserts and lookups share this one
// comparer, so a line is found again by the measure it was stored with, whatever comparer the
// caller passed. The static is built on the first call, and the reference stays valid after the
// return.
const epsilonDoubleComparer& scratchComparer()
{
    static const epsilonDoubleComparer s_cmp(1e-6);
    return s_cmp;
}

} // namespace

// Passes over the tree for close points, points on foreign lines, crossings with line data, and
// balance at each point. The result depends on the count of findings, so those past errorLimit
// still make it false. The pair loops grow with the square of the tree size.
bool Debug::validate(const Tree* tree, const doubleComparer& cmp, DataType dataType, bool allowOrphans,
                     bool allowUnbalanced, const char* title, int line, const char* file, int errorLimit)
{
    int count = 0;
    // Every finding is counted; only those within the limit are written.
    auto finding = [&](const char* message) -> bool
    {
        // With a limit of 20, findings 1 to 20 are written and number 21 is only counted. The
        // returned flag tells the call site whether to print details, which would otherwise appear
        // without a header.
        const bool show = count < errorLimit;
        ++count;
        if (show)
            printErrorHeader(title, file, line, message);
        return show;
    };

    if (tree == nullptr)
    {
        finding("The tree is null.");
        flush();
        return false;
    }
    // A tree with neither points nor lines passes at once, before dataType is looked at.
    if (tree->pointCount() == 0)
    {
        if (tree->lineCount() == 0)
            return true;
        finding("The tree indicated it has no points but it does have lines.");
        flush();
        return false;
    }
    // A cast can put a value outside the enumerators into dataType. The switch below has no
    // default, so such a value would leave ok true for every line.
    if (dataType < RingIdData || dataType > AnyData)
        SV_FAIL("ExpectedDataTypeDefined");

    const std::vector<BlackNode*> pts = pointsOf(tree);
    const std::vector<LineInfo*> lns = linesOf(tree);

    for (std::size_t i = 0; i < pts.size(); ++i)
    {
        BlackNodeSet close;
        // Starting at i + 1 tests each pair once and never a point against itself. Three mutually
        // close points give two findings: the first lists the other two, the second lists the
        // third.
        for (std::size_t j = i + 1; j < pts.size(); ++j)
            if (cmp.equal(pts[i]->point(), pts[j]->point()))
                close.insert(pts[j]);
        // The set must be tested first, because calling finding already counts an error.
        if (!close.empty() && finding("Points in the tree were too close a point."))
        {
            print("   Point:        ", pts[i]);
            print("   Close Points: ", close);
        }
    }

    for (const BlackNode* p : pts)
    {
        LineInfoSet through;
        for (LineInfo* ln : lns)
        {
            // The line's own end points are left out by node identity, since they lie on it by
            // construction. A different node at the same coordinates is still tested.
            if (ln->m_node1 == p || ln->m_node2 == p)
                continue;
            if (CGI::bProjectOnSegment(cmp, ln->m_line, p->point(), nullptr, nullptr))
                through.insert(ln);
        }
        if (!through.empty() && finding("Lines in the tree are too close to a point."))
        {
            print("   Point:       ", p);
            print("   Close Lines: ", through);
        }
    }

    // Collected over the whole loop, so that lines with wrong data make one finding together
    // instead of using up the limit one by one.
    LineInfoSet badData;
    for (std::size_t i = 0; i < lns.size(); ++i)
    {
        const LineInfo* L = lns[i];
        bool ok = true;
        switch (dataType)
        {
        case RingIdData:
            // Either test is enough: a line object of the int data type passes even when hasRingId
            // says no.
            ok = hasRingId(L) || dynamic_cast<const PMQT::LineInfoWithData<int>*>(L) != nullptr;
            break;
        case MarkerData:
            ok = hasMark(L);
            break;
        case NoData:
            ok = !L->hasData();
            break;
        case AnyData:
            break;
        }
        if (!ok)
            badData.insert(lns[i]);
        for (std::size_t j = i + 1; j < lns.size(); ++j)
        {
            CGI::ELineIntersection kind = CGI::None;
            xy at;
            CGI::EIntersectionLocation la = CGI::NoLocation, lb = CGI::NoLocation;
            if (!CGI::bSegmentsIntersect(cmp, L->m_line, lns[j]->m_line, &kind, &at, &la, &lb))
                continue;
            // One InSegment location is enough to report the pair, so a line ending in the middle
            // of another counts. Pairs with neither are let through, because lines of a ring have
            // to meet at their ends.
            if (la != CGI::InSegment && lb != CGI::InSegment)
                continue;
            // Either branch calls finding once, so the pair is counted even past the limit. The
            // two lines are printed only if the header was.
            if (kind == CGI::Point)
            {
                if (finding("Found lines intersecting at a point."))
                    print("   Point:  ", at);
                else
                    continue;
            }
            else if (!finding("Found coincident lines."))
                continue;
            print("   Line A: ", L);
            print("   Line B: ", lns[j]);
        }
    }

    if (!badData.empty())
    {
        // AnyData never puts a line into badData, so the last text is reached for NoData alone.
        const char* msg = dataType == RingIdData   ? "Found missing ring data."
                          : dataType == MarkerData ? "Found missing marker data."
                                                   : "Found with data.";
        if (finding(msg))
        {
            write(dataType == RingIdData   ? "   Lines without ring data are not allowed at this step.\n"
                  : dataType == MarkerData ? "   Lines without marker data are not allowed at this step.\n"
                                           : "   Lines with data are not allowed at this step.\n");
            print("   Lines: ", badData);
        }
    }

    BlackNodeSet orphans;
    for (BlackNode* p : pts)
    {
        // Orphans skip the balance test and are gathered whether or not they are allowed;
        // allowOrphans is consulted only after the loop.
        if (p->isOrphan())
        {
            orphans.insert(p);
            continue;
        }
        const int starts = static_cast<int>(p->startingLines().size());
        const int ends = static_cast<int>(p->endingLines().size());
        // A closed ring enters and leaves each of its points equally often, so the counts must
        // match however many rings meet there. Two starting lines and one ending line mean that
        // some ring is open.
        if (!allowUnbalanced && starts != ends && finding("Odd number of lines on at a point."))
        {
            print("   Point:       ", p->point());
            print("   Start Count: ", starts);
            print("   End Count:   ", ends);
            print("   Start Lines: ", p->startingLines(), true);
            print("   End Lines:   ", p->endingLines(), true);
        }
    }
    if (!allowOrphans && !orphans.empty() && finding("Found points not part of any line."))
    {
        write("   Points which are not part of a line aren't allowed at this step.\n");
        print("   Points:   ", orphans);
    }

    if (count + 1 > errorLimit)
    {
        printErrorHeader(title, file, line, "Reached error limit.");
        printg("   Too many errors occurred. Only the first %d were shown.\n", errorLimit);
        print("   Errors: ", count + 1);
    }
    flush();
    return count == 0;
}

// Walks each ring from its first line and copies the lines it reaches into a scratch tree, then
// looks for tree content missing from that copy. The ring checks run even if the tree check has
// failed, and any finding makes the result false.
bool Debug::validateRings(const RingsInfo* rings, const doubleComparer& cmp, bool allowOrphans, bool checkTree,
                          const char* title, int line, const char* file)
{
    SV_ASSERT(rings != __null);
    const Tree* tree = rings->tree();
    // The tree check demands ring ids and balanced points, and writes at most 20 findings. The
    // ring findings below have no limit.
    bool ok = checkTree ? validate(tree, cmp, RingIdData, allowOrphans, false, title, line, file, 20) : true;
    char msg[80];
    auto finding = [&](const char* message)
    {
        printErrorHeader(title, file, line, message);
        ok = false;
    };

    LineInfoSet treeLines;
    tree->collectLines(treeLines);
    Tree scratch;
    const doubleComparer& eps = scratchComparer();

    for (auto it = rings->begin(); it != rings->end(); ++it)
    {
        const RingId key = it->first;
        const Ring* ring = it->second.get();
        if (ring->id() != key)
        {
            snprintf(msg, sizeof msg, "The ring, %u, was mapped with the wrong key, %u.", ring->id(), key);
            finding(msg);
        }
        // Compares the ids of later entries with this key. If key 3 holds id 3 and a later key 7
        // also holds id 3, the duplicate is reported at key 3 and the wrong key at key 7.
        for (auto later = std::next(it); later != rings->end(); ++later)
            if (later->second->id() == key)
            {
                snprintf(msg, sizeof msg, "Two rings have the same id value, %u.", key);
                finding(msg);
            }
        LineInfo* first = ring->first();
        // The walk starts only from a line the tree holds. Otherwise the ring is given up here,
        // and its lines may turn up again below as unexpected ones.
        if (!treeLines.contains(first))
        {
            snprintf(msg, sizeof msg, "Ring %u has invalid first.", key);
            finding(msg);
            continue;
        }
        LineInfo* ln = first;
        // Set when the walk returns to first, and also where a finding has already explained the
        // failure, so that the ring isn't reported a second time as not closed.
        bool closed = false;
        for (int steps = 0; steps <= 30000; ++steps)
        {
            // Inserted before the id is tested, so a line with a wrong id still counts as reached
            // and isn't listed as unexpected as well.
            scratch.tryInsertLine(eps, ln->m_line);
            bool bad = false;
            if (!hasRingId(ln))
            {
                finding("A line was found with no ring id.");
                printg("   Expected: ring %u\n", key);
                print("   Line: ", ln);
                bad = true;
            }
            else if (ringIdOf(ln) != key)
            {
                finding("A line was found with wrong ring id.");
                printg("   Expected: ring %u\n", key);
                printg("   Gotten:   ring %u\n", ringIdOf(ln));
                print("   Line: ", ln);
                bad = true;
            }
            if (bad && ln == first)
            {
                closed = true; // the first line's own finding ends this ring's check
                break;
            }
            // Leaves closed false, so a bad line after the first also brings the finding that the
            // ring wasn't closed.
            if (bad)
                break;
            // A null next line is a dead end and leaves closed false. In a ring of lines a, b, c
            // the third step gets a back and ends the walk.
            LineInfo* next = ln->nextLine(true, true);
            if (next == nullptr)
                break;
            if (next == first)
            {
                closed = true;
                break;
            }
            ln = next;
            // Only a return to first ends the walk normally. A path a, b, c, b, c and so on never
            // meets a again, and without this bound it would run forever.
            if (steps == 30000)
            {
                snprintf(msg, sizeof msg, "Ring %u polygon loop never reached first.", key);
                finding(msg);
                printg("   The polygon appears to be over %d lines long,\n", 30000);
                write("   indicating the polygon is probably a figure 6.\n");
                closed = true;
            }
        }
        if (!closed)
        {
            snprintf(msg, sizeof msg, "Ring %u wasn't a closed polygon.", key);
            finding(msg);
        }
    }

    LineInfoSet unexpectedLines;
    // Looked up by coordinates, because scratch holds lines of its own and their pointers differ
    // from those of the tree. A ring whose walk broke off leaves its remaining lines to be found
    // here.
    for (LineInfo* ln : treeLines)
        if (scratch.findLine(eps, ln->m_line, false) == nullptr)
            unexpectedLines.insert(ln);
    // Stays empty when orphans are allowed, since a point outside every ring is then no error.
    BlackNodeSet unexpectedPoints;
    if (!allowOrphans)
        for (BlackNode* p : pointsOf(tree))
            if (scratch.findPoint(eps, p->point()) == nullptr)
                unexpectedPoints.insert(p);
    if (!allowOrphans && (!unexpectedLines.empty() || !unexpectedPoints.empty()))
    {
        finding("Unexpected points and lines in tree.");
        write("   Points and/or lines exist in the tree which weren't part of or reachable by any ring.\n");
        if (!unexpectedPoints.empty())
            print("   Unexpected Points: ", unexpectedPoints);
        if (!unexpectedLines.empty())
            print("   Unexpected Lines:  ", unexpectedLines);
    }
    else if (allowOrphans && !unexpectedLines.empty())
    {
        finding("Unexpected lines in tree.");
        write("   Lines exist in the tree which weren't part of or reachable by any ring.\n");
        print("   Unexpected Lines:  ", unexpectedLines);
    }
    flush();
    return ok;
}

// Checks only the surroundings of the given lines, not the whole tree. Cursors are filtered first,
// and the balance and winding checks use just those that remain. With checkCursors false, null and
// stale cursors are dropped without a finding and don't affect the result.
bool Debug::validateLines(const std::vector<const LineInfo*>& cursors, const Tree* tree, bool checkCursors,
                          bool checkBalance, bool checkWinding, const char* title, int line, const char* file)
{
    SV_ASSERT(tree != __null);
    bool ok = true;
    LineInfoSet treeLines;
    tree->collectLines(treeLines);
    std::vector<const LineInfo*> valid;
    for (const LineInfo* c : cursors)
    {
        if (c == nullptr)
        {
            if (checkCursors)
            {
                printErrorHeader(title, file, line, "Invalid touched line cursor.");
                write("   A null touched line cursor was found.\n");
                ok = false;
            }
            continue;
        }
        // A cursor may outlive its line. Only those still found in the tree go into valid, since
        // the later checks read nodes and coordinates through them.
        if (!treeLines.contains(c))
        {
            if (checkCursors)
            {
                printErrorHeader(title, file, line, "Missing line cursor.");
                write("   A touched line cursor was no longer pointing to a line in the tree.\n");
                ok = false;
            }
            continue;
        }
        valid.push_back(c);
    }
    if (checkBalance)
    {
        BlackNodeSet checked;
        for (const LineInfo* c : valid)
            for (BlackNode* v : {c->m_node1, c->m_node2})
            {
                // Neighbouring cursors share end points; the set makes each point be tested and
                // reported once. Two joined lines give three points, not four.
                if (!checked.insert(v).second)
                    continue;
                const int starts = static_cast<int>(v->startingLines().size());
                const int ends = static_cast<int>(v->endingLines().size());
                if (starts == ends)
                    continue;
                printErrorHeader(title, file, line, "Unequal entering and exiting lines on vertex.");
                write("   Detected an open polygon. Open polygons are invalid.\n");
                print("   Number of entring lines:  ", starts);
                print("   Number of exiting lines:  ", ends);
                print("   Point (vertex):           ", v->point());
                print("   Lines Starting on vertex: ", v->startingLines(), true);
                print("   Lines Ending on vertex:   ", v->endingLines(), true);
                ok = false;
            }
    }
    if (checkWinding)
    {
        for (const LineInfo* c : valid)
        {
            const ::line& l = c->m_line;
            const xy m((l.stP1.x + l.stP2.x) / 2.0, (l.stP1.y + l.stP2.y) / 2.0);
            // A line wider than high is checked against what lies below it, any other against what
            // lies to its left. The comparison is strict, so a line at 45 degrees looks left.
            const bool horizontal = std::fabs(l.stP2.x - l.stP1.x) > std::fabs(l.stP2.y - l.stP1.y);
            PMQT::LineInfoSet self;
            // The search starts at the line's own midpoint, so the line has to be ignored or it
            // could be found as its own neighbour. The cast only fits the set's element type; the
            // line isn't changed.
            self.insert(const_cast<LineInfo*>(c));
            const PMQT::LineIgnoreMatcher ignore(&self);
            const LineInfo* other = horizontal ? tree->firstLineDownOf(m, &ignore) : tree->firstLineLeftOf(m, &ignore);
            if (other != nullptr)
            {
                // The line flattened onto its main axis through the midpoint, keeping its
                // direction: (0,0) to (4,1) becomes (0,0.5) to (4,0.5).
                const ::line test = horizontal ? ::line(xy(l.stP1.x, m.y), xy(l.stP2.x, m.y))
                                               : ::line(xy(m.x, l.stP1.y), xy(m.x, l.stP2.y));
                // Neighbouring boundaries must run in opposite directions, as the interior lies on
                // the left of each. A line running right above another that also runs right is
                // reported; one running left below it passes.
                if (CompGeom::Primitives::bSameDirection(other->m_line, test))
                {
                    printErrorHeader(title, file, line, "Invalid line direction for proper winding.");
                    write("   Detected a line which has a first left or down line (other) which is acute to it.\n");
                    print("   Invalid line: ", c);
                    print("   Other line:   ", other);
                    print("   Mid Point:    ", m);
                    print("   Test line:    ", test);
                    print("   Horizontal:   ", horizontal);
                    ok = false;
                }
            }
            else
            {
                // Nothing lies below or to the left, so that side is outside and must be on the
                // line's right. For (0,0) to (4,1) the test point is (2,-9.5), which is on the
                // right and passes; the reversed line has it on the left and fails.
                const xy testPoint = horizontal ? xy(m.x, m.y - 10.0) : xy(m.x - 10.0, m.y);
                const auto side = PMQT::eSideOfLine(testPoint, l);
                if (side != CompGeom::Primitives::Right)
                {
                    printErrorHeader(title, file, line, "Invalid line direction for proper winding.");
                    write("   Detected an exterior line not going CCW.\n");
                    print("   Invalid line: ", c);
                    print("   Side:         ", side);
                    print("   Horizontal:   ", horizontal);
                    print("   Mid Point:    ", m);
                    print("   Test Point:   ", testPoint);
                    ok = false;
                }
            }
        }
    }
    flush();
    return ok;
}

} // namespace CompGeom::PolygonSetOps
