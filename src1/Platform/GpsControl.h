// The GPS service of the board (started through its init script), the GPS port selector, the
// direct line to the receiver for the receiver terminal, and the demo replay.
#pragma once

#include <string>
#include <termios.h>
#include <vector>

namespace LibPlatform::GPS
{
enum MountingLocation
{
    Internal = 0,
    External = 1,
};

inline constexpr unsigned long VXGPSSEL_IOC_GETSTATE = 0xB601UL;
inline constexpr unsigned long VXGPSSEL_IOC_SETSTATE = 0x4001B665UL;

int stopGpsService();
int startGpsService();
int restartGpsService();
void startDemoReplay();

void openSelector();
MountingLocation getMountingLocation();
int setMountingLocation(MountingLocation eLocation);

void enableDirectGpsMode();
int disableDirectGpsMode();
bool isDirectGpsModeEnabled();
int getDirectGpsPortFd();
void setDirectGpsBaud(speed_t speed);

// The command lines the board's helper programs are started with.
std::vector<std::string> serviceCommand(const char* pcAction);
std::vector<std::string> replayCommand();
std::vector<std::string> demoServiceCommand();
// On the simulated board the demo is one request to the board, not the commands above.
std::vector<std::string> simulatedDemoCommand();

// Test-only: close the descriptors and clear the flags.
void vResetForTest();
} // namespace LibPlatform::GPS

bool setBaud(int fd, speed_t speed);
