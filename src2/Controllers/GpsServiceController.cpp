/*
 * Passes the two service requests on, unchanged, to the platform layer's GPS functions.
 */
#include "Controllers/GpsServiceController.h"

#include "Platform/GpsControl.h"

namespace GpsServiceController
{
void restartService()
{
    LibPlatform::GPS::restartGpsService();
}

void startDemoReplay()
{
    LibPlatform::GPS::startDemoReplay();
}
} // namespace GpsServiceController
