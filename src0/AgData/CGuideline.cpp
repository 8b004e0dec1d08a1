/*
 * Turns two marked points and a width into a family of parallel lines, and tells how far and which
 * way the vehicle is from the current one. The width must be set before the second point, because
 * that point closes the pair and triggers vInitializeLineSet, which derives heading and line step.
 * vDoCalculations stores distance, side, bearing and direction in members that the base class
 * hands out. bUpdateAndSwitch builds on those results to change line, and the file methods save
 * and restore the points, width and line numbers.
 */
#include "AgData/CGuideline.h"

#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Geodetic/SpeedAndAngles.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>

namespace
{
constexpr double kGuidelinePi = std::numbers::pi;
constexpr int kGuidelineRecordBuffer = 256;

// A line number read from a file: false when it cannot be a 32-bit line.
bool bGuidelineInRange(long l)
{
    // The largest 32-bit value is excluded because it is reserved for an unknown line, as in
    // lClampLine.
    return l >= std::numeric_limits<std::int32_t>::min() && l < std::numeric_limits<std::int32_t>::max();
}
} // namespace

// GeoData is a virtual base, so the most derived class has to initialise it here.
CGuideline::CGuideline(int iZone, int iHemisphere) : GeoData::GeoData(), CGuidelineBase(iZone, iHemisphere)
{
    m_iClass = I_CLASS_GUIDELINE;
    m_dDistToLine = 0.0;
    m_eDirection = Guidance::MoveToRight;
    m_eSide = CompGeom::Primitives::Right;
    m_dBearingToLine = 0.0;
}

// The two cursors are left out and start at 0, so the copy is walked from A whatever the state of
// the source.
CGuideline::CGuideline(const CGuideline& o)
    : GeoData::GeoData(o), CGuidelineBase(o), m_bVertical(o.m_bVertical), m_dSlope(o.m_dSlope),
      m_dSlopeSquared(o.m_dSlopeSquared)
{
}

// The order matters: adding B closes the pair and runs vInitializeLineSet, which asserts a
// positive width, so the width is copied before the points. vSetID fills the still empty name with
// the new ID.
CGuideline::CGuideline(const CGuideline& o, unsigned int uiNewID) : CGuideline(0, 0)
{
    m_bActive = o.m_bActive;
    m_dBoomWidth = o.m_dBoomWidth;
    vRefreshWidthValues();
    m_lMinLine = o.m_lMinLine;
    m_lMaxLine = o.m_lMaxLine;
    m_lCurrentLine = o.m_lCurrentLine;
    m_dHeading = o.m_dHeading;
    m_dDistToLine = o.m_dDistToLine;
    m_eDirection = o.m_eDirection;
    m_eSide = o.m_eSide;
    m_dBearingToLine = o.m_dBearingToLine;
    if (const CPosition* a = o.pclGetPointA())
        vAddElement(CPosition(*a));
    if (o.uiGetCount() > 1)
        vAddElement(CPosition(*o.pclGetPointB()));
    vSetID(uiNewID);
}

std::unique_ptr<CGeoData> CGuideline::pclCreate(int /*iZone*/, int /*iHemisphere*/)
{
    return std::make_unique<CGuideline>(0, 0);
}

// Needs a positive width and both points. The step is the heading turned 90 degrees clockwise, so
// higher line numbers lie to the right of A to B: heading north with width 10 gives a step of (10,
// 0), heading east gives (0, -10). Call it again whenever a point or the width changes, since step
// and slope are derived from them.
void CGuideline::vInitializeLineSet()
{
    SV_ASSERT(iInitialized());
    const xy a = pstFirst->clPosition.stGetXY();
    const xy b = pstLast->clPosition.stGetXY();
    const double h = CompGeom::Primitives::dBearing(a.x, a.y, b.x, b.y);
    m_dHeading = h;
    m_stLineStep = xy(m_dBoomWidth * std::cos(h), -m_dBoomWidth * std::sin(h));
    const double dMathAngle = kGuidelinePi / 2.0 - h;
    // For a line running north or south the tangent is a huge finite number, so this flag, not the
    // slope, identifies that case.
    m_bVertical = std::fabs(std::cos(dMathAngle)) <= 1e-10 ? 1 : 0;
    m_dSlope = std::tan(dMathAngle);
    m_dSlopeSquared = m_dSlope * m_dSlope;
    vRefreshWidthValues();
}

xy CGuideline::stGetLineRefPoint(long lLine, CompGeom::Primitives::EWhichPoint eWhich) const
{
    SV_ASSERT(iInitialized());
    const CPosition& p = eWhich == CompGeom::Primitives::StartPoint ? pstFirst->clPosition : pstLast->clPosition;
    const double n = static_cast<double>(lLine);
    return xy(p.dGetEasting() + n * m_stLineStep.x, p.dGetNorthing() + n * m_stLineStep.y);
}

void CGuideline::vGetLineRefPoint(long lLine, double* pdX, double* pdY, int iWhich) const
{
    const CompGeom::Primitives::EWhichPoint e =
        iWhich == 1 ? CompGeom::Primitives::StartPoint : CompGeom::Primitives::EndPoint;
    const xy tmp = stGetLineRefPoint(lLine, e);
    *pdX = tmp.x;
    *pdY = tmp.y;
    // The read-back fails for a coordinate that is not a number, and also when one double was
    // passed for two differing outputs.
    SV_ASSERT(tmp.x == *pdX);
    SV_ASSERT(tmp.y == *pdY);
}

int CGuideline::iGetLinePoint(long lLine, double* pdX, double* pdY, double* pdHeading, int iWhich) const
{
    vGetLineRefPoint(lLine, pdX, pdY, iWhich);
    *pdHeading = m_dHeading;
    return 0;
}

// Projects the position onto the line and compares the heading with the bearing towards that foot
// point. For a line and heading due north and a vehicle 3 to the east, the foot lies west, the
// folded difference is a quarter turn, and the result is side Right, distance 3, MoveToLeft.
void CGuideline::vDoCalculations(long lLine, const xy& p, double dHeading)
{
    using namespace CompGeom::Primitives;
    SV_ASSERT(iInitialized());
    const line l(stGetLineRefPoint(lLine, StartPoint), stGetLineRefPoint(lLine, EndPoint));
    const double s = dSignedDistance(p, l);
    const xy q = stProjectOnLine(l, p);
    const double dBear = dBearing(p.x, p.y, q.x, q.y);
    m_dDistToLine = std::fabs(s);
    m_dBearingToLine = dBear;
    m_eSide = s > 0.0 ? Left : Right;
    double d = dHeading - dBear;
    // A single fold brings the difference into the range above -pi up to pi, provided heading and
    // bearing are less than three half turns apart.
    if (d > kGuidelinePi)
        d -= 2.0 * kGuidelinePi;
    else if (d <= -kGuidelinePi)
        d += 2.0 * kGuidelinePi;
    // Zero distance is tested first because the bearing from a point to itself has no meaning.
    // 0.026 radians is about 1.5 degrees: within that the vehicle is driving square at the line. A
    // line exactly behind gives pi and ends up as MoveToRight.
    if (std::fabs(s) == 0.0)
        m_eDirection = Guidance::OnLine;
    else if (std::fabs(d) < 0.026)
        m_eDirection = Guidance::MoveAhead;
    else if (d > 0.0 && d < kGuidelinePi)
        m_eDirection = Guidance::MoveToLeft;
    else
        m_eDirection = Guidance::MoveToRight;
}

// Takes exactly two points, A then B; a third trips the assert. The state has to become closed
// before vInitializeLineSet, which asserts it.
void CGuideline::vAddElement(const CPosition* pclPos)
{
    CPosition clTmpPoint(*pclPos);
    SV_ASSERT(2 > uiGetCount());
    SV_ASSERT(clTmpPoint.iFlagState(CPosition::BIT_HAVE_DATA));
    if (uiGetCount() == 0)
    {
        CGeoDataSet::vAddElement(&clTmpPoint, true);
        m_iDataState = I_DATA_PARTIAL;
        return;
    }
    CGeoDataSet::vAddElement(&clTmpPoint, true);
    m_iDataState = I_DATA_CLOSED;
    vInitializeLineSet();
}

void CGuideline::vAddElement(const CPosition* pclPos, bool bUpdateExtents)
{
    vAddElement(pclPos);
    if (bUpdateExtents && pstLast)
        vUpdateExtents(pstLast);
}

void CGuideline::vRewindPosPtr()
{
    m_iPosCursor = 0;
    CGuidelineBase::vRewindPosPtr();
}

void CGuideline::vRewindDrawPtr()
{
    m_iDrawCursor = 0;
    CGuidelineBase::vRewindDrawPtr();
}

// Yields A with 1, B with 2, then 0 until a rewind, leaving the output untouched on 0. With just A
// stored the cursor waits at 1, so a B added later is still delivered. Separate cursors keep
// drawing from disturbing a position walk.
unsigned CGuideline::uiNextOfTwo(std::int32_t& iCursor, CPosition** ppclPos)
{
    if (iCursor == 0 && pstFirst)
    {
        *ppclPos = &pstFirst->clPosition;
        iCursor = 1;
        return 1;
    }
    if (iCursor == 1 && uiGetCount() > 1)
    {
        *ppclPos = &pstLast->clPosition;
        iCursor = 2;
        return 2;
    }
    return 0;
}

unsigned CGuideline::uiGetNextPosition(CPosition** ppclPos)
{
    return uiNextOfTwo(m_iPosCursor, ppclPos);
}

unsigned CGuideline::uiGetNextPosition(CPosition* pclPos)
{
    CPosition* p = nullptr;
    const unsigned ui = uiGetNextPosition(&p);
    if (ui)
        *pclPos = *p;
    return ui;
}

unsigned CGuideline::uiGetNextPosToDraw(CPosition** ppclPos)
{
    if (uiGetCount() == 0)
        return 0;
    return uiNextOfTwo(m_iDrawCursor, ppclPos);
}

unsigned CGuideline::uiGetNextPosToDraw(double& dEasting, double& dNorthing)
{
    CPosition* p = nullptr;
    const unsigned ui = uiGetNextPosToDraw(&p);
    if (ui)
    {
        dEasting = p->dGetEasting();
        dNorthing = p->dGetNorthing();
    }
    return ui;
}

void CGuideline::vTrackPosition(const CPosition& clPos, double dHeading)
{
    vDoCalculations(m_lCurrentLine, clPos.stGetXY(), dHeading);
}

// The switch flag has no effect here: the current line is kept, and changing it is left to
// bUpdateAndSwitch.
void CGuideline::vUpdatePosition(const CPosition& clPos, double dHeading, bool /*bAllowSwitch*/)
{
    vDoCalculations(m_lCurrentLine, clPos.stGetXY(), dHeading);
}

// Switching starts beyond 0.55 of the width rather than at half, so a vehicle midway between two
// lines does not flip back and forth. At width 10 the switch comes past 5.5, when the new line is
// less than 4.5 away.
bool CGuideline::bUpdateAndSwitch(const CPosition& clPos, double dHeading)
{
    if (!iInitialized())
        return false;
    const long c = lGetCurrentLine();
    vDoCalculations(c, clPos.stGetXY(), dHeading);
    const double d = m_dDistToLine;
    const double w = m_dBoomWidth;
    if (!(d > 0.55 * w))
        return false;
    // Rounds the distance to whole lines with the same 0.55 threshold. At width 10, 6 gives 1
    // line, 24 gives 2, and 27 leaves 7 over and gives 3.
    double k = std::trunc(d / w);
    if (k == 0.0)
        k = 1.0;
    else if (d - k * w > 0.55 * w)
        k += 1.0;
    // Line numbers grow to the right of A to B, so a vehicle on the right adds. The sum stays a
    // double until lClampLine has limited it, as converting an out-of-range value would be
    // undefined.
    const double dNew = m_eSide == CompGeom::Primitives::Right ? c + k : c - k;
    vSetCurrentLine(lClampLine(dNew));
    // Measured again so that the stored distance and direction refer to the new line.
    vDoCalculations(lGetCurrentLine(), clPos.stGetXY(), dHeading);
    return true;
}

double CGuideline::dDistanceToPoint(const CPosition& clPos) const
{
    SV_ASSERT(uiGetCount() == 2);
    return CompGeom::Primitives::dSignedDistance(clPos.stGetXY(),
                                                 line(pstFirst->clPosition.stGetXY(), pstLast->clPosition.stGetXY()));
}

CPosition CGuideline::clGetPointA() const
{
    return pstFirst ? pstFirst->clPosition : CPosition();
}

CPosition CGuideline::clGetPointB() const
{
    // With one point stored the last node is still A, hence the test on the count.
    return uiGetCount() > 1 ? pstLast->clPosition : CPosition();
}

// Points into the stored list. After moving a point through it, vInitializeLineSet must run again,
// or step and heading still describe the old line.
CPosition* CGuideline::pclGetPointA()
{
    return pstFirst ? &pstFirst->clPosition : nullptr;
}

CPosition* CGuideline::pclGetPointB()
{
    return uiGetCount() > 1 ? &pstLast->clPosition : nullptr;
}

const CPosition* CGuideline::pclGetPointA() const
{
    return pstFirst ? &pstFirst->clPosition : nullptr;
}

const CPosition* CGuideline::pclGetPointB() const
{
    return uiGetCount() > 1 ? &pstLast->clPosition : nullptr;
}

int CGuideline::iWriteToFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CBasicFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Write));
    if (eGetState() != I_DATA_CLOSED)
        return I_RES_NO_DATA;
    CPosition::SLatLonPos stA;
    CPosition::SLatLonPos stB;
    const int iNoA = pstFirst->clPosition.iGetLatLonPos(&stA);
    const int iNoB = pstLast->clPosition.iGetLatLonPos(&stB);
    SV_ASSERT(iNoA == 0 && iNoB == 0);
    const auto iFormat = [&](const char* pcName, char* pcOut, std::size_t uiSize)
    {
        // The field order must match the scan in iGetFromFile, with latitude before longitude.
        return std::snprintf(pcOut, uiSize, "%s,%d,%9.7f,%9.7f,%9.7f,%9.7f,%6.5f,%ld,%ld,%ld,%d,\"%s\"",
                             CKeyword::GUIDELINE, static_cast<int>(uiGetID()), stA.dLat, stA.dLong, stB.dLat, stB.dLong,
                             m_dBoomWidth, static_cast<long>(m_lMinLine), static_cast<long>(m_lMaxLine),
                             static_cast<long>(m_lCurrentLine), m_bActive ? 1 : 0, pcName);
    };
    // A long name is cut so that the record keeps its closing quote within the buffer.
    char acRecord[kGuidelineRecordBuffer];
    // A first pass with an empty name measures the fixed part: if that takes 130 characters, 256 -
    // 1 - 130 leaves 125 for the name.
    const int iFixed = iFormat("", acRecord, sizeof acRecord);
    SV_ASSERT(iFixed > 0 && iFixed < kGuidelineRecordBuffer);
    const std::string strName = strNameForRecord(static_cast<std::size_t>(kGuidelineRecordBuffer - 1 - iFixed));
    iFormat(strName.c_str(), acRecord, sizeof acRecord);
    return pclFile->iPutString(acRecord, 1);
}

int CGuideline::iGetFromFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CBasicFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Read));
    SV_ASSERT(eGetState() == I_DATA_NONE);
    char acLine[CAgFile::I_LINE_BUFFER];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
        return I_RES_NO_DATA;
    if (std::strncmp(acLine, CKeyword::GUIDELINE, CDefine::I_KEY_SIZE - 1) != 0)
        return I_RES_NO_DATA;

    char acKeyword[CDefine::I_KEY_SIZE + 1] = {};
    int iID = 0;
    double dLatA = 0, dLonA = 0, dLatB = 0, dLonB = 0, dWidth = 0;
    long lMin = 0, lMax = 0, lCurrent = 0;
    int iActive = 0;
    const int iFields = std::sscanf(acLine, "%7[^,],%d,%lf,%lf,%lf,%lf,%lf,%ld,%ld,%ld,%d", acKeyword, &iID, &dLatA,
                                    &dLonA, &dLatB, &dLonB, &dWidth, &lMin, &lMax, &lCurrent, &iActive);
    // The ID is taken over even when the record is refused below.
    if (iFields >= 2)
        vSetID(static_cast<unsigned>(iID));
    // A width of zero or less (or not a number) would put every line on the first.
    if (iFields != 11 || iID == 0 || !(dWidth >= 0.01) || !bGuidelineInRange(lMin) || !bGuidelineInRange(lMax) ||
        !bGuidelineInRange(lCurrent))
        return I_RES_BAD_START;

    const timeval t{};
    // The position takes longitude as x and latitude as y, the reverse of the record's order.
    const CPosition clA(CDefine::LATLONG, xyz(dLonA, dLatA, 0.0), t, CDefine::NOZONE, CDefine::NOQUADRANT);
    const CPosition clB(CDefine::LATLONG, xyz(dLonB, dLatB, 0.0), t, CDefine::NOZONE, CDefine::NOQUADRANT);
    // Coordinates that are no place on earth leave the positions empty: refuse the record.
    if (!clA.bTestFlag(CPosition::BIT_HAVE_DATA) || !clB.bTestFlag(CPosition::BIT_HAVE_DATA))
        return I_RES_BAD_START;

    m_bActive = iActive != 0;
    m_lMinLine = static_cast<std::int32_t>(lMin);
    m_lMaxLine = static_cast<std::int32_t>(lMax);
    m_lCurrentLine = static_cast<std::int32_t>(lCurrent);
    // Has to precede the points, because adding B computes the line step from the width.
    vSetBoomWidth(dWidth);
    vClear();
    vAddElement(&clA);
    vAddElement(&clB);
    m_iDataState = I_DATA_CLOSED;
    const std::string strName = strQuotedName(acLine);
    if (!strName.empty())
        m_strName = strName;
    else
    {
        // vSetID fills in a name only when there is none, so clearing first makes the ID the name.
        m_strName.clear();
        vSetID(uiGetID());
    }
    vInitializeLineSet();
    return 0;
}
