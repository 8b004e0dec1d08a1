// A headland guide: a closed polygon one guide width inside the headland boundary it was built
// from, and how far and on which side of it the vehicle is.
#pragma once

#include "AgData/CPolygon.h"

class CGuidePolygon : public CPolygon
{
public:
    // Empty, in the working zone, for the source and width given; 0.01 < width < 1e6.
    CGuidePolygon(CPolygon* pclSource, double dWidth);
    // Empty, width 0 and no source: for reading from a file.
    CGuidePolygon(int iZone, int iHemisphere);
    ~CGuidePolygon() override = default;

    static bool bReasonableGuideWidth(double dWidth) { return dWidth > 0.01 && dWidth < 1e6; }
    // Zone and hemisphere valid, not empty, closed and of area at least 4 w squared.
    bool bIsValidSource(CPolygon* pclPolygon) const;

    // Vertices offset inwards from the source's corners, then closed.
    bool bBuild();
    // dHeading: radians clockwise from north.
    void vSetVehicle(const CPosition& clPosition, double dHeading);
    bool bHaveVehiclePosition() const;
    // Distance to the closed outline (the edge from the last vertex back to the first included).
    double dGetNearestPoint(const CPosition& clPosition, xy& stNearest) const;
    // False without a vehicle position; true with nothing written while the polygon is open.
    bool bGetCrossTrack(double* pdDistance, int* piDirection) const;

    using CPolygon::vAddElement;
    // Every vertex goes through here: points under 2 m from the last are dropped, a turn back of
    // more than 120 degrees replaces the last vertex.
    void vAddElement(const CPosition* pclPos) override;
    void vWriteStart(CAgFile* pclFile) override;

    // Both legs 0.1 to 20 m, their ratio 0.4 to 2.5, and a gentle turn.
    bool bIsGoodCorner(const CPosition& p0, const CPosition& p1, const CPosition& p2) const;
    // The right-hand (bRight) or left-hand corner point one width off p1.
    CPosition stOffsetVertex(const CPosition& p0, const CPosition& p1, const CPosition& p2, bool bRight) const;

    bool m_bActive = false;

private:
    bool bGenerateVertices();
    bool bAcceptable(const CPosition& clCandidate) const;

    CPolygon* m_pclSourcePolygon = nullptr;
    double m_dGuidanceWidth = 0.0;
    CPosition m_clVehicle;
    double m_dVehicleAngle = 0.0;
};
