// The steering controller's transport over CAN: a receive queue of 50; sends go to the steering
// controller.
#pragma once

#include "Hardware/CantrelTransport.h"

// Priority 6, PF 0xEF, destination the steering controller (208), source the console (192).
class CCantrelCanTransport : public PacketTransport::CanQueue<0x18EFD0C0u, 50>
{
};
