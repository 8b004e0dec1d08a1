/*
 * Exercises the Win32-style calls that the shims offer on top of POSIX: ticks and sleep, calendar
 * time, file access by descriptor, and error codes. Time tests swap in a fake clock where exact
 * values matter, while the sleep test measures real time. File tests work on real files below the
 * test root and compare both the return value and the out parameters. The last test pins the calls
 * that must stop the process instead of returning.
 */
#include "Tools/UnixShims.h"
#include "Tools/SvClock.h"

#include "TestEnv.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{
// Gives an open read-write descriptor on a fresh file of size bytes, or -1 when the fill falls
// short. The caller closes it; the file itself stays in the test root.
int iMakeFile(const std::string& name, size_t size)
{
    const std::string path = TestEnv::root() + "/" + name;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    std::vector<char> bytes(size, 'x');
    if (size > 0 && write(fd, bytes.data(), size) != static_cast<ssize_t>(size))
        return -1;
    // The fill left the offset at the end, and without this rewind the first read would return 0
    // bytes.
    lseek(fd, 0, SEEK_SET);
    return fd;
}
} // namespace

TEST(UnixShims, TicksStartAtTenThousandAndFollowTheMonotonicClock)
{
    SvClock::ScopedFakeClock clock;
    EXPECT_EQ(Shims::GetTickCount(), 10000U);
    clock.advance(std::chrono::milliseconds(250));
    EXPECT_EQ(Shims::GetTickCount(), 10250U);
    // Moving the wall clock back to 1970 must leave the ticks alone, or timeouts would jump
    // whenever the date is set.
    clock.setWall(timeval{0, 0});
    EXPECT_EQ(Shims::GetTickCount(), 10250U);
}

TEST(UnixShims, SleepWaitsTheWholeTime)
{
    const Shims::DWORD first = Shims::GetTickCount();
    Shims::Sleep(250);
    const Shims::DWORD later = Shims::GetTickCount();
    // The unsigned difference stays right even if the counter wraps between the two readings. The
    // upper bound is loose to allow for a busy machine.
    EXPECT_GE(later - first, 250U);
    EXPECT_LT(later - first, 2000U);
}

TEST(UnixShims, SystemAndLocalTimeBreakDown)
{
    SvClock::ScopedFakeClock clock;
    clock.setWall(timeval{1392469507, 250000}); // Saturday 2014-02-15 13:05:07.250 UTC
    Shims::SYSTEMTIME st{};
    Shims::GetSystemTime(&st);
    EXPECT_EQ(st.wYear, 2014);
    EXPECT_EQ(st.wMonth, 2);
    // Days count from Sunday = 0, so Saturday is 6; months count from 1.
    EXPECT_EQ(st.wDayOfWeek, 6);
    EXPECT_EQ(st.wDay, 15);
    EXPECT_EQ(st.wHour, 13);
    EXPECT_EQ(st.wMinute, 5);
    EXPECT_EQ(st.wSecond, 7);
    EXPECT_EQ(st.wMilliseconds, 250);
    Shims::SYSTEMTIME local{};
    Shims::GetLocalTime(&local); // TZ=UTC in the tests
    EXPECT_EQ(local.wHour, 13);
    EXPECT_EQ(local.wMilliseconds, 250);
}

TEST(UnixShims, ReadSeekAndSize)
{
    const int fd = iMakeFile("forty", 40);
    ASSERT_GE(fd, 0);
    char buf[100];
    Shims::DWORD got = 0;
    // Asking for 100 bytes of a 40-byte file still succeeds, and the count tells how much arrived.
    EXPECT_EQ(Shims::ReadFile(fd, buf, sizeof buf, &got, nullptr), 1);
    EXPECT_EQ(got, 40U);
    // The last argument picks the origin: 2 is the end (40 + 0), 0 the start (10), 1 the current
    // position (10 + 5 = 15).
    EXPECT_EQ(Shims::SetFilePointer(fd, 0, nullptr, 2), 40U);
    Shims::LONG high = 0;
    EXPECT_EQ(Shims::SetFilePointer(fd, 10, &high, 0), 10U);
    EXPECT_EQ(Shims::SetFilePointer(fd, 5, nullptr, 1), 15U);
    // A target before the start of the file is refused with the all-ones value.
    EXPECT_EQ(Shims::SetFilePointer(fd, -100, nullptr, 0), 0xFFFFFFFFU);
    close(fd);
    EXPECT_EQ(Shims::ReadFile(fd, buf, sizeof buf, &got, nullptr), 0);
    EXPECT_EQ(Shims::GetFileSize(fd, nullptr), 0xFFFFFFFFU);

    const int big = iMakeFile("five-thousand", 5000);
    // Starts at 77 so that the 0 expected below proves the call wrote the high half.
    Shims::DWORD sizeHigh = 77;
    EXPECT_EQ(Shims::GetFileSize(big, &sizeHigh), 5000U);
    EXPECT_EQ(sizeHigh, 0U);
    close(big);
}

TEST(UnixShims, SizesAtTheEdgeOf32Bits)
{
    // Sparse files: no disk space is used.
    const int fd = iMakeFile("sparse", 0);
    ASSERT_EQ(ftruncate(fd, 0xFFFFFFFFLL), 0);
    // A size of 0xFFFFFFFF looks the same as the failure value, so the error code has to settle
    // it. Clearing errno first keeps an older error from passing the check.
    errno = 0;
    EXPECT_EQ(Shims::GetFileSize(fd, nullptr), 0xFFFFFFFFU);
    EXPECT_EQ(Shims::GetLastError(), EFBIG);
    ASSERT_EQ(ftruncate(fd, 0x100000005LL), 0);
    Shims::DWORD high = 0;
    // 0x100000005 splits into high 1 and low 5.
    EXPECT_EQ(Shims::GetFileSize(fd, &high), 5U);
    EXPECT_EQ(high, 1U);
    close(fd);
}

TEST(UnixShims, WriteReportsSuccessOnlyForTheWholeCount)
{
    const int fd = iMakeFile("out", 0);
    Shims::DWORD written = 0;
    EXPECT_EQ(Shims::WriteFile(fd, "hello", 5, &written, nullptr), 1);
    EXPECT_EQ(written, 5U);
    EXPECT_EQ(Shims::FlushFileBuffers(fd), 0);

    // A file-size limit cuts the write short: that is a failure, with the bytes that did go out.
    signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ would end the process by default; ignored, it lets the write fail with EFBIG
    // instead. Only the soft limit is lowered, so it can be raised again afterwards.
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    rlimit small = lim;
    small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<char> bytes(100, 'y');
    written = 0;
    const Shims::BOOL ok = Shims::WriteFile(fd, bytes.data(), 100, &written, nullptr);
    // The error is fetched before the limit is restored, because a later call may overwrite it.
    const int err = Shims::GetLastError();
    setrlimit(RLIMIT_FSIZE, &lim);
    EXPECT_EQ(ok, 0);
    // The file already holds the 5 bytes of "hello", so 40 - 5 = 35 more fit.
    EXPECT_EQ(written, 35U);
    EXPECT_EQ(err, EFBIG);
    close(fd);

    written = 9;
    EXPECT_EQ(Shims::WriteFile(fd, "x", 1, &written, nullptr), 0);
    // A write that fails outright leaves the caller's count untouched.
    EXPECT_EQ(written, 9U);
}

TEST(UnixShims, DeleteFileReportsErrno)
{
    const std::string path = TestEnv::root() + "/gone";
    close(iMakeFile("gone", 3));
    EXPECT_EQ(Shims::DeleteFile(path.c_str()), 1);
    EXPECT_EQ(Shims::DeleteFile(path.c_str()), 0);
    EXPECT_EQ(Shims::GetLastError(), ENOENT);
}

TEST(UnixShimsDeathTest, WrongUseAndUnsupportedCallsStop)
{
    Shims::FILETIME ft{};
    Shims::SYSTEMTIME st{};
    Shims::WIN32_FIND_DATA fd{};
    // The pattern wants both the failed condition and the call's own name, so the message must say
    // which unsupported call was reached.
    EXPECT_DEATH(Shims::CompareFileTime(&ft, &ft), "0==1.*CompareFileTime");
    EXPECT_DEATH(Shims::MoveFile("a", "b"), "0==1.*MoveFile");
    EXPECT_DEATH(Shims::CloseHandle(3), "0==1.*CloseHandle");
    EXPECT_DEATH(Shims::SystemTimeToFileTime(&st, &ft), "0==1.*SystemTimeToFileTime");
    EXPECT_DEATH(Shims::GetFileTime(3, &ft, &ft, &ft), "0==1.*GetFileTime");
    EXPECT_DEATH(Shims::FileTimeToSystemTime(&ft, &st), "0==1.*FileTimeToSystemTime");
    EXPECT_DEATH(Shims::FileTimeToLocalFileTime(&ft, &ft), "0==1.*FileTimeToLocalFileTime");
    EXPECT_DEATH(Shims::FindFirstFile("*", &fd), "0==1.*FindFirstFile");
    EXPECT_DEATH(Shims::FindClose(3), "0==1.*FindClose");
    EXPECT_DEATH(Shims::CreateFile("a", 0, 0, nullptr, 0, 0, -1), "0==1.*CreateFile");

    char buf[4];
    Shims::DWORD n = 0;
    Shims::_OVERLAPPED ov{};
    Shims::LONG high = 1;
    EXPECT_DEATH(Shims::ReadFile(0, buf, 4, &n, &ov), "lpOverlapped == nullptr");
    EXPECT_DEATH(Shims::WriteFile(1, buf, 4, &n, &ov), "lpOverlapped == nullptr");
    // A nonzero high half is refused, whereas the earlier test passes a pointer to 0 and gets
    // through.
    EXPECT_DEATH(Shims::SetFilePointer(0, 0, &high, 0), "lpDistanceToMoveHigh");
}
