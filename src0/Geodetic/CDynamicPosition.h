// A position with an angle beside it and vector arithmetic on its UTM coordinates: offsets, sums and
// differences of positions, rotation about the UTM origin and the direction from another position.
#pragma once

#include "Geodetic/CPosition.h"

class CDynamicPosition : public CPosition
{
public:
    // Just under a full turn: an angle that no direction computed here gives.
    static constexpr float F_NO_ANGLE = 6.28F;

    CDynamicPosition() = default;
    explicit CDynamicPosition(const CPosition& clPosition) : CPosition(clPosition) {}
    CDynamicPosition(const CDynamicPosition& o) : CPosition(o) {}
    CDynamicPosition& operator=(const CDynamicPosition&) = default;
    ~CDynamicPosition() override = default;

    // Easting and northing offsets in metres; altitude and time stay.
    void vAdd(double dEasting, double dNorthing);
    CDynamicPosition& operator+=(const CPosition& clPosition);
    CDynamicPosition& operator-=(const CPosition& clPosition);
    // Counter-clockwise by dAngle radians about easting 0, northing 0; a point within 0.01 m of
    // the origin stays where it is.
    void vRotate(double dAngle);
    // Direction from clOther to this position: radians counter-clockwise from east, -pi..pi.
    double dGetAngleFrom(const CPosition& clOther) const;

    float fGetAngle() const { return m_fAngle; }
    void vSetAngle(float fAngle) { m_fAngle = fAngle; }

    // The angles compared with a tolerance of 0.001.
    bool operator>=(const CDynamicPosition& o) const;
    bool operator<=(const CDynamicPosition& o) const;

    static bool bFloatsEqual(float a, float b);

private:
    float m_fAngle = F_NO_ANGLE;
};
