// The steering helper daemon's entry: options, detach, then one cycle per GPS notification.
#pragma once

namespace Corvane
{
int iRun(int argc, char** argv);
} // namespace Corvane
