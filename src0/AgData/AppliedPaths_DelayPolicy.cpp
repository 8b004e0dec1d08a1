/*
 * Keeps pushed epochs in a deferred forest and moves them to the result forest once they are due
 * by count, age or distance. Each push first empties the result, then files the new epoch, then
 * releases from the front while the oldest is due, so order is kept and the loops can stop at the
 * first that is not. The time and distance policies hold a list of stamps beside the deferred
 * forest, one per epoch in the same order, and must add, remove and clear both together.
 */
#include "AgData/AppliedPaths_DelayPolicy.h"

#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace AppliedPaths
{

namespace
{
// Digits after the decimal point, passed to the %.*f formats below.
constexpr int iPrecision = 15;
}

void DelayPolicy::clearForests()
{
    m_result.clear();
    m_deferred.clear();
}

void DelayPolicy::clear()
{
    clearForests();
}

void DelayPolicy::moveFirstDeferredToResult()
{
    // Ownership passes from the front of one forest to the back of the other, which keeps push
    // order. The callers make sure that something is deferred.
    m_result.push_back(m_deferred.pop_front());
}

void DelayPolicy::releaseAll()
{
    // The deferred trees wait in a local forest, because clear() empties both member forests. With
    // A in the result and B, C deferred, A is dropped and the result becomes B, C.
    CompGeom::PMQT::Forest due;
    m_deferred.moveTo(&due);
    // The virtual call also resets a derived policy's stamps, which would otherwise outnumber the
    // deferred trees. For the distance policy it restarts the tally as well.
    clear();
    due.moveTo(&m_result);
}

void DelayPolicy::dumpSizes(const char* resultLabel, const char* deferredLabel) const
{
    std::printf("%s%d\n", resultLabel, static_cast<int>(m_result.size()));
    std::printf("%s%d\n", deferredLabel, static_cast<int>(m_deferred.size()));
}

void DelayPolicy::dump() const
{
    std::printf("DelayPolicy:\n");
    dumpSizes("  result size   = ", "  deferred size = ");
    std::fflush(stdout);
}

void NoDelay::push(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& /*position*/)
{
    // Done for a null epoch too, so the trees of the previous push are not united a second time.
    m_result.clear();
    if (epoch != nullptr)
        m_result.push_back(std::move(epoch));
}

void NoDelay::dump() const
{
    std::printf("NoDelay:\n");
    dumpSizes("  result size   = ", "  deferred size = ");
    std::fflush(stdout);
}

CountBasedDelay::CountBasedDelay(int count) : m_delayCount(std::max(count, 0)) {}

void CountBasedDelay::push(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& /*position*/)
{
    m_result.clear();
    // An empty placeholder keeps positions without area in the count.
    m_deferred.push_back(epoch != nullptr ? std::move(epoch) : std::make_unique<CompGeom::PMQT::Tree>());
    // With a count of 2 the first two pushes release nothing and the third releases the first;
    // with 0 an epoch leaves in its own push. Placeholders come out as well, so the result can
    // hold empty trees.
    for (int excess = static_cast<int>(m_deferred.size()) - m_delayCount; excess > 0; --excess)
        moveFirstDeferredToResult();
}

void CountBasedDelay::dump() const
{
    std::printf("CountBasedDelay:\n");
    dumpSizes("  result size   = ", "  deferred size = ");
    std::printf("  delay count   = %d\n", m_delayCount);
    std::fflush(stdout);
}

void DelayPolicy::pushSprayedAgo(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& position, double secondsAgo)
{
    // The age reaches push through this member and is zeroed afterwards, so a plain push counts
    // from now. A negative age becomes 0, which keeps stamps out of the future.
    m_sprayedAgo = std::max(0.0, secondsAgo);
    push(std::move(epoch), position);
    m_sprayedAgo = 0.0;
}

TimeBasedDelay::TimeBasedDelay(double delaySeconds) : m_delay(delaySeconds) {}

void TimeBasedDelay::push(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& /*position*/)
{
    // One reading stamps the new epoch and serves as "now" for the release test.
    const SvClock::MonoTime now = SvClock::now();
    m_result.clear();
    if (epoch != nullptr)
    {
        // Stamped when its ground was sprayed, and never before an earlier epoch's stamp.
        SvClock::MonoTime sprayed =
            now - std::chrono::duration_cast<SvClock::MonoTime::duration>(std::chrono::duration<double>(m_sprayedAgo));
        // The release loop looks only at the front, so stamps must not run backwards. After a
        // stamp of 100 s, a push at 101 s for ground sprayed 3 s ago would get 98 and is raised to
        // 100.
        if (!m_pushTimes.empty())
            sprayed = std::max(sprayed, m_pushTimes.back());
        m_pushTimes.push_back(sprayed);
        m_deferred.push_back(std::move(epoch));
    }
    // Runs for a null epoch too, so held epochs still come out while no new area is made.
    while (!m_deferred.empty())
    {
        const double elapsed = std::chrono::duration<double>(now - m_pushTimes.front()).count();
        // Strictly more than the delay: at 5 s, an age of exactly 5 s is still held.
        if (!(elapsed > m_delay))
            break;
        moveFirstDeferredToResult();
        m_pushTimes.pop_front();
    }
}

void TimeBasedDelay::clear()
{
    DelayPolicy::clear();
    // Left behind, old stamps would be paired with the epochs pushed next.
    m_pushTimes.clear();
}

void TimeBasedDelay::dump() const
{
    std::printf("TimeBasedDelay:\n");
    dumpSizes("  result size   = ", "  deferred size = ");
    std::printf("  delay         = %.*f s\n", iPrecision, m_delay);
    std::fflush(stdout);
}

DistanceBasedDelay::DistanceBasedDelay(double distance) : m_distance(distance) {}

void DistanceBasedDelay::push(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& position)
{
    m_result.clear();
    // The first position after construction or clear() has nothing to measure from and adds no
    // distance. Positions without an epoch still add theirs.
    if (m_haveLast)
        m_distanceTally += CompGeom::Primitives::dDistance(m_lastPosition, position);
    m_haveLast = true;
    m_lastPosition = position;
    if (epoch != nullptr)
    {
        // Stamped after the step to this position is added, so that step does not count for the
        // new epoch. With a distance of 5 m and positions 3 m apart, an epoch stamped 0 is held at
        // 3 and released at 6.
        m_pushTallies.push_back(m_distanceTally);
        m_deferred.push_back(std::move(epoch));
    }
    while (!m_deferred.empty())
    {
        if (!(m_distanceTally - m_pushTallies.front() > m_distance))
            break;
        moveFirstDeferredToResult();
        m_pushTallies.pop_front();
    }
}

void DistanceBasedDelay::clear()
{
    DelayPolicy::clear();
    m_pushTallies.clear();
    m_distanceTally = 0.0;
    // The old position may stay, as it is not read until a push has replaced it; the gap across a
    // clear() is thus not counted.
    m_haveLast = false;
}

void DistanceBasedDelay::dump() const
{
    std::printf("DistanceBasedDelay:\n");
    dumpSizes("  result size    = ", "  deferred size  = ");
    std::printf("  distance       = %.*f m\n", iPrecision, m_distance);
    std::printf("  distance tally = %.*f m\n", iPrecision, m_distanceTally);
    std::fflush(stdout);
}

} // namespace AppliedPaths
