// The path maker of a spreader: each section throws onto a spread area behind the vehicle between a
// fore and an aft line. A section switched on adds its whole spread area; while it stays on only
// the band its fore line sweeps forward is added; back on after a short break, the ground it had
// already covered when it went off is left out.
#pragma once

#include "AgData/AppliedPaths_PathMaker.h"

namespace AppliedPaths
{

class SpreaderBoom : public BaseBoomPathMaker
{
public:
    SpreaderBoom(double backset, const std::vector<double>& widths, const std::vector<double>& backsets,
                 const std::vector<double>& aftDists, double smoothing, double impOffset);

    std::unique_ptr<CompGeom::PMQT::Tree> newPosition(const doubleComparer& comparer, const xy& position,
                                                      double heading,
                                                      const SwathManager::SectionsStatus& status) override;
    std::unique_ptr<CompGeom::PMQT::Tree> finishPath(const doubleComparer& comparer) override;
    void restartPath() override { m_first = true; }
    void dump() const override;
    int sectionCount() const override { return static_cast<int>(m_aftSections.size()); }
    BoomType boomType() const override { return SpreaderType; }

    void setup(const std::vector<double>& widths, const std::vector<double>& backsets,
               const std::vector<double>& aftDists, double smoothing, double impOffset);
    // Moves the inner corners of two neighbouring lines towards their width-weighted joint point.
    static void smoothJoin(double factor, double leftWidth, double rightWidth, line& left, line& right);

    const std::vector<line>& foreSections() const { return m_foreSections; }
    const std::vector<line>& aftSections() const { return m_aftSections; }

private:
    std::vector<xy> startRing(int a, int b) const;
    std::vector<xy> advanceRing(const std::vector<line>& fore, int a, int b) const;
    std::vector<xy> restartRing(const std::vector<line>& aft, const std::vector<line>& fore, int a, int b) const;
    void rememberOn(const std::vector<line>& aft, const std::vector<line>& fore, int a, int b);

    bool m_first = true;
    SwathManager::SectionsStatus m_prevStatus;
    SwathManager::SectionsStatus m_prevOnStatus;
    line m_prevBoom;
    std::vector<line> m_prevAft;
    std::vector<line> m_prevFore;
    std::vector<line> m_lastOnAft;
    std::vector<line> m_lastOnFore;
    double m_backset;
    double m_totalWidth = 0.0;
    double m_impOffset;
    std::vector<line> m_aftSections;
    std::vector<line> m_foreSections;
};

} // namespace AppliedPaths
