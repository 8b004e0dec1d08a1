// The board's small devices: implement status (work switch), temperature sensors, LED light bar,
// switched power output, power key and the board kind.
#pragma once

#include <cstddef>
#include <cstdint>

namespace LibPlatform
{
namespace ImplementStatus
{
inline constexpr unsigned long TALIMPSTATUS_IOCG_GETSTATE = 0x8010B201UL;

enum EImplementStates : int32_t
{
};

struct StateRecord
{
    int32_t iWord0;
    int32_t iWord1;
    int32_t iWord2;
    int32_t iState; // EImplementStates, interpreted by the implement-status provider
};
static_assert(sizeof(StateRecord) == 16);

void open();
int getFd();
bool getState(StateRecord& stRecord);
StateRecord readState();
} // namespace ImplementStatus

namespace Temperature
{
inline constexpr unsigned long TALDIGITEMP_IOCG_GETTEMP = 0x8010B401UL;
inline constexpr unsigned long TALDIGITEMP_IOC_NOTIFY1 = 0xB405UL;
inline constexpr unsigned long TALDIGITEMP_IOC_NOTIFY2 = 0xB406UL;
inline constexpr unsigned long TALDIGITEMP_IOC_NOTIFY3 = 0xB407UL;

// The driver's record: the temperature is a count of tenths of a kelvin.
struct DriverReading
{
    uint32_t uiWord0;
    uint32_t uiWord1;
    uint32_t uiWord2;
    uint32_t uiRawTenthsK;
};
static_assert(sizeof(DriverReading) == 16);

struct Reading
{
    uint32_t uiWord0;
    uint32_t uiWord1;
    uint32_t uiWord2;
    float fCelsius;
};
static_assert(sizeof(Reading) == 16);
static_assert(offsetof(Reading, fCelsius) == 12);

void openAll();
int getFd(int iSensor);
float toCelsius(uint32_t uiRaw);
bool getTemperature(int iSensor, Reading& stReading);
Reading readTemperature(int iSensor);
void setNotify(int iSensor, unsigned int uiMask);
} // namespace Temperature

namespace Leds
{
inline constexpr unsigned long SVLED_IOCT_SETLEDS = 0x4004B501UL;
inline constexpr unsigned long SVLED_IOCT_BRIGHTNESS = 0x4004B502UL;
inline constexpr int LED_COUNT = 11;

void open();
void setLed(int iLed, bool bOn, int iUpdate);
void clearAll(int iUpdate);
void update();
void setBrightness(int iPercent);
// The mask the lit LEDs give.
uint32_t uiMask();
} // namespace Leds

namespace PowerOut
{
void set(bool bOn);
}

namespace PowerControl
{
void open();
int getFd();
// 0 read error, 1 key not pressed, 2 key pressed.
int getState();
} // namespace PowerControl

namespace Board
{
enum BoardType
{
    Desktop = 0,
    TalvikBoard = 1,
    K27Board = 2,
    LurBoard = 3,
};
enum Variant
{
    Unspecified = 0,
    TalvikWithVidProc = 1,
    TalvikWithoutVidProc = 2,
    K27Variant = 3,
    BramblewickVariant = 4,
};
BoardType getBoardType();
bool isTarget();
Variant getVariant();
} // namespace Board
} // namespace LibPlatform
