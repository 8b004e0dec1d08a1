// Every access to a board device goes through this layer, so the same library code runs on the
// board (real character devices and a raw CAN socket) and on the simulated board (descriptors
// connected to device models). Both back ends hand out real descriptors that select can wait on.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace LibPlatform::Device
{
// Environment variable naming the simulated board's folder; when set, devices come from there.
inline constexpr const char* ENV_BOARDSIM = "SV_BOARDSIM";

class IBackend
{
public:
    virtual ~IBackend() = default;
    // path is the board path ("/dev/svgps"); -1 with errno on failure.
    virtual int iOpen(const std::string& path, int flags) = 0;
    virtual int iClose(int fd) = 0;
    // A request whose argument is the value itself.
    virtual int iIoctlValue(int fd, unsigned long request, unsigned long value) = 0;
    // A request whose argument points to a record; size and direction come from the request number.
    virtual int iIoctlPtr(int fd, unsigned long request, void* arg) = 0;
    virtual ssize_t iRead(int fd, void* buf, size_t n) = 0;
    virtual ssize_t iWrite(int fd, const void* buf, size_t n) = 0;
    // A raw CAN endpoint bound to the interface; -1 when there is none.
    virtual int iOpenCan(const std::string& ifname) = 0;
    virtual int iSetCanErrorFilter(int fd, uint32_t mask) = 0;
};

// The back end in use: one a test installed, else the simulated board when SV_BOARDSIM names a
// folder, else the real devices.
IBackend& backend();
void vSetBackend(IBackend* b); // not owned; nullptr restores the choice by environment
bool bIsSimulated();

IBackend& realBackend();
IBackend& simBackend();

// Shorthands.
inline int iOpen(const std::string& path, int flags) { return backend().iOpen(path, flags); }
inline int iClose(int fd) { return backend().iClose(fd); }
inline int iIoctlValue(int fd, unsigned long req, unsigned long v) { return backend().iIoctlValue(fd, req, v); }
inline int iIoctlPtr(int fd, unsigned long req, void* arg) { return backend().iIoctlPtr(fd, req, arg); }
inline ssize_t iRead(int fd, void* buf, size_t n) { return backend().iRead(fd, buf, n); }
inline ssize_t iWrite(int fd, const void* buf, size_t n) { return backend().iWrite(fd, buf, n); }

// Size of the record a pointer request moves, from the Linux request encoding.
inline size_t uiRequestSize(unsigned long request) { return (request >> 16) & 0x3FFFU; }
inline bool bRequestReads(unsigned long request) { return (request >> 30) & 2U; }  // driver -> caller
inline bool bRequestWrites(unsigned long request) { return (request >> 30) & 1U; } // caller -> driver
} // namespace LibPlatform::Device
