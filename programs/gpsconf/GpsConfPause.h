// The configurator's pauses between receiver commands. Tests replace them so a run with a long
// pause (a receiver changing its channel layout) does not have to wait it out.
#pragma once

#include <functional>

namespace GpsConf
{
// Sleeps the whole time unless a test installed a replacement.
void vPause(unsigned uiMs);
// nullptr (an empty function) restores the real sleep.
void vSetPauseHook(std::function<void(unsigned)> hook);
} // namespace GpsConf
