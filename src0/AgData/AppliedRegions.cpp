/*
 * Builds up the covered ground of a job in levels, each a polygon union. A fix passes through the
 * path maker, which yields an epoch, then through the delay policy, and the epochs the policy
 * gives back are united into level 0, whose overlap feeds the level above and so on. Fixes need
 * both a path maker and a delay policy, while addEpoch and addEpochs go straight to the union. At
 * the end of a path, vFlushPath comes before vReleaseDelayedEpochs, because the flushed epoch is
 * itself handed to the policy.
 */
#include "AgData/AppliedRegions.h"

#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <utility>

namespace AppliedRegions
{

namespace
{
// Time one epoch may take to unite before it is reported.
constexpr double dMaxAddSeconds = 0.2;
} // namespace

AppliedRegions::AppliedRegions(AppliedPaths::DelayPolicy* delayPolicy, AppliedPaths::PathMaker* pathMaker,
                               const doubleComparer* comparer, unsigned count, bool trackRings)
    : m_comparer(comparer), m_appliedCount(count == 0 ? 1U : count), m_delayPolicy(delayPolicy), m_pathMaker(pathMaker)
{
    SV_ASSERT(comparer != nullptr);
    m_applied.reserve(m_appliedCount);
    // Runs to m_appliedCount and not to count, which may be 0: unite relies on level 0 being
    // there.
    for (unsigned i = 0; i < m_appliedCount; ++i)
    {
        auto c =
            std::make_unique<CompGeom::PolygonSetOps::UnionCollector>(*m_comparer, static_cast<int>(i), trackRings);
        c->journal()->setEnabled(true);
        // The last level keeps no overlap: nothing would read it.
        c->setTrackOverlaps(i + 1 < m_appliedCount);
        c->setSimplifyStraightLines(true);
        c->setRemoveSlivers(true);
        c->setDeltaLimitCheck(false);
        // Level 0 holds what was sprayed: a hole its own snapping closed in is filled.
        if (i == 0)
            c->setFillCoveredHoles(kCoveredHoleAdditions);
        m_applied.push_back(std::move(c));
    }
}

AppliedRegions::AppliedRegions(const doubleComparer* comparer, unsigned count, bool trackRings)
    : AppliedRegions(nullptr, nullptr, comparer, count, trackRings)
{
}

AppliedRegions::~AppliedRegions() = default;

void AppliedRegions::checkIndex(std::size_t index) const
{
    SV_ASSERT(m_appliedCount > index);
}

CompGeom::PolygonSetOps::UnionCollector* AppliedRegions::collector(std::size_t index) const
{
    // The per-level methods reach their collector through here, so this one range check covers
    // them.
    checkIndex(index);
    return m_applied[index].get();
}

void AppliedRegions::setDeltaLimitCheck(bool check)
{
    for (const auto& c : m_applied)
        c->setDeltaLimitCheck(check);
}

void AppliedRegions::newPosition(const xy& position, double value, const SwathManager::SectionsStatus& status,
                                 double sprayedAgo)
{
    if (m_pathMaker == nullptr)
    {
        std::printf("May not call the newPosition method without first supplying the ");
        std::printf("AppliedRegions with a valid non-null PathMaker object.\n");
        std::fflush(stdout);
    }
    SV_ASSERT(m_pathMaker != __null);
    // Kept for vFlushPath, which has no fix of its own and hands over the last epoch under this
    // position.
    m_havePosition = true;
    m_lastPosition = position;
    addDelayedEpoch(m_pathMaker->newPosition(*m_comparer, position, value, status), position, sprayedAgo);
}

void AppliedRegions::addDelayedEpoch(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& position,
                                     double sprayedAgo)
{
    if (m_delayPolicy == nullptr)
    {
        std::printf("May not call the addDelayedEpoch method without first supplying the ");
        std::printf("AppliedRegions with a valid non-null DelayPolicy object.\n");
        std::fflush(stdout);
    }
    SV_ASSERT(m_delayPolicy != __null);
    // The push comes before result() is read, so that an epoch which need not wait can be united
    // in this same call.
    m_delayPolicy->pushSprayedAgo(std::move(epoch), position, sprayedAgo);
    addEpochs(m_delayPolicy->result());
}

void AppliedRegions::addEpoch(std::unique_ptr<CompGeom::PMQT::Tree> epoch)
{
    SV_ASSERT(epoch != __null);
    unite(*epoch);
}

// Each level takes in the overlap of the one below. An epoch over ground covered twice already
// adds no new ground to levels 0 and 1, but comes out of each as overlap and is new ground in
// level 2. The cascade ends at a level without overlap, at the last level or at a refusal.
void AppliedRegions::unite(CompGeom::PMQT::Tree& epoch)
{
    if (epoch.lineCount() == 0)
        return;
    // Read on every fix: the monotonic clock takes no system call, and it counts this addition's
    // time alone, not the other threads' as the process's usage would.
    const SvClock::MonoTime start = SvClock::now();
    // The collector snaps its input onto the union, so the epoch changes.
    m_applied[0]->addPolygons(&epoch);
    // A refusal at level 0 ends the loop before it starts, since an epoch that level 0 does not
    // hold must not count further up.
    for (unsigned i = 1; i < m_appliedCount && !m_applied[i - 1]->lastAdditionRefused(); ++i)
    {
        CompGeom::PMQT::Tree* overlap = m_applied[i - 1]->overlap();
        if (overlap->lineCount() == 0)
            break;
        m_applied[i]->addPolygons(overlap, m_applied[i - 1]->totalArea());
        // With a refusal at i = 2 the loop below undoes level 1 and then level 0; level 2 took
        // nothing in and is left alone.
        if (m_applied[i]->lastAdditionRefused())
        {
            // A level that took the epoch while the next refused its overlap would count ground
            // twice over that no level above holds: the epoch goes from every level.
            for (unsigned k = i; k-- > 0;)
                m_applied[k]->undoLastAddition();
            if (std::ostream* con = CompGeom::PolygonSetOps::Debug::consoleStream())
                *con << "$DUDO,ERR,Applied regions: an epoch was refused at level " << i
                     << ", the levels below keep their coverage as it was\n"
                     << std::flush;
            break;
        }
    }
    // Measures the whole cascade, an undo included. Going over the limit is only reported and
    // changes nothing in the levels.
    const double spent = std::chrono::duration<double>(SvClock::now() - start).count();
    if (spent > dMaxAddSeconds)
    {
        using CompGeom::PolygonSetOps::Debug;
        std::unique_ptr<Debug> out(Debug::createOnDebugStream(-1));
        if (out->hasStream())
            out->printg("Warning: addEpoch took %.3f seconds to add data.\n", spent);
        std::unique_ptr<Debug> log(Debug::openDebugFile(__FILE__, __LINE__, -1));
        if (log && log->hasStream())
        {
            log->printg("Warning: addEpoch took %.3f seconds to add data.\n", spent);
            log->printg("Maximum allowed is time to add data is %.3f seconds.\n", dMaxAddSeconds);
        }
    }
}

void AppliedRegions::addEpochs(CompGeom::PMQT::Forest& forest)
{
    // Each tree runs through the whole cascade before the next one, so two trees of one forest
    // that share ground count there as overlap.
    for (CompGeom::PMQT::Tree* t : forest)
        unite(*t);
}

void AppliedRegions::vFlushPath()
{
    // Before the first fix there is no position to hand over. After it, the finished epoch goes
    // through the delay policy like one from a fix, with sprayedAgo at 0, and may be held back
    // there.
    if (!m_havePosition)
        return;
    addDelayedEpoch(m_pathMaker->finishPath(*m_comparer), m_lastPosition);
}

void AppliedRegions::vReleaseDelayedEpochs()
{
    // Without a policy no epoch is held back, so there is nothing to unite.
    if (m_delayPolicy == nullptr)
        return;
    m_delayPolicy->releaseAll();
    addEpochs(m_delayPolicy->result());
}

// Unites nothing: to keep epochs that still wait in the policy, call vReleaseDelayedEpochs first.
// The policy and the path maker may both be null here, so clearAll also works on an object that
// was given neither.
void AppliedRegions::resetPath()
{
    if (m_delayPolicy != nullptr)
        m_delayPolicy->clear();
    if (m_pathMaker != nullptr)
        m_pathMaker->restartPath();
}

void AppliedRegions::clearAll()
{
    // Goes through clearApplied so that each level's journal gets its own complete clear.
    for (unsigned i = 0; i < m_appliedCount; ++i)
        clearApplied(i);
    resetPath();
}

const CompGeom::PMQT::Forest& AppliedRegions::delayedEpochs() const
{
    SV_ASSERT(m_delayPolicy != __null);
    return m_delayPolicy->deferred();
}

const CompGeom::PolygonSetOps::UnionCollector& AppliedRegions::applied(std::size_t index) const
{
    return *collector(index);
}

double AppliedRegions::appliedArea(std::size_t index) const
{
    return collector(index)->area();
}

double AppliedRegions::appliedAreaTotal(std::size_t index) const
{
    return collector(index)->total();
}

bool AppliedRegions::empty(std::size_t index) const
{
    return collector(index)->empty();
}

CompGeom::Primitives::SBoundingBox AppliedRegions::region(std::size_t index) const
{
    return collector(index)->tree()->region();
}

bool AppliedRegions::containsPoint(std::size_t index, const xy& point) const
{
    return collector(index)->containsPoint(point);
}

CompGeom::Primitives::ESide AppliedRegions::sideOfFirstLeftLine(std::size_t index, const xy& point) const
{
    return collector(index)->sideOfFirstLeftLine(point);
}

CompGeom::PMQT::BorderLine AppliedRegions::firstLineLeftOf(std::size_t index, const xy& point) const
{
    return collector(index)->firstLineLeftOf(point);
}

CompGeom::PMQT::BorderLine AppliedRegions::nearestLineTo(std::size_t index, const xy& point) const
{
    return CompGeom::PMQT::BorderLine(collector(index)->nearestLineTo(point));
}

CompGeom::PMQT::LineIterator AppliedRegions::appliedLinesBegin(std::size_t index) const
{
    return collector(index)->linesBegin();
}

CompGeom::PMQT::LineIterator AppliedRegions::appliedLinesEnd(std::size_t index) const
{
    return collector(index)->linesEnd();
}

// The result is a snapshot: contours hold copies of the line points, so later additions to the
// level do not show in it.
std::unique_ptr<Contours::ContourList> AppliedRegions::contours(std::size_t index) const
{
    return std::make_unique<Contours::ContourList>(collector(index)->tree());
}

std::unique_ptr<Contours::ContourList> AppliedRegions::contours(std::size_t index,
                                                                const CompGeom::Primitives::SBoundingBox& box) const
{
    return std::make_unique<Contours::ContourList>(collector(index)->tree(), box);
}

void AppliedRegions::clearApplied(std::size_t index)
{
    CompGeom::PolygonSetOps::UnionCollector* c = collector(index);
    c->clear();
    // The clear leaves a ClearLines record; without zero areas and a Check after it a reader would
    // drop it as an unfinished step and bring the cleared coverage back.
    CompGeom::Deltas::Deltas* journal = c->journal();
    if (journal->isEnabled())
    {
        journal->recordAreaChange(0.0);
        journal->recordTotal1Change(0.0);
        journal->recordCheck();
    }
}

std::size_t AppliedRegions::byteSize(std::size_t index) const
{
    return static_cast<std::size_t>(versionSize()) + static_cast<std::size_t>(SerialFormat_01_00::headerSize()) +
           collector(index)->journal()->serializedSize();
}

} // namespace AppliedRegions
