/*
 * Turns frames waiting on the CAN socket into Qt signals. When the socket becomes readable,
 * vHandleNewData reads until no frame is left. Each frame goes out as the raw NewCANMsg first and
 * then, if routeCanFrame knows its family, as that family's own signal. Listeners share the one
 * object that canNotifier returns.
 */
#include "Hardware/CCANNotifier.h"

#include "Hardware/CanRouting.h"
#include "LibSVFamily/SvCan.h"
#include "Tools/SvAssert.h"

#include <cstring>

namespace LibPlatformHardware
{
namespace
{
int s_iCanFd = -1;

int iCanFd()
{
    // -1 stands for not fetched yet, so a failed attempt is repeated on the next call, while a
    // good descriptor is kept.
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
    if (!connect(&m_notifier, &QSocketNotifier::activated, this,
                 [this](QSocketDescriptor fd, QSocketNotifier::Type) { vHandleNewData(static_cast<int>(fd)); }))
        SV_FAIL("okay");
}

CCANNotifier::~CCANNotifier() = default;

void CCANNotifier::vHandleNewData(int)
{
    // A listener that spins the event loop must not re-enter the drain.
    m_notifier.setEnabled(false);
    for (;;)
    {
        uint32_t id = 0;
        // Fresh and zeroed for each frame, so the bytes beyond the length of a short frame are 0
        // and not left over from the previous one.
        uint8_t buffer[8] = {};
        int length = 0;
        bool extended = false;
        if (!SVFamily::CAN::bReceive(id, buffer, length, extended, 0))
            break;
        SCanMsgData data;
        // Copies all 8 bytes whatever the length; listeners must go by the length passed along.
        std::memcpy(data.aucData, buffer, sizeof(buffer));
        const auto type = extended ? LibPlatform::CAN::Extended : LibPlatform::CAN::Standard;
        emit NewCANMsg(id, data, length, type);
        const SCanRoute r = routeCanFrame(id, type);
        switch (r.family)
        {
        // A frame of no known family has already gone out as NewCANMsg and gets no second signal.
        case ECanFamily::None:
            break;
        case ECanFamily::Qrl:
            emit NewQRLCANMsg(static_cast<VaxmorISO::ISOLikeDevices::Modules>(r.source),
                              static_cast<VaxmorISO::ISOLikeDevices::Modules>(r.destination), r.pgn, data, length);
            break;
        case ECanFamily::Varno:
            emit NewVarnoCANMsg(r.source, data, length);
            break;
        case ECanFamily::Vorra:
            emit NewVorraCANMsg(r.source, data, length);
            break;
        case ECanFamily::Tessavrine:
            emit NewTessavrineCANMsg(r.source, data, length);
            break;
        case ECanFamily::VideoSelector:
            emit NewVideoSelectorCANMsg(r.source, data, length);
            break;
        case ECanFamily::DynamicSdm:
            emit NewDynamicSdmCANMsg(r.source, data, length);
            break;
        case ECanFamily::AutoSteer:
            emit NewAutoSteerCANMsg(r.source, data, length);
            break;
        case ECanFamily::Ormskerry:
            emit NewOrmskerryCANMsg(r.source, data, length);
            break;
        }
    }
    // Frames that arrived after the last read leave the socket readable, so the notifier fires
    // again once enabled.
    m_notifier.setEnabled(true);
}

CCANNotifier* canNotifier()
{
    // Built on the first call. A socket notifier belongs to the thread that creates it, so that
    // call must come from the thread whose event loop is to deliver the frames.
    static CCANNotifier notifier;
    return &notifier;
}
} // namespace LibPlatformHardware
