// Snapping: input vertices moved onto the union's vertices and lines, and nearby points merged into
// one vertex in either tree. A merge takes the lines at the sources out, cancels opposed pairs and
// joins what is left to the target; the noder then repairs what the move made cross.
#include "Geometry/PSO/CompGeom_PSO_PointMerger.h"

#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_LineNoder.h"
#include "Geometry/PSO/CompGeom_PSO_NearLines.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_DarkNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <list>
#include <vector>

namespace CompGeom::PolygonSetOps
{

namespace CGI = CompGeom::Intersections;
using CompGeom::Primitives::CPointSet;
using PMQT::BlackNode;
using PMQT::BlackNodeSet;
using PMQT::LineInfo;
using PMQT::LineInfoSet;
using PMQT::Tree;

MergeSources::MergeSources(const CPointSet& points)
{
    SV_ASSERT(points.size() <= kMaxPoints);
    for (const xy& p : points)
        m_points[m_count++] = p;
}

void MergeSources::insert(const xy& p)
{
    const CompGeom::PMQT::SCoordinatesLess less;
    xy* const last = m_points.data() + m_count;
    xy* at = std::lower_bound(m_points.data(), last, p, less);
    if (at != last && !less(p, *at))
        return;
    SV_ASSERT(m_count < kMaxPoints);
    std::move_backward(at, last, last + 1);
    *at = p;
    ++m_count;
}

std::size_t MergeSources::count(const xy& p) const
{
    const CompGeom::PMQT::SCoordinatesLess less;
    const xy* at = std::lower_bound(begin(), end(), p, less);
    return at != end() && !less(p, *at) ? 1 : 0;
}

PointMerger::PointMerger(UnionCollector& owner, LineNoder& noder)
    : AdditionStep(owner), m_noder(noder), m_unionNear(owner.m_mergerLists->unionNear),
      m_nearVertices(owner.m_mergerLists->nearVertices),
      m_scannedLines(owner.m_mergerLists->scannedLines), m_scannedPoints(owner.m_mergerLists->scannedPoints)
{
}

namespace
{
// A vertex's one or two lines put into the changed set where they belong: merging whole sets would
// copy the changed set into a new block each time.
void insertEach(LineInfoSet& to, const LineInfoSet& lines)
{
    for (LineInfo* l : lines)
        to.insert(l);
}
} // namespace

void PointMerger::addInputPoints(std::vector<xy>& added)
{
    added.clear();
    std::vector<xy>& points = m_owner.m_mergerLists->inputPoints;
    points.clear();
    points.reserve(m_input->pointCount());
    // In the tree's order; the walk costs less than the point iterator.
    struct Lister : PMQT::BlackNodeHandler
    {
        explicit Lister(std::vector<xy>& to) : out(to) {}
        bool process(const BlackNode* v) override
        {
            out.push_back(v->point());
            return true;
        }
        std::vector<xy>& out;
    };
    Lister lister(points);
    if (m_input->bListsOffShape())
        for (const BlackNode* v : m_input->listedVertices())
            points.push_back(v->point());
    else
        m_input->foreachPoint(&lister);
    gatherUnionNear(points);
    // While the input is as it was when its points were listed, every one of them is still there.
    const uint64_t listed = m_input->editSerial();
    for (const xy& p : points)
    {
        if (m_input->editSerial() != listed && m_input->findPoint(m_comparer, p) == nullptr)
            continue; // an earlier merge moved it
        const BlackNode* v = nullptr;
        if (!scanUnionVertices(p, nullptr, &v))
            v = m_tree->findPoint(m_comparer, p);
        if (v != nullptr)
        {
            const xy target = v->point();
            mergePoints(target, nullptr, nullptr);
            continue;
        }
        // No union line within reach of p: the nearest one would not take it either.
        const LineInfo* nearest = bNoUnionLineAt(p) ? nullptr : m_tree->nearestLineTo(m_comparer, p);
        CGI::EIntersectionLocation loc = CGI::NoLocation;
        xy q;
        if (nearest != nullptr && CGI::bProjectOnSegment(m_comparer, nearest->m_line, p, &loc, &q))
        {
            const line ln = nearest->m_line;
            if (loc == CGI::NoLocation)
                SV_FAIL("locP != CGI::NoLocation");
            if (loc == CGI::BeforeStart)
                SV_FAIL("locP != CGI::BeforeStart");
            if (loc == CGI::PastEnd)
                SV_FAIL("locP != CGI::PastEnd");
            if (loc == CGI::AtStart || loc == CGI::AtEnd)
                mergePoints(q, &p, nullptr);
            else if (m_comparer.equal(q, ln.stP1))
                mergePoints(ln.stP1, &p, nullptr);
            else if (m_comparer.equal(q, ln.stP2))
                mergePoints(ln.stP2, &p, nullptr);
            else
                splitLineAt(ln, q);
            continue;
        }
        // Nothing above changed the union since its vertex lookup at p.
        BlackNode* placed = m_tree->tryInsertAbsentPoint(m_comparer, p);
        if (placed != nullptr && m_unionNearUsable)
            m_nearVertices.push_back(placed);
        if (placed == nullptr)
        {
            // Apart under the comparer but too close for the tree to part: the input point goes
            // onto that vertex, a move of a few millionths of a metre.
            if (const BlackNode* close = m_tree->vertexTooCloseTo(p))
            {
                const xy target = close->point();
                mergePoints(target, &p, nullptr);
                continue;
            }
            fail(__FILE__, __LINE__, "Refused Point",
                 [&](Debug& d)
                 {
                     d.printg("Union Collector Id: %d\n", m_id);
                     d.print("Comparer: ", m_comparer);
                     d.print("Error: The union refused an input point: ", p);
                 });
        }
        added.push_back(p);
    }
    // Into the order a set of them keeps; mostly two or none.
    CompGeom::PMQT::vSortAsSet(added, CompGeom::PMQT::SCoordinatesLess());
    // The crossing pass gathers the same lines next, the union's lines unchanged since.
    m_handoverSerial = m_unionNearUsable ? m_tree->editSerial() : 0;
    m_verticesSerial = m_handoverSerial;
    m_unionNearUsable = false;
}

bool PointMerger::unionVertexAt(const xy& p, BlackNode*& v) const
{
    // The vertices of every leaf meeting the box gathered and those put in since: while the union
    // is as addInputPoints left it, they hold every vertex the lookup at p can find.
    const double margin = PMQT::dClearMargin(m_comparer);
    const double reach = 1.5 * margin + 1e-6;
    if (m_verticesSerial == 0 || m_verticesSerial != m_tree->editSerial() || !(p.x - reach > m_nearBox.minX) ||
        !(p.x + reach < m_nearBox.maxX) || !(p.y - reach > m_nearBox.minY) || !(p.y + reach < m_nearBox.maxY))
        return false;
    return bLoneVertexAt(m_comparer, margin, m_nearVertices, p, v);
}

bool PointMerger::takeUnionNear(double minX, double minY, double maxX, double maxY, std::vector<LineInfo*>& out)
{
    // Points put in since split leaves, so a fresh gathering may hold fewer lines: those no longer
    // filed near the box, which lie beyond it and fail every test the users apply.
    const bool same = m_handoverSerial != 0 && m_handoverSerial == m_tree->editSerial() && minX == m_nearBox.minX &&
                      minY == m_nearBox.minY && maxX == m_nearBox.maxX && maxY == m_nearBox.maxY;
    m_handoverSerial = 0;
    if (!same)
        return false;
    out.swap(m_unionNear);
    return true;
}

void PointMerger::gatherUnionNear(const std::vector<xy>& points)
{
    m_unionNearUsable = false;
    m_handoverSerial = 0;
    m_verticesSerial = 0;
    const double margin = PMQT::dClearMargin(m_comparer);
    if (!gatherNearInput() || !(margin > 0.0) || points.empty() || points.size() > kMaxNearPoints ||
        m_tree->lineCount() == 0)
        return;
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const xy& p : points)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Room for a snap target beside an input point and for the reach of the lookups there.
    const double pad = 4.0 * margin + 1e-3;
    if (!(maxX - minX <= kMaxNearSpan && maxY - minY <= kMaxNearSpan))
        return;
    m_nearBox = CompGeom::Primitives::SBoundingBox(minX - pad, minY - pad, maxX + pad, maxY + pad);
    // Far outside the root's square the tree's own lookups answer at once.
    const auto* root = static_cast<const PMQT::NonWhiteNode*>(m_tree->root());
    const xy& sw = root->southWest();
    if (sw.x > m_nearBox.maxX || sw.x + root->width() < m_nearBox.minX || sw.y > m_nearBox.maxY ||
        sw.y + root->width() < m_nearBox.minY)
        return;
    gatherLinesNear(*m_tree, m_nearBox.minX, m_nearBox.minY, m_nearBox.maxX, m_nearBox.maxY, m_unionNear,
                    &m_nearVertices);
    m_unionNearUsable = true;
}

bool PointMerger::scanUnionVertices(const xy& p, BlackNodeSet* all, const BlackNode** one) const
{
    if (!bUnionNearCovers(p))
        return false;
    // Gathered only for a comparer with a clear margin.
    const double margin = PMQT::dClearMargin(m_comparer);
    int found = 0;
    for (BlackNode* v : m_nearVertices)
        if (bEqualWithinMargin(m_comparer, margin, p, v->point()))
        {
            ++found;
            if (all != nullptr)
                all->insert(v);
            if (one != nullptr)
                *one = v;
        }
    // Of two vertices in reach the tree's lookup answers with the one its walk meets first.
    return one == nullptr || found < 2;
}

bool PointMerger::bUnionNearCovers(const xy& p) const
{
    // Every line the tree's lookups at p could take passes within the margin of p, through a leaf
    // that meets the box round p and so the box gathered; a little more for the squares' rounding.
    const double reach = 1.5 * PMQT::dClearMargin(m_comparer) + 1e-6;
    return m_unionNearUsable && p.x - reach > m_nearBox.minX && p.x + reach < m_nearBox.maxX &&
           p.y - reach > m_nearBox.minY && p.y + reach < m_nearBox.maxY;
}

bool PointMerger::bNoUnionLineAt(const xy& p) const
{
    if (!bUnionNearCovers(p))
        return false;
    const double margin = PMQT::dClearMargin(m_comparer);
    for (const LineInfo* l : m_unionNear)
        if (!PMQT::bApartFromBox(p, l->m_line, margin) &&
            CGI::bProjectOnSegment(m_comparer, l->m_line, p, nullptr, nullptr))
            return false;
    return true;
}

bool PointMerger::scanUnionAt(const MergeSources& sources, LineInfoSet& touching) const
{
    for (const xy& s : sources)
        if (!bUnionNearCovers(s))
            return false;
    // The tests the tree applies to each line in the leaves its lookup reaches.
    const double margin = PMQT::dClearMargin(m_comparer);
    for (const xy& s : sources)
        for (LineInfo* l : m_unionNear)
        {
            if (PMQT::bApartFromBox(s, l->m_line, margin))
                continue;
            if (bEqualWithinMargin(m_comparer, margin, l->m_line.stP1, s) ||
                bEqualWithinMargin(m_comparer, margin, l->m_line.stP2, s) ||
                CGI::bProjectOnSegment(m_comparer, l->m_line, s, nullptr, nullptr))
                touching.insert(l);
        }
    return true;
}

void PointMerger::mergePoints(const xy& target, const xy* source1, const xy* source2)
{
    // Copies: the sources may point into lines that the merge deletes.
    const xy t = target;
    MergeSources sources(t);
    if (source1 != nullptr)
        sources.insert(*source1);
    if (source2 != nullptr)
        sources.insert(*source2);
    const bool alone = sources.size() == 1 && m_input != nullptr;
    if (alone && m_settled.input != nullptr && m_settled.onUnion != nullptr && m_settled.target.x == t.x &&
        m_settled.target.y == t.y && m_settled.inputSerial == m_input->editSerial() &&
        m_settled.unionSerial == m_tree->editSerial())
    {
        // Both trees as the last merge here left them: the lookups below would find each unmoved.
        if (m_changed != nullptr)
        {
            insertEach(*m_changed, m_settled.onUnion->startingLines());
            insertEach(*m_changed, m_settled.onUnion->endingLines());
        }
        return;
    }
    m_settled = Settled{};
    // Where the merge leaves a tree as it is, nothing moves in it and so nothing can newly cross
    // there; the union's lines at the vertex still count as touched.
    // The vertices at the sources in each tree, found once: the merge in one tree leaves the other
    // as it was.
    BlackNodeSet nearInput;
    BlackNodeSet nearUnion;
    const BlackNode* inputAt = unmovedVertex(t, sources, m_input, nearInput);
    const bool inputMoves = inputAt == nullptr;
    const BlackNode* unmoved = unmovedVertex(t, sources, m_tree, nearUnion);
    // The merges and repairs below edit the union's lines: the lines gathered no longer serve.
    if (inputMoves || unmoved == nullptr)
        m_unionNearUsable = false;
    // The vertex each merge put at the target, handed to the repair there while its tree is as the
    // merge left it.
    const BlackNode* placedInput = nullptr;
    const BlackNode* placedUnion = nullptr;
    if (inputMoves)
        inputAt = mergeAndSettle(t, sources, m_input, nullptr, nullptr, &nearInput, &placedInput);
    const BlackNode* unionAt = unmoved;
    if (unmoved == nullptr)
        unionAt = mergeAndSettle(t, sources, m_tree, m_rings, m_changed, &nearUnion, &placedUnion);
    // The repairs below may edit either tree, which voids what was found above.
    const Settled found{t, inputAt, unionAt, m_input != nullptr ? m_input->editSerial() : 0, m_tree->editSerial()};
    if (unmoved != nullptr)
    {
        if (m_changed != nullptr)
        {
            insertEach(*m_changed, unmoved->startingLines());
            insertEach(*m_changed, unmoved->endingLines());
        }
        if (inputMoves)
            m_noder.intersectLinesAt(t, true, placedInput);
    }
    else
    {
        m_noder.intersectLinesAt(t, true, placedInput);
        // The repair of the input may have edited the union too.
        m_noder.intersectLinesAt(t, false, m_tree->editSerial() == found.unionSerial ? placedUnion : nullptr);
    }
    if (alone && inputAt != nullptr && unionAt != nullptr && found.inputSerial == m_input->editSerial() &&
        found.unionSerial == m_tree->editSerial())
        m_settled = found;
}

// The tree's vertex at the target when merging the sources into it would give the tree back as it
// is: that vertex is the only one near the sources and lies exactly on the target, and every line
// near them ends there, each towards another vertex. Most input vertices land on a union vertex
// like that (the boom's last edge), and removing and inserting the lines again would walk every
// one of them through the tree, the union's long edges included. Null otherwise.
const BlackNode* PointMerger::unmovedVertex(const xy& target, const MergeSources& sources, const Tree* tree,
                                            BlackNodeSet& near) const
{
    if (tree == nullptr)
        return nullptr;
    const bool scanned = tree == m_input && scanInputAt(sources, &near, nullptr);
    if (!scanned)
    {
        bool fromScan = tree == m_tree;
        for (const xy& s : sources)
            fromScan = fromScan && bUnionNearCovers(s);
        if (fromScan)
            for (const xy& s : sources)
                scanUnionVertices(s, &near, nullptr);
        else
            for (const xy& s : sources)
                tree->collectPoints(m_comparer, s, near);
    }
    if (near.size() != 1)
        return nullptr;
    const BlackNode* v = near.first();
    if (!(v->point().x == target.x && v->point().y == target.y))
        return nullptr;
    LineInfoSet touching;
    if (scanned)
        scanInputAt(sources, nullptr, &touching);
    else if (!(tree == m_tree && scanUnionAt(sources, touching)))
        for (const xy& s : sources)
            tree->collectLines(m_comparer, s, touching, true);
    if (touching.size() != v->startingLines().size() + v->endingLines().size())
        return nullptr;
    for (const LineInfo* l : touching)
        if (l->m_node1 != v && l->m_node2 != v)
            return nullptr;
    return bFarVerticesDistinct(v, touching) ? v : nullptr;
}

// Whether the lines at v, all of which end there, lead to as many different vertices.
bool PointMerger::bFarVerticesDistinct(const BlackNode* v, const LineInfoSet& lines)
{
    const auto farOf = [v](const LineInfo* l) { return l->m_node1 == v ? l->m_node2 : l->m_node1; };
    // A vertex mostly holds two or three lines: pairs compared beat a sorted copy on the heap.
    for (auto a = lines.begin(); a != lines.end(); ++a)
        for (auto b = std::next(a); b != lines.end(); ++b)
            if (farOf(*a) == farOf(*b))
                return false;
    return true;
}

bool PointMerger::scanInputAt(const MergeSources& sources, BlackNodeSet* near, LineInfoSet* touching) const
{
    constexpr unsigned kMaxScanned = 16;
    if (m_input->lineCount() > kMaxScanned)
        return false;
    if (m_scannedSerial != m_input->editSerial())
    {
        m_scannedSerial = m_input->editSerial();
        m_scannedLines.clear();
        m_scannedPoints.clear();
        const auto take = [&](LineInfo* l)
        {
            m_scannedLines.push_back(l);
            for (BlackNode* v : {l->m_node1, l->m_node2})
                if (std::find(m_scannedPoints.begin(), m_scannedPoints.end(), v) == m_scannedPoints.end())
                    m_scannedPoints.push_back(v);
        };
        // The lines the collector read at the start serve while the input is unchanged: the scan
        // keeps no order, so their walk order does as well as the iterator's.
        if (const std::vector<const LineInfo*>* read = inputLinesAsRead())
            for (const LineInfo* l : *read)
                take(const_cast<LineInfo*>(l));
        else
            for (auto it = m_input->linesBegin(), end = m_input->linesEnd(); it != end; ++it)
                take(it.lineInfo());
        // A vertex without lines would be missed by a scan of the lines.
        m_scanUsable = m_scannedPoints.size() == m_input->pointCount();
    }
    if (!m_scanUsable)
        return false;
    // The same tests the tree applies in the leaves the walk reaches; the walk only skips leaves
    // that cannot hold a hit.
    const double margin = PMQT::dClearMargin(m_comparer);
    const auto equal = [&](const xy& a, const xy& b)
    { return margin > 0.0 ? bEqualWithinMargin(m_comparer, margin, a, b) : m_comparer.equal(a, b); };
    for (const xy& s : sources)
    {
        if (near != nullptr)
            for (BlackNode* v : m_scannedPoints)
                if (equal(s, v->point()))
                    near->insert(v);
        if (touching != nullptr)
            for (LineInfo* l : m_scannedLines)
            {
                if (PMQT::bApartFromBox(s, l->m_line, margin))
                    continue;
                if (equal(l->m_line.stP1, s) || equal(l->m_line.stP2, s) ||
                    CGI::bProjectOnSegment(m_comparer, l->m_line, s, nullptr, nullptr))
                    touching->insert(l);
            }
    }
    return true;
}

// The lines at the sources become stubs towards their far vertices, carrying their ring number or
// mark; a line between two sources shrinks to a point and goes.
PointMerger::Stubs PointMerger::stubsOf(const MergeSources& sources, const LineInfoSet& touching, RingsInfo* rings) const
{
    auto isSource = [&](const xy& p)
    {
        for (const xy& s : sources)
            if (m_comparer.equal(p, s))
                return true;
        return false;
    };

    Stubs stubs;
    for (LineInfo* l : touching)
    {
        LineStub data{nullptr, false, false, 0, false};
        if (m_rings != nullptr && hasRingId(l))
        {
            data.hasId = true;
            data.id = ringIdOf(l);
            if (rings != nullptr && rings->first(data.id) == l && !findSuitableFirst(l, touching, rings))
                data.id = 0;
        }
        else if (m_rings == nullptr)
            data.hasMark = hasMark(l);
        const bool startIsSource = isSource(l->m_line.stP1);
        const bool endIsSource = isSource(l->m_line.stP2);
        if (startIsSource && endIsSource)
            continue; // shrinks to a point
        if (!endIsSource)
        {
            LineStub leaving = data;
            leaving.far = l->m_node2;
            leaving.entering = false;
            if (!startIsSource)
            {
                LineStub entering = data;
                entering.far = l->m_node1;
                entering.entering = true;
                stubs.push_back(entering);
            }
            stubs.push_back(leaving);
        }
        else
        {
            LineStub entering = data;
            entering.far = l->m_node1;
            entering.entering = true;
            stubs.push_back(entering);
        }
    }
    return stubs;
}

// Lines to and from the same far vertex cancel in pairs; of an odd count one stub stays, turned the
// way the majority runs. A far vertex left without lines goes.
void PointMerger::cancelOpposedStubs(Stubs& stubs, const xy& target, const MergeSources& sources, Tree* tree,
                                     LineInfoSet* changed, const BlackNodeSet* near) const
{
    for (auto it = stubs.begin(); it != stubs.end();)
    {
        BlackNode* far = it->far;
        int entering = it->entering ? 1 : 0;
        int leaving = it->entering ? 0 : 1;
        for (auto later = std::next(it); later != stubs.end();)
        {
            if (later->far != far)
            {
                ++later;
                continue;
            }
            (later->entering ? entering : leaving)++;
            later = stubs.erase(later);
        }
        if (entering + leaving < 2)
        {
            ++it;
            continue;
        }
        if (entering == leaving)
        {
            it = stubs.erase(it);
            if (changed != nullptr)
            {
                changed->insert(far->startingLines());
                changed->insert(far->endingLines());
            }
            // A far vertex is never at a source; were it, removeSourceVertices would take it.
            if (far->isOrphan() && !(near != nullptr && near->contains(far)))
                tree->removePoint(far);
            continue;
        }
        if (entering - leaving == 1 || entering - leaving == -1)
        {
            const bool wantEntering = entering > leaving;
            if (it->entering != wantEntering)
            {
                LineStub moved = *it;
                moved.entering = wantEntering;
                it = stubs.erase(it);
                stubs.push_back(moved);
                continue;
            }
            ++it;
            continue;
        }
        report(__FILE__, __LINE__,
               [&](Debug& d)
               {
                   d.write("Warning: FlattenedMerge\n");
                   d.printg("Union Collector Id: %d\n", m_id);
                   d.print("Comparer: ", m_comparer);
                   d.print("Target:   ", target);
                   d.print("Sources:  ", sources.toSet());
                   d.print("Other:    ", far);
                   d.print("Entering: ", entering);
                   d.print("Exiting:  ", leaving);
                   d.dumpTree("FlattenedMerge", tree, true, true, tree->deltas(), true, false, false, false);
               });
        ++it;
    }
}

// The vertices at the sources, which the merge has left without lines.
void PointMerger::removeSourceVertices(const xy& target, const MergeSources& sources, Tree* tree,
                                       const BlackNodeSet* near) const
{
    BlackNodeSet collected;
    if (near == nullptr)
    {
        for (const xy& s : sources)
            tree->collectPoints(m_comparer, s, collected);
        near = &collected;
    }
    for (BlackNode* v : *near)
    {
        if (!v->isOrphan())
        {
            fail(__FILE__, __LINE__, nullptr,
                 [&](Debug& d)
                 {
                     d.printg("Union Collector Id: %d\n", m_id);
                     d.print("Comparer:     ", m_comparer);
                     d.print("Merge Target: ", target);
                     d.print("Sources:      ", sources.toSet());
                     d.print("Remove Point: ", v->point());
                     d.print("Start Lines:  ", v->startingLines());
                     d.print("End Lines:    ", v->endingLines());
                     d.dumpTree("Tree", tree, true, true, tree->deltas(), true, false, false, false);
                 });
        }
        tree->removePoint(v);
    }
}

// The stubs made lines again, each between its far vertex and the target, which it gives back.
BlackNode* PointMerger::reconnect(const xy& target, bool targetIsSource, const Stubs& stubs, Tree* tree,
                                  LineInfoSet* changed) const
{
    // With the target among the sources every vertex within reach of it went with them: the
    // lookup before the insertion would find nothing.
    BlackNode* at = targetIsSource ? tree->tryInsertAbsentPoint(m_comparer, target)
                                   : tree->tryInsertPoint(m_comparer, target, nullptr).first;
    // A vertex the tree cannot part from the target stands in for it; a stub then may already
    // run to it, or start there, and is left out: the checks after the addition judge the result.
    const bool standIn = at == nullptr;
    if (at == nullptr)
        at = tree->vertexTooCloseTo(target);
    if (at == nullptr)
    {
        fail(__FILE__, __LINE__, "Refused Point",
             [&](Debug& d)
             {
                 d.printg("Union Collector Id: %d\n", m_id);
                 d.print("Comparer: ", m_comparer);
                 d.print("Error: The tree refused a merge target: ", target);
             });
    }
    for (const LineStub& s : stubs)
    {
        BlackNode* from = s.entering ? s.far : at;
        BlackNode* to = s.entering ? at : s.far;
        std::pair<LineInfo*, bool> result;
        if (s.hasId)
        {
            const PMQT::LineInfoWithDataFactory<unsigned int> f(s.id);
            result = tree->tryInsertLine(from, to, &f);
        }
        else if (s.hasMark)
        {
            const PMQT::LineInfoWithDataFactory<bool> f(false);
            result = tree->tryInsertLine(from, to, &f);
        }
        else
        {
            const PMQT::LineInfoFactory f;
            result = tree->tryInsertLine(from, to, &f);
        }
        if (!result.second && standIn)
            continue;
        if (!result.second)
            SV_FAIL("result.second");
        if (tree == m_tree)
            m_noder.unionLineComes(result.first);
        if (changed != nullptr)
            changed->insert(result.first);
    }
    return at;
}

void PointMerger::mergeToPoint(const xy& target, const CPointSet& sources, Tree* tree, RingsInfo* rings,
                               LineInfoSet* changed) const
{
    mergeAndSettle(target, MergeSources(sources), tree, rings, changed);
}

// After a merge of the target alone every vertex near it went and every line near it was joined
// to the one new vertex on it: that vertex is unmoved for a merge there again, unless two of its
// lines lead to the same vertex.
const BlackNode* PointMerger::mergeAndSettle(const xy& target, const MergeSources& sources, Tree* tree, RingsInfo* rings,
                                             LineInfoSet* changed, const BlackNodeSet* near,
                                             const BlackNode** placed) const
{
    SV_ASSERT(sources.size() > 0);
    if (tree == nullptr)
        return nullptr;
    LineInfoSet touching;
    if (!(tree == m_input && scanInputAt(sources, nullptr, &touching)))
        for (const xy& s : sources)
            tree->collectLines(m_comparer, s, touching, true);
    // The noder is told of every union line that goes or comes.
    const bool inUnion = tree == m_tree;
    if (inUnion)
        m_noder.unionEditBegins();
    Stubs stubs = stubsOf(sources, touching, rings);
    for (LineInfo* l : touching)
    {
        if (inUnion)
            m_noder.unionLineGoes(l);
        if (changed != nullptr)
            changed->erase(l);
        tree->removeLine(l, false);
    }
    cancelOpposedStubs(stubs, target, sources, tree, changed, near);
    removeSourceVertices(target, sources, tree, near);
    const BlackNode* at = nullptr;
    if (!stubs.empty())
        at = reconnect(target, sources.count(target) != 0, stubs, tree, changed);
    if (inUnion)
        m_noder.unionEditEnds();
    if (placed != nullptr)
        *placed = at;
    if (at == nullptr || sources.size() != 1)
        return nullptr;
    for (auto a = stubs.begin(); a != stubs.end(); ++a)
        for (auto b = std::next(a); b != stubs.end(); ++b)
            if (a->far == b->far)
                return nullptr;
    return at;
}

void PointMerger::splitLineAt(const line& ln, const xy& p)
{
    const line l = ln;
    const xy q = p;
    if (m_comparer.equal(q, l.stP1))
        mergePoints(l.stP1, &q, nullptr);
    else if (m_comparer.equal(q, l.stP2))
        mergePoints(l.stP2, &q, nullptr);
    else if (CGI::bProjectOnSegment(m_comparer, line(l.stP1, q), l.stP2, nullptr, nullptr))
        mergePoints(q, &l.stP2, nullptr); // just beyond the end
    else if (CGI::bProjectOnSegment(m_comparer, line(q, l.stP2), l.stP1, nullptr, nullptr))
        mergePoints(q, &l.stP1, nullptr); // just before the start
    else
        mergePoints(q, nullptr, nullptr);
}

} // namespace CompGeom::PolygonSetOps
