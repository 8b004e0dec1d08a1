/*
 * Implements a set of Windows-style calls with POSIX ones. A handle is a plain file descriptor and
 * goes straight to lseek, fstat, read, write or fsync. When such a call fails, its reason stays in
 * errno, which GetLastError returns, so it has to be asked before another call changes it.
 * Calendar time comes from the wall clock and ticks from the monotonic one, with the tick base as
 * the only state kept between calls. The functions at the end have no implementation and go
 * directly to SV_FAIL.
 */
#include "Tools/UnixShims.h"

#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A separate flag is needed because any base value, zero included, can be a real one.
bool g_bTickBaseSet = false;
Shims::DWORD g_uiTickBase = 0;

void vBreakDown(Shims::SYSTEMTIME* st, bool local)
{
    // One reading supplies both the calendar fields and the milliseconds, so they belong to the
    // same instant.
    const timeval now = SvClock::wallNow();
    struct tm b
    {
    };
    const time_t secs = now.tv_sec;
    if (local)
        localtime_r(&secs, &b);
    else
        gmtime_r(&secs, &b);
    st->wYear = static_cast<std::uint16_t>(b.tm_year + 1900);
    st->wMonth = static_cast<std::uint16_t>(b.tm_mon + 1);
    st->wDayOfWeek = static_cast<std::uint16_t>(b.tm_wday);
    st->wDay = static_cast<std::uint16_t>(b.tm_mday);
    st->wHour = static_cast<std::uint16_t>(b.tm_hour);
    st->wMinute = static_cast<std::uint16_t>(b.tm_min);
    st->wSecond = static_cast<std::uint16_t>(b.tm_sec);
    st->wMilliseconds = static_cast<std::uint16_t>(now.tv_usec / 1000);
}
} // namespace

int Shims::GetLastError()
{
    // These are errno numbers, not Windows error codes.
    return errno;
}

void Shims::Sleep(DWORD dwMilliseconds)
{
    timespec req{};
    req.tv_sec = dwMilliseconds / 1000;
    // The nanosecond field must stay below one second: 2500 ms becomes 2 s and 500,000,000 ns.
    req.tv_nsec = static_cast<long>(dwMilliseconds % 1000) * 1000000L;
    timespec rem{};
    // An interrupted nanosleep leaves the unslept time in rem, which becomes the next request. Any
    // other error ends the wait.
    while (nanosleep(&req, &rem) != 0 && errno == EINTR)
        req = rem;
}

Shims::DWORD Shims::GetTickCount()
{
    // Ticks measure intervals, so they follow the monotonic clock, not the GPS-set wall clock.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(SvClock::now().time_since_epoch()).count();
    // Only the low 32 bits are kept, so the tick count wraps after about 49.7 days; unsigned
    // differences between two ticks stay right across one wrap.
    const DWORD now = static_cast<DWORD>(ms);
    if (!g_bTickBaseSet)
    {
        // May wrap below zero, which does no harm: with now = 4000 the base is 4294961296, and the
        // unsigned subtraction below still gives 10000.
        g_uiTickBase = now - 10000U;
        g_bTickBaseSet = true;
    }
    return now - g_uiTickBase;
}

void Shims::GetSystemTime(SYSTEMTIME* lpSystemTime)
{
    vBreakDown(lpSystemTime, false);
}

void Shims::GetLocalTime(SYSTEMTIME* lpSystemTime)
{
    vBreakDown(lpSystemTime, true);
}

Shims::DWORD Shims::SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    // Only a 32-bit signed distance is supported, so a high part must be absent or zero.
    SV_ASSERT(lpDistanceToMoveHigh == nullptr || *lpDistanceToMoveHigh == 0);
    int whence = SEEK_END;
    if (dwMoveMethod == 0)
        whence = SEEK_SET;
    else if (dwMoveMethod == 1)
        whence = SEEK_CUR;
    const off_t pos = lseek(hFile, lDistanceToMove, whence);
    // A failed lseek returns -1, which becomes 0xFFFFFFFF here.
    return static_cast<DWORD>(pos);
}

Shims::DWORD Shims::GetFileSize(HANDLE hFile, DWORD* lpFileSizeHigh)
{
    struct stat st
    {
    };
    if (fstat(hFile, &st) != 0)
        return static_cast<DWORD>(-1);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const DWORD low = static_cast<DWORD>(size);
    // A size of 5 GiB, 5368709120 bytes, gives a high part of 1 and a low part of 1073741824.
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    else if (low == 0xFFFFFFFFU)
        errno = EFBIG; // tells this size from the failure value
    return low;
}

Shims::BOOL Shims::ReadFile(HANDLE hFile, void* lpBuffer, DWORD nNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,
                            _OVERLAPPED* lpOverlapped)
{
    SV_ASSERT(lpOverlapped == nullptr);
    auto* out = static_cast<char*>(lpBuffer);
    DWORD remaining = nNumberOfBytesToRead;
    // Starting at 0 makes a request for no bytes a success.
    ssize_t got = 0;
    while (remaining > 0)
    {
        got = read(hFile, out + (nNumberOfBytesToRead - remaining), remaining);
        // The end of the file is not an error: asking for 100 bytes with 60 left returns 1 with a
        // count of 60, so callers must compare the count.
        if (got <= 0)
            break;
        remaining -= static_cast<DWORD>(got);
    }
    // Stored after an error as well, since the bytes read before it are already in the buffer.
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = nNumberOfBytesToRead - remaining;
    return got < 0 ? 0 : 1;
}

Shims::BOOL Shims::WriteFile(HANDLE hFile, const void* lpBuffer, DWORD nNumberOfBytesToWrite,
                             DWORD* lpNumberOfBytesWritten, _OVERLAPPED* lpOverlapped)
{
    SV_ASSERT(lpOverlapped == nullptr);
    const auto* in = static_cast<const char*>(lpBuffer);
    DWORD done = 0;
    // A partial write goes on with the rest; only a write that cannot continue is a failure, so the
    // caller never takes a truncated record for a written one.
    while (done < nNumberOfBytesToWrite)
    {
        const ssize_t n = write(hFile, in + done, nNumberOfBytesToWrite - done);
        // An interrupted write that returns -1 has written nothing, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A return of 0 does not set errno, so a reason is supplied for GetLastError.
            if (n == 0)
                errno = ENOSPC;
            // If nothing was written before the failure, the caller's count is left as it was.
            if (done > 0 && lpNumberOfBytesWritten)
                *lpNumberOfBytesWritten = done;
            return 0;
        }
        done += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = done;
    return 1;
}

Shims::BOOL Shims::FlushFileBuffers(HANDLE hFile)
{
    fsync(hFile);
    return 0;
}

Shims::BOOL Shims::DeleteFile(const char* lpFileName)
{
    // Removes the name only; a descriptor still open on the file keeps working.
    return unlink(lpFileName) == 0 ? 1 : 0;
}

Shims::LONG Shims::CompareFileTime(const FILETIME*, const FILETIME*)
{
    // This body and the ones below have no return statement, so they rely on SV_FAIL not coming
    // back.
    SV_FAIL("0==1");
}

Shims::BOOL Shims::MoveFile(const char*, const char*)
{
    SV_FAIL("0==1");
}

Shims::BOOL Shims::CloseHandle(HANDLE)
{
    // Descriptors used with ReadFile or WriteFile therefore have to be closed by other means, such
    // as close().
    SV_FAIL("0==1");
}

Shims::BOOL Shims::SystemTimeToFileTime(const SYSTEMTIME*, FILETIME*)
{
    SV_FAIL("0==1");
}

Shims::BOOL Shims::GetFileTime(HANDLE, FILETIME*, FILETIME*, FILETIME*)
{
    SV_FAIL("0==1");
}

Shims::BOOL Shims::FileTimeToSystemTime(const FILETIME*, SYSTEMTIME*)
{
    SV_FAIL("0==1");
}

Shims::BOOL Shims::FileTimeToLocalFileTime(const FILETIME*, FILETIME*)
{
    SV_FAIL("0==1");
}

Shims::HANDLE Shims::FindFirstFile(const char*, WIN32_FIND_DATA*)
{
    SV_FAIL("0==1");
}

Shims::BOOL Shims::FindClose(HANDLE)
{
    SV_FAIL("0==1");
}

Shims::HANDLE Shims::CreateFile(const char*, DWORD, DWORD, void*, DWORD, DWORD, HANDLE)
{
    // No call here opens a file, so callers must bring a descriptor obtained elsewhere.
    SV_FAIL("0==1");
}
