// The simulated GPS driver behind "/dev/svgps": keeps the latest GGA, VTG and ZDA records with their
// arrival stamps, makes the device readable once per new sentence, and is fed either by sentences
// a test injects or by replaying an NMEA recording at its recorded rate. The GPS service, the port
// selector and the demo replay tool decide which recording feeds it.
#pragma once

#include "LibSVFamily/SvGps.h"
#include "boardsim/BoardServer.h"

#include <string>
#include <vector>

namespace BoardSim
{
class CGpsModel : public IDeviceModel, public ITimed
{
public:
    explicit CGpsModel(CBoardServer& server);

    int iIoctlValue(unsigned long request, uint64_t value, int& err) override;
    int iIoctlPtr(unsigned long request, std::vector<uint8_t>& io, int& err) override;
    std::optional<SvClock::MonoTime> next() const override;
    void vRun(SvClock::MonoTime now) override;

    // The following run with the board lock held.
    // One sentence as the driver would receive it; false when it is not a valid sentence.
    bool bFeed(const std::string& line);
    // Starts replaying a recording from its first sentence; false when it holds no sentence.
    bool bReplay(const std::string& file);
    void vStopReplay();
    bool bReplaying() const { return m_iNext < m_epochs.size(); }

    // The helper programs on the board: GPS service, replay tool; and the simulated board's own
    // demo ("replay-demo FILE"), which plays FILE as the demo without them.
    int iCommand(const std::vector<std::string>& argv) override;
    // Selector state: 1 internal receiver, 0 external input.
    int m_iSelectorState = 1;
    std::string m_strInternalFile; // what the console's own receiver sends
    std::string m_strExternalFile; // what arrives on the external input

    enum EService
    {
        SERVICE_STOPPED,
        SERVICE_RECEIVER,
        SERVICE_DEMO,
    };
    EService m_eService = SERVICE_RECEIVER;
    bool m_bReplayToolRunning = false;
    std::string m_strDemoFile;

    SVFamily::GPS::SGGA m_stGga{};
    SVFamily::GPS::SDriverVelocity m_stVtg{};
    SVFamily::GPS::SZDA m_stZda{};
    SVFamily::GPS::SDriverConfig m_stConfig{};
    int m_iReceiverType = 1;
    std::string m_strReceiverVersion;
    int m_iSentences = 0;
    int m_iRejected = 0;
    int m_iDefaultIntervalMs = 100;

private:
    struct SEpoch
    {
        double dOffset; // seconds after the first sentence
        std::vector<std::string> lines;
    };
    void vApplySource();
    timeval stDayStart() const;

    CBoardServer& m_server;
    std::vector<SEpoch> m_epochs;
    size_t m_iNext = 0;
    SvClock::MonoTime m_start{};
    double m_dLastGgaTime = -1;
    bool m_bHaveDate = false;
    timeval m_stDate{}; // midnight of the latest ZDA date
};
} // namespace BoardSim
