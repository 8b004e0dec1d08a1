// CLineSimplifier thins a recorded track into a polyline whose straight runs stay within a band of
// the given width: a point is handed out only when the track leaves the band (then together with
// the last point inside it). The adaptive-curve and next-row guides derive from it.
#pragma once

#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/SDistPrecomputes.h"

#include <vector>

class CLineSimplifier
{
public:
    explicit CLineSimplifier(double dWidth);
    virtual ~CLineSimplifier() = default;

    // Back to empty; the width and the stored points stay.
    virtual void vReset();
    // The point waiting inside the band, if any, then a reset.
    virtual std::vector<xy> vecFlushXY();
    virtual std::vector<CPosition> vecFlush();
    virtual void vSetWidth(double dWidth) { m_dHalfWidth = dWidth * 0.5; }
    virtual double dGetHalfWidth() const { return m_dHalfWidth; }
    // 1 when p itself was handed out. dMaxLength > 0 also hands out a point once it lies farther than
    // that from the last one handed out.
    virtual int iAddPoint(const xy& p, std::vector<xy>& out, double dMaxLength);
    virtual int iAddPoint(const xy& p, double dMaxLength);
    virtual int iAddPosition(const CPosition& pos, std::vector<CPosition>& out, double dMaxLength);
    virtual int iAddPosition(const CPosition& pos, double dMaxLength);
    // The latest point fed has not been handed out.
    virtual bool bHasPending() const;
    // Only after positions were fed.
    virtual CPosition clMostRecent() const;
    virtual xy stLastPoint() const;

    std::vector<xy> vecAddPoint(const xy& p, double dMaxLength);
    std::vector<CPosition> vecAddPosition(const CPosition& pos, double dMaxLength);

protected:
    void vMakeLine();

    double m_dHalfWidth;
    xy m_stAnchor;
    bool m_bHaveLine = false;
    xy m_stDirPoint;
    bool m_bHavePending = false;
    xy m_stPending;
    CPosition m_clPendingPos;
    Guidance::SDistPrecomputes m_stLine;
    int m_iKept = 0;
    xy m_stLastInput;
    bool m_bHaveLastInput = false;
    CPosition m_clRecentPos;
    bool m_bHaveRecentPos = false;
    bool m_bJustKept = false;
    xy m_stLastKept;
};
