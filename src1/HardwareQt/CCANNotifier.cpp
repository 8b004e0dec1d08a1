/*
 * Turns readiness of the CAN socket into Qt signals. When the socket notifier fires,
 * vHandleNewData reads frames until none is left, emits each on the every-frame signal, and then
 * asks routeCanFrame which family signal, if any, should carry it too. The socket descriptor is
 * fetched once and kept for the whole process.
 */
#include "HardwareQt/CCANNotifier.h"

#include "HardwareQt/CanRouting.h"
#include "LibSVFamily/SvCan.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <cstring>

namespace LibPlatformHardware
{
namespace
{
// -1 means not fetched yet. If the fetch itself yields -1, the next iCanFd() call tries again.
int s_iCanFd = -1;

using FamilySignal = void (CCANNotifier::*)(uint32_t, CCANNotifier::SCanMsgData&, int);

// The signal of each family that is known by its source address alone.
FamilySignal familySignal(ECanFamily family)
{
    switch (family)
    {
    case ECanFamily::Varno:
        return &CCANNotifier::NewVarnoCANMsg;
    case ECanFamily::Vorra:
        return &CCANNotifier::NewVorraCANMsg;
    case ECanFamily::Tessavrine:
        return &CCANNotifier::NewTessavrineCANMsg;
    case ECanFamily::VideoSelector:
        return &CCANNotifier::NewVideoSelectorCANMsg;
    case ECanFamily::DynamicSdm:
        return &CCANNotifier::NewDynamicSdmCANMsg;
    case ECanFamily::AutoSteer:
        return &CCANNotifier::NewAutoSteerCANMsg;
    case ECanFamily::Ormskerry:
        return &CCANNotifier::NewOrmskerryCANMsg;
    case ECanFamily::None:
    case ECanFamily::Qrl:
        break;
    }
    // Null tells the drain to emit no family signal. Qrl lands here as well because its signal has
    // a different signature and is emitted separately.
    return nullptr;
}

int iCanFd()
{
    if (s_iCanFd == -1)
        s_iCanFd = SVFamily::CAN::iGetFd();
    return s_iCanFd;
}
} // namespace

CCANNotifier::CCANNotifier() : QObject(nullptr), m_notifier(iCanFd(), QSocketNotifier::Read)
{
    // The bus is the console's lifeline: without the socket there is nothing to run.
    if (m_notifier.socket() == -1)
        SV_FAIL("looks like canmuxer is not running");
    svCheckConnected(connect(&m_notifier, &QSocketNotifier::activated, this,
                             [this](QSocketDescriptor fd, QSocketNotifier::Type)
                             { vHandleNewData(static_cast<int>(fd)); }));
}

CCANNotifier::~CCANNotifier() = default;

void CCANNotifier::vHandleNewData(int)
{
    // A listener that spins the event loop must not re-enter the drain.
    m_notifier.setEnabled(false);
    for (;;)
    {
        // Declared inside the loop so that every frame starts from zeroes; bytes that the receive
        // leaves unwritten cannot carry over from the frame before.
        uint32_t id = 0;
        uint8_t buffer[8] = {};
        int length = 0;
        bool extended = false;
        if (!SVFamily::CAN::bReceive(id, buffer, length, extended, 0))
            break;
        SCanMsgData data;
        std::memcpy(data.aucData, buffer, sizeof(buffer));
        const auto type = extended ? LibPlatform::CAN::Extended : LibPlatform::CAN::Standard;
        // Listeners get a reference to the same data that the family signal passes on afterwards,
        // so a directly connected slot that writes to it changes what later listeners see.
        emit NewCANMsg(id, data, length, type);
        const SCanRoute r = routeCanFrame(id, type);
        if (r.family == ECanFamily::Qrl)
            emit NewQRLCANMsg(static_cast<VaxmorISO::ISOLikeDevices::Modules>(r.source),
                              static_cast<VaxmorISO::ISOLikeDevices::Modules>(r.destination), r.pgn, data, length);
        else if (const FamilySignal toFamily = familySignal(r.family))
            emit(this->*toFamily)(r.source, data, length);
    }
    // Every way out of the drain has to pass here; with the notifier left disabled, no further
    // frame would wake this reader.
    m_notifier.setEnabled(true);
}

CCANNotifier* canNotifier()
{
    return &Services::service<CCANNotifier>("LibPlatformHardware::canNotifier");
}
} // namespace LibPlatformHardware
