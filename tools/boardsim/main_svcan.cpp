// svcan: sends frames on, or dumps frames from, the simulated board's can0.
//   svcan send ID#DATA...   (eight-digit ID = extended frame, e.g. 18EFFFC0#0102)
//   svcan dump [-n COUNT] [-t MS]
#include "LibSVFamily/SvCan.h"
#include "Platform/DeviceIo.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace
{
int iUsage()
{
    std::cerr << "usage: svcan send ID#DATA...\n"
                 "       svcan dump [-n COUNT] [-t MS]\n"
                 "The board folder comes from SV_BOARDSIM.\n";
    return 2;
}

// The length test comes first so that s[i + 1] is never read past the end. The casts are needed
// because isxdigit is undefined for negative char values.
bool bHexByte(const std::string& s, size_t i, uint8_t& b)
{
    if (i + 1 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i])) ||
        !std::isxdigit(static_cast<unsigned char>(s[i + 1])))
        return false;
    b = static_cast<uint8_t>(std::stoul(s.substr(i, 2), nullptr, 16));
    return true;
}

// Example: 18EFFFC0#0102 has eight ID digits, so format becomes 1, and the data gives len 2 with
// bytes 01 and 02. The data buffer must hold eight bytes, and on false the outputs may be partly
// filled.
bool bParseFrame(const std::string& text, uint32_t& id, int& format, uint8_t* data, int& len)
{
    const size_t hash = text.find('#');
    if (hash == std::string::npos || hash == 0 || hash > 8)
        return false;
    const std::string ids = text.substr(0, hash);
    // stoul alone would accept a sign, leading blanks or a 0x prefix, so the digits are checked
    // first. With at most eight of them the value fits in 32 bits.
    if (ids.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    id = static_cast<uint32_t>(std::stoul(ids, nullptr, 16));
    // The number of digits decides, not the value: 123 is a standard frame and 0123 an extended
    // one.
    format = ids.size() > 3 ? 1 : 0;
    if ((format == 1 && id > 0x1FFFFFFF) || (format == 0 && id > 0x7FF))
        return false;
    const std::string hex = text.substr(hash + 1);
    // Sixteen digits are the eight bytes of a full frame. Nothing after the # is valid too and
    // gives a length of 0.
    if (hex.size() % 2 != 0 || hex.size() > 16)
        return false;
    len = static_cast<int>(hex.size() / 2);
    for (int i = 0; i < len; ++i)
        if (!bHexByte(hex, 2 * i, data[i]))
            return false;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return iUsage();
    // Tested before the bus is opened, so the tool does nothing on a device layer that is not
    // simulated.
    if (!LibPlatform::Device::bIsSimulated())
    {
        std::cerr << "svcan: SV_BOARDSIM does not name a board folder\n";
        return 2;
    }
    const std::string cmd = argv[1];
    if (SVFamily::CAN::iGetFd() == -1)
    {
        std::cerr << "svcan: the board has no can0\n";
        return 1;
    }
    if (cmd == "send")
    {
        if (argc < 3)
            return iUsage();
        // Frames are parsed and sent one by one: if the third is malformed, the first two have
        // already gone out.
        for (int i = 2; i < argc; ++i)
        {
            uint32_t id = 0;
            int format = 0, len = 0;
            uint8_t data[8] = {};
            if (!bParseFrame(argv[i], id, format, data, len))
            {
                std::cerr << "svcan: not a frame: " << argv[i] << "\n";
                return 2;
            }
            if (!SVFamily::CAN::bSend(id, data, len, format, 1000))
            {
                std::cerr << "svcan: send failed\n";
                return 1;
            }
        }
        return 0;
    }
    if (cmd == "dump")
    {
        // A negative count never reaches 0, so the dump runs without limit. With -n 0 it prints
        // only the attached line and ends.
        long count = -1;
        int timeoutMs = -1;
        for (int i = 2; i < argc; ++i)
        {
            const std::string a = argv[i];
            if (i + 1 >= argc)
                return iUsage();
            if (a == "-n")
                count = std::atol(argv[++i]);
            else if (a == "-t")
                timeoutMs = std::atoi(argv[++i]);
            else
                return iUsage();
        }
        // The bus is attached now: tell whoever waits for us.
        std::cout << "attached" << std::endl;
        while (count != 0)
        {
            uint32_t id = 0;
            uint8_t data[8] = {};
            int len = 0;
            bool ext = false;
            // Without -t a failed receive is an error and returns 1; with -t it returns 3, so
            // scripts can tell a quiet bus from a full count.
            if (!SVFamily::CAN::bReceive(id, data, len, ext, timeoutMs))
                return timeoutMs == -1 ? 1 : 3;
            char line[64];
            // Eight digits for extended and three for standard frames, so a dumped line can be
            // given back to send and keeps its format: extended 123 prints as 00000123.
            int n = std::snprintf(line, sizeof(line), ext ? "%08X#" : "%03X#", id);
            for (int i = 0; i < len; ++i)
                n += std::snprintf(line + n, sizeof(line) - n, "%02X", data[i]);
            // Flushed for each frame, so a reader on a pipe sees it at once.
            std::cout << line << std::endl;
            if (count > 0)
                --count;
        }
        return 0;
    }
    return iUsage();
}
