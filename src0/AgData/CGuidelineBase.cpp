/*
 * Keeps what a guide with numbered parallel lines needs whatever its shape: width, line range,
 * name and the latest cross-track result. A derived class computes that result and stores it here,
 * and vGetDirectionsToLine passes it on without recalculating. Line numbers set through
 * vSetCurrentLine are clamped to 32 bits, and the name falls back to the ID.
 */
#include "AgData/CGuidelineBase.h"

#include "AgFile/CAgFile.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <cstring>
#include <limits>

CGuidelineBase::CGuidelineBase(int iZone, int iHemisphere) : CGeoDataSet(iZone, iHemisphere) {}

// The name is left out, so the copy stays unnamed until vSetID gives it one.
CGuidelineBase::CGuidelineBase(const CGuidelineBase& o)
    : GeoData::GeoData(o), CGeoDataSet(o), m_dDistToLine(o.m_dDistToLine), m_eDirection(o.m_eDirection),
      m_eSide(o.m_eSide), m_dBearingToLine(o.m_dBearingToLine), m_lMinLine(o.m_lMinLine), m_lMaxLine(o.m_lMaxLine),
      m_lCurrentLine(o.m_lCurrentLine), m_stLineStep(o.m_stLineStep), m_dBoomWidth(o.m_dBoomWidth),
      m_dTwoThirdsWidth(o.m_dTwoThirdsWidth), m_dSwitchDistance(o.m_dSwitchDistance), m_bActive(o.m_bActive),
      m_dHeading(o.m_dHeading)
{
}

void CGuidelineBase::vSetBoomWidth(double dWidth)
{
    m_dBoomWidth = dWidth;
    vRefreshWidthValues();
}

// Must follow a direct change of the width, or these values go stale. A width of 12 gives 8 and
// 6.6.
void CGuidelineBase::vRefreshWidthValues()
{
    m_dTwoThirdsWidth = m_dBoomWidth * 2.0 / 3.0;
    m_dSwitchDistance = m_dBoomWidth * 0.55;
}

void CGuidelineBase::vGetDirectionsToLine(double* pdDistance, Guidance::CrossTrackDirection* peDirection,
                                          CompGeom::Primitives::ESide* peSide, double* pdBearing) const
{
    SV_ASSERT(pdDistance);
    SV_ASSERT(peDirection);
    *pdDistance = m_dDistToLine;
    *peDirection = m_eDirection;
    if (peSide)
        *peSide = m_eSide;
    if (pdBearing)
        *pdBearing = m_dBearingToLine;
}

double CGuidelineBase::dGetBoomWidth() const
{
    SV_ASSERT(m_dBoomWidth >= 0.0);
    return m_dBoomWidth;
}

// Widens the range to include the new line: with 0 to 3, setting 5 makes it 0 to 5.
void CGuidelineBase::vSetCurrentLine(long lLine)
{
    m_lCurrentLine = lClampLine(static_cast<double>(lLine));
    if (m_lCurrentLine < m_lMinLine)
        m_lMinLine = m_lCurrentLine;
    if (m_lCurrentLine > m_lMaxLine)
        m_lMaxLine = m_lCurrentLine;
}

int CGuidelineBase::iInitialized() const
{
    return m_dBoomWidth > 0.0 && eGetState() == I_DATA_CLOSED ? 1 : 0;
}

// An existing name survives a change of ID.
void CGuidelineBase::vSetID(unsigned int uiID)
{
    CGeoDataSet::vSetID(uiID);
    if (m_strName.empty())
    {
        char acName[16];
        std::snprintf(acName, sizeof acName, "%d", static_cast<int>(uiID));
        m_strName = acName;
    }
}

// The buffer must hold the name plus its terminating null.
void CGuidelineBase::vGetGuidelineName(char* pcBuffer) const
{
    SV_ASSERT(iGetGuidelineNameLength() != 0);
    std::memcpy(pcBuffer, m_strName.c_str(), m_strName.size() + 1);
}

// A null or unquotable name leaves the old one in place.
void CGuidelineBase::vSetName(const char* pcName)
{
    if (!pcName || !CAgFile::bIsQuotableText(pcName))
        return;
    m_strName = pcName;
}

std::int32_t CGuidelineBase::lClampLine(double dLine)
{
    // The largest value is the engine's "unknown line": no guide stores it.
    constexpr double kMax = std::numeric_limits<std::int32_t>::max() - 1.0;
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    // Written as a negation so that a value that is not a number also ends here, at the minimum.
    if (!(dLine >= kMin))
        return static_cast<std::int32_t>(kMin);
    if (dLine > kMax)
        return static_cast<std::int32_t>(kMax);
    return static_cast<std::int32_t>(dLine);
}

std::string CGuidelineBase::strNameForRecord(std::size_t uiMax)
{
    if (m_strName.empty())
        vSetID(uiGetID());
    return m_strName.substr(0, uiMax);
}

// Takes the text between the first two quotes; if either is missing the result is empty, which
// iGetFromFile treats as unnamed.
std::string CGuidelineBase::strQuotedName(const char* pcRecord)
{
    const char* pcOpen = std::strchr(pcRecord, '"');
    if (!pcOpen)
        return std::string();
    const char* pcClose = std::strchr(pcOpen + 1, '"');
    if (!pcClose)
        return std::string();
    return std::string(pcOpen + 1, pcClose);
}
