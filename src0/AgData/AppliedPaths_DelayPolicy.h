// Delay policies: they hold the epochs of the path maker back until they are due (after a number of
// positions, a time or a distance travelled) and then hand them on, oldest first, to be united
// into the applied area. A policy owns every tree in its two forests; a released tree lives until
// the next push, clear or releaseAll, so whoever reads result() uses it at once.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/PMQT/CompGeom_PMQT_Forest.h"
#include "Tools/SvClock.h"

#include <list>
#include <memory>

namespace AppliedPaths
{

class DelayPolicy
{
public:
    DelayPolicy() = default;
    virtual ~DelayPolicy() = default;
    DelayPolicy(const DelayPolicy&) = delete;
    DelayPolicy& operator=(const DelayPolicy&) = delete;

    // epoch may be null: the position produced no area.
    virtual void push(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& position) = 0;
    // The same for ground sprayed secondsAgo: a hold by time counts from then.
    void pushSprayedAgo(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& position, double secondsAgo);
    virtual void clear();
    virtual void dump() const;

    // Every deferred epoch comes out now, in push order.
    void releaseAll();

    // Released by the last push or releaseAll, oldest first. The uniting changes the trees.
    CompGeom::PMQT::Forest& result() { return m_result; }
    const CompGeom::PMQT::Forest& result() const { return m_result; }
    const CompGeom::PMQT::Forest& deferred() const { return m_deferred; }

protected:
    void clearForests();
    void moveFirstDeferredToResult();
    void dumpSizes(const char* resultLabel, const char* deferredLabel) const;

    CompGeom::PMQT::Forest m_result;
    CompGeom::PMQT::Forest m_deferred;
    // Seconds since the ground of the epoch being pushed was sprayed.
    double m_sprayedAgo = 0.0;
};

class NoDelay : public DelayPolicy
{
public:
    void push(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& position) override;
    void dump() const override;
};

// An epoch comes out on the count-th push after its own; positions without area count too.
class CountBasedDelay : public DelayPolicy
{
public:
    // A negative count is taken as 0.
    explicit CountBasedDelay(int count);
    void push(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& position) override;
    void dump() const override;

    int delayCount() const { return m_delayCount; }

private:
    int m_delayCount;
};

// An epoch comes out at the first push made more than the delay after its own. Ages are read on
// the monotonic clock: the console steps the system clock to GPS time.
class TimeBasedDelay : public DelayPolicy
{
public:
    explicit TimeBasedDelay(double delaySeconds);
    void push(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& position) override;
    void clear() override;
    void dump() const override;

    double delay() const { return m_delay; }
    std::size_t pushTimeCount() const { return m_pushTimes.size(); }

private:
    std::list<SvClock::MonoTime> m_pushTimes;
    double m_delay;
};

// An epoch comes out once the path through the pushed positions has grown by more than the
// distance since its own push.
class DistanceBasedDelay : public DelayPolicy
{
public:
    explicit DistanceBasedDelay(double distance);
    void push(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& position) override;
    void clear() override;
    void dump() const override;

    double distance() const { return m_distance; }
    double distanceTally() const { return m_distanceTally; }
    std::size_t pushTallyCount() const { return m_pushTallies.size(); }

private:
    double m_distance;
    std::list<double> m_pushTallies;
    double m_distanceTally = 0.0;
    bool m_haveLast = false;
    xy m_lastPosition;
};

} // namespace AppliedPaths
