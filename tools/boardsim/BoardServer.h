// The simulated board's socket server: one listening sequenced-packet socket per device (or CAN
// interface) under the board folder, one thread that answers requests, forwards CAN frames and
// runs the timed work (the GPS replay).
#pragma once

#include "Tools/SvClock.h"

#include <cstdint>
#include <fstream>
#include <linux/can.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace BoardSim
{
class IDeviceModel
{
public:
    virtual ~IDeviceModel() = default;
    // err takes the errno of a failed request. All calls come with the board lock held.
    virtual int iIoctlValue(unsigned long request, uint64_t value, int& err);
    // io holds what the caller passed in; the model leaves in it what goes back.
    virtual int iIoctlPtr(unsigned long request, std::vector<uint8_t>& io, int& err);
    virtual long lRead(size_t n, std::vector<uint8_t>& out, int& err);
    virtual long lWrite(const uint8_t* p, size_t n, int& err);
    virtual int iCommand(const std::vector<std::string>& argv);
};

// Work the server thread runs at given times.
class ITimed
{
public:
    virtual ~ITimed() = default;
    virtual std::optional<SvClock::MonoTime> next() const = 0;
    virtual void vRun(SvClock::MonoTime now) = 0;
};

class CBoardServer
{
public:
    explicit CBoardServer(std::string folder);
    ~CBoardServer();
    CBoardServer(const CBoardServer&) = delete;
    CBoardServer& operator=(const CBoardServer&) = delete;

    // Before vStart, or with the lock held after.
    bool bAddDevice(const std::string& path, IDeviceModel* pModel);
    bool bAddCanBus(const std::string& name);
    void vRemoveDevice(const std::string& path);
    void vAddTimed(ITimed* pTimed);
    bool bSetTrace(const std::string& name, const std::string& file);
    // A log of when things happened on the board, on the monotonic clock: "<us> <what>" a line.
    // Every CAN frame goes there as "<us> <bus> <id>#<data>"; models add their own marks.
    bool bSetTimingLog(const std::string& file);
    // With the lock held.
    void vTimingMark(const std::string& what);

    void vStart();
    void vStop();
    // Makes the thread look at its timers again.
    void vWake();

    std::mutex& mutex() { return m_mutex; }
    const std::string& folder() const { return m_folder; }

    // With the lock held.
    void vNotify(IDeviceModel* pModel);
    void vInjectCanFrame(const std::string& bus, const can_frame& frame);
    int iCanEndpoints(const std::string& bus) const;

private:
    struct SListener
    {
        int fd;
        std::string path;
        IDeviceModel* pModel; // nullptr for a CAN bus
        std::string bus;
    };
    struct SConn
    {
        int fd;
        IDeviceModel* pModel;
        std::string bus;
        uint32_t uiErrMask;
    };

    void vRun();
    void vServeDevice(SConn& c, const uint8_t* p, size_t n);
    void vServeCan(SConn& c, const uint8_t* p, size_t n);
    void vForward(const std::string& bus, const can_frame& f, int iFromFd);
    void vTrace(const std::string& bus, const can_frame& f);
    void vCloseConn(int fd);

    std::string m_folder;
    mutable std::mutex m_mutex;
    std::vector<SListener> m_listeners;
    std::vector<SConn> m_conns;
    std::vector<ITimed*> m_timed;
    std::map<std::string, std::ofstream> m_traces;
    std::ofstream m_timing;
    std::thread m_thread;
    int m_aiWake[2] = {-1, -1};
    bool m_bStop = false;
};

int iListen(const std::string& path);
int iConnect(const std::string& path);
} // namespace BoardSim
