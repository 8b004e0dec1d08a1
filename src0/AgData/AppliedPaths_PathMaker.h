// Path makers: they turn the stream of boom positions into epochs, each a tree holding the area the
// active sections swept since the previous position. Coordinates are metres of the working plane;
// the heading is a math angle. In the boom frame x points forward and y left; backsets are behind
// the reference position, offsets to the left; sections are numbered from the left and every line
// runs from its left end to its right end.
#pragma once

#include "AgData/AppliedPathsTypes.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Hardware/SectionsStatus.h"

#include <memory>
#include <utility>
#include <vector>

namespace CompGeom::PolygonSetOps
{
class EpochBuilder;
}

namespace AppliedPaths
{

class PathMaker
{
public:
    PathMaker() = default;
    virtual ~PathMaker() = default;
    PathMaker(const PathMaker&) = delete;
    PathMaker& operator=(const PathMaker&) = delete;

    // The epoch swept since the previous position, or null.
    virtual std::unique_ptr<CompGeom::PMQT::Tree> newPosition(const doubleComparer& comparer, const xy& position,
                                                              double heading,
                                                              const SwathManager::SectionsStatus& status) = 0;
    // The sections stop here: the epoch of the run still open at the last position, or null. The
    // carried section status is forgotten; geometry and path stay.
    virtual std::unique_ptr<CompGeom::PMQT::Tree> finishPath(const doubleComparer& comparer) = 0;
    // The next position starts a new path and sweeps nothing from the old one.
    virtual void restartPath() = 0;
    virtual void dump() const = 0;

    // Applies from the next position.
    void setMode(SwathManager::EOverlapMode mode) { m_mode = static_cast<int>(mode); }
    int mode() const { return m_mode; }

protected:
    int m_mode = SwathManager::Overlap50;
};

class NoPathMaker : public PathMaker
{
public:
    std::unique_ptr<CompGeom::PMQT::Tree> newPosition(const doubleComparer&, const xy&, double,
                                                      const SwathManager::SectionsStatus&) override
    {
        return nullptr;
    }
    std::unique_ptr<CompGeom::PMQT::Tree> finishPath(const doubleComparer&) override { return nullptr; }
    void restartPath() override {}
    void dump() const override;
};

class BaseBoomPathMaker : public PathMaker
{
public:
    using Ranges = std::vector<std::pair<int, int>>;

    BaseBoomPathMaker();
    ~BaseBoomPathMaker() override;

    void dump() const override;
    virtual int sectionCount() const { return 0; }
    virtual BoomType boomType() const = 0;

    // Both coordinates of a and b differ by at most factor times the comparer's tolerance.
    bool closeRange(const doubleComparer& comparer, const xy& a, const xy& b, double factor) const;
    // False while neither end moved beyond the still range. An end that did move little is not held
    // in place: held, it would stay behind for good while the boom turns slowly about it. Where the
    // sections' status changed, the run under the old status ends once it is wider than the
    // comparer's own tolerance; the new status's run starts there and, like any run, is swept once
    // past the still range: a sweep within the tolerance is no area to the store.
    bool boomMoved(const doubleComparer& comparer, const line& previous, const line& current,
                   bool statusChanged = false) const;
    // The boom's middle went from previous to last and now turns back towards where it came from:
    // a run carried on through the turn would end short of the furthest point the boom reached.
    static bool turnedBack(const line& previous, const line& last, const line& current);
    // The boom's own sections differ between the two: bits past them say nothing.
    bool sectionsDiffer(const SwathManager::SectionsStatus& a, const SwathManager::SectionsStatus& b) const;
    static line boomLine(const xy& position, double heading, double backset, double width, double offset);
    // Where a sweep's end point goes. A point that moved the way the far end of its line did, by no
    // more than the comparer tells from a point on the line it left, stays exactly where it was:
    // the store would take the sweep there for a triangle, and a sliver as long as the line would
    // go missing at every fix while that end creeps. Held, the point moves once it has gone
    // further, and the sweep from where it was covers what the triangles left out. A point going
    // the other way, behind a pivot within the line, is not held: its sweep is the triangle behind
    // the pivot.
    xy sweptTo(const doubleComparer& comparer, const xy& from, const xy& to, const line& fromLine,
               const line& toLine) const;
    static void placeSections(const xy& position, double heading, const std::vector<line>& lines,
                              std::vector<line>& out);
    SwathManager::SectionsStatus effectiveStatus(const SwathManager::SectionsStatus& previous,
                                                 const SwathManager::SectionsStatus& current) const;
    // Maximal runs of sections that are on, as (first, one past the last).
    static void onRanges(int count, const SwathManager::SectionsStatus& status, Ranges& out);

protected:
    // The builder of the next epoch, kept from position to position: its collector and trees
    // would otherwise be made and torn down at every fix. Rebuilt for another comparer.
    CompGeom::PolygonSetOps::EpochBuilder& epochBuilder(const doubleComparer& comparer);
    // The sections that are on, as runs, reused from position to position.
    Ranges m_runs;

    // The labelled value lines of the dumps.
    static void printBool(const char* label, bool b);
    void printMode(const char* label) const;
    static void printStatus(const char* label, const SwathManager::SectionsStatus& s);
    static void printLine(const char* label, const line& l);
    static void printDouble(const char* label, double d);
    static void printLines(const char* label, const std::vector<line>& v);
    static void printDoubles(const char* label, const std::vector<double>& v);

private:
    std::unique_ptr<CompGeom::PolygonSetOps::EpochBuilder> m_builder;
    const doubleComparer* m_builderComparer = nullptr;
};

// All sections on one line across the direction of travel, at one backset.
class StraightBoom : public BaseBoomPathMaker
{
public:
    StraightBoom(double backset, const std::vector<double>& widths, double impOffset);
    StraightBoom(double backset, const std::vector<float>& widths, double impOffset);
    StraightBoom(double backset, double totalWidth, unsigned sectionCount, double impOffset);

    std::unique_ptr<CompGeom::PMQT::Tree> newPosition(const doubleComparer& comparer, const xy& position,
                                                      double heading,
                                                      const SwathManager::SectionsStatus& status) override;
    std::unique_ptr<CompGeom::PMQT::Tree> finishPath(const doubleComparer& comparer) override;
    void restartPath() override { m_first = true; }
    void dump() const override;
    int sectionCount() const override { return static_cast<int>(m_ratios.size()); }
    BoomType boomType() const override { return StraightType; }

    void setup(const std::vector<double>& widths);
    // Point k of a boom line: its left end for 0, its right end from the section count on.
    xy sectionPoint(const line& boom, int k) const;

    const std::vector<double>& ratios() const { return m_ratios; }
    double totalWidth() const { return m_totalWidth; }

private:
    // Adds the sweeps of the runs of sections on from the sweeps' start to a boom line, which
    // becomes the start of the next.
    void appendRuns(CompGeom::PolygonSetOps::EpochBuilder*& builder, const doubleComparer& comparer, const line& to,
                    const SwathManager::SectionsStatus& on);
    void setStart(const line& boom);

    bool m_first = true;
    SwathManager::SectionsStatus m_prevStatus;
    line m_prevBoom;
    // The sweeps' start: the section points of m_prevBoom, each held where sweptTo holds it.
    std::vector<xy> m_prevPoints;
    std::vector<xy> m_toPoints;
    // The boom at the last position, which a run within the still range has not reached yet.
    line m_lastBoom;
    double m_backset;
    double m_totalWidth = 0.0;
    double m_impOffset;
    std::vector<double> m_ratios;
};

// Each section on its own line at its own backset. The boom line has no width: it serves only to
// tell whether the boom moved.
class StaggeredBoom : public BaseBoomPathMaker
{
public:
    StaggeredBoom(double backset, const std::vector<double>& widths, const std::vector<double>& backsets,
                  double impOffset);

    std::unique_ptr<CompGeom::PMQT::Tree> newPosition(const doubleComparer& comparer, const xy& position,
                                                      double heading,
                                                      const SwathManager::SectionsStatus& status) override;
    std::unique_ptr<CompGeom::PMQT::Tree> finishPath(const doubleComparer& comparer) override;
    void restartPath() override { m_first = true; }
    void dump() const override;
    int sectionCount() const override { return static_cast<int>(m_sections.size()); }
    BoomType boomType() const override { return StaggeredType; }

    void setup(const std::vector<double>& widths, const std::vector<double>& backsets, double impOffset);
    const std::vector<line>& sections() const { return m_sections; }

private:
    // Adds each section's sweep from the sweeps' start to its line in to, which becomes the start
    // of the next.
    void appendSections(CompGeom::PolygonSetOps::EpochBuilder*& builder, const doubleComparer& comparer,
                        const std::vector<line>& to, const SwathManager::SectionsStatus& on);

    bool m_first = true;
    SwathManager::SectionsStatus m_prevStatus;
    line m_prevBoom;
    // The sweeps' start: the section lines at m_prevBoom, each end held where sweptTo holds it.
    std::vector<line> m_prevSections;
    std::vector<line> m_toSections;
    // The boom at the last position, which a run within the still range has not reached yet.
    line m_lastBoom;
    std::vector<line> m_lastSections;
    double m_backset;
    double m_totalWidth = 0.0;
    double m_impOffset;
    std::vector<line> m_sections;
};

} // namespace AppliedPaths
