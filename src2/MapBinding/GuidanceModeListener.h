// Told when guidance starts or stops steering to the return point. The map binding listens here so
// that it need not know which part decides the guidance mode.
#pragma once

namespace MapView
{

class IGuidanceModeListener
{
public:
    virtual void guideToPointChanged(bool toPoint) = 0;

    // A listener is told of every change from registration until it is removed.
    static void add(IGuidanceModeListener* listener);
    static void remove(IGuidanceModeListener* listener);
    // Called by whoever decides the mode, after each change.
    static void notifyAll(bool toPoint);

protected:
    ~IGuidanceModeListener() = default;
};

} // namespace MapView
