// A field boundary: closes itself when the vehicle comes back near its start, and keeps a thinned
// copy of itself (the shadow) on which the inside test of a streamed boundary runs.
#pragma once

#include "AgData/CPolygon.h"

#include <memory>

class CPolygonBoundary : public CPolygon
{
public:
    // Auto-close off, a shadow of 0.5 m.
    CPolygonBoundary(int iZone, int iHemisphere);
    // From another polygon: no shadow, ID 0.
    explicit CPolygonBoundary(const CPolygon& o);
    CPolygonBoundary(const CPolygonBoundary& o);
    CPolygonBoundary(const CPolygonBoundary& o, unsigned uiID);
    ~CPolygonBoundary() override = default;

    void vAddElement(const CPosition& clPos) override { vAddElement(&clPos); }
    void vAddElement(const CPosition* pclPos) override;
    using CPolygon::vAddElement;
    void vClose() override;
    int iInside(const CPosition* pclPos) override;
    // True at the first position back within the close distance of the start after having been
    // farther than the arm distance.
    virtual bool bCheckAutoClose(const CPosition* pclPos);

    void vSetAutoClose(int iOn, double dArmDistance, double dCloseDistance);
    void vSetSimplifyTolerance(float fTolerance);
    const CPolygon* pclGetShadow() const { return m_pclShadow.get(); }
    bool bAutoCloseOn() const { return m_iAutoClose != 0; }

private:
    std::unique_ptr<CPolygon> m_pclShadow;
    int m_iAutoClose = 0;
    int m_iArmed = 0;
    double m_dArmDistance = 1000.0;
    double m_dCloseDistance = -1.0;
    float m_fShadowTolerance = 0.0F;
    int m_iLastSkipped = 0;
    CPosition m_clLastSkipped;
};
