/*
 * Thins a stream of points by holding back the latest one while it stays inside the band around a
 * line through an anchor and a direction point. When a point leaves the band, iAddPoint moves both
 * ends of that line forward. The position variants run the same xy logic and keep full positions
 * beside its pending state. Feed either points or positions between two resets, because each flush
 * returns its own pending record, and flush at the end of a track to get the held point.
 */
#include "Geodetic/CLineSimplifier.h"

#include "Tools/SvAssert.h"

#include <cmath>

namespace
{
double dDistance(const xy& a, const xy& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

CLineSimplifier::CLineSimplifier(double dWidth) : m_dHalfWidth(dWidth * 0.5)
{
    // Recognisable values while no band line exists.
    m_stLine.a = m_stLine.b = m_stLine.c = m_stLine.d = 42.0;
}

void CLineSimplifier::vMakeLine()
{
    // The anchor and the direction point must differ, or the line has no direction.
    m_stLine = Guidance::stMakePrecomputes(line(m_stAnchor, m_stDirPoint));
    m_bHaveLine = true;
}

int CLineSimplifier::iAddPoint(const xy& p, std::vector<xy>& out, double dMaxLength)
{
    m_bHaveLastInput = true;
    m_bHaveRecentPos = false;
    const xy q = m_stLastInput;
    m_stLastInput = p;

    // m_stLastInput survives a reset, so the count is tested as well: the first point of a new
    // track is taken even when it equals the last one of the old track.
    if (m_iKept > 0 && p == q)
    {
        m_bJustKept = false;
        return 0;
    }

    // A band this narrow keeps everything.
    if (m_dHalfWidth >= 1e-5)
    {
        if (m_iKept == 0)
        {
            m_stAnchor = p;
        }
        else if (!m_bHaveLine)
        {
            // Points this close to the anchor give no usable direction. They are dropped without
            // becoming pending, so a flush does not return them.
            if (dDistance(p, m_stAnchor) <= m_dHalfWidth)
            {
                m_bJustKept = false;
                return 0;
            }
            m_stPending = p;
            m_bHavePending = true;
            m_stDirPoint = p;
            vMakeLine();
            m_bJustKept = false;
            return 0;
        }
        else
        {
            // Example with half width 0.5 after (0, 0), (10, 0) and (20, 0.3): the point (30, 1.2)
            // leaves the band, so (20, 0.3) and (30, 1.2) are handed out, and the next line runs
            // from (10, 0) to (30, 1.2).
            const double s = Guidance::dLineValueAt(p, m_stLine);
            bool bByLength = false;
            if (std::fabs(s) <= m_dHalfWidth)
            {
                // Length is measured from the last point handed out, not from the anchor; a
                // dMaxLength of 0 switches the test off.
                if (!(dMaxLength > 0.0 && dDistance(p, m_stLastKept) > dMaxLength))
                {
                    m_stPending = p;
                    m_bHavePending = true;
                    m_bJustKept = false;
                    return 0;
                }
                bByLength = true;
            }
            // p leaves the band: the last point inside it closes the run, unless the run only grew
            // too long.
            if (m_bHavePending && !bByLength)
                out.push_back(m_stPending);
            m_bHavePending = false;
            // The track can come back exactly onto the direction point when it leaves by length;
            // keep the old anchor then, so that the band line has two distinct points.
            if (m_stDirPoint != p)
                m_stAnchor = m_stDirPoint;
            m_stDirPoint = p;
            vMakeLine();
        }
    }

    ++m_iKept;
    out.push_back(p);
    m_stLastKept = p;
    m_bJustKept = true;
    return 1;
}

int CLineSimplifier::iAddPoint(const xy& p, double dMaxLength)
{
    std::vector<xy> discard;
    return iAddPoint(p, discard, dMaxLength);
}

int CLineSimplifier::iAddPosition(const CPosition& pos, std::vector<CPosition>& out, double dMaxLength)
{
    std::vector<xy> kept;
    const int iResult = iAddPoint(xy(pos.dGetEasting(), pos.dGetNorthing()), kept, dMaxLength);
    const CPosition previousPending = m_clPendingPos;
    // The flag is set when pos has just become the held point or repeats it, so the full record
    // follows the xy one; a repeat brings its newer time along.
    if (m_bHavePending)
        m_clPendingPos = pos;
    // Two results mean that the held point was released ahead of pos. Its full record is handed
    // out in place of the bare xy.
    if (kept.size() == 2)
        out.push_back(previousPending);
    if (iResult == 1)
        out.push_back(pos);
    // iAddPoint has marked the xy input as the latest; from here the full position takes that role
    // for stLastPoint and clMostRecent.
    m_bHaveLastInput = false;
    m_bHaveRecentPos = true;
    m_clRecentPos = pos;
    return iResult;
}

int CLineSimplifier::iAddPosition(const CPosition& pos, double dMaxLength)
{
    std::vector<CPosition> discard;
    return iAddPosition(pos, discard, dMaxLength);
}

std::vector<xy> CLineSimplifier::vecAddPoint(const xy& p, double dMaxLength)
{
    std::vector<xy> out;
    iAddPoint(p, out, dMaxLength);
    return out;
}

std::vector<CPosition> CLineSimplifier::vecAddPosition(const CPosition& pos, double dMaxLength)
{
    std::vector<CPosition> out;
    iAddPosition(pos, out, dMaxLength);
    return out;
}

void CLineSimplifier::vReset()
{
    m_bHaveLine = false;
    m_bHavePending = false;
    m_bHaveLastInput = false;
    m_bHaveRecentPos = false;
    m_bJustKept = false;
    m_iKept = 0;
}

std::vector<xy> CLineSimplifier::vecFlushXY()
{
    std::vector<xy> out;
    if (m_bHavePending)
        out.push_back(m_stPending);
    // The pending point is copied before this call clears its flag. The call is virtual, so a
    // derived class's reset runs too.
    vReset();
    return out;
}

std::vector<CPosition> CLineSimplifier::vecFlush()
{
    std::vector<CPosition> out;
    if (m_bHavePending)
        out.push_back(m_clPendingPos);
    vReset();
    return out;
}

// Also true after a point was dropped near the anchor, although a flush then returns nothing.
bool CLineSimplifier::bHasPending() const
{
    return !m_bJustKept && (m_bHaveLastInput || m_bHaveRecentPos);
}

CPosition CLineSimplifier::clMostRecent() const
{
    SV_ASSERT(m_bHaveRecentPos);
    return m_clRecentPos;
}

xy CLineSimplifier::stLastPoint() const
{
    if (m_bHaveLastInput)
        return m_stLastInput;
    // Something must have been fed since the last reset, otherwise the assertion in clMostRecent
    // fires.
    const CPosition p = clMostRecent();
    return xy(p.dGetEasting(), p.dGetNorthing());
}
