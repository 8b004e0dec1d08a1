// The ground-speed daemon: every 100 ms one frame with the speed and the distance travelled.
#pragma once

#include <array>
#include <cstdint>

namespace Speedd
{
constexpr uint32_t kFrameId = 0x18EFFFC0; // priority 6, proprietary A, to all, from 192
constexpr uint8_t kMessageCode = 10;
constexpr uint16_t kSpeedInvalid = 0xFFFF;
constexpr uint32_t kDistanceInvalid = 0xFFFFFFFF;

// Millimetres per second; 0 below zero, and no more than 0xFFFE, since 0xFFFF means "not valid".
uint16_t usSpeedField(double dMetresPerSecond);
// Millimetres; 0 below zero, 0xFFFFFFFF beyond the field.
uint32_t uiDistanceField(double dMetres);
std::array<uint8_t, 7> aFrame(bool bSpeedValid, double dSpeed, bool bDistanceValid, double dDistance);
void vSendSpeedDistance(bool bSpeedValid, double dSpeed, bool bDistanceValid, double dDistance);

int iRun(int argc, char** argv);
} // namespace Speedd
