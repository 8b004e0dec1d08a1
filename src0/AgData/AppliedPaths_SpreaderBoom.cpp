/*
 * Builds the spread area of sections that each cover the ground between a fore line and an aft
 * line behind it. The first position with a section on adds that whole area; afterwards a section
 * that stays on adds only the strip between its previous and present fore lines, and one that
 * comes on again is joined to what it last spread. setup prepares the lines in the boom frame, and
 * newPosition places them, picks the ring for each run of sections and returns the tree at once.
 * Previous lines, last lines while on and two statuses carry over between calls.
 */
#include "AgData/AppliedPaths_SpreaderBoom.h"

#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tools.h"
#include "Geometry/PSO/CompGeom_PSO_EpochBuilder.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cstdio>

namespace AppliedPaths
{

SpreaderBoom::SpreaderBoom(double backset, const std::vector<double>& widths, const std::vector<double>& backsets,
                           const std::vector<double>& aftDists, double smoothing, double impOffset)
    : m_backset(backset), m_impOffset(impOffset)
{
    setup(widths, backsets, aftDists, smoothing, impOffset);
}

// Draws the facing ends of two neighbours towards their width-weighted mean; from a factor of 1 up
// they meet there. With widths 3 and 1 and ends at x = -1 and -2, the mean is -1.25, and a factor
// of 0.5 moves the ends to -1.125 and -1.625. The mean is taken before either end moves. A zero
// width leaves both ends alone.
void SpreaderBoom::smoothJoin(double factor, double leftWidth, double rightWidth, line& left, line& right)
{
    if (!(factor > 0.0) || leftWidth == 0.0 || rightWidth == 0.0)
        return;
    const double f = std::min(factor, 1.0);
    const xy m = (right.stP1 * rightWidth + left.stP2 * leftWidth) * (1.0 / (leftWidth + rightWidth));
    left.stP2 = left.stP2 + (m - left.stP2) * f;
    right.stP1 = right.stP1 + (m - right.stP1) * f;
}

// Places the aft line behind the fore line by the section's aft distance: m_backset 1, section
// backset 0.5 and aft distance 4 give x = -1.5 and -5.5. The three lists must be of equal length.
void SpreaderBoom::setup(const std::vector<double>& widths, const std::vector<double>& backsets,
                         const std::vector<double>& aftDists, double smoothing, double impOffset)
{
    const std::size_t size = widths.size();
    SV_ASSERT(backsets.size() == size);
    SV_ASSERT(aftDists.size() == size);
    m_foreSections.clear();
    m_aftSections.clear();
    if (size == 0)
        return;
    double y = impOffset;
    for (double w : widths)
        y += w / 2.0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const double xf = -m_backset - backsets[i];
        const double xa = xf - aftDists[i];
        m_foreSections.emplace_back(xy(xf, y), xy(xf, y - widths[i]));
        m_aftSections.emplace_back(xy(xa, y), xy(xa, y - widths[i]));
        y -= widths[i];
    }
    if (smoothing > 0.0 && size >= 2)
    {
        // Each join moves only the two ends that face each other, so no join alters the input of
        // another and their order does not matter.
        for (std::size_t i = 1; i < size; ++i)
        {
            smoothJoin(smoothing, widths[i - 1], widths[i], m_foreSections[i - 1], m_foreSections[i]);
            smoothJoin(smoothing, widths[i - 1], widths[i], m_aftSections[i - 1], m_aftSections[i]);
        }
    }
}

// Goes along the fore lines from right to left and back along the aft lines from left to right, so
// the outline does not cross itself. It reads the stored previous lines, which must be placed
// first.
std::vector<xy> SpreaderBoom::startRing(int a, int b) const
{
    std::vector<xy> ring;
    for (int i = b - 1; i >= a; --i)
    {
        ring.push_back(m_prevFore[static_cast<std::size_t>(i)].stP2);
        ring.push_back(m_prevFore[static_cast<std::size_t>(i)].stP1);
    }
    for (int i = a; i < b; ++i)
    {
        ring.push_back(m_prevAft[static_cast<std::size_t>(i)].stP1);
        ring.push_back(m_prevAft[static_cast<std::size_t>(i)].stP2);
    }
    return ring;
}

// The back edge is the previous fore line: the ground behind it was added by earlier epochs, so
// the aft lines are not needed.
std::vector<xy> SpreaderBoom::advanceRing(const std::vector<line>& fore, int a, int b) const
{
    std::vector<xy> ring;
    for (int i = b - 1; i >= a; --i)
    {
        ring.push_back(fore[static_cast<std::size_t>(i)].stP2);
        ring.push_back(fore[static_cast<std::size_t>(i)].stP1);
    }
    for (int i = a; i < b; ++i)
    {
        ring.push_back(m_prevFore[static_cast<std::size_t>(i)].stP1);
        ring.push_back(m_prevFore[static_cast<std::size_t>(i)].stP2);
    }
    return ring;
}

// The front edge is the present fore line; the back edge is chosen section by section. It needs
// the last-on lines from before this position, so rememberOn must run after it.
std::vector<xy> SpreaderBoom::restartRing(const std::vector<line>& aft, const std::vector<line>& fore, int a,
                                          int b) const
{
    using CompGeom::PMQT::eSideOfLine;
    using CompGeom::Primitives::Left;
    std::vector<xy> ring;
    for (int i = b - 1; i >= a; --i)
    {
        ring.push_back(fore[static_cast<std::size_t>(i)].stP2);
        ring.push_back(fore[static_cast<std::size_t>(i)].stP1);
    }
    for (int i = a; i < b; ++i)
    {
        const std::size_t k = static_cast<std::size_t>(i);
        const line& ca = aft[k];
        const line& cf = fore[k];
        const line& la = m_lastOnAft[k];
        const line& lf = m_lastOnFore[k];
        // Recently on: its last fore line still lies within the current spread area, same way round.
        const bool recent = CompGeom::Primitives::bSameDirection(ca, lf) &&
                            (CompGeom::Primitives::bPointInQuadrilateral(lf.stP1, ca.stP1, ca.stP2, cf.stP2, cf.stP1) ||
                             CompGeom::Primitives::bPointInQuadrilateral(lf.stP2, ca.stP1, ca.stP2, cf.stP2, cf.stP1));
        // Nothing spread lately lies within reach, so the section takes its whole area, back to
        // the present aft line.
        if (!recent)
        {
            ring.push_back(ca.stP1);
            ring.push_back(ca.stP2);
        }
        else if (i == a)
        {
            // The edge is drawn from fore to aft, so its left is the side towards the section. A
            // last aft corner there means the earlier area stopped short of this edge, and the
            // detour by the present aft corner takes in the strip between.
            if (eSideOfLine(la.stP1, line(cf.stP1, ca.stP1)) == Left)
            {
                ring.push_back(ca.stP1);
                ring.push_back(la.stP1);
            }
            ring.push_back(lf.stP1);
            ring.push_back(lf.stP2);
        }
        else if (i == b - 1)
        {
            ring.push_back(lf.stP1);
            ring.push_back(lf.stP2);
            if (eSideOfLine(ca.stP2, line(lf.stP1, la.stP1)) == Left)
            {
                ring.push_back(la.stP2);
                ring.push_back(ca.stP2);
            }
        }
        else
        {
            ring.push_back(lf.stP1);
            ring.push_back(lf.stP2);
        }
    }
    return ring;
}

void SpreaderBoom::rememberOn(const std::vector<line>& aft, const std::vector<line>& fore, int a, int b)
{
    for (int i = a; i < b; ++i)
    {
        const std::size_t k = static_cast<std::size_t>(i);
        m_lastOnAft[k] = aft[k];
        m_lastOnFore[k] = fore[k];
    }
}

std::unique_ptr<CompGeom::PMQT::Tree> SpreaderBoom::newPosition(const doubleComparer& comparer, const xy& position,
                                                                double heading,
                                                                const SwathManager::SectionsStatus& status)
{
    Ranges runs;
    if (m_first)
    {
        // The path starts at the first position with some section on.
        if (status.isAll(false))
            return nullptr;
        placeSections(position, heading, m_aftSections, m_prevAft);
        placeSections(position, heading, m_foreSections, m_prevFore);
        // Gives both last-on lists one entry per section, which restartRing and rememberOn index
        // without a check.
        m_lastOnAft = m_prevAft;
        m_lastOnFore = m_prevFore;
        m_prevBoom = boomLine(position, heading, m_backset, m_totalWidth, m_impOffset);
        m_prevStatus = status;
        m_prevOnStatus = status;
        m_first = false;
        CompGeom::PolygonSetOps::EpochBuilder& builder = epochBuilder(comparer);
        onRanges(sectionCount(), status, runs);
        for (const auto& [a, b] : runs)
            builder.appendRing(startRing(a, b));
        return std::unique_ptr<CompGeom::PMQT::Tree>(builder.takeTree(nullptr));
    }

    const line current = boomLine(position, heading, m_backset, m_totalWidth, m_impOffset);
    if (!boomMoved(comparer, m_prevBoom, current, sectionsDiffer(status, m_prevStatus)))
    {
        m_prevStatus = effectiveStatus(m_prevStatus, status);
        return nullptr;
    }
    std::vector<line> aft;
    std::vector<line> fore;
    placeSections(position, heading, m_aftSections, aft);
    placeSections(position, heading, m_foreSections, fore);
    const SwathManager::SectionsStatus effective = effectiveStatus(m_prevStatus, status);
    if (effective.isAll(false))
    {
        // The previous lines move on, but the last-on lines stay, so restartRing can still find
        // where a section stopped.
        m_prevBoom = current;
        m_prevStatus = status;
        m_prevOnStatus = effective;
        m_prevAft = std::move(aft);
        m_prevFore = std::move(fore);
        return nullptr;
    }

    CompGeom::PolygonSetOps::EpochBuilder& builder = epochBuilder(comparer);
    // The two run lists do not overlap. With 0, 1 and 2 on before and 1, 2 and 3 now, section 3
    // restarts, 1 and 2 advance, and 0 adds nothing.
    onRanges(sectionCount(), effective.bitAndNot(m_prevOnStatus), runs);
    for (const auto& [a, b] : runs)
    {
        builder.appendRing(restartRing(aft, fore, a, b));
        rememberOn(aft, fore, a, b);
    }
    onRanges(sectionCount(), m_prevOnStatus.bitAnd(effective), runs);
    for (const auto& [a, b] : runs)
    {
        builder.appendRing(advanceRing(fore, a, b));
        rememberOn(aft, fore, a, b);
    }
    m_prevBoom = current;
    // Two statuses are kept: the received one feeds the next overlap decision, the effective one
    // records which sections really spread and may advance.
    m_prevStatus = status;
    m_prevOnStatus = effective;
    // Replaced last, because advanceRing reads the previous fore lines.
    m_prevAft = std::move(aft);
    m_prevFore = std::move(fore);
    return std::unique_ptr<CompGeom::PMQT::Tree>(builder.takeTree(nullptr));
}

// Clearing the on status sends sections through restartRing at the next spread, so no strip is
// drawn across the gap from the old fore line. The stored lines stay for that purpose.
std::unique_ptr<CompGeom::PMQT::Tree> SpreaderBoom::finishPath(const doubleComparer&)
{
    // Every position's spread is added as it comes: no run is left open.
    m_prevStatus = SwathManager::SectionsStatus();
    m_prevOnStatus = SwathManager::SectionsStatus();
    return nullptr;
}

void SpreaderBoom::dump() const
{
    std::printf("%s\n", "SpreaderBoom:");
    printBool("   first          = ", m_first);
    printMode("   mode           = ");
    printStatus("   prev status    = ", m_prevStatus);
    printStatus("   prev on status = ", m_prevOnStatus);
    printLine("   prev boom      = ", m_prevBoom);
    printLines("   prev aft       = ", m_prevAft);
    printLines("   prev fore      = ", m_prevFore);
    printLines("   last on aft    = ", m_lastOnAft);
    printLines("   last on fore   = ", m_lastOnFore);
    printDouble("   backset        = ", m_backset);
    printDouble("   total width    = ", m_totalWidth);
    printDouble("   imp offset     = ", m_impOffset);
    printLines("   aft sections   = ", m_aftSections);
    printLines("   fore sections  = ", m_foreSections);
    std::fflush(stdout);
}

} // namespace AppliedPaths
