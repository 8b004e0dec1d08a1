/*
 * Takes the receiver's type and version from two ioctl requests into the board's GPS state and
 * counts the accepted ones. A refused request sets err, returns -1 and changes nothing.
 */
#include "simgps/GpsControlModel.h"

#include "LibSVFamily/BoardRecords.h"

#include <cerrno>
#include <cstring>
#include <mutex>

namespace SimGps
{
CGpsControlModel::CGpsControlModel(BoardSim::CSimBoard& board) : m_board(board)
{
    std::lock_guard<std::mutex> lock(m_board.mutex());
    m_bAttached = m_board.server().bAddDevice(PATH, this);
}

CGpsControlModel::~CGpsControlModel()
{
    // A model whose registration failed must not take off whatever else holds the path.
    if (m_bAttached)
        m_board.vRemoveDevice(PATH);
}

int CGpsControlModel::iIoctlValue(unsigned long request, uint64_t value, int& err)
{
    if (request != SET_RECEIVER_TYPE)
    {
        err = ENOTTY;
        return -1;
    }
    ++m_iTypeCalls;
    m_board.gps.m_iReceiverType = static_cast<int>(value);
    return 0;
}

int CGpsControlModel::iIoctlPtr(unsigned long request, std::vector<uint8_t>& io, int& err)
{
    if (request != SET_RECEIVER_VER || io.size() != SVFamily::GPS::RECEIVER_VER_SIZE)
    {
        err = request == SET_RECEIVER_VER ? EINVAL : ENOTTY;
        return -1;
    }
    ++m_iVersionCalls;
    m_lastVersionBytes = io;
    // The driver keeps the text up to its first zero byte; the record is not trusted to hold one.
    const auto* p = reinterpret_cast<const char*>(io.data());
    // The last byte is never looked at, so a record without a zero byte still ends one character
    // short of its size.
    m_board.gps.m_strReceiverVersion.assign(p, strnlen(p, io.size() - 1));
    io.clear();
    return 0;
}
} // namespace SimGps
