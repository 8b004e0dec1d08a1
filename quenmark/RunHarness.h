// Unattended runs of the console on the simulated board: timed screenshots and a timed hang-up,
// switched on only through the environment the run command sets.
//
//   SV_RUN_SHOT_DIR  folder for a picture of the screen every 10 s (mainview_001.png, ...): the
//                    screen's own size, without the window around it
//   SV_RUN_SECONDS   after this many seconds the console hangs itself up (SIGHUP) and so ends
//                    through its own shutdown
//   SV_RUN_JOB       name of a new job started once the window shows, sections on automatic, as
//                    an operator would from the job page; the hang-up saves it
//
// With either set, the line "$DUDO,INF,RunHarness,First frame" marks the end of the first paint
// of the main window, for whoever measures the start-up from outside.
#pragma once

class QWidget;

namespace RunHarness
{
inline constexpr const char* ENV_SHOT_DIR = "SV_RUN_SHOT_DIR";
inline constexpr const char* ENV_SECONDS = "SV_RUN_SECONDS";
inline constexpr const char* ENV_JOB = "SV_RUN_JOB";
inline constexpr int I_SHOT_INTERVAL_MS = 10000;

// Arms the timers when the run command asked for them; does nothing otherwise. Call once, after
// the window is shown. pScreen is the part of the window the operator sees (the window itself may
// be larger: a full-screen window takes the platform's screen, a desktop one its skin).
void vArm(QWidget* pMainWindow, QWidget* pScreen);
} // namespace RunHarness
