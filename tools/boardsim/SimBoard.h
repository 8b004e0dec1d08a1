// The simulated console board: the device models behind their sockets, the virtual "can0", and the
// thread that serves them. Programs reach it through the platform library when SV_BOARDSIM names
// its folder; tests build one in-process, the board daemon builds one for several programs.
#pragma once

#include "boardsim/BoardServer.h"
#include "boardsim/DeviceModels.h"
#include "boardsim/GpsModel.h"

#include <memory>
#include <string>

namespace BoardSim
{
class CSimBoard
{
public:
    // folder empty: a fresh folder under /tmp, removed again at the end. bSetEnv points this
    // process's SV_BOARDSIM at the board.
    explicit CSimBoard(const std::string& folder = std::string(), bool bSetEnv = true);
    ~CSimBoard();
    CSimBoard(const CSimBoard&) = delete;
    CSimBoard& operator=(const CSimBoard&) = delete;

    const std::string& folder() const { return m_server.folder(); }
    std::mutex& mutex() { return m_server.mutex(); }
    CBoardServer& server() { return m_server; }

    // Models: read or change them with mutex() held, then notify() an input that changed.
    CGpsModel gps{m_server};
    CValueModel speed, leds, backlight;
    CRecordModel impStatus{0x8010B201UL};
    CRecordModel temp0{0x8010B401UL};
    CRecordModel temp1{0x8010B401UL};
    CPowerKeyModel powerKey;
    CWriteModel powerOut;
    CFileModel boardParam;
    CRtcModel rtc;
    CPowerModel power;
    CSelectorModel selector{gps.m_iSelectorState};
    CControlModel control{gps};

    void vNotify(IDeviceModel& model);
    // One NMEA sentence into the GPS driver; false when it is not a valid sentence.
    bool bInjectNmea(const std::string& line);
    // A frame from the bus controller itself (an error frame, say) to every endpoint.
    void vInjectCanFrame(const can_frame& frame);
    // A raw endpoint on can0 for a test: 16-byte frames in and out.
    int iAttachCan();
    int iCanEndpoints();
    bool bSetCanTrace(const std::string& file);
    // When each GPS fix went out ("fix <n>") and each frame crossed can0, on the monotonic clock.
    bool bSetTimingLog(const std::string& file);
    // Takes a device off the board or puts it back (a board path such as "/dev/svgps").
    void vRemoveDevice(const std::string& path);
    bool bRestoreDevice(const std::string& path);

private:
    IDeviceModel* pModelOf(const std::string& path);

    std::string m_ownFolder;
    CBoardServer m_server;
    bool m_bSetEnv;
    std::string m_oldEnv;
    bool m_bHadEnv = false;
};

std::string strMakeFolder(const std::string& folder);
} // namespace BoardSim
