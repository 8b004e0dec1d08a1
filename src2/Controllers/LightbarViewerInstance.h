// The console's one light-bar viewer, fed by the model, the guidance arbitrator and the job manager.
#pragma once

#include "Controllers/LightbarViewer.h"

namespace LibPlatformHardware
{
// Built on first use and kept until the process ends; the model, arbitrator and job manager
// singletons must exist by then.
LightbarViewer* lightbarViewer();
} // namespace LibPlatformHardware
