// Where each GPS fix goes: the field application model, or a test's recorder in its place.
#pragma once

#include "Geodetic/CGPSPosition.h"

class IPositionSink
{
public:
    virtual ~IPositionSink() = default;
    // quality: the GGA fix quality; a and b: the record's last two 32-bit fields, the second first.
    virtual void updatePosition(const CGPSPosition& pos, int quality, int a, int b, bool noJobRunning) = 0;
    virtual void handleLostPosition() = 0;
};
