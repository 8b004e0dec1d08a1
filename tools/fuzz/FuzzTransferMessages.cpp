// The transfer protocol's messages as the office end reads them from a console (or from anyone on
// the network): requests, data headers and data, cut into small reads so messages straddle them.
// The server answers into the other end of a socket pair, which is drained as it goes.
#include "FuzzSupport.h"

#include "TransListProtocol.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace
{
class FuzzServer : public TransList::Server
{
public:
    FuzzServer() : Server(htonl(INADDR_LOOPBACK), 0) {}

protected:
    void vReceiveError(int) override {}
    TransList::EResult eFileAction(const std::string& name, const CMD5&) override
    {
        // The server must have refused an over-long name before asking.
        if (name.size() > TransList::MAX_NAME_LENGTH)
            __builtin_trap();
        return !name.empty() && (name[0] & 1) ? TransList::Skip : TransList::Send;
    }
};

void vDrain(int sock)
{
    char sink[4096];
    while (recv(sock, sink, sizeof sink, MSG_DONTWAIT) > 0)
    {
    }
}
} // namespace

int SvFuzz::transferMessages(const std::uint8_t* data, std::size_t size)
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    const int peer = pair[0];
    const int conn = pair[1];
    {
        FuzzServer server;
        // The first byte sets the read size, so the split points move with the input.
        const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 61;
        std::size_t pos = size == 0 ? 0 : 1;
        bool open = true;
        while (open && pos < size)
        {
            const std::size_t n = std::min(piece, size - pos);
            if (send(peer, data + pos, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n))
                break;
            pos += n;
            server.vHandleReadable(conn);
            open = server.bHasConnection(conn);
            vDrain(peer);
        }
        if (open)
        {
            shutdown(peer, SHUT_WR);
            server.vHandleReadable(conn);
            if (server.bHasConnection(conn))
                __builtin_trap(); // the end of the stream must close the connection
        }
        // The server closed its end (or closes it now, going out of scope).
    }
    close(peer);
    return 0;
}
