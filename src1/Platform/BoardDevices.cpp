/*
 * Reads and drives the board's small devices through the Dev layer. The descriptors for status,
 * temperature, LEDs and power key sit in file-level variables, are opened on first use and then
 * kept; a failed open leaves -1, so the next call tries again. The power output and the variant
 * file are opened and closed within one call. LED changes collect in g_abLeds and reach the device
 * as one mask when update runs.
 */
#include "Platform/BoardDevices.h"

#include "Platform/DeviceIo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Dev = LibPlatform::Device;

namespace
{
int g_iImpStatusFd = -1;
int g_aiTempFd[2] = {-1, -1};
int g_iLedFd = -1;
int g_iPowerKeyFd = -1;
bool g_abLeds[LibPlatform::Leds::LED_COUNT] = {};

// Indexed by LED number. Index 5 has 0x1 here and gets a second bit, 0x2, in uiMask.
const uint32_t LED_BITS[LibPlatform::Leds::LED_COUNT] = {0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x1,
                                                         0x4,   0x8,    0x10,   0x20,   0x40};
} // namespace

// --- implement status

void LibPlatform::ImplementStatus::open()
{
    if (g_iImpStatusFd == -1)
        g_iImpStatusFd = Dev::iOpen("/dev/talimpstatus", O_RDONLY);
}

int LibPlatform::ImplementStatus::getFd()
{
    open();
    return g_iImpStatusFd;
}

bool LibPlatform::ImplementStatus::getState(StateRecord& stRecord)
{
    open();
    // On failure only this word is cleared; the caller's other fields keep their old values,
    // because the ioctl fills a local record that is copied on success.
    stRecord.iWord0 = 0;
    if (g_iImpStatusFd == -1)
        return false;
    StateRecord r{};
    if (Dev::iIoctlPtr(g_iImpStatusFd, TALIMPSTATUS_IOCG_GETSTATE, &r) != 0)
    {
        perror("ioctl TALIMPSTATUS_IOCG_GETSTATE");
        return false;
    }
    stRecord = r;
    return true;
}

LibPlatform::ImplementStatus::StateRecord LibPlatform::ImplementStatus::readState()
{
    // Zeroed first, so a failed read returns an all-zero record; getState tells the two cases
    // apart.
    StateRecord r{};
    getState(r);
    return r;
}

// --- temperature

void LibPlatform::Temperature::openAll()
{
    static const char* const paths[2] = {"/dev/taldigitemp0", "/dev/taldigitemp1"};
    for (int i = 0; i < 2; ++i)
        if (g_aiTempFd[i] == -1)
            g_aiTempFd[i] = Dev::iOpen(paths[i], O_RDONLY);
}

int LibPlatform::Temperature::getFd(int iSensor)
{
    // Opens both sensors even when the index turns out to be out of range.
    openAll();
    if (iSensor < 0 || iSensor > 1)
        return -1;
    return g_aiTempFd[iSensor];
}

float LibPlatform::Temperature::toCelsius(uint32_t uiRaw)
{
    // The cast to int comes before the subtraction so that readings below 2730 go negative instead
    // of wrapping: 2981 gives 25.1, 2630 gives -10.0.
    return static_cast<float>(static_cast<int>(uiRaw) - 2730) / 10.0f;
}

bool LibPlatform::Temperature::getTemperature(int iSensor, Reading& stReading)
{
    stReading.uiWord0 = 0;
    const int fd = getFd(iSensor);
    if (fd == -1)
        return false;
    DriverReading d{};
    if (Dev::iIoctlPtr(fd, TALDIGITEMP_IOCG_GETTEMP, &d) != 0)
    {
        perror("ioctl TALDIGITEMP_IOCG_GETTEMP");
        return false;
    }
    stReading.uiWord0 = d.uiWord0;
    stReading.uiWord1 = d.uiWord1;
    stReading.uiWord2 = d.uiWord2;
    stReading.fCelsius = toCelsius(d.uiRawTenthsK);
    return true;
}

LibPlatform::Temperature::Reading LibPlatform::Temperature::readTemperature(int iSensor)
{
    Reading r{};
    getTemperature(iSensor, r);
    return r;
}

void LibPlatform::Temperature::setNotify(int iSensor, unsigned int uiMask)
{
    const int fd = getFd(iSensor);
    if (fd == -1)
        return;
    // Bits 1, 2 and 4 each send their own request, in that order, and the first failure stops the
    // rest. A mask of 5 sends NOTIFY1 and then NOTIFY3; 0 sends nothing.
    bool ok = true;
    if (uiMask & 1U)
        ok = Dev::iIoctlValue(fd, TALDIGITEMP_IOC_NOTIFY1, 0) >= 0;
    if ((uiMask & 2U) && ok)
        ok = Dev::iIoctlValue(fd, TALDIGITEMP_IOC_NOTIFY2, 0) >= 0;
    if ((uiMask & 4U) && ok)
        ok = Dev::iIoctlValue(fd, TALDIGITEMP_IOC_NOTIFY3, 0) >= 0;
    if (!ok)
        perror("ioctl TALDIGITEMP_IOC_NOTIFY***");
}

// --- LEDs

void LibPlatform::Leds::open()
{
    if (g_iLedFd != -1)
        return;
    g_iLedFd = Dev::iOpen("/dev/sv8051_led", O_RDONLY);
    if (g_iLedFd == -1)
        perror("open(SV_LED_DEVICE_FILE)");
}

void LibPlatform::Leds::setLed(int iLed, bool bOn, int iUpdate)
{
    // An index outside the range lands on the nearest end: -3 sets LED 0 and 20 sets LED 10.
    // Unless iUpdate is exactly 1 the change is only stored, so several can go out in one update.
    g_abLeds[std::clamp(iLed, 0, LED_COUNT - 1)] = bOn;
    if (iUpdate == 1)
        update();
}

void LibPlatform::Leds::clearAll(int iUpdate)
{
    std::fill(std::begin(g_abLeds), std::end(g_abLeds), false);
    if (iUpdate == 1)
        update();
}

uint32_t LibPlatform::Leds::uiMask()
{
    uint32_t m = 0;
    for (int i = 0; i < LED_COUNT; ++i)
        if (g_abLeds[i])
            m |= LED_BITS[i];
    // LED 5 lights two bits. With LEDs 0 and 5 on, the mask is 0x800 | 0x1 | 0x2 = 0x803.
    if (g_abLeds[5])
        m |= 0x2;
    return m;
}

void LibPlatform::Leds::update()
{
    open();
    if (g_iLedFd == -1)
        return;
    if (Dev::iIoctlValue(g_iLedFd, SVLED_IOCT_SETLEDS, uiMask()) != 0)
        perror("ioctl(iLEDsFD, SVLED_IOCT_SETLEDS)");
}

void LibPlatform::Leds::setBrightness(int iPercent)
{
    open();
    // Scales percent to 0..255, dropping the fraction: 50 gives 127.5 and so 127, 150 gives 382
    // and is held at 255, and negative values end at 0.
    const int v = std::clamp(static_cast<int>(std::trunc(iPercent * 255.0 / 100.0)), 0, 255);
    if (g_iLedFd == -1)
        return;
    if (Dev::iIoctlValue(g_iLedFd, SVLED_IOCT_BRIGHTNESS, static_cast<unsigned long>(v)) != 0)
        perror("ioctl(iLEDsFD, SVLED_IOCT_BRIGHTNESS)");
}

// --- power output

void LibPlatform::PowerOut::set(bool bOn)
{
    const int fd = Dev::iOpen("/dev/vxpwrout", O_RDWR);
    if (fd == -1)
        return;
    // The zero byte is part of what is written, so the driver gets two bytes.
    const char buf[2] = {bOn ? '1' : '0', '\0'};
    if (Dev::iWrite(fd, buf, sizeof(buf)) < 0)
        perror("write");
    // The output needs its time to switch before the device is released.
    sleep(1);
    Dev::iClose(fd);
}

// --- power key

void LibPlatform::PowerControl::open()
{
    if (g_iPowerKeyFd == -1)
        g_iPowerKeyFd = Dev::iOpen("/dev/vxpwrctrl", O_RDONLY);
}

int LibPlatform::PowerControl::getFd()
{
    open();
    return g_iPowerKeyFd;
}

int LibPlatform::PowerControl::getState()
{
    open();
    if (g_iPowerKeyFd == -1)
        return 0;
    uint32_t word = 0;
    const ssize_t n = Dev::iRead(g_iPowerKeyFd, &word, sizeof(word));
    if (n < 0)
    {
        perror("read");
        return 0;
    }
    // Only a full four-byte read holding 1 counts as pressed; a short read or another value means
    // not pressed.
    return (n == sizeof(word) && word == 1) ? 2 : 1;
}

// --- board

LibPlatform::Board::BoardType LibPlatform::Board::getBoardType()
{
    return K27Board;
}

bool LibPlatform::Board::isTarget()
{
    return getBoardType() != Desktop;
}

LibPlatform::Board::Variant LibPlatform::Board::getVariant()
{
    const int fd = Dev::iOpen("/sys/module/platform_mx51talvik/parameters/k27", O_RDONLY);
    if (fd == -1)
        return K27Variant;
    char c = 0;
    const ssize_t n = Dev::iRead(fd, &c, 1);
    Dev::iClose(fd);
    // Only a '0' selects the other variant; a missing file, an empty read or another character
    // falls back to K27Variant.
    return (n == 1 && c == '0') ? BramblewickVariant : K27Variant;
}
