// A geo data object holding one position and an attribute text.
#pragma once

#include "AgData/CGeoData.h"

#include <string>

class CAgPointBase : public CGeoData
{
public:
    // An attribute is shorter than this.
    static constexpr int I_MAX_ATTRIBUTE = 282;

    CAgPointBase(int iZone, int iHemisphere);
    CAgPointBase(const CAgPointBase& o);
    ~CAgPointBase() override = default;

    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    int iGetAltitudeRange(double adMinMax[2]) override;
    unsigned uiGetPosCount() const override;
    void vGetAttribute(char* pcText, int iSize) const override;
    // Empty clears it. A text that cannot go between quotes in a record is refused.
    void vSetAttribute(const char* pcText) override;
    std::size_t size() const override { return uiGetPosCount(); }

    // Copies the position; the point is complete.
    void vSetPosition(const CPosition& clPos);
    const CPosition& clGetPosition() const { return m_clPosition; }
    const char* pcGetAttribute() const { return m_bHasAttribute ? m_strAttribute.c_str() : ""; }
    double dGetDist(double dX, double dY) const;
    // The positions are equal.
    bool bSameGeometry(const CAgPointBase& o) const { return m_clPosition == o.m_clPosition; }

protected:
    bool bHasData() const { return m_clPosition.bTestFlag(CPosition::BIT_HAVE_DATA); }

    CPosition m_clPosition;
    bool m_bHasAttribute = false;
    std::string m_strAttribute;
};
