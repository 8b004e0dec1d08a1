// The console's services, owned in one place: main builds this before anything else and it is
// the last thing to go, so every service outlives the window, the controllers and the application.
//
// The start-up asks for the services in this order (each made on its first request; a service a
// constructor asks for is made before the one asking, and the teardown runs the other way):
//
//   command line            QMArgumentParser::parser()
//   look                    LanguageManager, Geometry
//   controllers             the GPS notifier, the job manager (before the controllers that follow
//                           it), the section and implement-status providers, the arbitrators
//   hardware singletons     temperatureMonitor(), backlightArbitrator(), lightbarViewer()
//   providers               autoSteer(), ormskerryHandler(), pvaProvider(), vorraProvider(),
//                           cameraSelector(), areaCounter() (which makes powerNotifier(), itself
//                           made over the temperature monitor and the backlight arbitrator),
//                           the speed output, the sound manager, the job manager's links,
//                           VehicleManager::manager()
//   main window             whatever its pages ask for that is not made yet
//   power notifier          armed last, when everything a power-down stage reaches exists
//
// The destruction runs in the exact reverse of the order in which the services were completed.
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

    std::size_t uiServices() const { return m_root.uiCount(); }

private:
    Services::Root m_root;
};
} // namespace Startup
