/*
 * Sends the steering protocol's frames through the platform's CAN call, handing its result back to
 * the caller.
 */
#include "HardwareQt/CCantrelCanDevice.h"

#include "LibSVFamily/SvCan.h"

#include <cstring>

bool CCantrelCanDevice::sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs)
{
    uint8_t buffer[8];
    std::memcpy(buffer, data, sizeof(buffer));
    return SVFamily::CAN::bSend(id, buffer, length, 1, waitMs);
}
