// The render-delay timer of an output buffer: single shot, restarted by Start. A seam so tests
// fire it themselves instead of waiting.
#pragma once

#include <functional>
#include <memory>

class QObject;

namespace MapView
{
class IMVDelayTimer
{
public:
    virtual ~IMVDelayTimer() = default;
    // fire runs once, ms after the last Start, unless Stop comes first.
    virtual void Start(int ms, std::function<void()> fire) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// A GUI-thread QTimer, child of parent.
std::unique_ptr<IMVDelayTimer> MakeQtDelayTimer(QObject* parent);
} // namespace MapView
