// What a console (or anyone on the network) sends the office end that stores archives: requests,
// data headers and data, cut into reads of varying size. Whatever the bytes, nothing half-stored
// may stay in the store folder and every file there must be exactly what its request announced.
#include "FuzzSupport.h"

#include "OfficeServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace
{
// Keeps every digest announced for a name: two peers may ask for one name with different files.
class CFuzzOffice : public COfficeServer
{
public:
    using COfficeServer::COfficeServer;
    std::multimap<std::string, std::string> announced;

protected:
    TransList::EResult eFileAction(const std::string& name, const CMD5& digest) override
    {
        announced.emplace(name, CMD5(digest).strHex());
        return COfficeServer::eFileAction(name, digest);
    }
};

void vDrain(int sock)
{
    char sink[4096];
    while (recv(sock, sink, sizeof sink, MSG_DONTWAIT) > 0)
    {
    }
}

std::string strDigestOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    CMD5 d{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return d.strHex();
}

// The store folder after the connection has gone: only whole, announced files.
void vCheckStore(const std::string& store, const CFuzzOffice& office)
{
    for (const auto& e : std::filesystem::directory_iterator(store))
    {
        const std::string name = e.path().filename().string();
        if (name == "sub" || name == "have.tar")
            continue;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0)
            __builtin_trap(); // an upload left behind
        const std::string digest = strDigestOf(e.path());
        const auto [from, to] = office.announced.equal_range(name);
        if (std::none_of(from, to, [&](const auto& a) { return a.second == digest; }))
            __builtin_trap(); // stored without being asked for, or not what was asked for
    }
}
} // namespace

int SvFuzz::officeRequests(const std::uint8_t* data, std::size_t size)
{
    const std::string store = path("office-store");
    vFreshFolder(store);
    std::filesystem::create_directory(store + "/sub");
    bWriteFile(store + "/have.tar", "stored before");

    // The first byte sets the read size and whether two peers take turns, so that uploads
    // interleave.
    const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 97;
    const int peers = size != 0 && (data[0] & 0x80) ? 2 : 1;
    int peer[2] = {-1, -1};
    {
        std::ostringstream errors;
        CFuzzOffice office(store);
        office.vSetErrorStream(errors);
        for (int p = 0; p < peers; ++p)
        {
            int pair[2];
            if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
                __builtin_trap();
            peer[p] = pair[0];
            office.vAdopt(pair[1]);
        }
        std::size_t pos = size == 0 ? 0 : 1;
        for (int turn = 0; pos < size; ++turn)
        {
            const std::size_t n = std::min(piece, size - pos);
            if (send(peer[turn % peers], data + pos, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n))
                break;
            pos += n;
            office.vPollOnce(0);
            for (int p = 0; p < peers; ++p)
                vDrain(peer[p]);
        }
        for (int p = 0; p < peers; ++p)
            shutdown(peer[p], SHUT_WR);
        // Every byte is read in a bounded number of rounds, then the end of the stream.
        for (std::size_t round = 0; round < size / 100 + 16; ++round)
        {
            office.vPollOnce(0);
            for (int p = 0; p < peers; ++p)
                vDrain(peer[p]);
        }
        for (int p = 0; p < peers; ++p)
        {
            char c;
            if (recv(peer[p], &c, 1, MSG_DONTWAIT) != 0)
                __builtin_trap(); // the office must have closed the connection
        }
        vCheckStore(store, office);
    }
    for (int p = 0; p < peers; ++p)
        close(peer[p]);
    return 0;
}
