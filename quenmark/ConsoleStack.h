// What the console builds between the command line and the event loop: the controllers it owns
// (destroyed in reverse order after the loop), the hardware singletons and providers that live
// until the process ends, and the set-up that follows the main window.
#pragma once

#include <memory>

class AppliedAlertViewerController;
class AutoSteerController;
class AutoSteerViewer;
class BoomSectionController;
class BoomSectionViewer;
class GpsController;
class ImplementStatusController;
class KV9100Controller;
class KV9100Viewer;
class SettingController;
class SystemPressureController;
class TiltController;

namespace Startup
{

class CConsoleControllers
{
public:
    CConsoleControllers();
    ~CConsoleControllers();
    CConsoleControllers(const CConsoleControllers&) = delete;
    CConsoleControllers& operator=(const CConsoleControllers&) = delete;

private:
    // Built in this order; the destructor takes them down the other way.
    std::unique_ptr<AutoSteerController> m_autoSteerController;
    std::unique_ptr<AutoSteerViewer> m_autoSteerViewer;
    std::unique_ptr<GpsController> m_gps;
    std::unique_ptr<BoomSectionViewer> m_boomSectionViewer;
    std::unique_ptr<BoomSectionController> m_boomSectionController;
    std::unique_ptr<ImplementStatusController> m_implementStatus;
    std::unique_ptr<TiltController> m_tilt;
    std::unique_ptr<SettingController> m_setting;
    std::unique_ptr<SystemPressureController> m_systemPressure;
    std::unique_ptr<AppliedAlertViewerController> m_appliedAlert;
    std::unique_ptr<KV9100Viewer> m_kv9100Viewer;
    std::unique_ptr<KV9100Controller> m_kv9100Controller;
};

void createHardwareSingletons();
void createProviders();
// After the main window: demo mode when the settings ask for it, then the speed thresholds.
void enableDemoMode();
void applySpeedThresholds();
// The command line's map options, for the map driver before any map widget exists.
void applyMapOptions();
} // namespace Startup
