// The next-row guide: collects the row being driven, fits a straight line to it when the row ends,
// and once the vehicle turns latches onto the parallel line one width to the side it turns to.
// Otherwise a straight AB guide; never written to a file by itself.
#pragma once

#include "AgData/CGuideline.h"
#include "Geodetic/CLineSimplifier.h"
#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/GuideSegments.h"

#include <deque>
#include <memory>

class CGuideNextRow : public CGuideline, public CLineSimplifier
{
public:
    enum ERowState
    {
        CollectingRow = 0,
        Prelatch = 1,
        Latched = 2
    };

    static constexpr std::size_t I_MAX_ROW = 50;

    CGuideNextRow(int iZone, int iHemisphere);
    CGuideNextRow(const CGuideNextRow&) = delete;
    ~CGuideNextRow() override = default;

    static std::unique_ptr<CGeoData> pclCreate(int iZone, int iHemisphere);

    // Collects a fix of the row.
    void vAddElement(const CPosition& clPos) override { vAddElement(&clPos); }
    void vAddElement(const CPosition* pclPos) override;
    void vAddElement(const CPosition* pclPos, bool /*bUpdateExtents*/) override { vAddElement(pclPos); }
    bool bMayEndRow() const { return m_clRow.size() > 10; }
    // Fits the row's line; from then on the guide waits for the turn.
    void vEndRow();
    void vTrackPosition(const CPosition& clPos, double dHeading) override;
    void vUpdatePosition(const CPosition& clPos, double dHeading, bool bAllowSwitch) override;
    void vSetCurrentLine(long lLine) override;
    void vClear() override;
    virtual void vSetSimplifierWidth(double dWidth) { CLineSimplifier::vSetWidth(dWidth); }
    // The visible part of line n in the window, appended to the list.
    int iGetGuideSegments(const Guidance::CWindow& w, long lLine, Guidance::CSegmentList& list) const;

    ERowState eGetRowState() const { return m_eRowState; }
    bool bRowEnded() const { return m_bRowEnded; }
    const std::deque<CPosition>& clGetRow() const { return m_clRow; }

private:
    void vTrimRow();

    std::deque<CPosition> m_clRow;
    double m_dSimplifierParam = 1.0;
    ERowState m_eRowState = CollectingRow;
    bool m_bRowEnded = false;
    // The vehicle has come within three widths of B; held per guide.
    bool m_bNearRowEnd = false;
};
