/*
 * Fits a circle to driven positions, moves the vehicle's guidance from ring to ring around it, and
 * stores the guide as one text record. Ring n has the radius m_dRadius + n * m_dSpacing, so
 * negative numbers lie inside the fitted circle. A fit or a record read from file supplies the
 * circle through vSetCircle; until then, and without a positive spacing, bUpdateRing does nothing.
 * The start and end marks take no part in the fit, but the guide cannot be written without both.
 */
#include "AgData/CGuideCircle.h"

#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
constexpr int kRecordBuffer = 256;
constexpr int kMaxCircles = 100;

// NaN fails both comparisons and is refused with the values out of range; the largest 32-bit value
// is refused as well.
bool bRingInRange(double d)
{
    return d >= std::numeric_limits<std::int32_t>::min() && d < std::numeric_limits<std::int32_t>::max();
}

CPosition stPositionAt(double x, double y)
{
    CPosition::SUTMPos u;
    u.dEasting = x;
    u.dNorthing = y;
    CPosition p;
    p.vSetUTMPos(u);
    return p;
}
} // namespace

CGuideCircle::CGuideCircle(int iZone, int iHemisphere) : GeoData::GeoData(), CGeoData(iZone, iHemisphere)
{
    m_iClass = I_CLASS_GUIDECIRCLE;
}

std::unique_ptr<CGeoData> CGuideCircle::pclCreate(int /*iZone*/, int /*iHemisphere*/)
{
    return std::make_unique<CGuideCircle>(0, 0);
}

// Leaves ring number, limits and spacing alone, so a new fit keeps the ring the vehicle was on.
void CGuideCircle::vSetCircle(double dCenterX, double dCenterY, double dRadius)
{
    m_dCenterX = dCenterX;
    m_dCenterY = dCenterY;
    m_dRadius = dRadius;
    m_bDefined = true;
    m_iDataState = I_DATA_CLOSED;
    m_iMethod = 1;
    m_iVersion = 1;
}

void CGuideCircle::vGetCenter(double adOut[3]) const
{
    adOut[0] = m_dCenterX;
    adOut[1] = m_dCenterY;
    adOut[2] = m_dRadius;
}

void CGuideCircle::vSetRingNumber(long lRing)
{
    m_lRing = static_cast<std::int32_t>(lRing);
    m_lInnerLimit = std::min(m_lInnerLimit, m_lRing);
    m_lOuterLimit = std::max(m_lOuterLimit, m_lRing);
}

// Ring 0, the fitted circle itself, has to lie within the limits, and they must differ: 0 and 0 is
// not accepted.
void CGuideCircle::vSetPosLimits(long lIn, long lOut)
{
    SV_ASSERT((lOut > lIn) && (lOut >= 0) && (lIn <= 0));
    m_lInnerLimit = static_cast<std::int32_t>(lIn);
    m_lOuterLimit = static_cast<std::int32_t>(lOut);
}

void CGuideCircle::vAddCollectedPoint(const CPosition* pclPos, bool bEnd)
{
    std::unique_ptr<CPosition>& mark = bEnd ? m_pclEndPoint : m_pclStartPoint;
    mark = pclPos ? std::make_unique<CPosition>(*pclPos) : nullptr;
}

// Solves the two linear equations left when the circle equation of p3 is subtracted from those of
// p1 and p2. The determinant d is twice the signed area of the triangle, so it vanishes for points
// on one line. For (2,0), (1,1), (0,0): d = 2, s1 = 4, s2 = 2, which gives the centre (1,0) and
// the radius 1. Squares are taken as (a - b) * (a + b), which loses less precision with large
// coordinates.
bool CGuideCircle::bCircleThrough(const xy& p1, const xy& p2, const xy& p3, xy& stCenter, double& dRadius)
{
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    const double d = (x1 - x3) * (y2 - y3) - (x2 - x3) * (y1 - y3);
    if (std::fabs(d) < 1e-8)
        return false;
    const double s1 = (x1 - x3) * (x1 + x3) + (y1 - y3) * (y1 + y3);
    const double s2 = (x2 - x3) * (x2 + x3) + (y2 - y3) * (y2 + y3);
    stCenter.x = ((y2 - y3) * s1 / 2.0 - (y1 - y3) * s2 / 2.0) / d;
    stCenter.y = ((x1 - x3) * s2 / 2.0 - (x2 - x3) * s1 / 2.0) / d;
    dRadius = CompGeom::Primitives::dDistance(stCenter, p3);
    return true;
}

int CGuideCircle::iFitCircle(const std::vector<CPosition>& clPositions, bool bTestOnly)
{
    const std::size_t n = clPositions.size();
    if (n < 3)
        return 1;
    std::vector<xy> pts;
    pts.reserve(n);
    for (const CPosition& p : clPositions)
        pts.push_back(p.stGetXY());
    // The positions are cut into three equal runs and one is taken from each, so the points of a
    // triple lie far apart on the arc. Ten positions give m = 9 and t = 3: triples (0,3,6),
    // (1,4,7), (2,5,8). If all of these are on a line, three fewer positions are used and the
    // triples change to (0,2,4), (1,3,5), and at last (0,1,2).
    std::size_t m = n - n % 3;
    int iFound = 0;
    xy stSum(0.0, 0.0);
    double dRadiusSum = 0.0;
    for (;;)
    {
        const std::size_t t = m / 3;
        for (std::size_t i = 0; i < t; ++i)
        {
            xy c;
            double r = 0.0;
            if (!bCircleThrough(pts[i], pts[i + t], pts[i + 2 * t], c, r))
                continue;
            stSum = stSum + c;
            dRadiusSum += r;
            ++iFound;
            // A test needs only one usable triple; a fit stops at kMaxCircles, which bounds the
            // work for long recordings.
            if (iFound >= kMaxCircles || bTestOnly)
                break;
        }
        if (iFound > 0 || m < 6)
            break;
        m -= 3;
    }
    if (iFound == 0)
        return 1;
    // The circle set is the mean of all centres and the mean of all radii found, so single noisy
    // triples carry little weight.
    if (!bTestOnly)
        vSetCircle(stSum.x / iFound, stSum.y / iFound, dRadiusSum / iFound);
    return 0;
}

int CGuideCircle::iFitCircle(const CGeoDataSet& clPositions, bool bTestOnly)
{
    std::vector<CPosition> v;
    for (const CPosition& p : clPositions)
        v.push_back(p);
    return iFitCircle(v, bTestOnly);
}

bool CGuideCircle::bUpdateRing(const CPosition& clPos)
{
    // Without a spacing there are no rings to move between.
    if (!m_bDefined || !(m_dSpacing > 0.0))
        return false;
    const double d = CompGeom::Primitives::dDistance(stGetCenterXY(), clPos.stGetXY());
    const double r = m_dRadius + m_dSpacing * m_lRing;
    // The next ring inwards would have a radius of zero or less, so a vehicle inside this one
    // stays on it.
    if (m_dSpacing >= r && d <= r)
        return false;
    if (std::fabs(d - r) < m_dSpacing / 2.0)
        return false;
    const double q = (d - m_dRadius) / m_dSpacing;
    double k = std::trunc(q);
    // Rounds to the nearest ring on either side of zero. With radius 100 and spacing 10, a vehicle
    // 117 from the centre gives q = 1.7, k = 1, then 2; at 83, q = -1.7 gives -2. An exact half
    // stays with the number nearer zero.
    if (std::fabs(q - k) > 0.5)
        k += q > k ? 1.0 : -1.0;
    if (!bRingInRange(k))
        return false;
    const std::int32_t lBefore = m_lRing;
    // The limits do not hold the vehicle back: they grow to take in the new ring.
    vSetRingNumber(static_cast<long>(k));
    // Exactly half a spacing outside ring 0 passes the distance test but rounds back to 0, so the
    // numbers are compared.
    return m_lRing != lBefore;
}

void CGuideCircle::vGetExtents(SExtents* pstExtents, int iMode) const
{
    SExtents e;
    // The box starts inside out so that the first point sets all four sides. With neither circle
    // nor marks it is returned that way, with north below south.
    e.dNorth = e.dEast = -1e9;
    e.dSouth = e.dWest = 1e9;
    const auto include = [&](const CPosition& p)
    {
        double x = p.dGetEasting();
        double y = p.dGetNorthing();
        if (iMode == 1)
        {
            CPosition::SLatLonPos ll;
            // A position without latitude and longitude is left out rather than spoiling the box.
            if (p.iGetLatLonPos(&ll) != 0)
                return;
            x = ll.dLong;
            y = ll.dLat;
        }
        e.dNorth = std::max(e.dNorth, y);
        e.dSouth = std::min(e.dSouth, y);
        e.dEast = std::max(e.dEast, x);
        e.dWest = std::min(e.dWest, x);
    };
    if (m_bDefined)
    {
        // The box covers the current ring, not the outermost one. An unset spacing is -1 and
        // counts as 0 here, leaving the fitted radius.
        const double r = m_dRadius + std::max(m_dSpacing, 0.0) * m_lRing;
        include(stPositionAt(m_dCenterX, m_dCenterY + r));
        include(stPositionAt(m_dCenterX + r, m_dCenterY));
        include(stPositionAt(m_dCenterX, m_dCenterY - r));
        include(stPositionAt(m_dCenterX - r, m_dCenterY));
    }
    if (m_pclStartPoint)
        include(*m_pclStartPoint);
    if (m_pclEndPoint)
        include(*m_pclEndPoint);
    *pstExtents = e;
}

// Copies the terminator too: the buffer must hold iGetGuidelineNameLength() + 1 characters, and
// the guide must have a name.
void CGuideCircle::vGetGuidelineName(char* pcBuffer) const
{
    SV_ASSERT(iGetGuidelineNameLength() != 0);
    std::memcpy(pcBuffer, m_strName.c_str(), m_strName.size() + 1);
}

void CGuideCircle::vSetName(const char* pcName)
{
    if (!pcName || !CAgFile::bIsQuotableText(pcName))
        return;
    m_strName = pcName;
}

void CGuideCircle::vSetID(unsigned int uiID)
{
    m_uiID = uiID;
    // The ID in digits stands in for a missing name. Once set, that name stays when the ID changes
    // later.
    if (m_strName.empty())
    {
        char acName[16];
        std::snprintf(acName, sizeof acName, "%d", static_cast<int>(uiID));
        m_strName = acName;
    }
}

int CGuideCircle::iWriteToFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CBasicFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Write));
    // A record holds start, end and centre, so all three must exist and convert to latitude and
    // longitude before anything is written.
    if (!m_bDefined || !m_pclStartPoint || !m_pclEndPoint)
        return I_RES_NO_DATA;
    CPosition::SLatLonPos s, e, c;
    if (m_pclStartPoint->iGetLatLonPos(&s) != 0 || m_pclEndPoint->iGetLatLonPos(&e) != 0 ||
        stPositionAt(m_dCenterX, m_dCenterY).iGetLatLonPos(&c) != 0)
        return I_RES_NO_DATA;
    if (m_strName.empty())
        vSetID(m_uiID);
    const auto iFormat = [&](const char* pcName, char* pcOut, std::size_t uiSize)
    {
        return std::snprintf(pcOut, uiSize,
                             "%s,%d,%9.7f,%9.7f,%9.7f,%9.7f,%9.7f,%9.7f,%9.7f,%9.7f,%ld,%ld,%ld,%d,\"%s\"",
                             CKeyword::GUIDECIRCLE, static_cast<int>(m_uiID), s.dLat, s.dLong, e.dLat, e.dLong, c.dLat,
                             c.dLong, m_dRadius, m_dSpacing, static_cast<long>(m_lInnerLimit),
                             static_cast<long>(m_lOuterLimit), static_cast<long>(m_lRing), m_bActive ? 1 : 0, pcName);
    };
    // A long name is cut so that the record keeps its closing quote within the buffer.
    char acRecord[kRecordBuffer];
    // The first pass, with an empty name, measures everything but the name, quotes included. If
    // that takes 200 characters, the name may have 256 - 1 - 200 = 55, and the terminator fills
    // the buffer.
    const int iFixed = iFormat("", acRecord, sizeof acRecord);
    SV_ASSERT(iFixed > 0 && iFixed < kRecordBuffer);
    const std::string strName = m_strName.substr(0, static_cast<std::size_t>(kRecordBuffer - 1 - iFixed));
    iFormat(strName.c_str(), acRecord, sizeof acRecord);
    return pclFile->iPutString(acRecord, 1);
}

int CGuideCircle::iGetFromFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CBasicFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Read));
    char acLine[CAgFile::I_LINE_BUFFER];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0 ||
        std::strncmp(acLine, CKeyword::GUIDECIRCLE, CDefine::I_KEY_SIZE - 1) != 0)
        return I_RES_NO_DATA;
    char acKeyword[CDefine::I_KEY_SIZE + 1] = {};
    int iID = 0;
    double dStartLat = 0, dStartLon = 0, dEndLat = 0, dEndLon = 0, dCenterLat = 0, dCenterLon = 0;
    double dRadius = 0, dSpacing = 0;
    long lIn = 0, lOut = 0, lRing = 0;
    int iActive = 0;
    // Counts the fields up to the active flag; the name is not among them and is taken from
    // between the quotes further down.
    const int iFields = std::sscanf(acLine, "%7[^,],%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%ld,%ld,%ld,%d", acKeyword, &iID,
                                    &dStartLat, &dStartLon, &dEndLat, &dEndLon, &dCenterLat, &dCenterLon, &dRadius,
                                    &dSpacing, &lIn, &lOut, &lRing, &iActive);
    // A spacing of zero or less would put every ring on the first; a radius that is no number,
    // rings beyond 32 bits or places off the earth cannot be followed either.
    if (iFields != 14 || iID == 0 || !(dSpacing >= 0.01) || !std::isfinite(dRadius) ||
        !bRingInRange(static_cast<double>(lIn)) || !bRingInRange(static_cast<double>(lOut)) ||
        !bRingInRange(static_cast<double>(lRing)))
        return I_RES_BAD_START;
    const timeval t{};
    // Longitude is x and latitude is y, the reverse of their order in the record.
    const auto fromLatLon = [&](double dLat, double dLon)
    { return CPosition(CDefine::LATLONG, xyz(dLon, dLat, 0.0), t, CDefine::NOZONE, CDefine::NOQUADRANT); };
    const CPosition clCenter = fromLatLon(dCenterLat, dCenterLon);
    const CPosition clStart = fromLatLon(dStartLat, dStartLon);
    const CPosition clEnd = fromLatLon(dEndLat, dEndLon);
    if (!clCenter.bTestFlag(CPosition::BIT_HAVE_DATA) || !clStart.bTestFlag(CPosition::BIT_HAVE_DATA) ||
        !clEnd.bTestFlag(CPosition::BIT_HAVE_DATA))
        return I_RES_BAD_START;

    // Members change only from here on, after the last check, so a refused record leaves the guide
    // as it was.
    m_uiID = static_cast<unsigned>(iID);
    m_dSpacing = dSpacing;
    m_lInnerLimit = static_cast<std::int32_t>(lIn);
    m_lOuterLimit = static_cast<std::int32_t>(lOut);
    m_lRing = static_cast<std::int32_t>(lRing);
    m_bActive = iActive == 1 ? 1 : 0;
    vSetCircle(clCenter.dGetEasting(), clCenter.dGetNorthing(), dRadius);
    vAddCollectedPoint(&clStart, false);
    vAddCollectedPoint(&clEnd, true);
    // The old name must go first: vSetID puts the ID in its place only when the name is empty, as
    // it is for a record without quotes.
    m_strName.clear();
    if (const char* pcOpen = std::strchr(acLine, '"'))
        if (const char* pcClose = std::strchr(pcOpen + 1, '"'))
            m_strName.assign(pcOpen + 1, pcClose);
    if (m_strName.empty())
        vSetID(m_uiID);
    return 0;
}
