/*
 * Answers requests to the board's small devices: a handler stores what was written, hands back a
 * value set beforehand, or returns -1 with an errno in err. The handlers take no lock, as the
 * server calls them with the board lock held, so other threads touching their fields must hold it
 * too.
 */
#include "boardsim/DeviceModels.h"

#include "Platform/GpsControl.h"
#include "Platform/PowerDown.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace BoardSim;

int CValueModel::iIoctlValue(unsigned long request, uint64_t value, int&)
{
    m_last[request] = static_cast<long long>(value);
    ++m_count[request];
    return 0;
}

// A written value with all 64 bits set also reads as -1; iWrites then tells it from no write.
long long CValueModel::llLast(unsigned long request) const
{
    auto it = m_last.find(request);
    return it == m_last.end() ? -1 : it->second;
}

int CValueModel::iWrites(unsigned long request) const
{
    auto it = m_count.find(request);
    return it == m_count.end() ? 0 : it->second;
}

int CRecordModel::iIoctlValue(unsigned long request, uint64_t, int& err)
{
    // Zero switches the failure off, and a request that fails is not counted.
    if (m_failFrom && request == m_failFrom)
    {
        err = EIO;
        return -1;
    }
    ++m_notifies[request];
    return 0;
}

int CRecordModel::iIoctlPtr(unsigned long request, std::vector<uint8_t>& io, int& err)
{
    if (request != m_readRequest || m_bFail)
    {
        err = request != m_readRequest ? ENOTTY : EIO;
        return -1;
    }
    io.resize(sizeof(m_auiWords));
    std::memcpy(io.data(), m_auiWords, sizeof(m_auiWords));
    return 0;
}

long CPowerKeyModel::lRead(size_t n, std::vector<uint8_t>& out, int&)
{
    // The smallest limit wins: with m_uiBytes at 2, a read of 4 bytes returns 2, and no setting
    // can read past the word.
    const size_t k = std::min({n, m_uiBytes, sizeof(m_uiWord)});
    out.resize(k);
    std::memcpy(out.data(), &m_uiWord, k);
    return static_cast<long>(k);
}

long CWriteModel::lWrite(const uint8_t* p, size_t n, int&)
{
    m_strLast.assign(reinterpret_cast<const char*>(p), n);
    ++m_iWrites;
    return static_cast<long>(n);
}

long CFileModel::lRead(size_t n, std::vector<uint8_t>& out, int&)
{
    // Each open reads from the start, as a sysfs parameter does.
    const size_t k = std::min(n, m_strContent.size());
    out.assign(m_strContent.begin(), m_strContent.begin() + static_cast<long>(k));
    return static_cast<long>(k);
}

int CRtcModel::iIoctlPtr(unsigned long request, std::vector<uint8_t>& io, int& err)
{
    if (request == RTC_RD_TIME)
    {
        io.resize(sizeof(m_stTime));
        std::memcpy(io.data(), &m_stTime, sizeof(m_stTime));
        return 0;
    }
    // A record of another size falls through to ENOTTY and leaves the clock as it was.
    if (request == RTC_SET_TIME && io.size() == sizeof(m_stTime))
    {
        // The board's own clock only; the host clock is never touched.
        std::memcpy(&m_stTime, io.data(), sizeof(m_stTime));
        ++m_iSets;
        io.clear();
        return 0;
    }
    err = ENOTTY;
    return -1;
}

int CPowerModel::iIoctlValue(unsigned long request, uint64_t, int& err)
{
    if (request != LibPlatform::PowerDown::SVPOW_IOC_POWOFF)
    {
        err = ENOTTY;
        return -1;
    }
    ++m_iPowerOffs;
    return 0;
}

int CSelectorModel::iIoctlValue(unsigned long request, uint64_t value, int& err)
{
    if (request == LibPlatform::GPS::VXGPSSEL_IOC_GETSTATE)
        return m_state;
    if (request == LibPlatform::GPS::VXGPSSEL_IOC_SETSTATE)
    {
        // Only stored here: the GPS model reads the shared variable when it next applies its
        // source.
        m_state = static_cast<int>(value);
        return 0;
    }
    err = ENOTTY;
    return -1;
}

int CControlModel::iCommand(const std::vector<std::string>& argv)
{
    // Recorded before it runs, so commands that the GPS model refuses are listed too.
    m_commands.push_back(argv);
    return m_gps.iCommand(argv);
}
