// The pivot guide: concentric rings one guidance width apart around a centre fitted to the arc
// driven between a start mark and an end mark. Stored as one $GC___ record.
#pragma once

#include "AgData/CGeoData.h"
#include "AgData/CGeoDataSet.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGuideCircle : public CGeoData
{
public:
    CGuideCircle(int iZone, int iHemisphere);
    CGuideCircle(const CGuideCircle&) = delete;
    ~CGuideCircle() override = default;

    static std::unique_ptr<CGeoData> pclCreate(int iZone, int iHemisphere);

    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    unsigned uiGetPosCount() const override { return 1; }
    std::size_t size() const override { return uiGetPosCount(); }
    unsigned uiGetID() const override { return m_uiID; }
    int iWriteToFile(CAgFile* pclFile) override;
    int iGetFromFile(CAgFile* pclFile) override;

    void vSetCircle(double dCenterX, double dCenterY, double dRadius);
    void vSetCircle(const xy& stCenter, double dRadius) { vSetCircle(stCenter.x, stCenter.y, dRadius); }
    // Centre x, centre y, radius.
    void vGetCenter(double adOut[3]) const;
    xy stGetCenterXY() const { return xy(m_dCenterX, m_dCenterY); }
    double dGetRadius() const { return m_dRadius; }
    bool bIsDefined() const { return m_bDefined; }
    void vSetActive(int iActive) { m_bActive = iActive != 0 ? 1 : 0; }
    bool bIsActive() const { return m_bActive != 0; }
    void vSetSpacing(double dSpacing) { m_dSpacing = dSpacing; }
    double dGetSpacing() const { return m_dSpacing; }
    long iGetRingNumber() const { return m_lRing; }
    // Widens the limits to include it.
    void vSetRingNumber(long lRing);
    void vSetPosLimits(long lIn, long lOut);
    long lGetInnerLimit() const { return m_lInnerLimit; }
    long lGetOuterLimit() const { return m_lOuterLimit; }
    // Replaces the end mark (bEnd) or the start mark by a copy; null only removes it.
    void vAddCollectedPoint(const CPosition* pclPos, bool bEnd);
    const CPosition* pclGetStartPoint() const { return m_pclStartPoint.get(); }
    const CPosition* pclGetEndPoint() const { return m_pclEndPoint.get(); }
    // 0 when a circle could be fitted (and, unless bTestOnly, was set), 1 otherwise.
    int iFitCircle(const std::vector<CPosition>& clPositions, bool bTestOnly);
    int iFitCircle(const CGeoDataSet& clPositions, bool bTestOnly);
    // Moves to the ring nearest the vehicle once it is half a spacing off the current one; true
    // when the ring changed.
    bool bUpdateRing(const CPosition& clPos);

    int iGetGuidelineNameLength() const { return static_cast<int>(m_strName.size()); }
    void vGetGuidelineName(char* pcBuffer) const;
    const char* pcGetName() const { return m_strName.c_str(); }
    // A text that could not stand between quotes in a record is refused; the name stays.
    void vSetName(const char* pcName);
    void vSetID(unsigned int uiID);

    // The circle through three points; false when they are (nearly) on one line.
    static bool bCircleThrough(const xy& p1, const xy& p2, const xy& p3, xy& stCenter, double& dRadius);

private:
    unsigned m_uiID = 0;
    std::unique_ptr<CPosition> m_pclStartPoint;
    std::unique_ptr<CPosition> m_pclEndPoint;
    bool m_bDefined = false;
    double m_dCenterX = 0.0;
    double m_dCenterY = 0.0;
    double m_dRadius = 0.0;
    std::int32_t m_lInnerLimit = 0;
    std::int32_t m_lOuterLimit = 0;
    std::int32_t m_lRing = 0;
    std::int32_t m_bActive = 1;
    double m_dSpacing = -1.0;
    // Empty: no name.
    std::string m_strName;
};
