/*
 * Speaks both ends of a file transfer over TCP, on top of helpers that pack, send and gather
 * length-prefixed messages. On the client, bConnect() comes first, then eSendFile() for a file,
 * and eSendData() when the answer was Send. On the server, vHandleReadable() passes each received
 * chunk to handleRequest(), handleDataHeader() and handleData() according to the connection's
 * state. That state is kept between calls, because TCP may split or join messages at any byte.
 */
#include "TransListProtocol.h"

#include "Tools/Packing.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr size_t SEND_PIECE = 1024;
constexpr size_t READ_PIECE = 400;

// poll takes an int and waits without end on a negative value, so the time is held between 0 and
// 86400000 ms.
int iMillis(std::chrono::milliseconds t)
{
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(t.count(), 0, 24 * 3600 * 1000));
}

void vSetCallTimeouts(int sock, std::chrono::milliseconds t)
{
    // 1500 ms becomes 1 second and 500000 microseconds. A send that runs out of time fails with
    // EAGAIN, which eSendAll() turns into Failed.
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(t.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((t.count() % 1000) * 1000);
    setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

// Connects within the time-out; errno tells why not.
bool bConnectWithin(int sock, const sockaddr_in& to, std::chrono::milliseconds t)
{
    // A blocking connect could hang far longer than t; in non-blocking mode poll does the waiting.
    // The old flags are kept to be put back on success, since the later sends count on a blocking
    // socket with time-outs.
    const int flags = fcntl(sock, F_GETFL, 0);
    if (flags == -1 || fcntl(sock, F_SETFL, flags | O_NONBLOCK) == -1)
        return false;
    int rc = connect(sock, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (rc != 0 && errno == EINPROGRESS)
    {
        pollfd p{sock, POLLOUT, 0};
        do
            rc = poll(&p, 1, iMillis(t));
        while (rc == -1 && errno == EINTR);
        if (rc == 0)
        {
            errno = ETIMEDOUT;
            return false;
        }
        if (rc < 0)
            return false;
        // Writable means only that the attempt is over; SO_ERROR says whether it worked, and its
        // code goes to errno for the caller's perror.
        int err = 0;
        socklen_t len = sizeof err;
        if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
            return false;
        if (err != 0)
        {
            errno = err;
            return false;
        }
        rc = 0;
    }
    if (rc != 0)
        return false;
    return fcntl(sock, F_SETFL, flags) == 0;
}
} // namespace

const char* TransList::pcResultName(int code)
{
    switch (code)
    {
    case Skip:
        return "Skip";
    case Send:
        return "Send";
    case Delete:
        return "Delete";
    case Success:
        return "Success";
    case TimedOut:
        return "TimedOut";
    case Failed:
        return "Failed";
    default:
        return "Unk.";
    }
}

TransList::EResult TransList::eFromReply(int code)
{
    // The test relies on the codes running without a gap from Skip (1) to Failed (6), so 0 and 7
    // both become Unknown.
    if (code >= Skip && code <= Failed)
        return static_cast<EResult>(code);
    return Unknown;
}

TransList::EResult TransList::eSendAll(int sock, const void* data, size_t length)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (length > 0)
    {
        const ssize_t n = send(sock, p, std::min(length, SEND_PIECE), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Failed;
        // send may take less than it was offered, so only the n bytes it took are passed over.
        p += n;
        length -= static_cast<size_t>(n);
    }
    return Success;
}

TransList::EResult TransList::eReceiveReply(int sock, uint8_t& code, std::chrono::milliseconds timeout)
{
    pollfd p{sock, POLLIN | POLLPRI, 0};
    int rc;
    do
        rc = poll(&p, 1, iMillis(timeout));
    while (rc == -1 && errno == EINTR);
    if (rc == 0)
        return TimedOut;
    if (rc < 0)
        return Failed;
    uint8_t reply[REPLY_SIZE];
    ssize_t n;
    do
        n = recv(sock, reply, sizeof reply, 0);
    while (n < 0 && errno == EINTR);
    // This also catches 0, the peer's orderly close, and a negative error result.
    if (n < REPLY_SIZE)
        return Failed;
    // The code follows the four length bytes.
    code = reply[4];
    return Success;
}

std::vector<uint8_t> TransList::requestMessage(const std::string& name, CMD5 digest)
{
    // The length counts the whole message, itself included: 24 header bytes and a 10-character
    // name give 34.
    std::vector<uint8_t> msg(REQUEST_HEADER_SIZE + name.size());
    const auto length = static_cast<uint32_t>(msg.size());
    Packing::bPack(msg.data(), REQUEST_FORMAT, length, static_cast<const void*>(digest.pucDigest()),
                   static_cast<uint32_t>(name.size()));
    std::memcpy(msg.data() + REQUEST_HEADER_SIZE, name.data(), name.size());
    return msg;
}

bool TransList::bAppendMessage(std::vector<uint8_t>& message, std::vector<uint8_t>& chunk)
{
    // Tops the message up to upTo bytes in total, never beyond, so what belongs to the next
    // message stays in chunk. With an empty message, a chunk of 30 bytes and a length of 26, four
    // bytes move, then 22, and four remain.
    const auto take = [&](size_t upTo) {
        const size_t n = std::min(chunk.size(), upTo > message.size() ? upTo - message.size() : 0);
        message.insert(message.end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
        chunk.erase(chunk.begin(), chunk.begin() + static_cast<long>(n));
    };
    take(4);
    if (message.size() < 4)
        return false;
    uint32_t length = 0;
    Packing::bUnpack(message.data(), DATA_FORMAT, &length);
    take(length);
    // A length below 4 never compares equal, since four bytes are already there; handleRequest()
    // refuses it.
    return message.size() == length;
}

// ---- client ----

TransList::Client::Client(uint32_t ulAddress, uint16_t usPort)
    : m_ulAddress(ulAddress), m_usPort(usPort == 0 ? htons(TRANSFER_PORT) : usPort)
{
}

TransList::Client::~Client()
{
    vClose();
}

bool TransList::Client::bConnect()
{
    if (m_sock == INVALID_SOCKET)
        m_sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_sock == INVALID_SOCKET)
    {
        std::perror("connect");
        return false;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = m_ulAddress;
    to.sin_port = m_usPort;
    if (!bConnectWithin(m_sock, to, m_timeout))
    {
        std::perror("connect");
        vClose();
        return false;
    }
    vSetCallTimeouts(m_sock, m_timeout);
    return true;
}

void TransList::Client::vClose()
{
    if (m_sock != INVALID_SOCKET)
        close(m_sock);
    m_sock = INVALID_SOCKET;
}

TransList::EResult TransList::Client::eReply(uint8_t& code)
{
    const EResult r = eReceiveReply(m_sock, code, m_timeout);
    if (r != Success)
        vClose();
    return r;
}

TransList::EResult TransList::Client::eSendFile(const std::string& name, const CMD5& digest)
{
    if (m_sock == INVALID_SOCKET)
        return Failed;
    const std::vector<uint8_t> msg = requestMessage(name, digest);
    if (eSendAll(m_sock, msg.data(), msg.size()) != Success)
    {
        vClose();
        return Failed;
    }
    uint8_t code = 0;
    if (eReply(code) != Success)
        return Failed;
    return eAnswer(code);
}

TransList::EResult TransList::Client::eAnswer(uint8_t code)
{
    // Kept before the conversion, so that iLastReply() still shows the raw number of a code that
    // eFromReply() turns into Unknown.
    m_iLastReply = code;
    const EResult r = eFromReply(code);
    if (r == Unknown)
        vClose();
    return r;
}

TransList::EResult TransList::Client::eSendData(std::istream& in, int64_t size)
{
    if (m_sock == INVALID_SOCKET)
        return Failed;
    // The header counts itself; a file that does not fit cannot be announced.
    if (size < 0 || size > static_cast<int64_t>(UINT32_MAX) - 4)
        return Failed;
    uint8_t header[4];
    // 100 bytes of data are announced as 104.
    Packing::bPack(header, DATA_FORMAT, static_cast<uint32_t>(size + 4));
    EResult r = eSendAll(m_sock, header, sizeof header);
    std::vector<char> piece(SEND_PIECE);
    int64_t left = size;
    while (r == Success && left > 0)
    {
        const auto n = static_cast<std::streamsize>(std::min<int64_t>(left, SEND_PIECE));
        in.read(piece.data(), n);
        if (in.gcount() != n)
        {
            // The file shrank under us: the office would wait for bytes that never come.
            r = Failed;
            break;
        }
        r = eSendAll(m_sock, piece.data(), static_cast<size_t>(n));
        left -= n;
    }
    // The announced byte count was not reached. Were the connection left open, the office would
    // read the next request as file data.
    if (r != Success)
    {
        vClose();
        return r;
    }
    uint8_t code = 0;
    if (eReply(code) == Success)
        return eAnswer(code);
    return Success;
}

// ---- server ----

TransList::Server::Server(uint32_t ulAddress, uint16_t usPort) : m_ulAddress(ulAddress), m_usPort(usPort) {}

TransList::Server::~Server()
{
    // vDropConnection() would erase from the map while this loop walks it, so the sockets are
    // closed directly.
    for (auto& [sock, c] : m_connections)
        close(sock);
    m_connections.clear();
    closeServer();
}

bool TransList::Server::createServer()
{
    SV_ASSERT(m_sock == INVALID_SOCKET);
    m_sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_sock == INVALID_SOCKET)
        return false;
    const int one = 1;
    // Lets the port be bound again while connections of an earlier run are still in TIME_WAIT.
    setsockopt(m_sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = m_ulAddress;
    at.sin_port = m_usPort;
    if (bind(m_sock, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0)
    {
        std::perror("bind");
        closeServer();
        return false;
    }
    // With port 0 the system picks one at bind; it is read back so that port() can tell it.
    if (m_usPort == 0)
    {
        socklen_t len = sizeof at;
        if (getsockname(m_sock, reinterpret_cast<sockaddr*>(&at), &len) != 0)
        {
            closeServer();
            return false;
        }
        m_usPort = at.sin_port;
    }
    if (listen(m_sock, 5) != 0)
    {
        closeServer();
        return false;
    }
    return true;
}

void TransList::Server::closeServer()
{
    if (m_sock != INVALID_SOCKET)
        close(m_sock);
    m_sock = INVALID_SOCKET;
    m_usPort = 0;
}

void TransList::Server::vDropConnection(int sock)
{
    close(sock);
    m_connections.erase(sock);
}

void TransList::Server::vHandleReadable(int sock)
{
    auto found = m_connections.find(sock);
    if (found == m_connections.end())
    {
        // A socket not seen before starts in state 0, waiting for a request.
        SConnection fresh;
        fresh.sock = sock;
        found = m_connections.emplace(sock, std::move(fresh)).first;
    }
    SConnection& c = found->second;

    Chunk chunk(READ_PIECE);
    ssize_t n;
    do
        n = recv(sock, chunk.data(), chunk.size(), 0);
    while (n < 0 && errno == EINTR);
    // The peer has closed. This is not reported through vReceiveError(), even in the middle of a
    // message.
    if (n == 0)
    {
        vDropConnection(sock);
        return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return; // a non-blocking socket woken for nothing
    if (n < 0)
    {
        // A reset connection stays readable: keeping it would spin the caller's loop.
        vReceiveError(0);
        vDropConnection(sock);
        return;
    }
    chunk.resize(static_cast<size_t>(n));

    // One chunk may end one message and begin the next.
    bool ok = true;
    // The states are tested in order, so one pass can go from the request through the data header
    // into the data. Each handler takes its bytes off the front of chunk and leaves the rest; the
    // loop comes round again when bytes of another request follow.
    while (ok && !chunk.empty())
    {
        if (c.state == 0)
            ok = handleRequest(c, chunk);
        if (ok && c.state == 1)
            ok = handleDataHeader(c, chunk);
        if (ok && c.state == 2)
            ok = handleData(c, chunk);
    }
    if (!ok)
    {
        // c refers into the map and is gone after the drop, so nothing below may use it.
        vDropConnection(sock);
        vReceiveError(EPROTO);
    }
}

bool TransList::Server::handleRequest(SConnection& c, Chunk& chunk)
{
    const bool complete = bAppendMessage(c.message, chunk);
    // Checked as soon as the prefix is there, not when the message is complete, so an oversized
    // one is refused instead of gathered. Lengths from 24 to 24 + 255 = 279 pass.
    if (c.message.size() >= 4)
    {
        uint32_t length = 0;
        Packing::bUnpack(c.message.data(), DATA_FORMAT, &length);
        if (length < static_cast<uint32_t>(REQUEST_HEADER_SIZE) || length > REQUEST_HEADER_SIZE + MAX_NAME_LENGTH)
            return false;
    }
    if (!complete)
        return true;

    uint32_t length = 0, nameLength = 0;
    uint8_t raw[CMD5::DIGEST_SIZE];
    Packing::bUnpack(c.message.data(), REQUEST_FORMAT, &length, static_cast<void*>(raw), &nameLength);
    const std::string name(c.message.begin() + REQUEST_HEADER_SIZE, c.message.end());
    // The name becomes a file name on the office side: never a path.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos || name.find('\0') != std::string::npos)
        return false;

    const CMD5 requested = CMD5::fromDigest(raw);
    const EResult code = eFileAction(name, requested);
    if (!bSendReply(c, code))
        return false;
    c.name = name;
    c.requested = requested;
    // Any answer but Send leaves the connection in state 0, ready for the next request.
    c.state = code == Send ? 1 : 0;
    // Both are used again: handleDataHeader() gathers into message, and digest must cover this
    // file's data alone.
    c.message.clear();
    c.digest.vReset();
    return true;
}

bool TransList::Server::handleDataHeader(SConnection& c, Chunk& chunk)
{
    // The four bytes may arrive split over several reads, so they are gathered in message, which
    // keeps them until the next call.
    while (c.message.size() < 4 && !chunk.empty())
    {
        c.message.push_back(chunk.front());
        chunk.erase(chunk.begin());
    }
    if (c.message.size() < 4)
        return true;
    uint32_t total = 0;
    Packing::bUnpack(c.message.data(), DATA_FORMAT, &total);
    if (total < 4)
        return false;
    c.state = 2;
    // A total of 1000 leaves 996 bytes of data.
    c.ulExpected = total - 4;
    c.message.clear();
    // An empty file is complete with its header.
    if (c.ulExpected == 0)
        return handleData(c, chunk);
    return true;
}

bool TransList::Server::handleData(SConnection& c, Chunk& chunk)
{
    // Bytes past the expected count belong to the next request and stay in chunk. The data itself
    // is hashed and then discarded here; storing it is left to an override.
    const size_t n = std::min<size_t>(chunk.size(), c.ulExpected);
    c.digest.vUpdate(chunk.data(), n);
    c.ulExpected -= static_cast<uint32_t>(n);
    chunk.erase(chunk.begin(), chunk.begin() + static_cast<long>(n));
    if (c.ulExpected != 0)
        return true;
    const EResult code = eDataReceived(c);
    c.state = 0;
    c.message.clear();
    return bSendReply(c, code);
}

bool TransList::Server::bSendReply(SConnection& c, EResult code)
{
    uint8_t reply[REPLY_SIZE];
    // The code lands in byte 4, where eReceiveReply() looks for it.
    Packing::bPack(reply, REPLY_FORMAT, static_cast<uint32_t>(REPLY_SIZE), static_cast<char>(code));
    return eSendAll(c.sock, reply, sizeof reply) == Success;
}

TransList::EResult TransList::Server::eDataReceived(SConnection& c)
{
    return c.digest == c.requested ? Delete : Skip;
}
