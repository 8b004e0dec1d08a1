// The polygon of a rate region, with a fast in/out decision per boom section over a float copy of
// its vertices taken relative to the point asked about.
#pragma once

#include "AgData/CPolygon.h"

#include <cstdint>
#include <utility>
#include <vector>

class CPolygonARM : public CPolygon
{
public:
    struct SPointDouble
    {
        double dX = 0.0;
        double dY = 0.0;
    };
    static constexpr int I_OUTSIDE = 1;
    static constexpr int I_INSIDE = 2;

    // Empty, for reading.
    CPolygonARM(int iZone, int iHemisphere);
    // A closed copy of a polygon kind with more than 3 positions.
    explicit CPolygonARM(const CGeoData* pclPoly);
    CPolygonARM(const CGeoData* pclPoly, unsigned uiID);
    ~CPolygonARM() override = default;

    // An outline of 3 positions or fewer read from a file is closed but never inside: 5002.
    int iGetFromFile(CAgFile* pclFile) override;
    void vClose() override;
    // 1 outside or 2 inside for the mask; test points on both sides keep the state and set
    // *piStraddle.
    int iDecideInOut(const CPosition* pclPos, unsigned long ulMask, SPointDouble stOffset, int* piStraddle);
    int iClassifyPoint(double dX, double dY);
    static float fInverseSlope(float x1, float y1, float x2, float y2);

private:
    void vPrepare();
    void vMakeRelative(double dX, double dY);

    std::uint32_t m_ulInOut = 0;
    SExtents m_stExtents;
    std::vector<std::pair<float, float>> m_relative;
    bool m_bReading = false;
};
