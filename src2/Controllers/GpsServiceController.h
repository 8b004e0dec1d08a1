// The GPS pages' one way to the board's GPS service: restarting it once the receiver's settings
// are stored, and the demo drive that the service replays in place of the receiver.
#pragma once

namespace GpsServiceController
{
// The service reads the receiver's settings from the settings file when it starts.
void restartService();
void startDemoReplay();
} // namespace GpsServiceController
