// Follows the boom's sections from one update to the next as runs of adjacent sections: in
// separate-runs mode a run is a stretch of sections with the same state; in block mode it is the
// block from the first to the last section that is on, with the sections before and after it as
// two more runs. Tells whether a section's run changed and where run midpoints lie.
#pragma once

#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Hardware/SectionsStatus.h"

#include <vector>

class SectionRunTracker
{
public:
    explicit SectionRunTracker(bool bSeparateRuns);

    void vUpdate(const std::vector<line>& sectionLines, const SwathManager::SectionsStatus& status);

    bool bHasSectionChanged(unsigned uiSection) const;
    bool bGeometryChanged() const { return m_bGeometryChanged; }

    // From the section's start at the first section of a run to the end of the run's last section;
    // a zero line elsewhere.
    line lnRunLine(unsigned i) const;
    double dRunLineLength(unsigned i) const;

    // Positions in the working zone with the reference's altitude and time.
    CPosition posRunLineMidpoint(unsigned i, const CPosition& reference) const;
    // Between the previous lines' start at the current run start of i and their end at its run end.
    CPosition posPreviousLinesRunMidpoint(unsigned i, const CPosition& reference) const;
    // The midpoint of the previous run starting at i, taken on the current lines.
    CPosition posPreviousRunMidpoint(unsigned i, const CPosition& reference) const;

    // First and last section of the run that holds section i, in the current or previous runs.
    unsigned uiRunStart(unsigned i, bool bPrevious) const;
    unsigned uiRunEnd(unsigned i, bool bPrevious) const;

private:
    unsigned uiFindRunEnd(unsigned i) const;
    static CPosition posAt(const xy& p, const CPosition& reference);

    SwathManager::SectionsStatus m_status;
    SwathManager::SectionsStatus m_previousStatus;
    unsigned m_uiSectionCount = 0;
    std::vector<line> m_runLines;
    std::vector<xy> m_previousRunMidpoints;
    std::vector<double> m_sectionLengths;
    bool m_bGeometryChanged = true;
    bool m_bBlockMode;
    unsigned m_uiFirstOn = 1;
    unsigned m_uiLastOn = 0;
    unsigned m_uiPreviousFirstOn = 1;
    unsigned m_uiPreviousLastOn = 0;
    std::vector<unsigned> m_runLengths;
    std::vector<unsigned> m_previousRunLengths;
    std::vector<line> m_previousSectionLines;
    std::vector<line> m_sectionLines;
};
