#include "MapView/CCollinearFilter.h"

CCollinearFilter::CCollinearFilter(double dTolerance) : m_dTolerance2(dTolerance * dTolerance) {}

void CCollinearFilter::vReset()
{
    m_iRunPoints = 0;
    m_bFirstRun = true;
}

int CCollinearFilter::iAddPoint(double x, double y)
{
    if (m_iRunPoints == 0)
    {
        m_adAnchor[0] = m_adLast[0] = x;
        m_adAnchor[1] = m_adLast[1] = y;
        m_iRunPoints = 1;
        return NewRun;
    }
    if (x == m_adLast[0] && y == m_adLast[1])
        return Repeated;
    const double stepX = x - m_adLast[0];
    const double stepY = y - m_adLast[1];
    m_adLast[0] = x;
    m_adLast[1] = y;
    if (m_iRunPoints == 1)
    {
        m_adDirection[0] = x - m_adAnchor[0];
        m_adDirection[1] = y - m_adAnchor[1];
        m_iRunPoints = 2;
        // The very first run has both its ends fixed; a later run starts at the vertex where the
        // track left the previous one, so its direction point is just the moving end.
        return m_bFirstRun ? NewRun : Extends;
    }
    const double dx = m_adDirection[0];
    const double dy = m_adDirection[1];
    const double len2 = dx * dx + dy * dy;
    const double cross = dx * (y - m_adAnchor[1]) - dy * (x - m_adAnchor[0]);
    const bool turnsBack = stepX * dx + stepY * dy < 0;
    if (!turnsBack && cross * cross <= m_dTolerance2 * len2)
        return Extends;
    m_adAnchor[0] = x;
    m_adAnchor[1] = y;
    m_iRunPoints = 1;
    m_bFirstRun = false;
    return NewRun;
}
