// Positions at raw UTM coordinates for guidance tests, in a working zone fixed on first use.
#pragma once

#include "Geodetic/CPosition.h"

namespace GuidanceTest
{
inline CPosition at(double x, double y)
{
    if (!CPosition::bUTMValid())
    {
        CPosition seed;
        seed.vSetLatLonPos(CPosition::SLatLonPos(38.4, -98.6, 0.0F, timeval{}));
    }
    CPosition::SUTMPos u;
    u.dEasting = x;
    u.dNorthing = y;
    CPosition p;
    p.vSetUTMPos(u);
    return p;
}
} // namespace GuidanceTest
