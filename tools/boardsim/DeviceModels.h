// The board's small devices as models: each keeps what a program last wrote, and takes the inputs
// a test (or the daemon's user) sets.
#pragma once

#include "boardsim/BoardServer.h"

#include <linux/rtc.h>
#include <string>

namespace BoardSim
{
// A device answering value requests by remembering the last value of each.
class CValueModel : public IDeviceModel
{
public:
    int iIoctlValue(unsigned long request, uint64_t value, int& err) override;
    // The last value written with the request, -1 when never written.
    long long llLast(unsigned long request) const;
    int iWrites(unsigned long request) const;

private:
    std::map<unsigned long, long long> m_last;
    std::map<unsigned long, int> m_count;
};

class CRecordModel : public IDeviceModel
{
public:
    // A driver record of 16 bytes answered to one read request; value requests are counted.
    explicit CRecordModel(unsigned long readRequest) : m_readRequest(readRequest) {}
    int iIoctlValue(unsigned long request, uint64_t value, int& err) override;
    int iIoctlPtr(unsigned long request, std::vector<uint8_t>& io, int& err) override;
    uint32_t m_auiWords[4] = {};
    bool m_bFail = false;
    std::map<unsigned long, int> m_notifies;
    unsigned long m_failFrom = 0; // a value request that fails, 0 none

private:
    unsigned long m_readRequest;
};

class CPowerKeyModel : public IDeviceModel
{
public:
    long lRead(size_t n, std::vector<uint8_t>& out, int& err) override;
    uint32_t m_uiWord = 0;
    size_t m_uiBytes = 4; // how many bytes one read hands out
};

class CWriteModel : public IDeviceModel
{
public:
    long lWrite(const uint8_t* p, size_t n, int& err) override;
    std::string m_strLast;
    int m_iWrites = 0;
};

class CFileModel : public IDeviceModel
{
public:
    long lRead(size_t n, std::vector<uint8_t>& out, int& err) override;
    std::string m_strContent;
};

class CRtcModel : public IDeviceModel
{
public:
    int iIoctlPtr(unsigned long request, std::vector<uint8_t>& io, int& err) override;
    rtc_time m_stTime{};
    int m_iSets = 0;
};

class CPowerModel : public IDeviceModel
{
public:
    int iIoctlValue(unsigned long request, uint64_t value, int& err) override;
    int m_iPowerOffs = 0;
};

class CSelectorModel : public IDeviceModel
{
public:
    explicit CSelectorModel(int& state) : m_state(state) {}
    int iIoctlValue(unsigned long request, uint64_t value, int& err) override;

private:
    int& m_state;
};

// The board's control socket: helper program command lines.
class CControlModel : public IDeviceModel
{
public:
    explicit CControlModel(IDeviceModel& gps) : m_gps(gps) {}
    int iCommand(const std::vector<std::string>& argv) override;
    std::vector<std::vector<std::string>> m_commands;

private:
    IDeviceModel& m_gps;
};
} // namespace BoardSim
