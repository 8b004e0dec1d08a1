/*
 * Sends every pause through one replaceable function held in a function-local static, and really
 * sleeps while that function is empty.
 */
#include "GpsConfPause.h"

#include "Tools/UnixShims.h"

namespace
{
std::function<void(unsigned)>& hook()
{
    static std::function<void(unsigned)> h;
    return h;
}
} // namespace

void GpsConf::vPause(unsigned uiMs)
{
    if (hook())
        hook()(uiMs);
    else
        Shims::Sleep(uiMs);
}

void GpsConf::vSetPauseHook(std::function<void(unsigned)> h)
{
    hook() = std::move(h);
}
