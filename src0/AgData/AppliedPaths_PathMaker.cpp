/*
 * Turns successive boom positions into trees of swept area, for straight and staggered booms, and
 * holds the movement, overlap and placement rules they share. Each newPosition places the boom,
 * ends the open run at the last position where the status changed or the boom turned back, and
 * sweeps to the new position once the boom has left the still range. Run start, last position and
 * carried status persist between calls, and one cached builder collects the sweeps. finishPath has
 * to come before restartPath if the open run is to be kept.
 */
#include "AgData/AppliedPaths_PathMaker.h"

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/PSO/CompGeom_PSO_EpochBuilder.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace AppliedPaths
{

namespace
{
// A boom end counts as still while each coordinate moved by at most this many tolerances.
constexpr double dStillFactor = 2.5;
// The iterator constructor converts element by element; a double holds each float value exactly,
// so the widths lose nothing.
std::vector<double> widened(const std::vector<float>& v)
{
    return std::vector<double>(v.begin(), v.end());
}
} // namespace

void NoPathMaker::dump() const
{
    std::printf("NoPathMaker\n");
    // Flushing pushes the text out at once, so it is not left in the buffer if the program stops
    // soon after.
    std::fflush(stdout);
}

// ---- shared operations ------------------------------------------------------------------------

BaseBoomPathMaker::BaseBoomPathMaker() = default;

// Defined here, where EpochBuilder is a complete type: the class declaration sees only a forward
// declaration, and unique_ptr cannot delete through that.
BaseBoomPathMaker::~BaseBoomPathMaker() = default;

CompGeom::PolygonSetOps::EpochBuilder& BaseBoomPathMaker::epochBuilder(const doubleComparer& comparer)
{
    // The comparer is recognised by its address, not by its tolerance, so two equal comparers at
    // different addresses cause a rebuild. A rebuild destroys the old builder, so a reference
    // returned earlier must not be used after a call with another comparer.
    if (m_builder == nullptr || m_builderComparer != &comparer)
    {
        m_builder = std::make_unique<CompGeom::PolygonSetOps::EpochBuilder>(comparer, nullptr);
        m_builderComparer = &comparer;
    }
    // An epoch left half built by a failure is dropped.
    if (!m_builder->collector().empty())
        m_builder->takeTree(nullptr);
    return *m_builder;
}

void BaseBoomPathMaker::dump() const
{
    std::printf("%s\n", "BaseBoomPathMaker");
    std::fflush(stdout);
}

// Divides the difference instead of scaling the tolerance, so the comparer's own equality decides.
// With a tolerance of 0.01 and a factor of 2.5, a difference of 0.02 is tested as 0.008 and is
// close, while 0.03 becomes 0.012 and is not.
bool BaseBoomPathMaker::closeRange(const doubleComparer& comparer, const xy& a, const xy& b, double factor) const
{
    SV_ASSERT(factor > 0.0);
    return comparer.equal((a.x - b.x) / factor, 0.0) && comparer.equal((a.y - b.y) / factor, 0.0);
}

bool BaseBoomPathMaker::boomMoved(const doubleComparer& comparer, const line& previous, const line& current,
                                  bool statusChanged) const
{
    // Each coordinate is judged alone: with a tolerance of 0.01, a shift of 0.024 in both x and y
    // counts as still, though it is about 0.034 long. After a status change the same shift counts
    // as movement.
    const double factor = statusChanged ? 1.0 : dStillFactor;
    return !(closeRange(comparer, previous.stP1, current.stP1, factor) &&
             closeRange(comparer, previous.stP2, current.stP2, factor));
}

// Takes the dot product of two displacements of the boom's middle. (1, 0) followed by (-0.2, 0.5)
// gives -0.2, a turn back; a right angle or a zero displacement gives 0 and does not count.
bool BaseBoomPathMaker::turnedBack(const line& previous, const line& last, const line& current)
{
    const xy went = (last.stP1 + last.stP2 - previous.stP1 - previous.stP2) * 0.5;
    const xy goes = (current.stP1 + current.stP2 - last.stP1 - last.stP2) * 0.5;
    return went.x * goes.x + went.y * goes.y < 0.0;
}

bool BaseBoomPathMaker::sectionsDiffer(const SwathManager::SectionsStatus& a,
                                       const SwathManager::SectionsStatus& b) const
{
    for (int i = 0; i < sectionCount(); ++i)
        if (a.getBit(static_cast<unsigned>(i)) != b.getBit(static_cast<unsigned>(i)))
            return true;
    return false;
}

// Steps back from the position along the heading, then out to both sides along the left normal
// (-s, c). At the origin with heading 0, backset 2, width 6 and offset 1, the ends are (-2, 4) and
// (-2, -2).
line BaseBoomPathMaker::boomLine(const xy& position, double heading, double backset, double width, double offset)
{
    const double s = std::sin(heading);
    const double c = std::cos(heading);
    const xy base(position.x - backset * c, position.y - backset * s);
    const double left = offset + width / 2.0;
    const double right = offset - width / 2.0;
    return line(xy(base.x - left * s, base.y + left * c), xy(base.x - right * s, base.y + right * c));
}

// Rotates boom-frame lines by the heading, then shifts them to the position: at the origin with
// heading pi/2, (-2, 3) lands at (-3, -2). out is cleared before lines is read, so the two must be
// different vectors.
void BaseBoomPathMaker::placeSections(const xy& position, double heading, const std::vector<line>& lines,
                                      std::vector<line>& out)
{
    const double s = std::sin(heading);
    const double c = std::cos(heading);
    auto place = [&](const xy& p) { return xy(position.x + p.x * c - p.y * s, position.y + p.x * s + p.y * c); };
    out.clear();
    out.reserve(lines.size());
    for (const line& l : lines)
        out.emplace_back(place(l.stP1), place(l.stP2));
}

xy BaseBoomPathMaker::sweptTo(const doubleComparer& comparer, const xy& from, const xy& to, const line& fromLine,
                              const line& toLine) const
{
    if (!closeRange(comparer, from, to, dStillFactor))
        return to;
    namespace CGP = CompGeom::Primitives;
    const xy along = fromLine.stP2 - fromLine.stP1;
    // The end farther from the point shows which way the line as a whole is going.
    const xy farMove = CGP::dDistance2(from, fromLine.stP1) < CGP::dDistance2(from, fromLine.stP2)
                           ? toLine.stP2 - fromLine.stP2
                           : toLine.stP1 - fromLine.stP1;
    // Each cross product tells to which side of the old line a move went; a negative product means
    // opposite sides, so the pivot lies between. For a line from (0, 0) to (0, -10), moves of
    // (0.01, 0) and (1, 0) give 0.1 and 10: same side, so the point may be held.
    if (CGP::dCross(along, to - from) * CGP::dCross(along, farMove) < 0.0)
        return to;
    namespace CGI = CompGeom::Intersections;
    // Tested both ways: a point sliding outwards past the end of the old line is no longer on it,
    // but the point it left can still lie on the new line.
    const bool held = CGI::bPointOnSegment(comparer, fromLine, to, nullptr, nullptr) ||
                      CGI::bPointOnSegment(comparer, toLine, from, nullptr, nullptr);
    return held ? from : to;
}

// Combines the status at the start of a step with the one at its end. With sections 0 and 1 on
// before and 1 and 2 on now, Overlap0 gives 1 alone, Overlap100 gives 0, 1 and 2, and the default
// gives 1 and 2.
SwathManager::SectionsStatus BaseBoomPathMaker::effectiveStatus(const SwathManager::SectionsStatus& previous,
                                                                const SwathManager::SectionsStatus& current) const
{
    switch (m_mode)
    {
    case SwathManager::Overlap0:
        return previous.bitAnd(current);
    case SwathManager::Overlap100:
        return previous.bitOr(current);
    default:
        return current;
    }
}

// With five sections and all but section 2 on, the result is (0, 2) and (3, 5).
void BaseBoomPathMaker::onRanges(int count, const SwathManager::SectionsStatus& status, Ranges& out)
{
    out.clear();
    int start = -1;
    for (int i = 0; i < count; ++i)
    {
        const bool on = status.getBit(static_cast<unsigned>(i));
        if (on && start < 0)
            start = i;
        else if (!on && start >= 0)
        {
            out.emplace_back(start, i);
            start = -1;
        }
    }
    // A run that includes the last section meets no closed section to end it, so it is ended here.
    if (start >= 0)
        out.emplace_back(start, count);
}

void BaseBoomPathMaker::printBool(const char* label, bool b)
{
    std::printf("%s%s\n", label, b ? "True" : "False");
}

void BaseBoomPathMaker::printMode(const char* label) const
{
    switch (m_mode)
    {
    case SwathManager::Overlap0:
        std::printf("%s0%%\n", label);
        break;
    case SwathManager::Overlap50:
        std::printf("%s50%%\n", label);
        break;
    case SwathManager::Overlap100:
        std::printf("%s100%%\n", label);
        break;
    default:
        std::printf("%sUnknown\n", label);
        break;
    }
}

void BaseBoomPathMaker::printStatus(const char* label, const SwathManager::SectionsStatus& s)
{
    std::printf("%s0x%s\n", label, s.toHexString().c_str());
}

void BaseBoomPathMaker::printLine(const char* label, const line& l)
{
    std::printf("%s{%.15f, %.15f, %.15f, %.15f}\n", label, l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y);
}

void BaseBoomPathMaker::printDouble(const char* label, double d)
{
    std::printf("%s%.15f\n", label, d);
}

void BaseBoomPathMaker::printLines(const char* label, const std::vector<line>& v)
{
    std::printf("%s[", label);
    for (std::size_t i = 0; i < v.size(); ++i)
        std::printf(i == 0 ? "{%.15f, %.15f, %.15f, %.15f}" : ", {%.15f, %.15f, %.15f, %.15f}", v[i].stP1.x,
                    v[i].stP1.y, v[i].stP2.x, v[i].stP2.y);
    std::printf("]\n");
}

void BaseBoomPathMaker::printDoubles(const char* label, const std::vector<double>& v)
{
    std::printf("%s{", label);
    for (std::size_t i = 0; i < v.size(); ++i)
        std::printf(i == 0 ? "%.15f" : ", %.15f", v[i]);
    std::printf("}\n");
}

// ---- straight boom ----------------------------------------------------------------------------

StraightBoom::StraightBoom(double backset, const std::vector<double>& widths, double impOffset)
    : m_backset(backset), m_impOffset(impOffset)
{
    setup(widths);
}

StraightBoom::StraightBoom(double backset, const std::vector<float>& widths, double impOffset)
    : StraightBoom(backset, widened(widths), impOffset)
{
}

// Splits the width evenly: 12 over 4 sections gives 3 each. A count of zero yields an empty list
// without dividing by it.
StraightBoom::StraightBoom(double backset, double totalWidth, unsigned sectionCount, double impOffset)
    : StraightBoom(backset, std::vector<double>(sectionCount, sectionCount == 0 ? 0.0 : totalWidth / sectionCount),
                   impOffset)
{
}

// Stores for each section the share of the width up to its right end: widths 2, 3 and 5 give 0.2,
// 0.5 and 1. sectionPoint can then divide a boom line at any heading. With a total of zero the
// ratios stay 0, which avoids the division.
void StraightBoom::setup(const std::vector<double>& widths)
{
    m_totalWidth = 0.0;
    for (double w : widths)
        m_totalWidth += w;
    m_ratios.assign(widths.size(), 0.0);
    if (m_totalWidth > 0.0)
    {
        double sum = 0.0;
        for (std::size_t i = 0; i < widths.size(); ++i)
        {
            sum += widths[i];
            m_ratios[i] = sum / m_totalWidth;
        }
    }
}

xy StraightBoom::sectionPoint(const line& boom, int k) const
{
    if (k <= 0)
        return boom.stP1;
    // The right end is returned as it stands, so rounding in the last ratio cannot shift the outer
    // edge. The check also keeps the index below in range.
    if (k >= static_cast<int>(m_ratios.size()))
        return boom.stP2;
    const double r = m_ratios[static_cast<std::size_t>(k - 1)];
    return boom.stP1 + (boom.stP2 - boom.stP1) * r;
}

// Works in two stages that can both add to one tree: first the open run is ended if need be, then
// the new position is judged against the run's start. Null means nothing was swept, because the
// boom was still or the sections concerned were closed. The caller owns the tree.
std::unique_ptr<CompGeom::PMQT::Tree> StraightBoom::newPosition(const doubleComparer& comparer, const xy& position,
                                                                double heading,
                                                                const SwathManager::SectionsStatus& status)
{
    // The heading is the way the vehicle faces, measured over distance travelled: backing up the
    // boom stays the way round it was, and the sweep is where its line went.
    const line current = boomLine(position, heading, m_backset, m_totalWidth, m_impOffset);
    if (m_first)
    {
        m_prevBoom = m_lastBoom = current;
        setStart(current);
        m_prevStatus = status;
        m_first = false;
        return nullptr;
    }
    CompGeom::PolygonSetOps::EpochBuilder* builder = nullptr;
    const auto sweep = [&](const line& to, const SwathManager::SectionsStatus& on)
    { appendRuns(builder, comparer, to, on); };
    const bool statusChanged = sectionsDiffer(status, m_prevStatus);
    // Example with a tolerance of 0.01, so a still range of 0.025: the run starts at x = 0, the
    // last position was 0.02, and the status changes at 0.03. The stretch from 0 to 0.02 is swept
    // under the old status. The remaining 0.01 is within the still range, so it waits, and is
    // swept once the boom is more than 0.025 past 0.02.
    if ((statusChanged || turnedBack(m_prevBoom, m_lastBoom, current)) &&
        boomMoved(comparer, m_prevBoom, m_lastBoom, true))
    {
        // The run within the still range ends at the last position: under the status it had up to
        // there, and at the furthest point the boom reached before it turned back.
        sweep(m_lastBoom, m_prevStatus);
        m_prevBoom = m_lastBoom;
    }
    // Set only after the block above, which needs the boom of the previous call.
    m_lastBoom = current;
    if (!boomMoved(comparer, m_prevBoom, current))
        // While the boom stands still the carried status accumulates by the overlap mode.
        m_prevStatus = effectiveStatus(m_prevStatus, status);
    else
    {
        sweep(current, effectiveStatus(m_prevStatus, status));
        // The status as received is carried, not the combined one. Fed back in, a combined status
        // would keep a closed section on for good under Overlap100, and a closed one off for good
        // under Overlap0.
        m_prevStatus = status;
        m_prevBoom = current;
    }
    return builder != nullptr ? std::unique_ptr<CompGeom::PMQT::Tree>(builder->takeTree(nullptr)) : nullptr;
}

// Neighbouring sections share a point, so n sections have n + 1 points and a run (a, b) spans
// points a to b.
void StraightBoom::setStart(const line& boom)
{
    m_prevPoints.resize(m_ratios.size() + 1);
    for (std::size_t k = 0; k < m_prevPoints.size(); ++k)
        m_prevPoints[k] = sectionPoint(boom, static_cast<int>(k));
}

void StraightBoom::appendRuns(CompGeom::PolygonSetOps::EpochBuilder*& builder, const doubleComparer& comparer,
                              const line& to, const SwathManager::SectionsStatus& on)
{
    // setup can change the number of sections between sweeps; the start is then rebuilt from the
    // boom line, so that both point lists match the ratios.
    if (m_prevPoints.size() != m_ratios.size() + 1)
        setStart(m_prevBoom);
    m_toPoints.resize(m_prevPoints.size());
    const line fromLine(m_prevPoints.front(), m_prevPoints.back());
    // With every section closed nothing is swept and nothing need be held.
    const bool anyOn = !on.isAll(false);
    for (std::size_t k = 0; k < m_toPoints.size(); ++k)
    {
        const xy p = sectionPoint(to, static_cast<int>(k));
        // Points are judged against the whole boom line, not their own section's, so the point two
        // sections share gets one answer and no gap opens between them.
        m_toPoints[k] = anyOn ? sweptTo(comparer, m_prevPoints[k], p, fromLine, to) : p;
    }
    if (anyOn)
    {
        // Fetched once per call of newPosition or finishPath: epochBuilder drops whatever is
        // already collected, so fetching it again for a second sweep would lose the first.
        if (builder == nullptr)
            builder = &epochBuilder(comparer);
        onRanges(sectionCount(), on, m_runs);
        // Neighbouring sections that are on together make one quadrilateral, or two triangles where
        // the run turned about a point of its own.
        for (const auto& [a, b] : m_runs)
        {
            const auto ua = static_cast<std::size_t>(a);
            const auto ub = static_cast<std::size_t>(b);
            // The second line is given right to left, so the four points follow the outline round
            // instead of crossing it.
            builder->appendSweep(line(m_prevPoints[ua], m_prevPoints[ub]), line(m_toPoints[ub], m_toPoints[ua]));
        }
    }
    // The next sweep starts from the held points. Recomputing them from m_prevBoom would undo the
    // holding.
    m_prevPoints.swap(m_toPoints);
}

// Moving m_prevBoom up to the last position makes a repeated call sweep nothing. While m_first is
// set there is no start to sweep from, so after restartPath the result is null.
std::unique_ptr<CompGeom::PMQT::Tree> StraightBoom::finishPath(const doubleComparer& comparer)
{
    // The run within the still range was sprayed up to the last position.
    CompGeom::PolygonSetOps::EpochBuilder* builder = nullptr;
    if (!m_first && boomMoved(comparer, m_prevBoom, m_lastBoom, true))
    {
        appendRuns(builder, comparer, m_lastBoom, m_prevStatus);
        m_prevBoom = m_lastBoom;
    }
    m_prevStatus = SwathManager::SectionsStatus();
    return builder != nullptr ? std::unique_ptr<CompGeom::PMQT::Tree>(builder->takeTree(nullptr)) : nullptr;
}

void StraightBoom::dump() const
{
    std::printf("%s\n", "StraightBoom:");
    printBool("   first       = ", m_first);
    printMode("   mode        = ");
    printStatus("   prev status = ", m_prevStatus);
    printLine("   prev boom   = ", m_prevBoom);
    printDouble("   backset     = ", m_backset);
    printDouble("   total width = ", m_totalWidth);
    printDouble("   imp offset  = ", m_impOffset);
    printDoubles("   ratios      = ", m_ratios);
    std::fflush(stdout);
}

// ---- staggered boom ---------------------------------------------------------------------------

StaggeredBoom::StaggeredBoom(double backset, const std::vector<double>& widths, const std::vector<double>& backsets,
                             double impOffset)
    : m_backset(backset), m_impOffset(impOffset)
{
    setup(widths, backsets, impOffset);
}

// Lays the sections out from the left end, each at its own x. With m_backset 1, widths 3 and 2,
// backsets 0 and 1 and no offset, the lines run from (-1, 2.5) to (-1, -0.5) and from (-2, -0.5)
// to (-2, -2.5).
void StaggeredBoom::setup(const std::vector<double>& widths, const std::vector<double>& backsets, double impOffset)
{
    const std::size_t size = widths.size();
    SV_ASSERT(backsets.size() == size);
    m_sections.clear();
    if (size == 0)
        return;
    double y = impOffset;
    for (double w : widths)
        y += w / 2.0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const double x = -m_backset - backsets[i];
        m_sections.emplace_back(xy(x, y), xy(x, y - widths[i]));
        y -= widths[i];
    }
}

// Follows the same two stages as the straight boom, but sweeps whole section lines. m_lastSections
// is kept beside m_lastBoom because section lines cannot be worked out from a boom line without
// width.
std::unique_ptr<CompGeom::PMQT::Tree> StaggeredBoom::newPosition(const doubleComparer& comparer, const xy& position,
                                                                 double heading,
                                                                 const SwathManager::SectionsStatus& status)
{
    const line current = boomLine(position, heading, m_backset, m_totalWidth, m_impOffset);
    if (m_first)
    {
        m_prevBoom = m_lastBoom = current;
        placeSections(position, heading, m_sections, m_prevSections);
        m_lastSections = m_prevSections;
        m_prevStatus = status;
        m_first = false;
        return nullptr;
    }
    CompGeom::PolygonSetOps::EpochBuilder* builder = nullptr;
    const auto sweep = [&](const std::vector<line>& to, const SwathManager::SectionsStatus& on)
    { appendSections(builder, comparer, to, on); };
    const bool statusChanged = sectionsDiffer(status, m_prevStatus);
    if ((statusChanged || turnedBack(m_prevBoom, m_lastBoom, current)) &&
        boomMoved(comparer, m_prevBoom, m_lastBoom, true))
    {
        // As on a straight boom: the run ends at the last position.
        sweep(m_lastSections, m_prevStatus);
        m_prevBoom = m_lastBoom;
    }
    std::vector<line> placed;
    placeSections(position, heading, m_sections, placed);
    m_lastBoom = current;
    m_lastSections = placed;
    if (!boomMoved(comparer, m_prevBoom, current))
        m_prevStatus = effectiveStatus(m_prevStatus, status);
    else
    {
        sweep(placed, effectiveStatus(m_prevStatus, status));
        m_prevStatus = status;
        m_prevBoom = current;
    }
    return builder != nullptr ? std::unique_ptr<CompGeom::PMQT::Tree>(builder->takeTree(nullptr)) : nullptr;
}

void StaggeredBoom::appendSections(CompGeom::PolygonSetOps::EpochBuilder*& builder, const doubleComparer& comparer,
                                   const std::vector<line>& to, const SwathManager::SectionsStatus& on)
{
    // Without a matching start the new lines become their own start, so this sweep covers no
    // ground and the next one begins here.
    if (m_prevSections.size() != to.size())
        m_prevSections = to;
    const std::vector<line>& from = m_prevSections;
    m_toSections.resize(to.size());
    for (std::size_t i = 0; i < to.size(); ++i)
        // A closed section sweeps nothing and need not be held.
        m_toSections[i] = !on.getBit(static_cast<unsigned>(i))
                              ? to[i]
                              : line(sweptTo(comparer, from[i].stP1, to[i].stP1, from[i], to[i]),
                                     sweptTo(comparer, from[i].stP2, to[i].stP2, from[i], to[i]));
    // Each section sweeps on its own: neighbours lie at other backsets.
    for (std::size_t i = 0; i < m_sections.size(); ++i)
    {
        if (!on.getBit(static_cast<unsigned>(i)))
            continue;
        if (builder == nullptr)
            builder = &epochBuilder(comparer);
        builder->appendSweep(line(from[i].stP1, from[i].stP2), line(m_toSections[i].stP2, m_toSections[i].stP1));
    }
    // from refers to m_prevSections, so the swap has to follow the sweeps.
    m_prevSections.swap(m_toSections);
}

// No position or heading is passed in, so the sweep goes to the section lines stored by the last
// newPosition.
std::unique_ptr<CompGeom::PMQT::Tree> StaggeredBoom::finishPath(const doubleComparer& comparer)
{
    // As on a straight boom: the open run ends at the last position.
    CompGeom::PolygonSetOps::EpochBuilder* builder = nullptr;
    if (!m_first && boomMoved(comparer, m_prevBoom, m_lastBoom, true))
    {
        appendSections(builder, comparer, m_lastSections, m_prevStatus);
        m_prevBoom = m_lastBoom;
    }
    m_prevStatus = SwathManager::SectionsStatus();
    return builder != nullptr ? std::unique_ptr<CompGeom::PMQT::Tree>(builder->takeTree(nullptr)) : nullptr;
}

// The previous sections are in the working plane, with held ends where sweptTo held them; the
// sections at the end of the dump are in the boom frame.
void StaggeredBoom::dump() const
{
    std::printf("%s\n", "StaggeredBoom:");
    printBool("   first         = ", m_first);
    printMode("   mode          = ");
    printStatus("   prev status   = ", m_prevStatus);
    printLine("   prev boom     = ", m_prevBoom);
    printLines("   prev sections = ", m_prevSections);
    printDouble("   backset       = ", m_backset);
    printDouble("   total width   = ", m_totalWidth);
    printDouble("   imp offset    = ", m_impOffset);
    printLines("   sections      = ", m_sections);
    std::fflush(stdout);
}

} // namespace AppliedPaths
