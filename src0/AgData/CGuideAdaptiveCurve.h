// The adaptive (last-pass) curve guide: records the pass the vehicle drives, then guides along the
// nearer of the two passes one width to either side of it. Each time the vehicle turns back over
// the pass it followed, the passes are rebuilt from the pass just driven.
#pragma once

#include "AgData/CGuidelineBase.h"
#include "AgData/CStripTreeGuidance.h"
#include "Geodetic/CLineSimplifier.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/GuideSegments.h"

#include <memory>
#include <vector>

class CGuideAdaptiveCurve : public CGuidelineBase, public CLineSimplifier
{
public:
    enum EMode
    {
        Idle = 0,
        Recording = 1,
        Ended = 2,
        Latched = 3,
        Switched = 4
    };

    CGuideAdaptiveCurve(int iZone, int iHemisphere);
    ~CGuideAdaptiveCurve() override = default;

    // For the file registry.
    static std::unique_ptr<CGeoData> pclCreate(int iZone, int iHemisphere);

    virtual void vStartRecording();
    // Builds the passes either side of the recorded one; needs a pass of at least two segments.
    virtual void vEndCurve();
    // From p to the nearest point of the current pass; zero without one.
    virtual CompGeom::Primitives::SVector stVectorToPass(const xy& p);
    virtual void vSetSimplifierWidth(double dWidth) { CLineSimplifier::vSetWidth(dWidth); }

    using CGuidelineBase::vAddElement;
    void vAddElement(const CPosition& clPos) override { vAddElement(&clPos); }
    void vAddElement(const CPosition* pclPos) override;
    void vClear() override;
    bool bMoveAlong(double dHeading, double dDistance) override;
    void vSetBoomWidth(double dWidth) override;
    void vTrackPosition(const CPosition& clPos, double dHeading) override;
    void vUpdatePosition(const CPosition& clPos, double dHeading, bool bAllowSwitch) override;
    // Always false, also when the passes were switched.
    bool bUpdateAndSwitch(const CPosition& clPos, double dHeading) override;
    double dDistanceToPoint(const CPosition& clPos) const override;
    void vWriteStart(CAgFile* pclFile) override;
    // A point of the pass m_iWriteSide names.
    void vWriteElement(CAgFile* pclFile, CPosition* pclPos) override;
    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;

    CStripTreeGuidance* pclCurrentStrip() const { return m_iCurrentSide == 1 ? m_pclRight.get() : m_pclLeft.get(); }
    bool bInProperArea(const xy& p) const;
    bool bHasLeftStart() const { return m_bHasLeftStart; }
    void vMarkForNextGuideline(const CPosition& clPos);
    void vTryToLatch(const CPosition& clPos, double dHeading);
    void vSwitchGuideline(const CPosition& clPos);
    void vHandleLatchedState(const CPosition& clPos, double dHeading, bool bAllowSwitch);
    int iWriteMiddle(CAgFile* pclFile);
    // The segments of the current pass inside the window, for drawing; returns their number.
    int iFindGuideSegments(const Guidance::CWindow& stWindow, Guidance::CSegmentList& clList) const;

    int iGetMode() const { return m_eMode; }
    int iGetCurrentSide() const { return m_iCurrentSide; }
    long lGetLeftPasses() const { return m_lLeftPasses; }
    long lGetRightPasses() const { return m_lRightPasses; }
    double dGetTrimDistance() const { return m_dTrimDistance; }
    const std::vector<line>& clGetRawData() const { return m_clRawData; }
    const CStripTreeGuidance* pclGetLeft() const { return m_pclLeft.get(); }
    const CStripTreeGuidance* pclGetRight() const { return m_pclRight.get(); }

private:
    bool bSkipPoint(const CPosition& clPos);
    // Appends when longer than the shortest segment worth keeping.
    void vAppendRaw(const xy& a, const xy& b);
    bool bBuildNeighbourPasses(std::unique_ptr<CStripTreeGuidance>& pclLeft,
                               std::unique_ptr<CStripTreeGuidance>& pclRight);
    void vUpdateFromPasses(const CPosition& clPos, double dHeading, bool bAllowLatch);
    bool bCrossedPass(const xy& p) const;
    int iWritePass(CAgFile* pclFile, const CStripTreeGuidance& clPass, int iSide);

    std::vector<line> m_clRawData;
    std::unique_ptr<CStripTreeGuidance> m_pclLeft;
    std::unique_ptr<CStripTreeGuidance> m_pclRight;
    int m_iWriteSide = 0;
    double m_dSimplifierParam = -1.0;
    int m_iCurrentSide = 0;
    int m_eMode = Idle;
    bool m_bFirstMark = true;
    xy m_stLastMark;
    std::int32_t m_lLeftPasses = 0;
    std::int32_t m_lRightPasses = 0;
    bool m_bHasLeftStart = false;
    bool m_bLeftNegative = false;
    bool m_bRightNegative = false;
    double m_dTurnAngle;
    double m_dCrossFactor = 0.66;
    double m_dTrimDistance = 1.5;
    // Result of the last element write.
    int m_iElementResult = 0;
};
