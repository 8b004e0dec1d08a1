// Files from the console to the office over one TCP connection, one at a time, stop-and-wait: a
// request with the file's name and MD5 digest, a one-byte answer (skip, send, delete), then for
// "send" the data and a last answer. Integers on the wire are 32-bit big-endian.
#pragma once

#include "CMD5.h"

#include <chrono>
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace TransList
{
enum EResult
{
    // A reply code outside the ones below: logged as "Unk.", and the file stays.
    Unknown = 0,
    Skip = 1,
    Send = 2,
    Delete = 3,
    Success = 4,
    TimedOut = 5,
    Failed = 6,
};

inline constexpr uint16_t TRANSFER_PORT = 7890;
inline constexpr const char* REQUEST_FORMAT = "!L16sL";
inline constexpr const char* REPLY_FORMAT = "!Lc";
inline constexpr const char* DATA_FORMAT = "!L";
inline constexpr int REQUEST_HEADER_SIZE = 24;
inline constexpr int REPLY_SIZE = 5;
// Longer names are refused: archive names are a few dozen characters.
inline constexpr uint32_t MAX_NAME_LENGTH = 255;
inline constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{5000};
inline constexpr int INVALID_SOCKET = -1;

const char* pcResultName(int code);
// The result for a reply code as read off the wire: the known codes as they are, any other Unknown.
EResult eFromReply(int code);

// Sends in pieces of at most 1024 bytes; Failed at the first failed call. Never raises SIGPIPE.
EResult eSendAll(int sock, const void* data, size_t length);
// Waits for the 5-byte reply: TimedOut, Failed (a failed wait or a short read) or Success.
EResult eReceiveReply(int sock, uint8_t& code, std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
// The request message for a file.
std::vector<uint8_t> requestMessage(const std::string& name, CMD5 digest);
// Moves bytes from the front of chunk into message until it holds one whole length-prefixed
// message; true when it does.
bool bAppendMessage(std::vector<uint8_t>& message, std::vector<uint8_t>& chunk);

class Client
{
public:
    // Address and port in network order; port 0 means 7890.
    Client(uint32_t ulAddress, uint16_t usPort);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Limit of every connect, send and reply wait.
    void vSetTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    bool bConnect();
    void vClose();
    bool bConnected() const { return m_sock != INVALID_SOCKET; }

    // After a failed send or reply the connection is closed: a late answer must never be taken
    // for the next request. So it is after an unknown reply, as the office's state is not known.
    EResult eSendFile(const std::string& name, const CMD5& digest);
    EResult eSendData(std::istream& in, int64_t size);
    // The code byte of the last reply, as an integer (-1 before any).
    int iLastReply() const { return m_iLastReply; }

private:
    EResult eReply(uint8_t& code);
    EResult eAnswer(uint8_t code);

    uint32_t m_ulAddress;
    uint16_t m_usPort;
    int m_sock = INVALID_SOCKET;
    std::chrono::milliseconds m_timeout = DEFAULT_TIMEOUT;
    int m_iLastReply = -1;
};

// The office side: the deriving program accepts connections and calls vHandleReadable for each
// connection socket that has data.
class Server
{
public:
    struct SConnection
    {
        int sock = INVALID_SOCKET;
        int state = 0; // 0 request, 1 data header, 2 data
        std::vector<uint8_t> message;
        uint32_t ulExpected = 0;
        std::string name;
        CMD5 requested; // the digest the request announced
        CMD5 digest;    // of the data received so far
    };
    using Chunk = std::vector<uint8_t>;

    // Address and port in network order; port 0 lets the system choose.
    Server(uint32_t ulAddress, uint16_t usPort);
    virtual ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool createServer();
    void closeServer();
    void vHandleReadable(int sock);

    int listenSocket() const { return m_sock; }
    uint16_t port() const { return m_usPort; } // network order
    bool bHasConnection(int sock) const { return m_connections.count(sock) != 0; }

protected:
    // 0 for a failed read; EPROTO for a message refused, after which the connection is closed.
    virtual void vReceiveError(int iError) = 0;
    virtual EResult eFileAction(const std::string& name, const CMD5& digest) = 0;
    // Each returns false when the peer sent something unacceptable.
    virtual bool handleRequest(SConnection& c, Chunk& chunk);
    virtual bool handleDataHeader(SConnection& c, Chunk& chunk);
    virtual bool handleData(SConnection& c, Chunk& chunk);
    // Delete when the data's digest matches the request's, else Skip, so a damaged copy is kept.
    virtual EResult eDataReceived(SConnection& c);
    // Sends a reply; false when it cannot go out. A program serving many peers queues it instead.
    virtual bool bSendReply(SConnection& c, EResult code);
    void vDropConnection(int sock);

    uint32_t m_ulAddress;
    uint16_t m_usPort;
    int m_sock = INVALID_SOCKET;
    std::map<int, SConnection> m_connections;
};
} // namespace TransList
