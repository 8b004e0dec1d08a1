// The console's services, owned in one place: main builds this before anything else and it is
// the last thing to go, so every service outlives the window, the controllers and the application.
//
// The start-up asks for the services in this order (each made on its first request; a service a
// constructor asks for is made before the one asking, and the teardown runs the other way):
//
//   look                    LanguageManager::instance(), the display geometry
//   command line            QMArgumentParser::parser(), then the map driver's options
//   controllers             QMJM::manager() first (the controllers follow the job from their
//                           start), then what each controller asks for: the GPS notifier, the
//                           section and implement-status providers, the arbitrators, ...
//   hardware singletons     temperatureMonitor(), backlightArbitrator(), lightbarViewer()
//   providers               autoSteer(), ormskerryHandler(), pvaProvider(), vorraProvider(),
//                           cameraSelector(), areaCounter() (which asks for powerNotifier(),
//                           itself made over the temperature monitor and the backlight
//                           arbitrator), the sound manager, VehicleManager::manager()
//   main window             whatever its pages ask for that is not made yet
//   power notifier          armed last, when everything a power-down stage reaches exists
//
// The services go in the exact reverse of the order in which they were completed, after the
// window, the controllers and the application.
#pragma once

#include "Tools/ServiceRoot.h"

namespace Startup
{
class CConsoleRoot
{
public:
    CConsoleRoot() = default;
    CConsoleRoot(const CConsoleRoot&) = delete;
    CConsoleRoot& operator=(const CConsoleRoot&) = delete;

private:
    Services::Root m_root;
};
} // namespace Startup
