/*
 * Splits the boom into runs of adjacent sections on each update and keeps the state of the update
 * before for comparison. vUpdate saves the old state, finds the block of sections that are on,
 * builds the new runs and then compares section lengths. The queries only read what vUpdate
 * stored. A run's length is kept at its first section, with 0 at its other sections.
 */
#include "Guidance/SectionRunTracker.h"

#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <cmath>

namespace
{
// Squared-length change in m^2 below which a section counts as unchanged.
constexpr double kLengthTolerance = 0.001;

// Block mode: the sections before the block, the block, the sections after it. With no section
// on (first > last) that is the first section alone and the rest.
unsigned uiBlockRunEnd(unsigned i, unsigned uiFirstOn, unsigned uiLastOn, unsigned uiCount)
{
    // With sections 1 to 3 on out of 5, section 0 ends at 0, sections 1 to 3 end at 3 and section
    // 4 ends at 4.
    if (i < uiFirstOn)
        return uiFirstOn - 1;
    if (i <= uiLastOn)
        return uiLastOn;
    return uiCount - 1;
}
} // namespace

SectionRunTracker::SectionRunTracker(bool bSeparateRuns) : m_bBlockMode(!bSeparateRuns) {}

void SectionRunTracker::vUpdate(const std::vector<line>& sectionLines, const SwathManager::SectionsStatus& status)
{
    // The old state must be copied before it is overwritten below, or no change of state or run
    // would ever show.
    m_previousStatus = m_status;
    m_uiPreviousFirstOn = m_uiFirstOn;
    m_uiPreviousLastOn = m_uiLastOn;
    m_previousSectionLines = m_sectionLines;
    m_previousRunLengths = m_runLengths;
    const unsigned uiOldCount = m_uiSectionCount;

    m_status = status;
    m_uiSectionCount = static_cast<unsigned>(sectionLines.size());
    m_sectionLines = sectionLines;

    // The previous runs on the new lines; a run the shrunk boom no longer reaches is cut at its end.
    m_previousRunMidpoints.assign(uiOldCount, xy());
    for (unsigned i = 0; i < uiOldCount && i < m_previousRunLengths.size(); ++i)
    {
        const unsigned uiLen = m_previousRunLengths[i];
        // A length of 0 marks a section that does not start a run. A run that began beyond the new
        // boom end has no line left to lie on.
        if (uiLen == 0 || i >= m_uiSectionCount)
            continue;
        // A run of 3 from section 2 ends at 4; on a boom cut to 4 sections it ends at min(4, 3) =
        // 3.
        const unsigned uiLast = std::min(i + uiLen - 1, m_uiSectionCount - 1);
        m_previousRunMidpoints[i] =
            CompGeom::Primitives::stMidpointOf(m_sectionLines[i].stP1, m_sectionLines[uiLast].stP2);
    }

    if (m_bBlockMode)
    {
        m_uiFirstOn = 1;
        m_uiLastOn = 0;
        for (unsigned i = 0; i < m_uiSectionCount; ++i)
        {
            if (!m_status.getBit(i))
                continue;
            // First above last means that none is on yet. With 1 and 3 on, section 1 sets both
            // bounds to 1 and section 3 then moves only the last, so section 2 lies in the block
            // although it is off.
            if (m_uiFirstOn > m_uiLastOn)
                m_uiFirstOn = i;
            m_uiLastOn = i;
        }
    }

    m_runLines.assign(m_uiSectionCount, line());
    m_runLengths.assign(m_uiSectionCount, 0);
    for (unsigned i = 0; i < m_uiSectionCount;)
    {
        // Block mode needs the new bounds here. Runs 0, 1 to 3 and 4 give the lengths 1, 3, 0, 0,
        // 1.
        const unsigned j = uiFindRunEnd(i);
        m_runLines[i] = line(m_sectionLines[i].stP1, m_sectionLines[j].stP2);
        m_runLengths[i] = j + 1 - i;
        i = j + 1;
    }

    bool bSame = m_uiSectionCount == m_sectionLengths.size();
    // The stored lengths date from the last change, not the last update, so slow drift adds up
    // until it passes the tolerance.
    for (unsigned i = 0; bSame && i < m_uiSectionCount; ++i)
        bSame = std::fabs(m_sectionLengths[i] - CompGeom::Primitives::dLength2(m_sectionLines[i])) < kLengthTolerance;
    m_bGeometryChanged = !bSame;
    if (!bSame)
    {
        m_sectionLengths.resize(m_uiSectionCount);
        for (unsigned i = 0; i < m_uiSectionCount; ++i)
            m_sectionLengths[i] = CompGeom::Primitives::dLength2(m_sectionLines[i]);
    }
}

unsigned SectionRunTracker::uiFindRunEnd(unsigned i) const
{
    const unsigned n = m_uiSectionCount;
    if (m_bBlockMode)
        return uiBlockRunEnd(i, m_uiFirstOn, m_uiLastOn, n);
    unsigned j = i;
    while (j + 1 < n && m_status.getBit(j + 1) == m_status.getBit(i))
        ++j;
    return j;
}

// Walks back to the nearest nonzero length; an index past the end starts from the last section.
unsigned SectionRunTracker::uiRunStart(unsigned i, bool bPrevious) const
{
    const std::vector<unsigned>& lengths = bPrevious ? m_previousRunLengths : m_runLengths;
    for (unsigned k = std::min<size_t>(i, lengths.empty() ? 0 : lengths.size() - 1); k >= 1; --k)
    {
        if (lengths[k] != 0)
            return k;
    }
    return 0;
}

unsigned SectionRunTracker::uiRunEnd(unsigned i, bool bPrevious) const
{
    const std::vector<unsigned>& lengths = bPrevious ? m_previousRunLengths : m_runLengths;
    const unsigned n = static_cast<unsigned>(lengths.size());
    if (n == 0)
        return 0;
    if (m_bBlockMode)
    {
        // The same runs the update stored: a run end of the last section for every section when
        // none is on would overlap the first section's own run.
        const unsigned uiFirst = bPrevious ? m_uiPreviousFirstOn : m_uiFirstOn;
        const unsigned uiLast = bPrevious ? m_uiPreviousLastOn : m_uiLastOn;
        return uiBlockRunEnd(i, uiFirst, uiLast, n);
    }
    for (unsigned k = i + 1; k < n; ++k)
    {
        if (lengths[k] != 0)
            return k - 1;
    }
    return n - 1;
}

bool SectionRunTracker::bHasSectionChanged(unsigned uiSection) const
{
    if (m_bGeometryChanged)
        return true;
    if (m_status.getBit(uiSection) != m_previousStatus.getBit(uiSection))
        return true;
    // A section with an unchanged state still counts when its run grew: if 0 to 2 were on and 3
    // comes on too, the run end of section 0 moves from 2 to 3.
    return uiRunStart(uiSection, true) != uiRunStart(uiSection, false) ||
           uiRunEnd(uiSection, true) != uiRunEnd(uiSection, false);
}

line SectionRunTracker::lnRunLine(unsigned i) const
{
    return i < m_runLines.size() ? m_runLines[i] : line();
}

double SectionRunTracker::dRunLineLength(unsigned i) const
{
    return CompGeom::Primitives::dLength(lnRunLine(i));
}

CPosition SectionRunTracker::posAt(const xy& p, const CPosition& reference)
{
    CPosition pos(CDefine::UTM, xyz(p.x, p.y, reference.fGetAltitude()), reference.stGetTime(), CDefine::NOZONE,
                  CDefine::NOQUADRANT);
    return pos;
}

CPosition SectionRunTracker::posRunLineMidpoint(unsigned i, const CPosition& reference) const
{
    return posAt(CompGeom::Primitives::stMidpoint(lnRunLine(i)), reference);
}

CPosition SectionRunTracker::posPreviousLinesRunMidpoint(unsigned i, const CPosition& reference) const
{
    xy p;
    const unsigned uiStart = uiRunStart(i, false);
    const unsigned uiEnd = uiRunEnd(i, false);
    // The current run may reach sections the previous boom lacked; p then keeps its default. The
    // start is never above i.
    if (i < m_previousSectionLines.size() && uiEnd < m_previousSectionLines.size())
        p = CompGeom::Primitives::stMidpointOf(m_previousSectionLines[uiStart].stP1,
                                               m_previousSectionLines[uiEnd].stP2);
    return posAt(p, reference);
}

CPosition SectionRunTracker::posPreviousRunMidpoint(unsigned i, const CPosition& reference) const
{
    return posAt(i < m_previousRunMidpoints.size() ? m_previousRunMidpoints[i] : xy(), reference);
}
