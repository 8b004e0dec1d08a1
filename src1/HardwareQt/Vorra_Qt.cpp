/*
 * Connects the engine to the platform: frames leave through SVFamily::CAN::bSend from a local
 * copy, and the Qt timer's timeout drives the acknowledge handling. The timer is a child of
 * Vorra_Qt and is deleted with it.
 */
#include "HardwareQt/Vorra_Qt.h"

#include "LibSVFamily/SvCan.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <cstring>

bool VorraCanDevice::sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs)
{
    uint8_t buffer[8];
    std::memcpy(buffer, data, sizeof(buffer));
    return SVFamily::CAN::bSend(id, buffer, length, 1, waitMs);
}

Vorra_Qt::Vorra_Qt(VorraProtocol::Transport* transport) : VorraDevice(transport), m_pTimer(new QTimer(this))
{
    svCheckConnected(connect(m_pTimer, &QTimer::timeout, this, &Vorra_Qt::handleAckTimer));
}
