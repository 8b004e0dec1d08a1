// A group of adjacent sections of an implement span that can be on while its neighbours are off:
// its width, its offset from the reference point and, for the current position and heading, its
// centre, its ends and its auto-hold test points.
#pragma once

#include <cstdint>

class CSwath
{
public:
    static constexpr int I_AH_NONE = 0;

    CSwath() = default;
    virtual ~CSwath() = default;

    // Must exceed CDefine::SMALL.
    void vSetWidth(double dSwathWidth);
    void vAddWidth(double d);
    double dGetWidth() const { return m_dWidth; }

    // Side 0 moves the offset left, 1 right, 2 ahead, 3 back.
    void vAddOffset(int iSide, double d);
    double dGetOffsetLength() const { return m_dOffsetLength; }
    // Radians, 0 straight ahead, positive to the left.
    double dGetOffsetAngle() const { return m_dOffsetAngle; }

    // Active when exactly its own sections are on among its sections and their neighbours.
    void vSetActive(std::uint32_t uiStatus);
    bool bIsActive() const { return m_iActive != 0; }
    void vUpdate(std::uint32_t uiStatus, double dX, double dY, double dHeading);
    // Straight ahead or right of the heading, or straight behind.
    bool bIsRightSide() const;
    // Single-section modes (3, 4, 5) are taken only by single-section swaths.
    void vProcessAHMode(int iAHMode);

    void vSetMasks(std::uint32_t uiSectionMask, std::uint32_t uiOnPattern)
    {
        m_uiSectionMask = uiSectionMask;
        m_uiOnPattern = uiOnPattern;
    }
    std::uint32_t uiGetSectionMask() const { return m_uiSectionMask; }
    std::uint32_t uiGetOnPattern() const { return m_uiOnPattern; }
    int iGetAHMode() const { return m_iAHMode; }
    void vSetFlag(int iFlag) { m_iFlag = iFlag; }
    int iGetFlag() const { return m_iFlag; }

    double m_dCenterX = 0.0;
    double m_dCenterY = 0.0;
    double m_dEndAX = 0.0;
    double m_dEndAY = 0.0;
    double m_dEndBX = 0.0;
    double m_dEndBY = 0.0;
    double m_dInnerAX = 0.0;
    double m_dInnerAY = 0.0;
    double m_dInnerBX = 0.0;
    double m_dInnerBY = 0.0;

private:
    int m_iActive = 0;
    int m_iFlag = 0;
    int m_iAHMode = I_AH_NONE;
    std::uint32_t m_uiSectionMask = 0;
    std::uint32_t m_uiOnPattern = 0;
    double m_dWidth = 0.0;
    double m_dHalfWidth = 0.0;
    double m_dThirdWidth = 0.0;
    double m_dOffsetLength = 0.0;
    double m_dOffsetAngle = 0.0;
};
