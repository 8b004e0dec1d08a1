// A source of vehicle motion: the real vehicle and the field application model implement it.
#pragma once

namespace Guidance
{

class CVelocityProvider
{
public:
    virtual ~CVelocityProvider() = default;
    // Compass bearing of travel, radians clockwise from north, in [0, 2 pi).
    virtual double dGetBearing() const = 0;
    // Mathematical heading, radians counterclockwise from east.
    virtual double dGetHeading() const = 0;
    // Metres per second, negative when reversing.
    virtual double dGetSpeed() const = 0;
    virtual bool bKnowVelocity() const = 0;
};

} // namespace Guidance
