/*
 * Classifies a stream of points with constant work per point: it keeps only the end B of the
 * current run and a direction back towards A, and tests each new point against that line.
 */
#include "Geometry/CompGeom/CPointThinner.h"

CPointThinner::CPointThinner(double dTolerance) : m_dTol2(dTolerance * dTolerance) {}

int CPointThinner::iAddPoint(double x, double y)
{
    const xy p(x, y);
    switch (m_iState)
    {
    case 0:
        m_stA = p;
        m_iState = 1;
        return 0;
    case 1:
        m_stDir = m_stA - p;
        m_dDir2 = m_stDir.x * m_stDir.x + m_stDir.y * m_stDir.y;
        if (m_dDir2 == 0.0)
            return 2;
        m_stB = p;
        m_iState = 2;
        return 0;
    default:
        break;
    }

    const xy w = p - m_stB;
    const double q2 = w.x * w.x + w.y * w.y;
    if (q2 == 0.0)
        return 2;
    const double dot = m_stDir.x * w.x + m_stDir.y * w.y;
    // Turning back by 90 degrees or more at B makes B a corner however close p lies to the line.
    if (dot >= 0.0)
    {
        m_stA = m_stB;
        m_stB = p;
        m_stDir = xy(-w.x, -w.y);
        m_dDir2 = q2;
        return 0;
    }
    const double t = m_dDir2 > 0.0 ? dot / m_dDir2 : 0.0;
    // With A (0,0), B (10,0), tolerance 1 and p (20,0.5), t is -1, proj is (20,0) and the squared
    // offset 0.25 passes. B becomes proj, not p, so small offsets cannot slowly turn the line.
    const xy proj = m_stB + m_stDir * t;
    const xy e = proj - m_stB;
    const double e2 = e.x * e.x + e.y * e.y;
    if (q2 - e2 > m_dTol2)
    {
        m_stA = m_stB;
        m_stB = p;
        m_stDir = xy(-w.x, -w.y);
        m_dDir2 = q2;
        return 0;
    }
    const xy oldB = m_stB;
    m_stB = proj;
    m_stDir = oldB - proj;
    m_dDir2 = e2;
    return 1;
}
