// The next-row (last pass) pattern: every fix's boom position goes to a recorder; at the end of
// a row the recorder becomes the guide for the next one.
#pragma once

#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/SDistPrecomputes.h"

#include <memory>

class CGuideNextRow;
class CPosition;

namespace Guidance
{

class GuideSets;

class NextRowPattern
{
public:
    explicit NextRowPattern(GuideSets& rclSets);
    ~NextRowPattern();
    NextRowPattern(const NextRowPattern&) = delete;
    NextRowPattern& operator=(const NextRowPattern&) = delete;

    CGuideNextRow* pclGetGuide() const { return m_pclGuide.get(); }
    CGuideNextRow* pclGetRecorder() const { return m_pclRecorder.get(); }
    bool bHave() const { return m_bHave; }
    const SDistPrecomputes& stPrecomputes() const { return m_stPrecomputes; }
    bool bMayEndRow() const;

    // Every fix: the recorder (made on first use) takes the boom position.
    void vRecord(const CPosition& clBoom);
    // The recorded row becomes the guide when it may end; else no guide.
    void vLatch();
    // Both guides are deleted.
    void vDrop();
    // For the map: the guide's pass k passes on from its current one inside the window; nothing
    // without a guide.
    void vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const;

private:
    GuideSets& m_rclSets;
    std::unique_ptr<CGuideNextRow> m_pclGuide;
    std::unique_ptr<CGuideNextRow> m_pclRecorder;
    bool m_bHave = false;
    SDistPrecomputes m_stPrecomputes;
};

} // namespace Guidance
