// The adaptive curve pattern: recording a curve from the boom positions and which adaptive curve
// is active.
#pragma once

#include "Geometry/Guide/CWindow.h"

#include <memory>

class CGuideAdaptiveCurve;
class CPosition;

namespace Guidance
{

class GuideSets;

class AdaptivePattern
{
public:
    AdaptivePattern(GuideSets& rclSets, CGuideAdaptiveCurve* pclInitial);
    ~AdaptivePattern();
    AdaptivePattern(const AdaptivePattern&) = delete;
    AdaptivePattern& operator=(const AdaptivePattern&) = delete;

    CGuideAdaptiveCurve* pclGet() const { return m_pclCurr; }
    bool bHave() const { return m_bHave; }
    bool bRecording() const { return m_bRecording; }

    void vDeactivate();
    void vStartRecording() { m_bRecording = true; }
    // One boom position while recording: points under 3 m (Manhattan) from the last are skipped.
    void vRecord(const CPosition& clBoom);
    void vFinish();
    void vAbort();
    bool bClosed() const;
    void vNudge(const CPosition& clPos);
    // After a switch of the guideline set: the set's active adaptive curve, or none.
    void vActivateFromSet();
    // Deletes every adaptive curve of the set.
    void vClearAll();
    // For the map: the current pass of the current curve inside the window (the curve builds its
    // passes itself, so there is no pass offset); nothing without a curve.
    void vAppendGeometry(const CWindow& clWindow, CPointList& points) const;

private:
    GuideSets& m_rclSets;
    CGuideAdaptiveCurve* m_pclCurr;
    bool m_bHave;
    bool m_bRecording = false;
    // The curve being recorded, until the guideline set takes it.
    std::unique_ptr<CGuideAdaptiveCurve> m_pclRecordingCurve;
    // The last curve finished while there was no guideline set to take it.
    std::unique_ptr<CGuideAdaptiveCurve> m_pclUnfiled;
};

} // namespace Guidance
