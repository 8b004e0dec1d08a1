/*
 * Splits a 29-bit identifier into source, destination and group number and picks the module family
 * from the source. Standard frames and frames addressed to other nodes keep the family None.
 * Broadcasts are routed for sources 216 to 247 alone; the other families must address the console.
 */
#include "HardwareQt/CanRouting.h"

namespace LibPlatformHardware
{
SCanRoute routeCanFrame(uint32_t id, LibPlatform::CAN::EIDType type)
{
    SCanRoute r;
    if (type != LibPlatform::CAN::Extended)
        return r;
    const uint32_t group = (id >> 8) & 0x1FFFFu;
    const uint32_t pf = (id >> 16) & 0xFFu;
    const uint32_t ps = (id >> 8) & 0xFFu;
    bool toConsole = false;
    if ((pf & 0xF0u) == 0xF0u)
    {
        // Broadcast group: PS is a group extension, not an address.
        r.destination = VaxmorISO::ISOLikeDevices::Global;
        r.pgn = group;
    }
    else
    {
        r.destination = ps;
        toConsole = ps == VaxmorISO::ISOLikeDevices::Console;
        if (!toConsole && ps != VaxmorISO::ISOLikeDevices::Global)
            return r;
        // The low byte was the destination and is cleared from the number. For 0x18EFC0D0 the
        // destination is 0xC0 (192, the console), the group 0xEF00 and the source 0xD0 (208),
        // which selects AutoSteer.
        r.pgn = group & ~0xFFu;
    }
    r.source = id & 0xFFu;
    if (r.source >= 216 && r.source <= 247)
    {
        r.family = ECanFamily::Qrl;
        return r;
    }
    if (!toConsole)
        return r;
    const uint32_t sa = r.source;
    if (sa == 161)
        r.family = ECanFamily::Varno;
    else if (sa == 162)
        r.family = ECanFamily::Vorra;
    else if (sa >= 176 && sa <= 180)
        r.family = ECanFamily::Tessavrine;
    else if (sa == 181)
        r.family = ECanFamily::VideoSelector;
    else if (sa >= 182 && sa <= 191)
        r.family = ECanFamily::DynamicSdm;
    else if (sa == 208)
        r.family = ECanFamily::AutoSteer;
    else if (sa == 209)
        r.family = ECanFamily::Ormskerry;
    return r;
}
} // namespace LibPlatformHardware
