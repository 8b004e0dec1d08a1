/*
 * Assembles the simulated board and ties its lifetime to one object. The constructor picks the
 * folder, registers each device path with its model, points the environment at the folder if
 * asked, and only then starts the server thread; the destructor stops the thread before it undoes
 * the rest. Outside calls meet that thread at the board mutex. The methods that lock it must not
 * be called with it held, as std::mutex is not recursive.
 */
#include "boardsim/SimBoard.h"

#include "Platform/BoardWire.h"
#include "Platform/DeviceIo.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

using namespace BoardSim;

std::string BoardSim::strMakeFolder(const std::string& folder)
{
    if (!folder.empty())
    {
        std::filesystem::create_directories(folder);
        return folder;
    }
    // Short: socket paths have a length limit of about a hundred bytes.
    std::string pattern = "/tmp/svboard-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so pattern becomes the result.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the board folder");
    return pattern;
}

// m_ownFolder stays empty for a caller's folder, which the destructor then leaves in place. It
// must be declared before m_server, which reads it. gps is built before m_server, so its
// constructor may only keep the reference.
CSimBoard::CSimBoard(const std::string& folder, bool bSetEnv)
    : m_ownFolder(folder.empty() ? strMakeFolder(folder) : std::string()),
      m_server(folder.empty() ? m_ownFolder : strMakeFolder(folder)), m_bSetEnv(bSetEnv)
{
    for (const char* p : {"/dev/svgps", "/dev/sv8051_speed", "/dev/sv8051_led", "/dev/sv8051_backlite",
                          "/dev/talimpstatus", "/dev/taldigitemp0", "/dev/taldigitemp1", "/dev/vxpwrctrl",
                          "/dev/vxpwrout", "/sys/module/platform_mx51talvik/parameters/k27", "/dev/rtc0",
                          "/dev/svpow", "/dev/vxgpssel", LibPlatform::BoardWire::CONTROL_PATH})
    {
        if (!m_server.bAddDevice(p, pModelOf(p)))
            throw std::runtime_error(std::string("cannot serve ") + p);
    }
    if (!m_server.bAddCanBus("can0"))
        throw std::runtime_error("cannot serve can0");
    m_server.vAddTimed(&gps);
    if (m_bSetEnv)
    {
        // The old value is copied because setenv may invalidate getenv's pointer; m_bHadEnv tells
        // unset from empty. This precedes vStart, as changing the environment while other threads
        // read it is not safe.
        const char* old = std::getenv(LibPlatform::Device::ENV_BOARDSIM);
        m_bHadEnv = old != nullptr;
        m_oldEnv = old ? old : "";
        setenv(LibPlatform::Device::ENV_BOARDSIM, m_server.folder().c_str(), 1);
    }
    m_server.vStart();
}

CSimBoard::~CSimBoard()
{
    // The thread must end before the models it calls and the folder go away.
    m_server.vStop();
    if (m_bSetEnv)
    {
        if (m_bHadEnv)
            setenv(LibPlatform::Device::ENV_BOARDSIM, m_oldEnv.c_str(), 1);
        else
            unsetenv(LibPlatform::Device::ENV_BOARDSIM);
    }
    if (!m_ownFolder.empty())
    {
        // The error code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_ownFolder, ec);
    }
}

// A path added to the constructor's list needs a branch here, or bAddDevice is handed a null
// model.
IDeviceModel* CSimBoard::pModelOf(const std::string& p)
{
    if (p == "/dev/svgps")
        return &gps;
    if (p == "/dev/sv8051_speed")
        return &speed;
    if (p == "/dev/sv8051_led")
        return &leds;
    if (p == "/dev/sv8051_backlite")
        return &backlight;
    if (p == "/dev/talimpstatus")
        return &impStatus;
    if (p == "/dev/taldigitemp0")
        return &temp0;
    if (p == "/dev/taldigitemp1")
        return &temp1;
    if (p == "/dev/vxpwrctrl")
        return &powerKey;
    if (p == "/dev/vxpwrout")
        return &powerOut;
    if (p == "/sys/module/platform_mx51talvik/parameters/k27")
        return &boardParam;
    if (p == "/dev/rtc0")
        return &rtc;
    if (p == "/dev/svpow")
        return &power;
    if (p == "/dev/vxgpssel")
        return &selector;
    if (p == LibPlatform::BoardWire::CONTROL_PATH)
        return &control;
    return nullptr;
}

// Takes no lock, so the caller can change the model and notify under one hold of mutex().
void CSimBoard::vNotify(IDeviceModel& model)
{
    m_server.vNotify(&model);
}

bool CSimBoard::bInjectNmea(const std::string& line)
{
    std::lock_guard<std::mutex> lock(mutex());
    return gps.bFeed(line);
}

void CSimBoard::vInjectCanFrame(const can_frame& frame)
{
    std::lock_guard<std::mutex> lock(mutex());
    m_server.vInjectCanFrame("can0", frame);
}

int CSimBoard::iAttachCan()
{
    return iConnect(folder() + "/can0");
}

int CSimBoard::iCanEndpoints()
{
    std::lock_guard<std::mutex> lock(mutex());
    return m_server.iCanEndpoints("can0");
}

bool CSimBoard::bSetCanTrace(const std::string& file)
{
    std::lock_guard<std::mutex> lock(mutex());
    return m_server.bSetTrace("can0", file);
}

bool CSimBoard::bSetTimingLog(const std::string& file)
{
    std::lock_guard<std::mutex> lock(mutex());
    return m_server.bSetTimingLog(file);
}

void CSimBoard::vRemoveDevice(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex());
    m_server.vRemoveDevice(path);
}

bool CSimBoard::bRestoreDevice(const std::string& path)
{
    // The lookup only compares names and needs no lock. The same model object returns, with the
    // state it had kept.
    IDeviceModel* m = pModelOf(path);
    if (!m)
        return false;
    std::lock_guard<std::mutex> lock(mutex());
    return m_server.bAddDevice(path, m);
}
