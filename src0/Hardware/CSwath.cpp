/*
 * Turns a swath's width and polar offset from a reference point into map coordinates for its
 * centre, ends and inner test points. Masks, widths, offsets and mode are set up beforehand, and
 * vUpdate combines them with each new position and heading. Angles are radians, growing
 * counter-clockwise.
 */
#include "Hardware/CSwath.h"

#include "Define/CDefine.h"
#include "Tools/SvAssert.h"

#include <bit>
#include <cmath>
#include <numbers>

void CSwath::vSetWidth(double dSwathWidth)
{
    SV_ASSERT(dSwathWidth > CDefine::SMALL);
    m_dWidth = dSwathWidth;
    m_dHalfWidth = m_dWidth / 2.0;
    m_dThirdWidth = m_dWidth / 3.0;
}

void CSwath::vAddWidth(double d)
{
    m_dWidth += d;
    m_dHalfWidth = m_dWidth / 2.0;
    m_dThirdWidth = m_dWidth / 3.0;
}

void CSwath::vAddOffset(int iSide, double d)
{
    // The polar offset is split into a left part s and an ahead part c, shifted, then joined
    // again. An unknown side shifts nothing.
    double s = m_dOffsetLength * std::sin(m_dOffsetAngle);
    double c = m_dOffsetLength * std::cos(m_dOffsetAngle);
    switch (iSide)
    {
    case 0:
        s += d;
        break;
    case 1:
        s -= d;
        break;
    case 2:
        c += d;
        break;
    case 3:
        c -= d;
        break;
    default:
        break;
    }
    m_dOffsetAngle = std::atan2(s, c);
    m_dOffsetLength = std::sqrt(s * s + c * c);
}

void CSwath::vSetActive(std::uint32_t uiStatus)
{
    // With mask 0b0111 and pattern 0b0010, status 0b1010 is active because bit 3 is masked out;
    // 0b0011 is not, as a neighbour is on.
    m_iActive = (uiStatus & m_uiSectionMask) == m_uiOnPattern ? 1 : 0;
}

void CSwath::vUpdate(std::uint32_t uiStatus, double dX, double dY, double dHeading)
{
    vSetActive(uiStatus);
    const double a = dHeading + m_dOffsetAngle;
    m_dCenterX = dX + m_dOffsetLength * std::cos(a);
    m_dCenterY = dY + m_dOffsetLength * std::sin(a);
    const double left = dHeading + std::numbers::pi / 2.0;
    const double right = dHeading - std::numbers::pi / 2.0;
    m_dEndAX = m_dCenterX + m_dHalfWidth * std::cos(left);
    m_dEndAY = m_dCenterY + m_dHalfWidth * std::sin(left);
    m_dEndBX = m_dCenterX + m_dHalfWidth * std::cos(right);
    m_dEndBY = m_dCenterY + m_dHalfWidth * std::sin(right);
    if (m_iAHMode == 2 || m_iAHMode == 4 || m_iAHMode == 5)
    {
        m_dInnerAX = m_dCenterX + m_dThirdWidth * std::cos(left);
        m_dInnerAY = m_dCenterY + m_dThirdWidth * std::sin(left);
        m_dInnerBX = m_dCenterX + m_dThirdWidth * std::cos(right);
        m_dInnerBY = m_dCenterY + m_dThirdWidth * std::sin(right);
    }
}

bool CSwath::bIsRightSide() const
{
    return m_dOffsetAngle >= 3.04 || m_dOffsetAngle <= 0.1;
}

void CSwath::vProcessAHMode(int iAHMode)
{
    if (iAHMode == 3 || iAHMode == 4 || iAHMode == 5)
    {
        // The on pattern must be set before this call, since its bit count decides here. A wider
        // swath silently keeps the mode it had.
        if (std::popcount(m_uiOnPattern) == 1)
            m_iAHMode = iAHMode;
        return;
    }
    if (m_iAHMode != I_AH_NONE)
        SV_FAIL("iAHMode == I_AH_NONE");
    m_iAHMode = iAHMode;
}
