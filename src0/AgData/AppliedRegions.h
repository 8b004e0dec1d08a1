// The applied area of a job as polygon unions, one per coverage level: level 0 is the ground covered
// at least once, level 1 at least twice, and so on. Per fix the path maker makes the epoch swept
// since the last fix, the delay policy holds it back or releases older ones, and every released
// epoch is united into level 0; what fell on ground already covered cascades into the next level.
// Every change of a level is journalled, so the level's file (AppliedRegionsSerial.h) grows by
// increments between key frames.
#pragma once

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/AppliedRegionsContours.h"
#include "Hardware/SectionsStatus.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace AppliedRegions
{

class AppliedRegions
{
public:
    // The additions whose input a hole in level 0 may lie under: the few sweeps along one line that
    // close it in.
    static constexpr std::size_t kCoveredHoleAdditions = 8;

    // A count of 0 is taken as 1. The comparer, the policy and the path maker are not owned.
    AppliedRegions(AppliedPaths::DelayPolicy* delayPolicy, AppliedPaths::PathMaker* pathMaker,
                   const doubleComparer* comparer, unsigned count, bool trackRings);
    AppliedRegions(const doubleComparer* comparer, unsigned count, bool trackRings);
    ~AppliedRegions();
    AppliedRegions(const AppliedRegions&) = delete;
    AppliedRegions& operator=(const AppliedRegions&) = delete;

    void setDelayPolicy(AppliedPaths::DelayPolicy* policy) { m_delayPolicy = policy; }
    void setPathMaker(AppliedPaths::PathMaker* maker) { m_pathMaker = maker; }
    void setDeltaLimitCheck(bool check);

    // Per-fix recording. value is the travel heading, handed to the path maker as it is.
    // sprayedAgo: seconds since the boom was at the position, for a fix recorded late.
    void newPosition(const xy& position, double value, const SwathManager::SectionsStatus& status,
                     double sprayedAgo = 0.0);
    // Hands the epoch to the delay policy (null: the position produced no area) and unites what
    // the policy releases.
    void addDelayedEpoch(std::unique_ptr<CompGeom::PMQT::Tree> epoch, const xy& position, double sprayedAgo = 0.0);
    // Unites the epoch at once, past the delay policy, and drops it.
    void addEpoch(std::unique_ptr<CompGeom::PMQT::Tree> epoch);
    // Unites every tree of the forest; the uniting snaps the trees onto the union, they stay the forest's.
    void addEpochs(CompGeom::PMQT::Forest& forest);
    void vFlushPath();
    void vReleaseDelayedEpochs();
    void resetPath();
    void clearAll();
    // Sprayed but not yet united; needs a delay policy.
    const CompGeom::PMQT::Forest& delayedEpochs() const;

    // Per level; the index must be below count().
    const CompGeom::PolygonSetOps::UnionCollector& applied(std::size_t index) const;
    double appliedArea(std::size_t index) const;
    double appliedAreaTotal(std::size_t index) const;
    bool empty(std::size_t index) const;
    CompGeom::Primitives::SBoundingBox region(std::size_t index) const;
    bool containsPoint(std::size_t index, const xy& point) const;
    bool containsPoint(const xy& point) const { return containsPoint(0, point); }
    CompGeom::Primitives::ESide sideOfFirstLeftLine(std::size_t index, const xy& point) const;
    CompGeom::PMQT::BorderLine firstLineLeftOf(std::size_t index, const xy& point) const;
    CompGeom::PMQT::BorderLine nearestLineTo(std::size_t index, const xy& point) const;
    CompGeom::PMQT::LineIterator appliedLinesBegin(std::size_t index) const;
    CompGeom::PMQT::LineIterator appliedLinesEnd(std::size_t index) const;
    std::unique_ptr<Contours::ContourList> contours(std::size_t index) const;
    std::unique_ptr<Contours::ContourList> contours(std::size_t index,
                                                    const CompGeom::Primitives::SBoundingBox& box) const;
    // Empties the level and journals the clear as a complete step, so that it survives a reload.
    void clearApplied(std::size_t index);
    // Bytes of a file holding the version block, the header and the level's pending journal.
    std::size_t byteSize(std::size_t index) const;

    unsigned count() const { return m_appliedCount; }
    bool havePosition() const { return m_havePosition; }
    const xy& lastPosition() const { return m_lastPosition; }
    AppliedPaths::DelayPolicy* delayPolicy() const { return m_delayPolicy; }
    AppliedPaths::PathMaker* pathMaker() const { return m_pathMaker; }
    CompGeom::PolygonSetOps::UnionCollector* collector(std::size_t index) const;

    // The file form of a level: version block, header, journal. See AppliedRegionsSerial.h.
    static std::unique_ptr<std::uint8_t[]> versionToBuffer(const char* version);
    static bool versionFromBuffer(const std::uint8_t* buffer, char* version);
    static int validateVersionFormat();
    int versionSize() const;
    bool bVersionEquals(const char* a, const char* b) const;
    template <class OutIt> void serializeKeyFrame(std::size_t index, OutIt out) const;
    template <class OutIt> void serializePendingDeltas(std::size_t index, OutIt out);
    template <class InIt> void unserialize(std::size_t index, InIt begin, InIt end, bool tolerant, bool keepJournal);
    template <class InIt>
    static void readHeader(InIt begin, InIt end, short* zone, bool* north, xy* centre, double* width, double* height,
                           char* version);

private:
    void checkIndex(std::size_t index) const;
    void unite(CompGeom::PMQT::Tree& epoch);

    const doubleComparer* m_comparer;
    unsigned m_appliedCount;
    std::vector<std::unique_ptr<CompGeom::PolygonSetOps::UnionCollector>> m_applied;
    AppliedPaths::DelayPolicy* m_delayPolicy;
    AppliedPaths::PathMaker* m_pathMaker;
    bool m_havePosition = false;
    xy m_lastPosition;
};

} // namespace AppliedRegions

#include "AgData/AppliedRegionsSerial.h"
