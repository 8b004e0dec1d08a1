// The Windows-style file and time calls that parts of the core were written against, on POSIX file
// descriptors. Calls the system never needs here stop the program.
#pragma once

#include <cstdint>

namespace Shims
{
using HANDLE = int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;

struct SYSTEMTIME
{
    std::uint16_t wYear;
    std::uint16_t wMonth;     // 1..12
    std::uint16_t wDayOfWeek; // 0 = Sunday
    std::uint16_t wDay;
    std::uint16_t wHour;
    std::uint16_t wMinute;
    std::uint16_t wSecond;
    std::uint16_t wMilliseconds;
};

// Only for the signatures below; nothing fills or reads them.
struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[260];
};

struct _OVERLAPPED
{
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};

int GetLastError();
// Sleeps the whole time even when a signal interrupts it.
void Sleep(DWORD dwMilliseconds);
// Milliseconds from an arbitrary start; the first call gives 10,000.
DWORD GetTickCount();
void GetSystemTime(SYSTEMTIME* lpSystemTime);
void GetLocalTime(SYSTEMTIME* lpSystemTime);

// Method 0 from the start, 1 from the current position, else from the end. Returns the new
// position or (DWORD)-1.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod);
DWORD GetFileSize(HANDLE hFile, DWORD* lpFileSizeHigh);
// Reads until the count, the end of the file or an error.
BOOL ReadFile(HANDLE hFile, void* lpBuffer, DWORD nNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,
              _OVERLAPPED* lpOverlapped);
// 1 only when every byte was written.
BOOL WriteFile(HANDLE hFile, const void* lpBuffer, DWORD nNumberOfBytesToWrite, DWORD* lpNumberOfBytesWritten,
               _OVERLAPPED* lpOverlapped);
// fsync; returns 0 whatever it reports.
BOOL FlushFileBuffers(HANDLE hFile);
BOOL DeleteFile(const char* lpFileName);

LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);
BOOL MoveFile(const char* lpExistingFileName, const char* lpNewFileName);
BOOL CloseHandle(HANDLE hObject);
BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, FILETIME* lpFileTime);
BOOL GetFileTime(HANDLE hFile, FILETIME* lpCreationTime, FILETIME* lpLastAccessTime, FILETIME* lpLastWriteTime);
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, SYSTEMTIME* lpSystemTime);
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime);
HANDLE FindFirstFile(const char* lpFileName, WIN32_FIND_DATA* lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
HANDLE CreateFile(const char* lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, void* lpSecurityAttributes,
                  DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
} // namespace Shims
