/*
 * Drives a serial line through termios and select. The subclass names the device; iOpen opens it,
 * sets the stored speed, switches to raw mode and then applies word length, parity and stop bits.
 * The setters store their value before touching the device, so they also work on a closed port,
 * which is marked by m_iFd being -1. Reads either collect single bytes under a timeout (iReadChar,
 * iReadTermString) or take what is waiting (iReadByteBuffer); a write is one write call that
 * reports how much went out.
 */
#include "Hardware/CLinuxComPort.h"

#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

namespace
{
// B0 doubles as "no such rate". As a termios speed it would hang up the line, so iSetBaudRate
// refuses it before touching the device.
speed_t uiMapBaud(long l)
{
    switch (l)
    {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}

// Waits for the descriptor to be readable: 1 ready, 0 timed out, -1 failed (errno set).
int iWaitReadable(int fd, long lMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    // Split into seconds and microseconds: 1250 ms gives 1 s and 250000 us.
    timeval tv{lMs / 1000, (lMs % 1000) * 1000};
    return select(fd + 1, &set, nullptr, nullptr, &tv);
}
} // namespace

CLinuxComPort::CLinuxComPort(EComPort ePort)
    : CComPort(ePort)
    , m_uiSpeed(B9600)
{
}

int CLinuxComPort::iOpen()
{
    // Reopening drops the old descriptor first, or it would leak.
    if (m_iFd != -1)
        iClose();
    const char* pcName = pcGetDeviceName();
    int iRC = I_RES_OK;
    // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK keeps the open
    // from waiting for a carrier and makes later reads return at once when nothing is there.
    m_iFd = ::open(pcName, O_RDWR | O_NONBLOCK | O_NOCTTY);
    if (m_iFd == -1)
        iRC = I_RES_OPEN_FAILED;
    else
    {
        iRC = iSetBaudRate(m_lBaudRate);
        // The driver's counter may already hold errors from before this open, so a new baseline is
        // taken.
        vResetFrameErrors();
        if (iRC == I_RES_OK)
        {
            termios t{};
            if (tcgetattr(m_iFd, &t) != 0)
                iRC = I_RES_GETATTR_FAILED;
            else
            {
                // Raw mode turns off echo, line editing and character translation, but it also
                // forces eight data bits without parity. The stored line settings therefore go on
                // after it; the other way round they would be lost.
                cfmakeraw(&t);
                if (tcsetattr(m_iFd, TCSANOW, &t) != 0)
                {
                    perror("tcsetattr");
                    iRC = I_RES_SETATTR_FAILED;
                }
                else
                    iRC = iApplyLineSettings();
            }
        }
    }
    if (iRC == I_RES_OK)
    {
        std::cout << "opened " << pcName << std::endl;
        return I_RES_OK;
    }
    std::cout << "failed to open " << pcName << "\n"
              << "iRC = " << iRC << std::endl;
    perror("error");
    // A half-configured port is not left open: with m_iFd back at -1 the other calls see it as
    // closed.
    if (m_iFd != -1)
        ::close(m_iFd);
    m_iFd = -1;
    return iRC;
}

// Rewrites the framing bits from the stored settings and keeps the other flags. On a closed port
// it succeeds without doing anything, since iOpen calls it later.
int CLinuxComPort::iApplyLineSettings()
{
    if (m_iFd == -1)
        return I_RES_OK;
    termios t{};
    if (tcgetattr(m_iFd, &t) != 0)
        return I_RES_SETATTR_FAILED;
    // The old bits have to go first: the word size is a field of several bits, and OR-ing CS5 onto
    // CS8 would leave CS8.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
    switch (m_eWordLength)
    {
    case Word5: t.c_cflag |= CS5; break;
    case Word6: t.c_cflag |= CS6; break;
    case Word7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
    }
    // PARENB alone means even parity; PARODD turns it into odd.
    if (m_eParity == EvenParity)
        t.c_cflag |= PARENB;
    else if (m_eParity == OddParity)
        t.c_cflag |= PARENB | PARODD;
    if (m_eStopBits == TwoStopBits)
        t.c_cflag |= CSTOPB;
    if (tcsetattr(m_iFd, TCSANOW, &t) != 0)
        return I_RES_SETATTR_FAILED;
    return I_RES_OK;
}

// Closing a port that is not open changes nothing and reports I_RES_CLOSE_FAILED.
int CLinuxComPort::iClose()
{
    const char* pcName = pcGetDeviceName();
    std::cout << "Closing " << pcName << std::endl;
    if (m_iFd != -1)
    {
        ::close(m_iFd);
        m_iFd = -1;
        std::cout << "closed " << pcName << std::endl;
        return I_RES_OK;
    }
    std::cout << "failed to close " << pcName << "\n"
              << "iRC = " << I_RES_CLOSE_FAILED << std::endl;
    return I_RES_CLOSE_FAILED;
}

int CLinuxComPort::iFlushRXBuffer()
{
    if (m_iFd == -1)
        return I_RES_PORT_NOT_OPEN;
    // TCIFLUSH drops received bytes that nobody has read yet; output still waiting to go out is
    // untouched.
    return tcflush(m_iFd, TCIFLUSH) != 0 ? I_RES_FLUSH_FAILED : I_RES_OK;
}

// Blocks until the driver has sent its output. The result is tcdrain's own 0 or -1, and a closed
// port counts as drained.
int CLinuxComPort::iDrainTXBuffer()
{
    if (m_iFd == -1)
        return I_RES_OK;
    const int iRes = tcdrain(m_iFd);
    if (iRes != 0 && (errno == EIO || errno == ENXIO || errno == ENODEV || errno == EBADF))
    {
        // The device is gone (a pulled adapter): stop using it.
        std::cout << "Serial device " << pcGetDeviceName() << " gone while draining" << std::endl;
        iClose();
    }
    return iRes;
}

// Waits up to lTimeoutMs for one byte; other negative values than -1 count as 0. With -1 the wait
// is skipped, and the read on the non-blocking descriptor fails at once if no byte is there. In
// iReadTermString -1 means waiting without limit instead.
int CLinuxComPort::iReadChar(char* pcByte, long lTimeoutMs)
{
    if (m_iFd == -1)
        return I_RES_PORT_NOT_OPEN;
    if (lTimeoutMs != -1)
    {
        const int iSel = iWaitReadable(m_iFd, lTimeoutMs < 0 ? 0 : lTimeoutMs);
        if (iSel < 0)
        {
            const int iErr = errno;
            std::cout << "errno is " << iErr << std::endl;
            perror("select");
            // A signal that interrupts the wait says nothing about the port, so it is reported as
            // no data yet.
            return iErr == EINTR ? I_RES_BUFFER_EMPTY : I_RES_READ_FAILED;
        }
        if (iSel == 0)
            return I_RES_BUFFER_EMPTY;
    }
    // End of file (a hung-up line) counts as a failed read, or a drain would spin on it.
    return ::read(m_iFd, pcByte, 1) == 1 ? I_RES_OK : I_RES_READ_FAILED;
}

// With 0 as the terminator no received byte ends the read with I_RES_OK, because a NUL is caught
// earlier as I_RES_NUL_RECEIVED. An OK here means that the time ran out.
int CLinuxComPort::iReadString(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs)
{
    return iReadTermString(pcBuffer, 0, ulMax, pulRead, lTimeoutMs);
}

// Collects bytes one at a time until the terminator, a NUL, a full buffer, a failed read or the
// end of the timeout. The terminator is stored and counted, a received NUL is not. The timeout
// covers the whole string, not each byte.
int CLinuxComPort::iReadTermString(char* pcBuffer, char cTerm, unsigned long ulMax, unsigned long* pulRead,
                                   long lTimeoutMs)
{
    *pulRead = 0;
    if (m_iFd == -1)
        return I_RES_PORT_NOT_OPEN;
    // With ulMax 1 the first byte and the closing NUL would already overrun the buffer, and with 0
    // the limit ulMax - 1 would wrap to a huge number.
    SV_ASSERT(ulMax >= 2 && ulMax <= 10000);
    const SvClock::MonoTime tStart = SvClock::now();
    int iRes = I_RES_OK;
    for (;;)
    {
        SV_ASSERT(*pulRead < 10000);
        long lLeft = 0;
        if (lTimeoutMs != -1)
        {
            const long lSpent = static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(SvClock::now() - tStart).count());
            // The remaining time is worked out anew for each byte: with a timeout of 250 ms and
            // 180 ms spent, 70 ms are left. Once it is used up, 0 still lets bytes that are
            // already waiting through.
            lLeft = lTimeoutMs - lSpent < 0 ? 0 : lTimeoutMs - lSpent;
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_iFd, &set);
        timeval tv{lLeft / 1000, (lLeft % 1000) * 1000};
        const int iSel = select(m_iFd + 1, &set, nullptr, nullptr, lTimeoutMs == -1 ? nullptr : &tv);
        if (iSel <= 0)
        {
            // Time left means select came back early, so it is tried again. Otherwise the loop
            // ends with iRes still I_RES_OK: a timeout returns what has come so far, possibly
            // nothing, and OK does not prove that the terminator arrived.
            if (lLeft > 0 || (iSel < 0 && errno == EINTR && lTimeoutMs == -1))
                continue;
            break;
        }
        char c = 0;
        if (::read(m_iFd, &c, 1) != 1)
        {
            iRes = I_RES_READ_FAILED;
            break;
        }
        pcBuffer[*pulRead] = c;
        if (c == 0)
        {
            iRes = I_RES_NUL_RECEIVED;
            break;
        }
        ++*pulRead;
        // One place is kept for the closing NUL: with ulMax 82 the read stops at 81 characters.
        // This test precedes the terminator test, so a terminator in the last place still reports
        // I_RES_BUFFER_FULL.
        if (*pulRead >= ulMax - 1)
        {
            iRes = I_RES_BUFFER_FULL;
            break;
        }
        if (c == cTerm)
            break;
    }
    pcBuffer[*pulRead] = 0;
    return iRes;
}

int CLinuxComPort::iWriteString(const char* pcText, unsigned long* pulWritten)
{
    if (m_iFd == -1)
        return I_RES_PORT_NOT_OPEN;
    // The descriptor is non-blocking, so write may take only part of the text and still count as
    // success; *pulWritten tells how much.
    const ssize_t n = ::write(m_iFd, pcText, std::strlen(pcText));
    *pulWritten = n < 0 ? 0 : static_cast<unsigned long>(n);
    return n == -1 ? I_RES_WRITE_FAILED : I_RES_OK;
}

// Anything but exactly one byte is I_RES_READ_FAILED, a closed port and an empty line included.
int CLinuxComPort::iReadByte(unsigned char* pucByte)
{
    unsigned long ulCount = 0;
    const int iRes = iReadByteBuffer(pucByte, 1, &ulCount);
    return ulCount != 1 ? I_RES_READ_FAILED : iRes;
}

int CLinuxComPort::iReadByteBuffer(unsigned char* pucBuffer, unsigned long ulLength, unsigned long* pulRead)
{
    *pulRead = 0;
    if (m_iFd == -1)
        return I_RES_PORT_NOT_OPEN;
    fd_set rd;
    fd_set ex;
    FD_ZERO(&rd);
    FD_ZERO(&ex);
    FD_SET(m_iFd, &rd);
    FD_SET(m_iFd, &ex);
    timeval tv{0, 0};
    // A zero timeout makes select a poll. No data waiting gives I_RES_READ_FAILED with *pulRead at
    // 0, the same result as a real read error.
    if (select(m_iFd + 1, &rd, nullptr, &ex, &tv) < 1)
        return I_RES_READ_FAILED;
    if (FD_ISSET(m_iFd, &ex))
        std::cout << "Error on serial 'select'" << std::endl;
    if (!FD_ISSET(m_iFd, &rd))
        return I_RES_READ_FAILED;
    const ssize_t n = ::read(m_iFd, pucBuffer, ulLength);
    if (n <= 0)
    {
        // Readable but nothing to read: the line hung up (a pulled adapter).
        std::cout << "Error on serial 'read'" << std::endl;
        return I_RES_READ_FAILED;
    }
    *pulRead = static_cast<unsigned long>(n);
    return I_RES_OK;
}

int CLinuxComPort::iWriteByte(unsigned char ucByte)
{
    if (m_iFd == -1)
        return I_RES_PORT_NOT_OPEN;
    unsigned long ulCount = 0;
    iWriteByteBuffer(&ucByte, 1, &ulCount);
    // Judged by the count, so a write that took nothing is a failure too.
    return ulCount == 1 ? I_RES_OK : I_RES_WRITE_FAILED;
}

int CLinuxComPort::iWriteByteBuffer(const unsigned char* pucBuffer, unsigned long ulLength, unsigned long* pulWritten)
{
    if (m_iFd == -1)
        return I_RES_PORT_NOT_OPEN;
    const ssize_t n = ::write(m_iFd, pucBuffer, ulLength);
    *pulWritten = n < 0 ? 0 : static_cast<unsigned long>(n);
    return n == -1 ? I_RES_WRITE_FAILED : I_RES_OK;
}

int CLinuxComPort::iSetBaudRate(long lBaudRate)
{
    const speed_t uiSpeed = uiMapBaud(lBaudRate);
    if (uiSpeed == B0)
    {
        if (lBaudRate != 0)
            std::cout << "Couldn't map baud " << lBaudRate << std::endl;
        return I_RES_SETATTR_FAILED;
    }
    // Stored before the port is touched, so a rate set while closed is the one iOpen applies. An
    // unmapped rate has returned above and leaves the old one in place.
    m_lBaudRate = lBaudRate;
    m_uiSpeed = uiSpeed;
    if (m_iFd == -1)
        return I_RES_OK;
    termios t{};
    if (tcgetattr(m_iFd, &t) != 0 || cfsetispeed(&t, uiSpeed) != 0 || cfsetospeed(&t, uiSpeed) != 0 ||
        tcsetattr(m_iFd, TCSANOW, &t) != 0)
        return I_RES_SETATTR_FAILED;
    return I_RES_OK;
}

int CLinuxComPort::iSetParity(EParity eParity)
{
    // Other values are refused before storing, so the earlier setting stays in force.
    if (eParity != NoParity && eParity != EvenParity && eParity != OddParity)
        return I_RES_SETATTR_FAILED;
    m_eParity = eParity;
    return iApplyLineSettings();
}

int CLinuxComPort::iSetWordLength(EWordLength eWordLength)
{
    // The range test relies on Word5 to Word8 being declared in ascending order.
    if (eWordLength < Word5 || eWordLength > Word8)
        return I_RES_SETATTR_FAILED;
    m_eWordLength = eWordLength;
    return iApplyLineSettings();
}

int CLinuxComPort::iSetStopBits(EStopBits eStopBits)
{
    if (eStopBits != OneStopBit && eStopBits != TwoStopBits)
        return I_RES_SETATTR_FAILED;
    m_eStopBits = eStopBits;
    return iApplyLineSettings();
}

// The driver only counts upwards, so the baseline is subtracted: 37 at the reset and 40 now give
// 3. A closed port, or a driver without this counter, gives 0.
int CLinuxComPort::iGetFrameErrors()
{
    serial_icounter_struct st{};
    if (m_iFd == -1 || ioctl(m_iFd, TIOCGICOUNT, &st) != 0)
        return 0;
    return st.frame - m_iFrameErrorBase;
}

void CLinuxComPort::vResetFrameErrors()
{
    serial_icounter_struct st{};
    if (m_iFd != -1 && ioctl(m_iFd, TIOCGICOUNT, &st) != 0)
        st.frame = 0;
    m_iFrameErrorBase = st.frame;
}

// Not supported on this port; nothing in the console calls them.
int CLinuxComPort::iRXBufferFree(unsigned long*) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iRXBufferUsed(unsigned long*) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iFlushTXBuffer() { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iTXBufferFree(unsigned long*) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iTXBufferUsed(unsigned long*) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iReadBuffer(char*, unsigned long, unsigned long*, long) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iWriteChar(char, long) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iWriteBuffer(const char*, unsigned long, unsigned long*, long) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iGetClearToSend(bool*) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iSetRequestToSend(bool) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iGetDataSetReady(bool*) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iGetCarrierDetect(bool*) { SV_FAIL("Not Implemented Yet"); }
int CLinuxComPort::iSetDataTerminalReady(bool) { SV_FAIL("Not Implemented Yet"); }
