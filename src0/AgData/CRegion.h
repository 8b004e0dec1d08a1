// One zone of a rate map: exterior polygons minus interior ones (holes), with a target rate per
// product channel. Tells whether a position lies inside and loads its rates, and gathers the
// statistics of a whole map.
#pragma once

#include "AgData/CGeoData.h"
#include "AgData/CPolygonARM.h"

#include <memory>

class CGeoObjectSet;

class CRegion : public CGeoData
{
public:
    static constexpr int I_MAX_CHANNELS = 10;
    static constexpr int I_RES_BAD_REGION = 8002;

    struct STarget
    {
        short siChannel = 0; // 1 to 10
        float fRate = 0.0F;
        std::unique_ptr<STarget> pstNext;
    };

    // Index = channel - 1. The caller sets the minima high, the maxima low and the sums to 0.
    struct SRegionStats
    {
        unsigned uiPositions = 0;
        unsigned uiPolygons = 0;
        unsigned auiRated[I_MAX_CHANNELS] = {};
        float afMinRate[I_MAX_CHANNELS] = {};
        float afMinNonZeroRate[I_MAX_CHANNELS] = {};
        float afMaxRate[I_MAX_CHANNELS] = {};
        float afBaseRate[I_MAX_CHANNELS] = {};
        double adArea[I_MAX_CHANNELS] = {};
        double adAmount[I_MAX_CHANNELS] = {};
    };

    CRegion(int iZone, int iHemisphere);
    CRegion(const CGeoData* pclSource, unsigned uiNewID);
    explicit CRegion(const CGeoData* pclSource);
    CRegion(const CRegion&) = delete;
    CRegion& operator=(const CRegion&) = delete;
    ~CRegion() override;

    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    int iGetAltitudeRange(double adMinMax[2]) override;
    unsigned uiGetPosCount() const override;
    unsigned uiGetID() const override { return uiID; }
    int iWriteToFile(CAgFile* pclFile) override;
    // 0, or 8002 for anything malformed or missing.
    int iGetFromFile(CAgFile* pclFile) override;
    // Larger regions after smaller ones; never after another kind.
    bool bSortsAfter(const CGeoData* pclOther) const override;
    unsigned uiGetElementCount() const override { return uiGetPosCount(); }
    std::size_t size() const override { return uiGetPosCount(); }

    void vAddTarget(STarget stTarget);
    double dGetArea();
    unsigned uiGetPolygonCount() const;
    void vLoadRates(float* pfRates, SRegionStats* pstStats, int iRegion);
    void vGetStats(SRegionStats* pstStats, int iRegion);
    // Non-zero (channelMask & inside mask) when the position lies inside; *piChanges counts the
    // transitions for the mask.
    unsigned iGetRegionRates(CPosition* pclPosition, unsigned long ulChannelMask, CPolygonARM::SPointDouble stPoint,
                             float* pfRates, int* piChanges, int* piDecision);

    void vSetID(unsigned uiNewID) { uiID = uiNewID; }
    unsigned uiGetChannelMask() const { return m_uiChannelMask; }
    float fGetAreaRead() const { return m_fArea; }
    const STarget* pstGetTargets() const { return m_pstTargets.get(); }
    CGeoObjectSet* pclGetExteriors() const { return pclExtPolygons.get(); }
    CGeoObjectSet* pclGetInteriors() const { return pclIntPolygons.get(); }
    // The polygon joins the exterior or interior set by its side.
    void vAddPolygon(std::unique_ptr<CPolygonARM> pclPolygon);

private:
    int iReadStart(const char* pcLine);
    void vFreeTargets();

    SExtents m_stExtents;
    std::unique_ptr<CGeoObjectSet> pclExtPolygons;
    std::unique_ptr<CGeoObjectSet> pclIntPolygons;
    unsigned uiID = 0;
    unsigned m_uiChannelMask = 0;
    bool m_bExtentsValid = false;
    unsigned m_uiInsideMask = 0;
    float m_fArea = 0.0F;
    // Newest first.
    std::unique_ptr<STarget> m_pstTargets;
};
