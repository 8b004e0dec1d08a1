// The one reader of the console's CAN socket: drains it from the event loop and hands each frame
// out on one every-frame signal and at most one module family's signal.
#pragma once

#include "HardwareQt/CanTypes.h"

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>

namespace LibPlatformHardware
{
class CCANNotifier : public QObject
{
    Q_OBJECT

public:
    struct SCanMsgData
    {
        uint8_t aucData[8];
    };

    CCANNotifier();
    ~CCANNotifier() override;

signals:
    void NewCANMsg(uint32_t uiID, LibPlatformHardware::CCANNotifier::SCanMsgData& rstData, int iDataLength,
                   LibPlatform::CAN::EIDType eIDType);
    void NewTessavrineCANMsg(uint32_t uiSrcAddr, LibPlatformHardware::CCANNotifier::SCanMsgData& rstData,
                             int iDataLength);
    void NewDynamicSdmCANMsg(uint32_t uiSrcAddr, LibPlatformHardware::CCANNotifier::SCanMsgData& rstData,
                             int iDataLength);
    void NewAutoSteerCANMsg(uint32_t uiSrcAddr, LibPlatformHardware::CCANNotifier::SCanMsgData& rstData,
                            int iDataLength);
    void NewOrmskerryCANMsg(uint32_t uiSrcAddr, LibPlatformHardware::CCANNotifier::SCanMsgData& rstData,
                            int iDataLength);
    void NewVideoSelectorCANMsg(uint32_t uiSrcAddr, LibPlatformHardware::CCANNotifier::SCanMsgData& rstData,
                                int iDataLength);
    void NewVarnoCANMsg(uint32_t uiSrcAddr, LibPlatformHardware::CCANNotifier::SCanMsgData& rstData,
                        int iDataLength);
    void NewVorraCANMsg(uint32_t uiSrcAddr, LibPlatformHardware::CCANNotifier::SCanMsgData& rstData,
                        int iDataLength);
    // Declared for listeners to come; nothing routes to it.
    void NewDCMCANMsg(uint32_t uiSrcAddr, LibPlatformHardware::CCANNotifier::SCanMsgData& rstData,
                      int iDataLength);
    void NewQRLCANMsg(VaxmorISO::ISOLikeDevices::Modules src, VaxmorISO::ISOLikeDevices::Modules dst, uint32_t pgn,
                      LibPlatformHardware::CCANNotifier::SCanMsgData& rstData, int iDataLength);

public slots:
    void vHandleNewData(int fd);

private:
    QSocketNotifier m_notifier;
};

CCANNotifier* canNotifier();
} // namespace LibPlatformHardware
