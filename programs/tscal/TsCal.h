// The calibration program's entry, apart from main so that tests can run it whole in-process.
#pragma once

#include <functional>

class CMainWindow;

namespace TsCal
{
// Sets the backlight, makes the application and the window and runs the event loop; returns its
// exit code. onShown, when given, is called with the window once it is shown.
int iRun(int& argc, char** argv, const std::function<void(CMainWindow&)>& onShown = {});
} // namespace TsCal
