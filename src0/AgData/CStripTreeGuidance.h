// One guidance pass of the adaptive curve guide: a strip tree over the pass with the results of
// the last position it was asked about. The guide reads the members directly.
#pragma once

#include "AgData/CompGeom_StripTree.h"
#include "Geometry/Guide/CrossTrackDirection.h"

class CStripTreeGuidance : public CompGeom::StripTree::StripTree<xy, true>
{
public:
    CStripTreeGuidance(const xy* pBegin, const xy* pEnd, double dTolerance);
    ~CStripTreeGuidance() override = default;

    // dHeading is a compass bearing; the travel direction is fixed once, by the first update that
    // may do so.
    void vUpdate(const xy& p, double dHeading, bool bMayLatchDirection);
    // Alongside the pass rather than beyond one of its ends.
    bool bInProperArea(const xy& p) const;
    xy stFrontPoint() const;
    xy stBackPoint() const;
    // Straight continuation of the pass beyond its first (bAtBack false) or last point.
    line stEndExtension(bool bAtBack, double dLength) const;
    bool bIsAtEnd(const xy& stNearest, const line& stSegment) const;

    double m_dDistance = -200.0;
    double m_dCrossTrack = -100.0;
    int m_iSide = 2;
    Guidance::CrossTrackDirection m_eDirection = Guidance::OnLine;
    double m_dBearingToLine = 0.0;
    double m_dSegmentAngle = 0.0;
    double m_dHeadingError = 0.0;
    int m_iTravelDirection = 2;
    bool m_bAtEnd = false;
    xy m_stLastPosition = xy(-1.0, -1.0);

private:
    // The tree's shape never changes after construction, so the end leaves are found once.
    const CompGeom::StripTree::CStripTreeXY* m_pclFirstLeaf = nullptr;
    const CompGeom::StripTree::CStripTreeXY* m_pclLastLeaf = nullptr;
};
