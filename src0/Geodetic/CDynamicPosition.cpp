/*
 * Does vector arithmetic on a position's easting and northing. Sums, differences and rotation copy
 * the coordinates into a UTM record, change the two plane values and write the record back, so
 * altitude and time ride along. Coordinates must be present before such a call. The stored angle
 * is separate: the arithmetic leaves it alone, and here the two ordering operators read it.
 */
#include "Geodetic/CDynamicPosition.h"

#include "Tools/SvAssert.h"

#include <cmath>

bool CDynamicPosition::bFloatsEqual(float a, float b)
{
    return std::fabs(a - b) <= 0.001F;
}

void CDynamicPosition::vAdd(double dEasting, double dNorthing)
{
    SV_ASSERT(iFlagState(CPosition::BIT_HAVE_DATA));
    SUTMPos stUTM;
    iGetUTMPos(&stUTM);
    stUTM.dEasting += dEasting;
    stUTM.dNorthing += dNorthing;
    vSetUTMPos(stUTM);
}

CDynamicPosition& CDynamicPosition::operator+=(const CPosition& clPosition)
{
    SV_ASSERT(clPosition.bTestFlag(CPosition::BIT_HAVE_DATA));
    vAdd(clPosition.dGetEasting(), clPosition.dGetNorthing());
    return *this;
}

CDynamicPosition& CDynamicPosition::operator-=(const CPosition& clPosition)
{
    SV_ASSERT(clPosition.bTestFlag(CPosition::BIT_HAVE_DATA));
    vAdd(-clPosition.dGetEasting(), -clPosition.dGetNorthing());
    return *this;
}

void CDynamicPosition::vRotate(double dAngle)
{
    SV_ASSERT(iFlagState(CPosition::BIT_HAVE_DATA));
    SUTMPos stUTM;
    iGetUTMPos(&stUTM);
    const double e = stUTM.dEasting;
    const double n = stUTM.dNorthing;
    const double r = std::sqrt(e * e + n * n);
    // Written as a negated comparison so that a NaN radius returns here too.
    if (!(r > 0.01))
        return;
    double dTheta = 0.0;
    // An easting within 0.01 m of zero counts as lying on the north axis: (0.005, 3) starts from
    // pi/2.
    if (e * e < 0.0001)
        dTheta = n > 0.0 ? M_PI / 2.0 : -M_PI / 2.0;
    else
        dTheta = std::atan2(n, e);
    stUTM.dEasting = r * std::cos(dTheta + dAngle);
    stUTM.dNorthing = r * std::sin(dTheta + dAngle);
    vSetUTMPos(stUTM);
}

double CDynamicPosition::dGetAngleFrom(const CPosition& clOther) const
{
    double dE = dGetEasting() - clOther.dGetEasting();
    // Never straight north or south through a zero easting difference.
    if (std::fabs(dE) < 0.01)
        dE = dE >= 0.0 ? 0.01 : -0.01;
    const double dN = dGetNorthing() - clOther.dGetNorthing();
    // Equal positions give 0; 5 m straight north gives atan2(5, 0.01), about 1.569.
    return std::atan2(dN, dE);
}

// Angles 1.0 and 1.0005 satisfy both this and <=, so neither operator suits a sort.
bool CDynamicPosition::operator>=(const CDynamicPosition& o) const
{
    return m_fAngle > o.m_fAngle || bFloatsEqual(m_fAngle, o.m_fAngle);
}

bool CDynamicPosition::operator<=(const CDynamicPosition& o) const
{
    return m_fAngle < o.m_fAngle || bFloatsEqual(m_fAngle, o.m_fAngle);
}
