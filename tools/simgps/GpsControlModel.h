// The GPS driver's control device "/dev/svgps_ctl" on the simulated board: the configurator hands
// the receiver's type and version through it to the GPS device, where the console reads them back.
#pragma once

#include "boardsim/SimBoard.h"

#include <cstdint>
#include <vector>

namespace SimGps
{
class CGpsControlModel : public BoardSim::IDeviceModel
{
public:
    static constexpr unsigned long SET_RECEIVER_VER = 0x403CBC6DUL;
    static constexpr unsigned long SET_RECEIVER_TYPE = 0xBC6CUL;
    static constexpr const char* PATH = "/dev/svgps_ctl";

    // Puts the device on the board; it comes off again with the model.
    explicit CGpsControlModel(BoardSim::CSimBoard& board);
    ~CGpsControlModel() override;
    CGpsControlModel(const CGpsControlModel&) = delete;
    CGpsControlModel& operator=(const CGpsControlModel&) = delete;

    bool bAttached() const { return m_bAttached; }

    int iIoctlValue(unsigned long request, uint64_t value, int& err) override;
    int iIoctlPtr(unsigned long request, std::vector<uint8_t>& io, int& err) override;

    // Read with the board lock held.
    std::vector<uint8_t> m_lastVersionBytes; // the whole record of the last version request
    int m_iVersionCalls = 0;
    int m_iTypeCalls = 0;

private:
    BoardSim::CSimBoard& m_board;
    bool m_bAttached = false;
};
} // namespace SimGps
