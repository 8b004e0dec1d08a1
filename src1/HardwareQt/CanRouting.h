// Which module family a received frame belongs to, from its identifier alone.
#pragma once

#include "HardwareQt/CanTypes.h"

#include <cstdint>

namespace LibPlatformHardware
{
enum class ECanFamily
{
    None,
    Varno,
    Vorra,
    Tessavrine,
    VideoSelector,
    DynamicSdm,
    AutoSteer,
    Ormskerry,
    Qrl,
};

struct SCanRoute
{
    ECanFamily family = ECanFamily::None;
    uint32_t source = 0;
    uint32_t destination = 0;
    uint32_t pgn = 0;
};

// id as the platform returns it (29 bits for an extended frame).
SCanRoute routeCanFrame(uint32_t id, LibPlatform::CAN::EIDType type);
} // namespace LibPlatformHardware
