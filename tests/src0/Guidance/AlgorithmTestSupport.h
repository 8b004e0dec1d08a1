// Fakes and positions for the guidance algorithm tests.
#pragma once

#include "Geodetic/CPosition.h"
#include "Guidance/GuidePointProvider.h"

namespace AlgorithmTest
{

// Moves every antenna point by a fixed vector, so a test sees whether the guide point or the raw
// position was used.
class ShiftedGuidePoint : public Guidance::GuidePointProvider
{
public:
    xy stGetGuidePoint(const xy& stAntenna) override
    {
        ++calls;
        return stAntenna + shift;
    }
    double dGetOffset() const override { return 0.0; }
    void vSetOffset(double) override {}

    xy shift;
    int calls = 0;
};

// A position of the working zone at plain easting and northing.
inline CPosition at(double x, double y)
{
    return CPosition(CDefine::UTM, xyz(x, y, 0.0), timeval{0, 0}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

} // namespace AlgorithmTest
