/*
 * Keeps track of which closed ring each line of a tree belongs to. The id is stored in the line's
 * own data, and RingsInfo maps each registered id to one line from which the ring can be walked.
 * After the tree has changed, the update walks from the changed lines, gives the rings they lie on
 * new ids and drops the old ones. Id 0 stands for no ring and is not registered. The puncture
 * handles at the end decide whether two points are close enough to count as near, with a fixed
 * tolerance or one that depends on the distance from a centre.
 */
#include "Geometry/PSO/CompGeom_PSO_Rings.h"

#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/Plot/Plotter.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace CompGeom::PolygonSetOps
{

using PMQT::LineInfo;
using PMQT::LineInfoWithData;

// Whether a line can carry an id depends on the type it was created as, so this is fixed for the
// life of the line.
bool hasRingId(const LineInfo* ln)
{
    return dynamic_cast<const LineInfoWithData<unsigned int>*>(ln) != nullptr;
}

RingId ringIdOf(const LineInfo* ln)
{
    const auto* d = dynamic_cast<const LineInfoWithData<unsigned int>*>(ln);
    // A line without id data and one whose id was reset both give 0; hasRingId tells them apart.
    return d == nullptr ? 0 : d->data();
}

void setRingId(LineInfo* ln, RingId id)
{
    auto* d = dynamic_cast<LineInfoWithData<unsigned int>*>(ln);
    SV_ASSERT(d != __null);
    d->data() = id;
}

bool hasMark(const LineInfo* ln)
{
    return dynamic_cast<const LineInfoWithData<bool>*>(ln) != nullptr;
}

bool markOf(const LineInfo* ln)
{
    const auto* d = dynamic_cast<const LineInfoWithData<bool>*>(ln);
    return d != nullptr && d->data();
}

// Unlike markOf, which reads a missing mark as false, this requires a line created with mark data.
void setMark(LineInfo* ln, bool mark)
{
    auto* d = dynamic_cast<LineInfoWithData<bool>*>(ln);
    SV_ASSERT(d != __null);
    d->data() = mark;
}

Ring::Ring(RingId id, LineInfo* first) : m_id(id), m_first(first)
{
    SV_ASSERT(first != __null);
}

void Ring::setFirst(LineInfo* lic)
{
    SV_ASSERT(lic != __null);
    m_first = lic;
}

RingsInfo::RingsInfo(PMQT::Tree* tree) : m_tree(tree) {}

LineInfo* RingsInfo::first(RingId id) const
{
    const auto it = m_rings.find(id);
    return it == m_rings.end() ? nullptr : it->second->first();
}

// Changes just the line from which the ring is entered; the ids on the lines stay as they are.
bool RingsInfo::setFirst(RingId id, LineInfo* lic)
{
    const auto it = m_rings.find(id);
    if (it == m_rings.end())
        return false;
    it->second->setFirst(lic);
    return true;
}

RingsInfo::const_iterator RingsInfo::addRing(RingId id, LineInfo* first)
{
    // Id 0 and an id already in use are refused, and the end iterator is returned.
    if (id == 0 || m_rings.count(id) != 0)
        return m_rings.end();
    const auto r = m_rings.emplace(id, std::make_unique<Ring>(id, first));
    // Removing a ring does not lower the highest id, so ids are not handed out again until
    // clear(true).
    if (id > m_maxId)
        m_maxId = id;
    return r.first;
}

// Forgets the registration only. The ring's lines keep the id they carry.
bool RingsInfo::removeRing(RingId id)
{
    const auto it = m_rings.find(id);
    if (it == m_rings.end())
        return false;
    m_rings.erase(it);
    return true;
}

void RingsInfo::clear(bool resetMaxId)
{
    m_rings.clear();
    if (resetMaxId)
        m_maxId = 0;
}

// Gives the whole ring through line the id curId and returns true, or returns false if this pass
// has already numbered it. With compId 7 and curId 8, a ring whose lines carry 3, 3, 0 and 5 ends
// up with 8 on each, rings 3 and 5 are dropped and ring 8 is registered.
bool RingsInfo::updateRing(const LineInfo* line, RingId compId, RingId curId)
{
    SV_ASSERT(curId > compId);
    SV_ASSERT(line != __null);
    SV_ASSERT(hasRingId(line));
    if (ringIdOf(line) > compId)
        return false;

    std::set<RingId> oldIds;
    LineInfo* current = const_cast<LineInfo*>(line);
    RingId previousId = ringIdOf(current);
    oldIds.insert(previousId);
    for (;;)
    {
        setRingId(current, curId);
        LineInfo* next = current->nextLine(true, true);
        // ringError throws, so the walk does not go on with a null line.
        if (next == nullptr)
            ringError(line, compId, curId, current, false);
        if (next == line)
            break;
        if (!hasRingId(next))
        {
            SV_FAIL("next->hasData<RingId>()");
        }
        const RingId id = ringIdOf(next);
        if (id != previousId)
        {
            // An id above compId was given in this pass, either to another ring or to a line of
            // this walk other than its start. Without this check a walk caught in such a loop
            // would not end.
            if (id > compId)
                ringError(line, compId, curId, next, true);
            oldIds.insert(id);
            previousId = id;
        }
        current = next;
    }
    // The old ids go only once the ring has closed. If a ring was split, the other part loses its
    // registration here as well, so it needs a line of its own among the changed ones.
    for (RingId id : oldIds)
        removeRing(id);
    addRing(curId, const_cast<LineInfo*>(line));
    return true;
}

// Writes a report and then throws in either case; callers rely on it not returning.
void RingsInfo::ringError(const LineInfo* line, RingId compId, RingId curId, const LineInfo* next, bool foreignId) const
{
    {
        std::unique_ptr<Debug> dbg(Debug::openDebugFile(__FILE__, __LINE__, -1));
        dbg->print("Current: ", line);
        dbg->printg("CompId:  %u\n", compId);
        dbg->printg("CurId:   %u\n", curId);
        if (foreignId)
            dbg->print("Next:    ", next);
        dbg->dumpTree("Ring Error", m_tree, true, true, m_tree->deltas(), true, false, false, false);
        if (dbg->hasStream())
        {
            Plotter::Gnuplot gp("Ring Error");
            plot(&gp, true, true);
            gp.write(*dbg->stream());
            dbg->flush();
        }
    }
    // A degenerate input can leave the border so; the addition that did it is refused and undone.
    if (foreignId)
        throw std::runtime_error("A ring ran into a line of another ring.");
    throw std::runtime_error("A ring did not close.");
}

void RingsInfo::updateRings(const PMQT::LineInfoSet& changed, const std::set<RingId>& removed)
{
    for (RingId id : removed)
        removeRing(id);
    // compId stays fixed for the whole pass while curId grows, which is how updateRing recognises
    // finished rings. With a highest id of 4, two changed rings become 5 and 6, and further
    // changed lines on them are skipped without using up an id.
    const RingId compId = m_maxId;
    RingId curId = m_maxId + 1;
    for (const LineInfo* ln : changed)
        if (updateRing(ln, compId, curId))
            ++curId;
}

void RingsInfo::updateRings(const PMQT::LineInfoSet& changed)
{
    updateRings(changed, std::set<RingId>());
}

void RingsInfo::rebuild()
{
    // The highest id is kept, so the new numbers lie above those used before.
    clear(false);
    // Ids left on the lines are forgotten first: after a full clear they may lie above the
    // highest id and would otherwise stay on the lines unregistered.
    for (auto it = m_tree->linesBegin(); it != m_tree->linesEnd(); ++it)
        if (hasRingId(it.lineInfo()))
            setRingId(it.lineInfo(), 0);
    // Tree line order, so the numbering follows where the rings lie, not when they were made.
    const RingId compId = m_maxId;
    RingId curId = m_maxId + 1;
    for (auto it = m_tree->linesBegin(); it != m_tree->linesEnd(); ++it)
        if (updateRing(it.lineInfo(), compId, curId))
            ++curId;
}

void RingsInfo::plot(Plotter::PlotterBase* plotter, bool firsts, bool points) const
{
    std::map<RingId, Plotter::Lines*> layers;
    Plotter::Lines* noId = nullptr;
    for (auto it = m_tree->linesBegin(); it != m_tree->linesEnd(); ++it)
    {
        LineInfo* ln = it.lineInfo();
        if (!hasRingId(ln))
        {
            if (noId == nullptr)
                noId = plotter->addLines("No Id", 0, true);
            noId->add(ln->m_line);
            continue;
        }
        const RingId id = ringIdOf(ln);
        auto layer = layers.find(id);
        if (layer == layers.end())
            layer = layers.emplace(id, plotter->addLines(std::to_string(id), 0, true)).first;
        layer->second->add(ln->m_line);
        // The first line of a ring is drawn a second time in a layer of its own, on top of its
        // ring's layer.
        if (firsts && first(id) == ln)
            plotter->addLines("First " + std::to_string(id), 0, true)->add(ln->m_line);
    }
    if (points)
    {
        Plotter::Points* pts = plotter->addPoints("Points", 0);
        for (auto it = m_tree->firstPoint(); it != m_tree->pointsEnd(); ++it)
            pts->add(*it);
    }
}

bool RingIdMatcher::isMatch(const LineInfo* ln) const
{
    // The data check matters for id 0, which ringIdOf also returns for lines without an id.
    return hasRingId(ln) && ringIdOf(ln) == m_id;
}

void NoPunctureHandle::print(Debug& debug) const
{
    debug.printg("No Puncturing\n");
}

bool ConstantPunctureHandle::isNear(const xy& a, const xy& b) const
{
    // The test is a square with its border included, not a circle: with a puncture of 0.5, a point
    // 0.5 off in both x and y is still near.
    return std::fabs(a.x - b.x) <= m_puncture && std::fabs(a.y - b.y) <= m_puncture;
}

void ConstantPunctureHandle::print(Debug& debug) const
{
    debug.printg("Contant Puncturing\n");
    debug.printg("  Puncture: %.15f\n", m_puncture);
}

double RadialPunctureHandle::toleranceAt(const xy& a) const
{
    const double dx = a.x - m_centre.x, dy = a.y - m_centre.y;
    // The ratio uses squared distances, so no root is needed and the tolerance changes slowly near
    // the centre. With punctures 1 and 3 and a squared far distance of 100, a point 5 away has t =
    // 0.25 and tolerance 1.5.
    const double t = (dx * dx + dy * dy) / m_farDistanceSquared;
    if (t <= 0.0)
        return m_centrePuncture;
    // Beyond the far distance the tolerance stays at the far value instead of being extrapolated.
    if (t >= 1.0)
        return m_farPuncture;
    return m_centrePuncture + (m_farPuncture - m_centrePuncture) * t;
}

bool RadialPunctureHandle::isNear(const xy& a, const xy& b) const
{
    // The tolerance is taken at a alone, so swapping the two points can change the answer.
    const double e = toleranceAt(a);
    return std::fabs(a.x - b.x) <= e && std::fabs(a.y - b.y) <= e;
}

void RadialPunctureHandle::print(Debug& debug) const
{
    debug.printg("Radial Puncturing\n");
    debug.print("  Center Point:     ", m_centre);
    debug.printg("  Center Puncture:  %.15f\n", m_centrePuncture);
    debug.printg("  Far Distance Sqr: %.15f\n", m_farDistanceSquared);
    debug.printg("  Far Puncture:     %.15f\n", m_farPuncture);
}

} // namespace CompGeom::PolygonSetOps
