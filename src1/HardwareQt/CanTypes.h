// Names the CAN code shares: the identifier kind the platform receive reports, and the module
// families' source addresses on the bus.
#pragma once

#include <cstdint>

namespace LibPlatform::CAN
{
enum EIDType : int
{
    Standard = 0,
    Extended = 1,
};
} // namespace LibPlatform::CAN

namespace VaxmorISO::ISOLikeDevices
{
// An enumerator's value is the module's source address.
enum Modules : uint32_t
{
    Varno = 161,
    Vorra = 162,
    Tessavrine1to6 = 176,
    Tessavrine7to12 = 177,
    Tessavrine13to18 = 178,
    Tessavrine19to24 = 179,
    Tessavrine1to15 = 180,
    VideoSelector = 181,
    DynamicSDM1to15 = 182,
    DynamicSDM16to30 = 183,
    DynamicSDM31to45 = 184,
    DynamicSDM46to60 = 185,
    DynamicSDM61to75 = 186,
    DynamicSDM76to90 = 187,
    DynamicSDM91to105 = 188,
    DynamicSDM106to120 = 189,
    DynamicSDM121to135 = 190,
    DynamicSDM136to150 = 191,
    Console = 192,
    Cantrel = 208,
    Ormskerry = 209,
    Global = 255,
};
} // namespace VaxmorISO::ISOLikeDevices
