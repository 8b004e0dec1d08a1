// Headland guidance: records the headland being sprayed as a boundary that closes itself, builds
// a guide polygon one guide width inside it, and answers which guide polygon the vehicle follows.
#pragma once

#include "AgData/CGeoObjectSet.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <memory>

class CGuidePolygon;
class CPolygonBoundary;

class CGuidePolygonSet : public CGeoObjectSet
{
public:
    CGuidePolygonSet(int iZone, int iHemisphere);
    ~CGuidePolygonSet() override;

    void vSetAutoClose(double dGuideWidth, double dAutoCloseDistance);
    // Ignored once the headland has closed, and before that, when the set already holds guide
    // polygons, unless the point lies on the last one built.
    void vAddSprayedPoint(CPosition& clPosition);
    bool bReadyToBuild() const;
    void vBuild();
    // dHeading: radians clockwise from north.
    void vUpdateAll(const CPosition& clPosition, double dHeading);
    // ID of the nearest guide polygon, 0 when there is none; it becomes the active one.
    unsigned bGetNearest(double* pdDistance, int* piDirection);
    double dGetDistanceToGuide(const CPosition& clPosition, unsigned uiID) const;
    unsigned uiGetNextGuideID() const;
    double dGetBufferedArea();
    // True while there is no closed headland.
    virtual bool bInsideHeadland(const xy& stPoint);

    const CPolygonBoundary* pclGetHeadland() const { return m_pclSourceBoundary; }
    unsigned uiGetLastGuideID() const { return m_uiLastGuideID; }

private:
    // The headland being recorded is owned here until the build hands it to the set; the plain
    // pointer follows it there.
    std::unique_ptr<CPolygonBoundary> m_pclPendingBoundary;
    CPolygonBoundary* m_pclSourceBoundary = nullptr;
    double m_dGuideWidth = 0.0;
    double m_dAutoCloseDist = 0.0;
    unsigned m_uiLastGuideID = 0;
    bool m_bBuilding = false;
};
