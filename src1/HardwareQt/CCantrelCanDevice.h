// The steering controller's CAN transport on the platform library's CAN send.
#pragma once

#include "Hardware/CCantrelCanTransport.h"

class CCantrelCanDevice : public CCantrelCanTransport
{
public:
    bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) override;
};
