// The addition as a whole, its change sets applied, overlap and area bookkeeping, the journal, the
// rewind, loading and key frames. The steps of an addition are in CompGeom_PSO_AdditionSteps.h; its
// checks, undoing and second try in CompGeom_PSO_AdditionGuard.h.
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "Geometry/PSO/CompGeom_PSO_AdditionGuard.h"
#include "Geometry/PSO/CompGeom_PSO_AdditionSteps.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_RingCleaner.h"
#include "Geometry/Plot/Plotter.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace CompGeom::PolygonSetOps
{

namespace CD = CompGeom::Deltas;
using CompGeom::Primitives::CLineSet;
using CompGeom::Primitives::ESide;
using PMQT::BlackNode;
using PMQT::LineInfo;
using PMQT::LineInfoSet;
using PMQT::Tree;

namespace
{
const PMQT::LineInfoWithDataFactory<unsigned int>& ringFactory()
{
    static const PMQT::LineInfoWithDataFactory<unsigned int> s_factory(0u);
    return s_factory;
}

const PMQT::LineInfoWithDataFactory<bool>& markFactory()
{
    static const PMQT::LineInfoWithDataFactory<bool> s_factory(false);
    return s_factory;
}

const PMQT::LineInfoWithDataFactory<int>& countFactory()
{
    static const PMQT::LineInfoWithDataFactory<int> s_factory(1);
    return s_factory;
}

// A disabled journal ignores erasing and clearing; these run with it switched on for a moment.
void clearJournal(CD::Deltas* d)
{
    const bool was = d->isEnabled();
    d->setEnabled(true);
    d->clear();
    d->setEnabled(was);
}

// The change of the area enclosed by the border over the last count entries: each directed line
// adds its shoelace term. Worked about the first end met, as the coordinates are large and the
// change of closed rings does not depend on the origin.
double borderAreaChange(const CD::Deltas& d, std::uint32_t count)
{
    double twice = 0.0;
    bool haveOrigin = false;
    xy o;
    auto it = d.end();
    for (std::uint32_t n = 0; n < count && it != d.begin(); ++n)
    {
        --it;
        const CD::EntryType t = (*it)->type();
        if (t != CD::AddLine && t != CD::RemoveLine)
            continue;
        const line& l = static_cast<const CD::DeltaLineEntry*>(*it)->segment();
        if (!haveOrigin)
        {
            o = l.stP1;
            haveOrigin = true;
        }
        const double term = (l.stP1.x - o.x) * (l.stP2.y - o.y) - (l.stP2.x - o.x) * (l.stP1.y - o.y);
        twice += t == CD::AddLine ? term : -term;
    }
    return twice / 2.0;
}

// The area and the length of an input's lines, the area about the first point met.
struct InputMeasure : PMQT::LineInfoHandler
{
    explicit InputMeasure(std::vector<line>* keep) : kept(keep) {}
    void add(const line& l)
    {
        if (kept != nullptr)
            kept->push_back(l);
        if (!haveOrigin)
        {
            origin = l.stP1;
            haveOrigin = true;
        }
        twice += (l.stP1.x - origin.x) * (l.stP2.y - origin.y) - (l.stP2.x - origin.x) * (l.stP1.y - origin.y);
        length += std::sqrt((l.stP2.x - l.stP1.x) * (l.stP2.x - l.stP1.x) + (l.stP2.y - l.stP1.y) * (l.stP2.y - l.stP1.y));
    }
    bool process(const LineInfo* ln) override
    {
        add(ln->m_line);
        return true;
    }
    // The input's lines as given, where the collector keeps them.
    std::vector<line>* kept;
    xy origin;
    bool haveOrigin = false;
    double twice = 0.0;
    double length = 0.0;
};

double lastValue(CD::Deltas* d, CD::EntryType t, bool& found)
{
    const auto it = d->findLast(t);
    found = it != d->end();
    if (!found)
        return 0.0;
    const auto* entry = dynamic_cast<const CD::DeltaValueEntry*>(*it);
    SV_ASSERT(entry != __null);
    return entry->value();
}
} // namespace

UnionCollector::UnionCollector(const doubleComparer& comparer, int id, bool trackRings, PMQT::TreeFactory* treeFactory,
                               PMQT::TreeFactory* overlapFactory)
    : m_comparer(comparer), m_id(id), m_areaCalc(0.0), m_journal(std::make_unique<CD::Deltas>()),
      m_decisionLists(std::make_unique<ChangeDeciderLists>()), m_noderLists(std::make_unique<LineNoderLists>()),
      m_mergerLists(std::make_unique<PointMergerLists>())
{
    const PMQT::TreeFactory plain;
    m_tree = (treeFactory != nullptr ? treeFactory : &plain)->create(0);
    m_overlap = (overlapFactory != nullptr ? overlapFactory : &plain)->create(0);
    m_journal->setEnabled(false);
    m_journal->setMaxEntries(5000);
    m_tree->setDeltas(m_journal.get());
    m_tree->setPointDeltas(false);
    if (trackRings)
        m_rings = std::make_unique<RingsInfo>(m_tree.get());
}

UnionCollector::~UnionCollector()
{
    // The rings refer to the tree, and the tree to the journal.
    m_rings.reset();
    m_tree->setDeltas(nullptr);
}

const PMQT::LineInfoFactory* UnionCollector::lineFactory() const
{
    if (m_rings != nullptr)
        return &ringFactory();
    return &markFactory();
}

const std::vector<const LineInfo*>* UnionCollector::inputLinesAsRead() const
{
    // Edit serials are never repeated, not even by another tree.
    return m_input != nullptr && m_inputReadSerial != 0 && m_input->editSerial() == m_inputReadSerial ? &m_inputRead
                                                                                                     : nullptr;
}

double UnionCollector::totalArea() const
{
    return m_areaCalc.m_area;
}

ESide UnionCollector::sideOfFirstLeftLine(const xy& p) const
{
    return m_tree->sideOfFirstLineLeftOf(p, CompGeom::Primitives::Right);
}

bool UnionCollector::containsPoint(const xy& p) const
{
    // The covered side is on the left of every line.
    return m_tree->containsPoint(p, CompGeom::Primitives::Right);
}

void UnionCollector::beginStep(Tree* input)
{
    SV_ASSERT(input != __null);
    m_journal->setLimitCheck(m_deltaLimitCheck);
    m_input = input;
    // The set of the last addition, emptied, keeps its room.
    m_changed = m_spareChanged != nullptr ? std::move(m_spareChanged) : std::make_unique<LineInfoSet>();
}

void UnionCollector::endStep()
{
    m_journal->setLimitCheck(false);
    m_input = nullptr;
    if (m_changed != nullptr)
    {
        m_changed->clear();
        m_spareChanged = std::move(m_changed);
    }
}

void UnionCollector::adjustALineOpposite(const LineInfo* lic1, const LineInfo* lic2, bool input)
{
    AdditionSteps steps(*this);
    steps.noder.adjustALineOpposite(lic1, lic2, input);
}

namespace
{

constexpr unsigned int kMaxCrossingsChecked = 64;

// The lines of an input small enough for the crossing check, in the tree's order (that of its
// line walks too), with the line objects in infos; false for a larger one. Per-fix pieces are a
// few dozen lines at most; larger inputs (whole regions) come from the collector's own borders and
// are taken as they are.
bool bReadSmallInput(const Tree& input, std::vector<line>& lines, std::vector<const LineInfo*>& infos)
{
    infos.clear();
    if (input.lineCount() > kMaxCrossingsChecked)
        return false;
    // The walk costs less than the line iterator.
    struct Reader : PMQT::LineInfoHandler
    {
        Reader(std::vector<line>& to, std::vector<const LineInfo*>& objects) : out(to), infos(objects) {}
        bool process(const LineInfo* ln) override
        {
            out.push_back(ln->m_line);
            infos.push_back(ln);
            return true;
        }
        std::vector<line>& out;
        std::vector<const LineInfo*>& infos;
    };
    lines.clear();
    lines.reserve(input.lineCount());
    infos.reserve(input.lineCount());
    Reader reader(lines, infos);
    if (input.bListsOffShape())
    {
        std::vector<LineInfo*> listed;
        input.listLines(listed);
        for (const LineInfo* l : listed)
            reader.process(l);
    }
    else
        input.foreachLine(&reader);
    return true;
}

void reportSelfCrossing(int id)
{
    // Refused before it began: the union is untouched.
    if (std::ostream* con = Debug::consoleStream())
        *con << "$DUDO,ERR,Union collector " << id << ": an input polygon crosses itself, not added\n" << std::flush;
}

} // namespace

void UnionCollector::addPolygons(Tree* input)
{
    SV_ASSERT(input != __null);
    PMQT::AreaCalculator calc(0.0);
    std::vector<line>& lines = m_inputLines;
    // A small input is read once, for its area and for the crossing check, and the steps list its
    // lines from what was read while it stays as it was.
    const bool small = bReadSmallInput(*input, lines, m_inputRead);
    m_inputReadSerial = small ? input->editSerial() : 0;
    if (small)
        for (const line& l : lines)
            calc.add(l.stP1, l.stP2);
    else
        input->foreachLine(&calc);
    addPolygons(input, std::fabs(calc.m_area), small ? &lines : nullptr);
}

void UnionCollector::addPolygons(Tree* input, double inputArea)
{
    SV_ASSERT(input != __null);
    std::vector<line>& lines = m_inputLines;
    const bool small = bReadSmallInput(*input, lines, m_inputRead);
    m_inputReadSerial = small ? input->editSerial() : 0;
    addPolygons(input, inputArea, small ? &lines : nullptr);
}

void UnionCollector::addPolygons(Tree* input, double inputArea, const std::vector<line>* smallInput)
{
    m_overlap->clear();
    m_areaCalc.m_area = 0.0;
    m_lastRefused = false;
    m_lastUndoable = false;
    if (input->lineCount() == 0)
        return;
    // The collector tells covered from uncovered ground by the side of an input line, which only
    // holds for rings that do not cross themselves.
    if (smallInput != nullptr && AdditionGuard::bCrossesItself(*smallInput))
    {
        reportSelfCrossing(m_id);
        m_lastRefused = true;
        m_lastUndoable = false;
        return;
    }
    // A failed addition of a small input is tried once more with the input cleaned: that is rare,
    // and the additions that pass the first time stay as they were.
    m_quietRefusal = smallInput != nullptr;
    runAddition(input, inputArea, nullptr, nullptr);
    m_quietRefusal = false;
    if (m_lastRefused && smallInput != nullptr)
    {
        const std::vector<line> original = *smallInput;
        if (!AdditionGuard(*this).retryCleaned(original, inputArea))
            logRefusal();
    }
}

void UnionCollector::logDroppedRing(std::size_t points) const
{
    if (std::ostream* con = Debug::consoleStream())
        *con << "$DUDO,DBG,Union collector " << m_id << ": a ring of " << points
             << " points without area wider than the tolerance, not added\n"
             << std::flush;
}

void UnionCollector::logRefusal() const
{
    if (std::ostream* con = Debug::consoleStream())
        *con << "$DUDO,ERR,Union collector " << m_id << ": an addition was refused (" << m_refusal
             << "), the union is kept as it was\n"
             << std::flush;
}

void UnionCollector::addRing(const std::vector<xy>& ccwRing, bool closingFirst)
{
    m_inputReadSerial = 0;
    m_lastRefused = false;
    m_lastUndoable = false;
    if (!bRingPointsApart(m_comparer, ccwRing))
    {
        // A boom end that stood still, or a boom folded onto itself: the pieces with area go in
        // one by one, their points apart.
        const std::vector<std::vector<xy>> pieces = cleanRing(m_comparer, ccwRing);
        if (pieces.empty())
            logDroppedRing(ccwRing.size());
        for (const std::vector<xy>& piece : pieces)
            addRing(piece, closingFirst);
        return;
    }
    const std::size_t n = ccwRing.size();
    if (empty() && n >= 2)
    {
        // A small ring's order is worked out without a tree, where that can be told for sure.
        std::size_t order[Tree::kInsertionOrderMaxPoints];
        if (Tree::bInsertionOrder(m_comparer, ccwRing.data(), n, order))
        {
            m_overlap->clear();
            m_areaCalc.m_area = 0.0;
            if (n > 3 && AdditionGuard::bCrossesItself(ccwRing))
            {
                reportSelfCrossing(m_id);
                m_lastRefused = true;
                m_lastUndoable = false;
                return;
            }
            if (m_ringInput == nullptr)
                m_ringInput = std::make_unique<Tree>();
            runAddition(m_ringInput.get(), 0.0, &ccwRing, order);
            return;
        }
    }
    // The ring's points go into a tree of their own first: the union takes them in that tree's
    // order, as addPolygons would, so that its tree grows the same.
    Tree input;
    std::vector<BlackNode*> vertices;
    vertices.reserve(n);
    for (const xy& p : ccwRing)
    {
        const auto pnt = input.tryInsertPoint(m_comparer, p, nullptr);
        if (pnt.first == nullptr)
            return; // a point the tree refuses (not a number, out of range): the ring is dropped
        if (!pnt.second)
        {
            // Apart under the comparer, yet found in the tree: a ring it cannot hold.
            logDroppedRing(n);
            return;
        }
        vertices.push_back(pnt.first);
    }
    if (!empty())
    {
        if (closingFirst && n > 1)
            input.tryInsertLine(vertices[n - 1], vertices[0]);
        for (std::size_t i = 0; i + 1 < n; ++i)
            input.tryInsertLine(vertices[i], vertices[i + 1]);
        if (!closingFirst && n > 1)
            input.tryInsertLine(vertices[n - 1], vertices[0]);
        addPolygons(&input, 0.0);
        return;
    }
    m_overlap->clear();
    m_areaCalc.m_area = 0.0;
    if (n < 2)
        return;
    if (n <= kMaxCrossingsChecked && AdditionGuard::bCrossesItself(ccwRing))
    {
        reportSelfCrossing(m_id);
        m_lastRefused = true;
        m_lastUndoable = false;
        return;
    }
    std::vector<std::pair<const BlackNode*, std::size_t>> index;
    index.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        index.emplace_back(vertices[i], i);
    std::sort(index.begin(), index.end());
    std::vector<std::size_t> order;
    order.reserve(n);
    for (auto it = input.firstPoint(); it != input.pointsEnd(); ++it)
    {
        const auto at = std::lower_bound(index.begin(), index.end(), std::make_pair(it.node(), std::size_t{0}),
                                         [](const auto& a, const auto& b) { return a.first < b.first; });
        SV_ASSERT(at != index.end() && at->first == it.node());
        order.push_back(at->second);
    }
    runAddition(&input, 0.0, &ccwRing, order.data());
}

// The ring into the empty union: its points in the order given (that of a tree holding them),
// then from each of them in that order the line to its successor, as addPolygons puts a ring into
// an empty union. Every point gets a line, so none is left orphaned.
void UnionCollector::insertRing(const std::vector<xy>& ring, const std::size_t* order)
{
    const std::size_t n = ring.size();
    m_ringVertices.assign(n, nullptr);
    if (m_shapeFirstRing && m_tree->pointCount() == 0 && n <= Tree::kInsertionOrderMaxPoints)
    {
        // A sweep's quad then takes a few nodes in place of some twenty.
        xy inserted[Tree::kInsertionOrderMaxPoints];
        for (std::size_t i = 0; i < n; ++i)
            inserted[i] = ring[order[i]];
        xy sw;
        double w = 0.0;
        if (Tree::bFirstLeafSquareFor(m_comparer, inserted, n, sw, w))
            m_tree->setFirstLeafSquare(sw, w);
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        const xy& p = ring[order[i]];
        // The ring's points are apart under the comparer, so none of them is in the union yet.
        BlackNode* v = m_tree->tryInsertAbsentPoint(m_comparer, p);
        if (v == nullptr)
        {
            fail(__FILE__, __LINE__, "Refused Point",
                 [&](Debug& d)
                 {
                     d.printg("Union Collector Id: %d\n", m_id);
                     d.print("Comparer: ", m_comparer);
                     d.print("Error: The union refused an input point: ", p);
                 });
        }
        m_ringVertices[order[i]] = v;
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::size_t k = order[i];
        if (LineInfo* ln = m_tree->tryInsertLine(m_ringVertices[k], m_ringVertices[(k + 1) % n], lineFactory()).first)
            m_changed->insert(ln);
    }
}

void UnionCollector::runAddition(Tree* input, double inputArea, const std::vector<xy>* ring,
                                  const std::size_t* ringOrder)
{
    // The areas are put back from here after a failure: the journal may no longer hold the
    // entries that would restore them.
    const double areaBefore = m_area;
    const double totalBefore = m_total;
    const bool journalled = m_journal->isEnabled();
    const std::uint32_t journalStart = m_journal->size();
    m_lastRefused = false;
    m_lastUndoable = false;
    m_editLog.clear();
    m_tree->setEditLog(&m_editLog);
    try
    {
        beginStep(input);
        // The input's area and length, worked about one of its points (the caller's area may be
        // worked about the grid's origin, which costs UTM coordinates most of their digits).
        m_recentPushed = false;
        if (m_keepInputs != 0)
        {
            if (m_recentInputs.size() >= m_keepInputs)
            {
                // The oldest's room goes to the newest.
                m_recentInputs.push_back(std::move(m_recentInputs.front()));
                m_recentInputs.pop_front();
                m_recentInputs.back().clear();
            }
            else
                m_recentInputs.emplace_back();
            m_recentPushed = true;
        }
        InputMeasure measure(m_recentPushed ? &m_recentInputs.back() : nullptr);
        if (ring != nullptr)
            for (std::size_t i = 0; i < ring->size(); ++i)
                measure.add(line((*ring)[i], (*ring)[i + 1 < ring->size() ? i + 1 : 0]));
        else if (const std::vector<const LineInfo*>* read = inputLinesAsRead())
            for (const LineInfo* l : *read)
                measure.add(l->m_line);
        else
            m_input->foreachLine(&measure);
        const double checkArea = std::fabs(measure.twice / 2.0);
        m_checkInputLength = measure.length;
        AdditionSteps steps(*this);
        std::vector<xy>& added = m_placed;
        added.clear();
        // Set when the change decision ran: its union vertices, less those gone since, still hold.
        const ChangeDecider* decided = nullptr;
        std::vector<const BlackNode*> gone;
        if (ring != nullptr)
            insertRing(*ring, ringOrder);
        else
            steps.merger.addInputPoints(added);
        if (ring != nullptr || m_tree->lineCount() == 0)
        {
            if (ring == nullptr)
            {
                std::vector<LineInfo*> listed;
                m_input->listLines(listed);
                for (const LineInfo* in : listed)
                {
                    LineInfo* ln = m_tree->tryInsertLine(m_comparer, in->m_line, lineFactory()).first;
                    if (ln != nullptr)
                        m_changed->insert(ln);
                }
            }
            if (m_rings != nullptr)
                m_rings->rebuild();
        }
        else
        {
            steps.noder.intersectAllLines();
            std::vector<line>& add = m_add;
            LineInfoSet remove;
            steps.decider.decideChangeSets(add, remove, &added);
            if (m_rings == nullptr)
                removeAndAdd(add, remove, &markFactory(), &steps.decider, nullptr, gone);
            else
            {
                std::set<RingId> removedIds;
                removeAndAdd(add, remove, &ringFactory(), &steps.decider, &removedIds, gone);
                m_rings->updateRings(*m_changed, removedIds);
            }
            decided = &steps.decider;
        }
        if (ring == nullptr)
            removeOrphanInputPoints(added, decided, gone);
        // The clean-up moves the border on purpose (a thin notch filled is no input's area): the
        // area check stops short of it.
        const std::size_t beforeCleanUp = m_editLog.size();
        if (m_simplifyStraightLines)
            steps.cleaner.simplifyStraightLines(40);
        if (m_removeSlivers)
        {
            steps.cleaner.removeSlivers();
            steps.cleaner.fillThinHoles();
        }
        AdditionGuard(*this).check(checkArea, m_areaCalc.m_area, beforeCleanUp);
        if (inputArea > 0.0)
        {
            const double overlap = m_areaCalc.m_area;
            // Snapping and the clean-up passes move the border by up to the tolerance, which input
            // less overlap does not see; the journal of this addition says what the border did.
            const double delta = journalled ? borderAreaChange(*m_journal, m_journal->size() - journalStart)
                                            : inputArea - overlap;
            if (delta != 0.0)
            {
                m_area += delta;
                m_journal->recordAreaChange(m_area);
                if (m_area < 0.0)
                {
                    const double bad = m_area;
                    fail(__FILE__, __LINE__, "Negative area",
                         [&](Debug& d)
                         {
                             d.write("Error: The full area of the field is negative.\n");
                             d.printg("Union Collector Id: %d\n", m_id);
                             d.print("Comparer:      ", m_comparer);
                             d.print("Bad Area:      ", bad);
                             d.print("Delta Area:    ", delta);
                             d.print("Previous Area: ", bad - delta);
                             d.print("Input Area:    ", inputArea);
                             d.print("Overlap Area:  ", overlap);
                         });
                }
            }
            // A level that hands its overlap on counts in its total what its border gained and
            // what it handed on, so that the levels add up exactly; counting the input instead
            // would let the clean-up's moves of the border open a gap between them.
            m_total += journalled && m_trackOverlaps ? delta + overlap : inputArea;
            m_journal->recordTotal1Change(m_total);
        }
        m_journal->setLimitCheck(false);
        m_journal->recordCheck();
        m_lastUndoable = true;
    }
    catch (const AddPolygonError&)
    {
        handleFailure(nullptr, true);
        m_lastRefused = true;
    }
    catch (const std::exception& e)
    {
        m_refusal = e.what();
        handleFailure(e.what(), false);
        m_lastRefused = true;
    }
    m_tree->setEditLog(nullptr);
    if (m_lastRefused)
    {
        // Back to the union as it was, from this addition's own edits: the journal may be off, or
        // emptied by its owner since the last check.
        AdditionGuard(*this).undo(m_editLog, journalStart);
        m_editLog.clear();
        m_area = areaBefore;
        m_total = totalBefore;
        forgetLastInput();
        if (!m_quietRefusal)
            logRefusal();
    }
    m_lastJournalStart = journalStart;
    m_lastAreaBefore = areaBefore;
    m_lastTotalBefore = totalBefore;
    m_lastEditSerial = m_tree->editSerial();
    endStep();
}

void UnionCollector::setFillCoveredHoles(std::size_t count)
{
    m_keepInputs = count;
    while (m_recentInputs.size() > count)
        m_recentInputs.pop_front();
}

void UnionCollector::forgetLastInput()
{
    // An input the union did not take covered nothing.
    if (m_recentPushed && !m_recentInputs.empty())
        m_recentInputs.pop_back();
    m_recentPushed = false;
}

bool UnionCollector::coveredByRecentInput(const xy& p) const
{
    // Each input is a union of rings: a ray from p crosses its lines an odd number of times where
    // p lies inside.
    for (const std::vector<line>& lines : m_recentInputs)
    {
        bool inside = false;
        for (const line& l : lines)
            if (CompGeom::Primitives::bCrossesRay(p, l.stP1, l.stP2))
                inside = !inside;
        if (inside)
            return true;
    }
    return false;
}

bool UnionCollector::undoLastAddition()
{
    if (!m_lastUndoable || m_tree->editSerial() != m_lastEditSerial)
        return false;
    m_lastUndoable = false;
    AdditionGuard(*this).undo(m_editLog, m_lastJournalStart);
    m_editLog.clear();
    m_area = m_lastAreaBefore;
    m_total = m_lastTotalBefore;
    m_lastEditSerial = m_tree->editSerial();
    forgetLastInput();
    if (std::ostream* con = Debug::consoleStream())
        *con << "$DUDO,ERR,Union collector " << m_id << ": an accepted addition was taken back\n" << std::flush;
    return true;
}

void UnionCollector::handleFailure(const char* what, bool addPolygonError)
{
    m_journal->setLimitCheck(false);
    std::ostream* dbgStream = Debug::outputStream();
    {
        Debug onStream(false, dbgStream, -1);
        std::unique_ptr<Debug> file(Debug::openDebugFile(__FILE__, __LINE__, -1));
        for (Debug* d : {&onStream, file.get()})
        {
            if (addPolygonError)
                d->printg("Warning: Add polygon error in UnionCollector %d.\n", m_id);
            else
            {
                d->printg("Error: Exception in UnionCollector %d.\n", m_id);
                d->printg("Message: \"%s\".\n", what);
            }
            d->flush();
        }
    }
    if (std::ostream* con = Debug::consoleStream())
        *con << "$DUDO, Rewind " << m_id << "\n" << std::flush;
    // The caller takes the union back from the addition's own edits, which always succeeds.
    std::unique_ptr<Debug> file(Debug::openDebugFile(__FILE__, __LINE__, -1));
    file->write("Error occurred, attempting a rewind.\n");
    file->write("Rewind successful.\n");
}

void UnionCollector::report(const char* file, int line, const std::function<void(Debug&)>& body) const
{
    std::unique_ptr<Debug> d(Debug::openDebugFile(file, line, -1));
    body(*d);
    d->flush();
}

void UnionCollector::fail(const char* file, int line, const char* plotTitle,
                          const std::function<void(Debug&)>& body) const
{
    m_refusal = plotTitle != nullptr ? plotTitle : "failed check";
    report(file, line, body);
    if (plotTitle != nullptr)
        debugPlot(plotTitle, true, true, false);
    throw AddPolygonError();
}

LineInfo* UnionCollector::checkLineInfo(int number, LineInfo* lic) const
{
    if (lic != nullptr)
        return lic;
    fail(__FILE__, __LINE__, "Null Lic",
         [&](Debug& d)
         {
             d.printg("Error (%d): A line information class was found to be null.\n", number);
             d.printg("Union Collector Id: %d\n", m_id);
             d.print("Comparer: ", m_comparer);
         });
}

void UnionCollector::debugPlot(const char* title, bool validateUnion, bool validateInput, bool withPoints) const
{
    std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
    if (!d->hasStream())
        return;
    d->printg("Union Collector Id: %d\n", m_id);
    d->print("Comparer: ", m_comparer);
    Plotter::Gnuplot gp(title);
    Plotter::Lines* treeLayer = gp.addLines("Tree", Plotter::rgba(0, 0, 1, 1), true);
    for (auto it = m_tree->linesBegin(); it != m_tree->linesEnd(); ++it)
        treeLayer->add(*it);
    if (m_input != nullptr)
    {
        Plotter::Lines* inputLayer = gp.addLines("Input", Plotter::rgba(1, 0, 0, 1), true);
        for (auto it = m_input->linesBegin(); it != m_input->linesEnd(); ++it)
            inputLayer->add(*it);
    }
    if (m_overlap->lineCount() > 0)
    {
        Plotter::Lines* overlapLayer = gp.addLines("Overlap", Plotter::rgba(0, 0.6, 0, 1), true);
        for (auto it = m_overlap->linesBegin(); it != m_overlap->linesEnd(); ++it)
            overlapLayer->add(*it);
    }
    if (const auto* eps = dynamic_cast<const epsilonDoubleComparer*>(&m_comparer))
    {
        Plotter::Errors* errors = gp.addErrors("Errors", eps->epsilon, Plotter::rgba(0.5, 0.5, 0.5, 1), false, true);
        for (auto it = m_tree->firstPoint(); it != m_tree->pointsEnd(); ++it)
            errors->add(*it);
    }
    if (withPoints)
    {
        Plotter::Points* pts = gp.addPoints("Points", Plotter::rgba(0, 0, 0, 1));
        for (auto it = m_tree->firstPoint(); it != m_tree->pointsEnd(); ++it)
            pts->add(*it);
    }
    gp.write(*d->stream());
#ifdef SV_PSO_VALIDATOR
    if (validateUnion)
        d->validate(m_tree.get(), m_comparer, m_rings != nullptr ? Debug::RingIdData : Debug::MarkerData, false, false,
                    "Union", __LINE__, __FILE__, 20);
    if (validateInput && m_input != nullptr)
        d->validate(m_input, m_comparer, Debug::AnyData, true, true, "Input", __LINE__, __FILE__, 20);
#else
    (void)validateUnion;
    (void)validateInput;
#endif
    d->flush();
}

void UnionCollector::applyChangeSets(const CLineSet* add, const LineInfoSet* remove)
{
    SV_ASSERT(!hasRings());
    std::vector<const BlackNode*> gone;
    removeAndAdd(std::vector<line>(add->begin(), add->end()), *remove, &markFactory(), nullptr, nullptr, gone);
}

std::set<RingId> UnionCollector::applyChangeSetsKeepingRings(const CLineSet* add, const LineInfoSet* remove)
{
    std::set<RingId> removedIds;
    std::vector<const BlackNode*> gone;
    removeAndAdd(std::vector<line>(add->begin(), add->end()), *remove, &ringFactory(), nullptr, &removedIds, gone);
    return removedIds;
}

void UnionCollector::removeAndAdd(const std::vector<line>& add, const LineInfoSet& remove, const PMQT::LineInfoFactory* factory,
                                  const ChangeDecider* decider, std::set<RingId>* removedIds,
                                  std::vector<const BlackNode*>& gone)
{
    // The vertices the removals take along (their last line goes): a vertex looked up before is
    // not used once it went, even where a new one took its place in memory.
    for (LineInfo* ln : remove)
    {
        if (removedIds != nullptr && hasRingId(ln))
            removedIds->insert(ringIdOf(ln));
        if (decider != nullptr)
            for (const BlackNode* v : {ln->m_node1, ln->m_node2})
                if (v->startingLines().size() + v->endingLines().size() == 1)
                    gone.push_back(v);
        m_changed->erase(ln);
        m_tree->removeLine(ln, true);
    }
    const auto usable = [&](const xy& p, BlackNode*& v)
    {
        return decider->unionVertexLookedUp(p, v) && v != nullptr &&
               std::find(gone.begin(), gone.end(), v) == gone.end();
    };
    for (const line& l : add)
    {
        BlackNode* a = nullptr;
        BlackNode* b = nullptr;
        LineInfo* ln = nullptr;
        if (decider != nullptr && usable(l.stP1, a) && usable(l.stP2, b))
            ln = m_tree->tryInsertLine(a, b, factory).first;
        else
            ln = m_tree->tryInsertLine(m_comparer, l, factory).first;
        if (ln != nullptr)
            m_changed->insert(ln);
    }
}

void UnionCollector::insertOverlapLine(const line& l)
{
    m_areaCalc.add(l.stP1, l.stP2);
    if (!m_trackOverlaps)
        return;
    const auto a = m_overlap->tryInsertPoint(m_comparer, l.stP1, nullptr);
    const auto b = m_overlap->tryInsertPoint(m_comparer, l.stP2, nullptr);
    if (a.first == nullptr || b.first == nullptr || a.first == b.first)
        return;
    auto counted = [](LineInfo* ln) -> int& { return static_cast<PMQT::LineInfoWithData<int>*>(ln)->data(); };
    if (!a.second && !b.second)
    {
        if (LineInfo* same = a.first->lineTo(b.first))
        {
            ++counted(same);
            return;
        }
        if (LineInfo* reverse = b.first->lineTo(a.first))
        {
            // Opposite overlap lines cancel.
            if (counted(reverse) < 2)
                m_overlap->removeLine(reverse, true);
            else
                --counted(reverse);
            return;
        }
    }
    const auto pair = m_overlap->tryInsertLine(a.first, b.first, &countFactory());
    if (!pair.second)
        SV_FAIL("pair.second");
}

void UnionCollector::removeOrphanInputPoints(const std::vector<xy>& added, const ChangeDecider* decider,
                                             std::vector<const BlackNode*>& gone)
{
    for (const xy& p : added)
    {
        BlackNode* v = nullptr;
        if (decider == nullptr || !decider->unionVertexLookedUp(p, v) || v == nullptr ||
            std::find(gone.begin(), gone.end(), v) != gone.end())
            v = m_tree->findPoint(m_comparer, p);
        if (v != nullptr && v->isOrphan())
        {
            gone.push_back(v);
            m_tree->removePoint(v);
        }
    }
}

bool UnionCollector::findSuitableFirst(const LineInfo* lic, const LineInfoSet& excluded, RingsInfo* rings) const
{
    if (!hasRingId(lic))
        SV_FAIL("lic->hasData<RingId>()");
    const RingId id = ringIdOf(lic);
    if (rings->first(id) != lic)
        SV_FAIL("rings->first(ringId) == lic");
    for (bool forward : {true, false})
    {
        for (LineInfo* l = lic->nextLine(forward, true); l != nullptr && l != lic && hasRingId(l) && ringIdOf(l) == id;
             l = l->nextLine(forward, true))
        {
            if (!excluded.contains(l))
            {
                rings->setFirst(id, l);
                return true;
            }
        }
    }
    rings->removeRing(id);
    return false;
}

void UnionCollector::clear()
{
    m_journal->clear();
    m_tree->clear();
    m_overlap->clear();
    m_areaCalc.m_area = 0.0;
    if (m_rings != nullptr)
        m_rings->clear(true);
    m_area = 0.0;
    m_total = 0.0;
    // What another union was handed covers nothing of this one.
    m_recentInputs.clear();
    m_recentPushed = false;
}

void UnionCollector::reset(const xy& centre, double width)
{
    clear();
    m_tree->setFootprint(centre, width);
}

std::unique_ptr<Tree> UnionCollector::takeTree(PMQT::TreeFactory* factory)
{
    const PMQT::TreeFactory plain;
    std::unique_ptr<Tree> old = std::move(m_tree);
    old->setDeltas(nullptr);
    m_tree = (factory != nullptr ? factory : &plain)->create(0);
    m_tree->setDeltas(m_journal.get());
    m_tree->setPointDeltas(old->pointDeltas());
    if (m_rings != nullptr)
        m_rings = std::make_unique<RingsInfo>(m_tree.get());
    clear();
    return old;
}

std::unique_ptr<CD::Deltas> UnionCollector::createKeyFrame() const
{
    auto frame = std::make_unique<CD::Deltas>();
    for (auto it = m_tree->linesBegin(); it != m_tree->linesEnd(); ++it)
        frame->recordAddLine(*it);
    frame->recordAreaChange(m_area);
    frame->recordTotal1Change(m_total);
    frame->recordCheck();
    return frame;
}

bool UnionCollector::loadWithDeltas(CD::Deltas* deltas)
{
    SV_ASSERT(deltas != __null);
    m_tree->clear();
    if (m_rings != nullptr)
        m_rings->clear(true);
    m_recentInputs.clear();
    m_recentPushed = false;
    clearJournal(m_journal.get());
    m_area = 0.0;
    m_total = 0.0;

    const auto check = deltas->findLast(CD::Check);
    if (check == deltas->end())
        return true;
    // An addition left unfinished at the end of a stored journal is dropped.
    const bool wasEnabled = deltas->isEnabled();
    deltas->setEnabled(true);
    deltas->erase(std::next(check), deltas->end());
    deltas->setEnabled(wasEnabled);

    // The stored lines come back exactly: matched by equal coordinates, not by the comparer, with
    // no vertex left over from a removed line, so later additions snap as they did before the store.
    const bool journalEnabled = m_journal->isEnabled();
    m_journal->setEnabled(false);
    const bool ok = m_tree->replayLines(*deltas, lineFactory());
    if (!ok)
        m_tree->clear();
    m_journal->setEnabled(journalEnabled);
    if (m_rings != nullptr)
        m_rings->rebuild();
    if (!ok)
        return false;

    bool found = false;
    const double area = lastValue(deltas, CD::AreaChange, found);
    if (found)
        m_area = area;
    const double total = lastValue(deltas, CD::Total1Change, found);
    if (found)
        m_total = total;
    return true;
}

bool UnionCollector::rewind()
{
    m_overlap->clear();
    m_areaCalc.m_area = 0.0;

    const auto check = m_journal->findLast(CD::Check);
    const auto stop = check == m_journal->end() ? m_journal->begin() : std::next(check);
    CD::Deltas undo;
    for (auto it = m_journal->end(); it != stop;)
    {
        --it;
        const CD::DeltaEntry* e = *it;
        switch (e->type())
        {
        case CD::AddPoint:
            undo.recordRemovePoint(static_cast<const CD::DeltaPointEntry*>(e)->point());
            break;
        case CD::RemovePoint:
            undo.recordAddPoint(static_cast<const CD::DeltaPointEntry*>(e)->point());
            break;
        case CD::AddLine:
            undo.recordRemoveLine(static_cast<const CD::DeltaLineEntry*>(e)->segment());
            break;
        case CD::RemoveLine:
            undo.recordAddLine(static_cast<const CD::DeltaLineEntry*>(e)->segment());
            break;
        case CD::ClearPoints:
        case CD::ClearLines:
        case CD::ClearAll:
            return false;
        default:
            break;
        }
    }
    const bool journalEnabled = m_journal->isEnabled();
    m_journal->setEnabled(true);
    m_journal->erase(stop, m_journal->end());
    m_journal->setEnabled(false);
    m_tree->processDeltas(m_comparer, &undo, lineFactory());
    m_journal->setEnabled(journalEnabled);
    if (m_rings != nullptr)
        m_rings->rebuild();

    bool found = false;
    const double area = lastValue(m_journal.get(), CD::AreaChange, found);
    if (found)
        m_area = area;
    const double total = lastValue(m_journal.get(), CD::Total1Change, found);
    if (found)
        m_total = total;
    m_tree->removeOrphans();
    return true;
}

} // namespace CompGeom::PolygonSetOps
