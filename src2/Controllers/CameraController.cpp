/*
 * Passes the camera pages' requests straight to the image hub and the camera selector and keeps no
 * state of its own.
 */
#include "Controllers/CameraController.h"

#include "HardwareQt/CameraSelector.h"
#include "Platform/ImageHub.h"

namespace CameraController
{
namespace Hub = LibPlatform::ImageHub;

uint32_t chromaKeyColor()
{
    return Hub::getChromaKeyColor();
}

void showVideo(bool on)
{
    // Set on every call, also when turning off, so the result never depends on an earlier alpha.
    Hub::setOverlayAlpha(Hub::FULL_ALPHA);
    if (on)
        Hub::turnOnVideo();
    else
        Hub::turnOffVideo();
}

bool hasVideoSignal()
{
    return Hub::hasVideoSignal();
}

bool selectorPresent()
{
    return VaxmorModules::cameraSelector()->haveDevice(false, -1);
}

bool selectorCompatible()
{
    return VaxmorModules::cameraSelector()->deviceCompatible(false, -1);
}

int selectorInputs()
{
    return VaxmorModules::cameraSelector()->maxInputs();
}
} // namespace CameraController
