// Unattended runs of the console on the simulated board: timed screenshots and a timed hang-up,
// switched on only through the environment the run command sets.
#pragma once

class QWidget;

namespace RunHarness
{
// Arms the timers when the run command asked for them; does nothing otherwise.
void vArm(QWidget* pMainWindow);
} // namespace RunHarness
