// What the simulated board's device sockets carry. Each device is a sequenced-packet Unix socket
// named after its board path under the board folder ("$SV_BOARDSIM/dev/svgps"). A client sends one
// request packet and gets one reply packet; between them the board may send one-byte notices
// (a new sentence, a changed input) that make the descriptor readable for select.
#pragma once

#include <cstddef>
#include <cstdint>

namespace LibPlatform::BoardWire
{
inline constexpr uint32_t REQUEST_MAGIC = 0x52515342; // "BSQR"
inline constexpr uint32_t REPLY_MAGIC = 0x50525342;   // "BSRP"
inline constexpr uint32_t CAN_FILTER_MAGIC = 0x544c4643; // "CFLT"
inline constexpr uint8_t NOTICE = 'N';
inline constexpr std::size_t MAX_PAYLOAD = 4096;

enum EOp : uint32_t
{
    OP_IOCTL_VALUE = 1,
    OP_IOCTL_PTR = 2,
    OP_READ = 3,
    OP_WRITE = 4,
    OP_COMMAND = 5, // payload: the argument list, each text ended by a zero byte
    OP_HELLO = 6,   // answered by the board itself once it has taken the connection
};

struct SRequest
{
    uint32_t uiMagic;
    uint32_t uiOp;
    uint64_t ulRequest;
    uint64_t ulValue; // the value of a value request, the byte count of a read
    uint32_t uiSize;  // payload bytes that follow
    uint32_t uiPad;
};
static_assert(sizeof(SRequest) == 32);

struct SReply
{
    uint32_t uiMagic;
    int32_t iResult;
    int32_t iErrno;
    uint32_t uiSize; // payload bytes that follow
};
static_assert(sizeof(SReply) == 16);

// Sent on a CAN endpoint in place of the error-filter socket option.
struct SCanFilter
{
    uint32_t uiMagic;
    uint32_t uiMask;
};
static_assert(sizeof(SCanFilter) == 8);

// The board's control socket takes the helper programs' command lines.
inline constexpr const char* CONTROL_PATH = "/control";
} // namespace LibPlatform::BoardWire
