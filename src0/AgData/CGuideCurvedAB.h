// The curved AB guide: a path recorded from mark A to mark B, used as a family of parallel guide
// curves one guidance width apart. The curve is kept as the chord A-B and a table of sideways
// offsets from it, indexed by the distance along the chord from B; the parallel curves are copies
// shifted at right angles to the chord. Stored as $SGT__, one $GT___ per kept point, $EGT__.
#pragma once

#include "AgData/CGuidelineBase.h"
#include "Geometry/Guide/SDistPrecomputes.h"

#include <memory>
#include <vector>

class CGuideCurvedAB : public CGuidelineBase
{
public:
    // How the guide continues beyond its recorded ends.
    enum EContinuationStyle
    {
        ExtendAB = 0,
        ExtendHeading = 1
    };

    // One row of the offset table.
    struct SCurveOffset
    {
        const CPosition* pclPosition = nullptr; // in the guide's own list
        double dDistFromB = 0.0;
        double dOffset = 0.0;
    };

    CGuideCurvedAB(int iZone, int iHemisphere);
    CGuideCurvedAB(const CGuideCurvedAB&) = delete;
    ~CGuideCurvedAB() override = default;

    static std::unique_ptr<CGeoData> pclCreate(int iZone, int iHemisphere);

    virtual void vSetRecordingTolerance(double dTolerance) { m_dTolerance = dTolerance / 2.0; }
    virtual void vReset() { vClear(); }
    virtual void vEndCurve();
    virtual bool bIsBetweenBoundaries(const CPosition& clPos) const;
    virtual Guidance::SDistPrecomputes stGetChordLine() const { return m_stChordLine; }
    virtual CPosition clGetPointA() const { return m_clPointA; }
    virtual CPosition clGetPointB() const { return m_clPointB; }
    // Sideways offset from curve 0, positive to the left.
    virtual double dOffsetFromCurve(const CPosition& clPos) const;
    virtual double dDistFromBoundaryA(const CPosition& clPos) const;
    virtual double dGetDistFromBoundaryB(const CPosition& clPos) const;
    virtual double dGetDistFromBoundaryB(const xy& p) const;

    void vAddElement(const CPosition& clPos) override { vAddElement(&clPos); }
    void vAddElement(const CPosition* pclPos) override;
    void vAddElement(const CPosition* pclPos, bool bUpdateExtents) override
    {
        CGuidelineBase::vAddElement(pclPos, bUpdateExtents);
    }
    void vClear() override;
    bool bMoveAlong(double dHeading, double dDistance) override;
    void vTrackPosition(const CPosition& clPos, double dHeading) override;
    void vUpdatePosition(const CPosition& clPos, double dHeading, bool bAllowSwitch) override;
    bool bUpdateAndSwitch(const CPosition& clPos, double dHeading) override;
    double dDistanceToPoint(const CPosition& clPos) const override { return dOffsetFromCurve(clPos); }
    void vWriteStart(CAgFile* pclFile) override;
    void vWriteElement(CAgFile* pclFile, CPosition* pclPos) override;
    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;

    void vFindOffsets(double dDistFromBoundaryB, int& riIndex1, int& riIndex2) const;
    double dComputeCurveOffset(double dDistFromBoundaryB) const;
    double dCurveOffsetAt(const CPosition& clPos) const;
    // iWhich 1: A, otherwise B.
    void vGetLineRefPoint(long lLine, double* pdX, double* pdY, int iWhich) const;
    // p shifted by the current line plus n widths.
    xy stGetOffsetPoint(const xy& p, int n) const;
    // The points of curve 0 that cover the window, with extension points beyond the ends.
    std::vector<xy> stGetNearestSegments(const xy& c0, const xy& c1, const xy& c2, const xy& c3) const;
    void vDetermineLineExtensionSlopes();
    void vSetMemoryCheck(bool bCheck);
    bool bIsOutOfMemory() const { return m_bOutOfMemory; }
    int iCheckOffset(double dEasting, double dNorthing) const;

    void vSetContinuationStyle(EContinuationStyle e) { m_eContinuationStyle = e; }
    EContinuationStyle eGetContinuationStyle() const { return m_eContinuationStyle; }
    const std::vector<SCurveOffset>& clGetOffsets() const { return m_clOffsets; }
    double dGetABLength() const { return m_dABLength; }
    double dGetStartSlope() const { return m_dStartSlope; }
    double dGetEndSlope() const { return m_dEndSlope; }
    bool bStartParallel() const { return m_bStartParallel; }
    bool bEndParallel() const { return m_bEndParallel; }

private:
    void vCheckMemory();
    // Offset beyond one end under ExtendHeading.
    static double dExtensionOffset(bool bParallel, bool bVertical, double dSlope, double dBeyond);

    line m_stBoundaryA;
    line m_stBoundaryB;
    Guidance::SDistPrecomputes m_stBoundaryALine;
    Guidance::SDistPrecomputes m_stBoundaryBLine;
    Guidance::SDistPrecomputes m_stChordLine;
    double m_dABLength = 0.0;
    double m_dChordAngle = 0.0;
    double m_dStartExtensionAngle = 0.0;
    double m_dEndExtensionAngle = 0.0;
    std::vector<SCurveOffset> m_clOffsets;
    double m_dTolerance = 0.0;
    CPosition m_clLastKept;
    bool m_bHaveDirection = false;
    CPosition m_clDirectionPoint;
    bool m_bHavePending = false;
    CPosition m_clPending;
    Guidance::SDistPrecomputes m_stDeviationLine;
    bool m_bCheckMemory = false;
    bool m_bOutOfMemory = false;
    CPosition m_clPointA;
    CPosition m_clPointB;
    EContinuationStyle m_eContinuationStyle = ExtendAB;
    bool m_bStartParallel = true;
    double m_dStartSlope = 0.0;
    bool m_bEndParallel = true;
    double m_dEndSlope = 0.0;
    // An end segment at right angles to the chord: its slope would be infinite.
    bool m_bStartVertical = false;
    bool m_bEndVertical = false;
    // The first failed write of the records being written.
    int m_iWriteResult = 0;
};
