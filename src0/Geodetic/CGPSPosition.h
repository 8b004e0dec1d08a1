// A position with the data of the GPS fix it came from, above all the fix kind.
#pragma once

#include "Geodetic/CPosition.h"

#include <iosfwd>

class CGPSPosition : public CPosition
{
public:
    CGPSPosition() = default;
    CGPSPosition(CDefine::CoordinateSystem cs, const xyz& p, int iStatus, const timeval& t, int utmZone,
                 CDefine::EEarthQuadrants utmHemisphere);
    CGPSPosition(const CPosition& p, int iStatus);
    CGPSPosition(const CGPSPosition&) = default;
    CGPSPosition& operator=(const CGPSPosition&) = default;

    void vClear();

    // True when the record holds no real position (coordinates and altitude all within 0.01).
    static bool bIsUnreal(const CPosition::SLatLonPos* pll);

    int iReserved1 = 0;
    int iReserved2 = 0;
    // 0 no fix, 1 single point, 2 differential; larger values are further fix kinds and count as fixes.
    int iDiffStatus = 0;
    int iReserved3 = 0;
    double adReserved[3] = {0.0, 0.0, 0.0};
    // Set by the text reader for a status above 1.
    int iDifferential = 0;
};

// One token without blanks: [ms;status;lat;long;alt], or [ms;status] when the status is 0 or less.
std::ostream& operator<<(std::ostream& os, const CGPSPosition& p);
// Failures set the stream's failbit and leave what was read before them in the position.
std::istream& operator>>(std::istream& is, CGPSPosition& p);
