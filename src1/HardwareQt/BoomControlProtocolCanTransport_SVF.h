// The section modules' CAN transport on the platform library's CAN send.
#pragma once

#include "Hardware/BoomControlProtocolCanTransport.h"

class BoomControlProtocolCanTransport_SVF : public BoomControlProtocolCanTransport
{
public:
    bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) override;
};
