// The simulated board as seen from a program: device descriptors are connections to the board's
// device sockets, requests travel as packets. The board itself (device models, the CAN bus) runs
// in the board simulator, in-process for tests or as a daemon.
#pragma once

#include "Tools/CommandRunner.h"

#include <string>
#include <vector>

namespace LibPlatform::Device
{
// The simulated board's folder, empty when none is configured.
std::string strBoardFolder();

// Runs the board's helper programs (GPS service script, replay tool) on the simulated board by
// handing their command lines to the board; every other program goes to the next runner.
class CBoardCommandRunner : public ICommandRunner
{
public:
    explicit CBoardCommandRunner(ICommandRunner* pNext = nullptr) : m_pNext(pNext) {}
    int iRun(const std::vector<std::string>& argv) override;
    static bool bIsBoardHelper(const std::vector<std::string>& argv);

private:
    ICommandRunner* m_pNext;
};

// Sends one command line to the board's control socket; -1 when the board does not answer.
int iRunOnBoard(const std::vector<std::string>& argv);
} // namespace LibPlatform::Device
