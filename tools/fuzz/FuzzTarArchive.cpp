// A job archive as the office or a USB stick could hand it back: every member header is parsed and
// every member's bytes walked to the end, as the unpacking does.
#include "FuzzSupport.h"

#include "SimpleTarFile.h"

#include <memory>
#include <vector>

int SvFuzz::tarArchive(const std::uint8_t* data, std::size_t size)
{
    SimpleTar::Reader reader(std::make_unique<SimpleTar::Reader::MemoryInput>(std::vector<uint8_t>(data, data + size)));
    // Each member takes a header block, so an archive holds at most this many.
    for (std::size_t members = 0; members <= size / SimpleTar::blockSize; ++members)
    {
        if (reader.eNext() != SimpleTar::OK)
            break;
        const SimpleTar::Reader::SHeader& header = reader.header();
        std::size_t bytes = 0;
        unsigned sum = 0;
        for (auto it = reader.begin(); it != reader.end(); ++it)
        {
            sum += *it;
            ++bytes;
        }
        // A member gives no more bytes than its header claims.
        if (header.size >= 0 && bytes > static_cast<std::size_t>(header.size))
            __builtin_trap();
        (void)sum;
    }
    return 0;
}
