// The transfer protocol: the messages' layout, the office side fed through a socket pair, and the
// console side against peers on loopback that close, stay silent or answer late.
#include "OfficeServer.h"
#include "PythonOracle.h"
#include "TransListProtocol.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace TransListTestFile {

using namespace TransList;

namespace
{
// Every length on the wire is big-endian, so the high byte goes first whatever the host's order.
// Each cast keeps only the low eight bits: 280 becomes 0, 0, 1, 24.
std::vector<uint8_t> be32(uint32_t v)
{
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<uint8_t> bytesOf(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// An answer is a length and one code byte. The length counts its own four bytes, hence the fixed
// 5.
std::vector<uint8_t> reply(EResult code)
{
    return {0, 0, 0, 5, static_cast<uint8_t>(code)};
}

// Stands in for the office's decisions: it hands back the preset answer and keeps each name,
// digest and error in the order they came. Port 0 leaves the choice of a free port to the system
// when a test does listen; the socket pair tests need no port at all.
class RecordingServer : public Server
{
public:
    RecordingServer() : Server(htonl(INADDR_LOOPBACK), 0) {}
    // Read at the moment a request is complete, so a test sets it before it feeds that request.
    EResult answer = Send;
    std::vector<std::string> names;
    std::vector<std::string> digests;
    std::vector<int> errors;

protected:
    void vReceiveError(int e) override { errors.push_back(e); }
    EResult eFileAction(const std::string& name, const CMD5& digest) override
    {
        names.push_back(name);
        // strHex is called on a copy that may be modified, as the parameter is const.
        CMD5 d = digest;
        digests.push_back(d.strHex());
        return answer;
    }
};

// The office side on one end of a socket pair; the test is the console on the other.
class ServerSide : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, m_fds), 0); }
    void TearDown() override
    {
        close(m_fds[0]);
        // The server takes over m_fds[1] once it has read from it. Closing it here as well would
        // close the number twice, and by then it could belong to another descriptor.
        if (server.bHasConnection(m_fds[1]))
            return; // the server closes its own end
        // What is left is a test that never let the server touch its end, so the fixture still
        // owns it.
        if (!m_bServerClosed)
            close(m_fds[1]);
    }

    // Sends the bytes in pieces of the given size, the server reading after each.
    void feed(const std::vector<uint8_t>& bytes, size_t piece = 4096)
    {
        // No thread is involved: each piece is already in the socket when vHandleReadable runs, so
        // the server always finds something to read. A failed ASSERT leaves only feed, not the
        // test that called it.
        for (size_t at = 0; at < bytes.size(); at += piece)
        {
            const size_t n = std::min(piece, bytes.size() - at);
            ASSERT_EQ(send(m_fds[0], bytes.data() + at, n, MSG_NOSIGNAL), static_cast<ssize_t>(n));
            server.vHandleReadable(m_fds[1]);
        }
        m_bServerClosed = !server.bHasConnection(m_fds[1]);
    }

    // What the server answered so far.
    std::vector<uint8_t> replies()
    {
        // No data, a closed peer and an error all give an empty vector here; bPeerClosed tells the
        // closed peer from the others. What is read is gone, so the next call returns only newer
        // answers.
        std::vector<uint8_t> all(1024);
        const ssize_t n = recv(m_fds[0], all.data(), all.size(), MSG_DONTWAIT);
        all.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return all;
    }

    // recv gives 0 only at the end of the stream. Answers still waiting would make it return 1 and
    // lose a byte, so replies() has to be called first.
    bool bPeerClosed()
    {
        char c;
        return recv(m_fds[0], &c, 1, MSG_DONTWAIT) == 0;
    }

    RecordingServer server;
    int m_fds[2] = {-1, -1};
    bool m_bServerClosed = false;
};

// The length includes its own four bytes: "x" is sent as 0, 0, 0, 5, 'x', and an empty file as the
// length 4 alone.
std::vector<uint8_t> dataMessage(const std::string& data)
{
    return cat({be32(static_cast<uint32_t>(data.size() + 4)), bytesOf(data)});
}
} // namespace

// Python packs the same request on its own, so a wrong byte order, padding or length shows up as
// different hex. With '!' struct adds no padding: 4 + 16 + 4 gives the 24 header bytes before the
// name. The empty name covers a header with nothing behind it.
TEST(TransList, RequestLayoutMatchesPythonStruct)
{
    for (const std::string& name : {std::string(40, 'q'), std::string("a.tar"), std::string()})
    {
        const std::vector<uint8_t> msg = requestMessage(name, CMD5("abc"));
        const auto py = PythonOracle::runScript(
            "import struct,sys,hashlib\n"
            "n=sys.argv[1].encode()\n"
            "sys.stdout.write((struct.pack('!L16sL',24+len(n),hashlib.md5(b'abc').digest(),len(n))+n).hex())\n",
            {name});
        ASSERT_TRUE(py.bOk());
        // Each byte is printed as an int, since a uint8_t would go out as a character, and gets a
        // leading zero below 16 to match Python's two digits per byte.
        std::ostringstream hex;
        for (uint8_t b : msg)
            hex << std::hex << (b < 16 ? "0" : "") << static_cast<int>(b);
        EXPECT_EQ(hex.str(), py.text) << name;
    }
    EXPECT_EQ(requestMessage(std::string(40, 'q'), CMD5()).size(), 64u);
    // Index 3 is the lowest byte of the big-endian length, and 24 + 40 = 64 fits in it.
    EXPECT_EQ(requestMessage(std::string(40, 'q'), CMD5())[3], 64);
}

TEST(TransList, ResultNames)
{
    // 0 and 7 lie just outside the known codes on either side, and 255 is the largest value a
    // reply byte can hold.
    const std::vector<std::pair<int, const char*>> names{{1, "Skip"},    {2, "Send"},     {3, "Delete"},
                                                         {4, "Success"}, {5, "TimedOut"}, {6, "Failed"},
                                                         {0, "Unk."},    {7, "Unk."},     {255, "Unk."}};
    for (const auto& [code, name] : names)
        EXPECT_STREQ(pcResultName(code), name) << code;
}

// The chunk is 31 + 28 + 31 = 90 bytes and goes out in one piece, so a single read holds three
// whole messages. The server has to work through all of them at once, as no further readable event
// would come for the rest.
TEST_F(ServerSide, OneChunkCarriesARequestItsDataAndTheNext)
{
    const std::string data = "tar bytes \n\t with blanks";
    const auto first = cat({requestMessage("one.tar", CMD5(data)), dataMessage(data)});
    const auto second = requestMessage("two.tar", CMD5("x"));
    server.answer = Send;
    feed(cat({first, second}));
    EXPECT_EQ(server.names, (std::vector<std::string>{"one.tar", "two.tar"}));
    EXPECT_EQ(server.digests[0], CMD5(data).strHex());
    // Send accepts the first request, Delete confirms its data because the digest matched, and the
    // last Send leaves the server waiting for the second file.
    EXPECT_EQ(replies(), cat({reply(Send), reply(Delete), reply(Send)}));
    // The second file's data arrives byte by byte.
    feed(dataMessage("x"), 1);
    // Five reads of one byte gave exactly one answer, so the server collected the message and did
    // not answer a part of it.
    EXPECT_EQ(replies(), reply(Delete));
    EXPECT_TRUE(server.errors.empty());
}

// No data byte follows the header of an empty file, so the server must finish on the length 4
// itself and not wait for more. The request arrives in eleven pieces of 3 bytes, which splits each
// of its fields.
TEST_F(ServerSide, AnEmptyFileIsCompleteWithItsHeader)
{
    feed(requestMessage("empty.tar", CMD5()), 3);
    EXPECT_EQ(replies(), reply(Send));
    feed(be32(4));
    EXPECT_EQ(replies(), reply(Delete));
}

// Both texts have 14 bytes and differ in the last one, so only the digest can tell them apart. The
// answer is then Skip in place of Delete.
TEST_F(ServerSide, DataThatDoesNotMatchTheRequestIsNotConfirmed)
{
    feed(cat({requestMessage("a.tar", CMD5("the real bytes")), dataMessage("the real bytez")}));
    EXPECT_EQ(replies(), cat({reply(Send), reply(Skip)}));
}

// After these two answers no data follows. If the server still expected some, it would take the
// second request for file data and record only one name.
TEST_F(ServerSide, SkipAndDeleteWaitForTheNextRequest)
{
    server.answer = Skip;
    feed(requestMessage("a.tar", CMD5("a")));
    server.answer = Delete;
    feed(requestMessage("b.tar", CMD5("b")));
    EXPECT_EQ(replies(), cat({reply(Skip), reply(Delete)}));
    EXPECT_EQ(server.names.size(), 2u);
}

// Two bytes are half a length field: not an error, only a message that is not complete yet.
// Shutting down the writing half gives the server its end of stream, while m_fds[0] stays open for
// TearDown to close.
TEST_F(ServerSide, APeerThatClosesIsForgotten)
{
    feed(std::vector<uint8_t>{0, 0});
    EXPECT_TRUE(server.bHasConnection(m_fds[1]));
    shutdown(m_fds[0], SHUT_WR);
    server.vHandleReadable(m_fds[1]);
    EXPECT_FALSE(server.bHasConnection(m_fds[1]));
    // The last read did not go through feed, so the flag is set by hand; without it TearDown would
    // close m_fds[1] again.
    m_bServerClosed = true;
}

namespace
{
// One malformed input. The text names the test case and also picks out the one case that gets past
// its request, so changing it affects the check in the test body.
struct SRefused
{
    const char* what;
    std::vector<uint8_t> bytes;
};

// The length is passed in apart from the name so that a case can announce whatever it likes. The
// digest is filler, as no case gets as far as comparing it.
std::vector<uint8_t> rawRequest(uint32_t length, const std::string& name)
{
    return cat({be32(length), std::vector<uint8_t>(16, 0xab), be32(static_cast<uint32_t>(name.size())), bytesOf(name)});
}

class Refused : public ServerSide, public ::testing::WithParamInterface<SRefused>
{
};
} // namespace

TEST_P(Refused, TheConnectionIsClosedWithoutAnAnswer)
{
    server.answer = Send;
    feed(GetParam().bytes);
    EXPECT_FALSE(server.bHasConnection(m_fds[1]));
    // Exactly one error is reported, even when more bytes follow the bad length.
    EXPECT_EQ(server.errors, std::vector<int>{EPROTO});
    // In the short data header case the request itself is valid, so its name is recorded and Send
    // goes out before the data message is refused.
    EXPECT_TRUE(server.names.empty() || std::string(GetParam().what) == "short data header");
    // Only a Send to an acceptable request ever went out.
    const auto got = replies();
    EXPECT_TRUE(got.empty() || got == reply(Send)) << got.size();
    EXPECT_TRUE(bPeerClosed());
}

// 23 is one less than the 24 byte header, and the message really has 23 bytes, so only the minimum
// can refuse it. The name cases announce their true length, such as 24 + 9 for "../up.tar", which
// leaves the name as the only fault. The huge length must be refused from its four bytes alone, as
// nothing follows them.
INSTANTIATE_TEST_SUITE_P(
    WireChecks, Refused,
    ::testing::Values(SRefused{"length below the header", cat({be32(23), std::vector<uint8_t>(19, 0)})},
                      SRefused{"length of zero", be32(0)},
                      SRefused{"name too long", rawRequest(24 + 256, std::string(256, 'n'))},
                      SRefused{"huge length", be32(0xffffffffu)},
                      SRefused{"separator", rawRequest(24 + 9, "../up.tar")},
                      SRefused{"folder", rawRequest(24 + 7, "a/b.tar")}, SRefused{"dots", rawRequest(24 + 2, "..")},
                      SRefused{"short data header", cat({rawRequest(24 + 5, "a.tar"), be32(3)})}),
    [](const auto& info)
    {
        // GoogleTest accepts only letters, digits and underscores in these names: "short data
        // header" becomes "short_data_header". isalnum needs the cast because a negative char is
        // outside its range.
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

// ---- the console side on loopback ----

namespace
{
// A listening socket that accepts and then does what the test says, by hand.
class RawPeer
{
public:
    // Binding to port 0 lets the system pick a free port, and getsockname then tells which one it
    // was.
    RawPeer()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&at), sizeof at);
        socklen_t len = sizeof at;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&at), &len);
        m_port = at.sin_port;
        // From here on the system completes connections by itself and queues them. That is why a
        // test can call bConnect first and accepted() afterwards in the same thread.
        listen(m_listen, 5);
    }
    ~RawPeer()
    {
        if (m_conn >= 0)
            close(m_conn);
        close(m_listen);
    }
    // Waits until a client has connected, so bConnect has to come first. The connection accepted
    // before is closed, which means only the newest descriptor is usable.
    int accepted()
    {
        if (m_conn >= 0)
            close(m_conn);
        m_conn = accept(m_listen, nullptr, nullptr);
        return m_conn;
    }
    // In network byte order as it came from the socket address, which is how Client takes it.
    uint16_t port() const { return m_port; }
    void vCloseConnection()
    {
        close(m_conn);
        m_conn = -1;
    }

private:
    int m_listen = -1;
    int m_conn = -1;
    uint16_t m_port = 0;
};
} // namespace

// After a timeout the client must drop its connection. Were it kept, the late Delete would be read
// as the answer for b.tar, a file the office never confirmed.
TEST(TransListClient, ALateAnswerIsNeverTakenForTheNextRequest)
{
    RawPeer peer;
    Client client(htonl(INADDR_LOOPBACK), peer.port());
    client.vSetTimeout(std::chrono::milliseconds(100));
    ASSERT_TRUE(client.bConnect());
    const int first = peer.accepted();
    EXPECT_EQ(client.eSendFile("a.tar", CMD5("a")), Failed);
    EXPECT_FALSE(client.bConnected());
    // The answer to the first request comes late, on the old connection only.
    const auto late = reply(Delete);
    // The client has already closed its end, so the outcome of this send does not matter;
    // MSG_NOSIGNAL keeps it from ending the test with SIGPIPE.
    send(first, late.data(), late.size(), MSG_NOSIGNAL);

    ASSERT_TRUE(client.bConnect());
    const int second = peer.accepted();
    const auto skip = reply(Skip);
    // The answer is sent ahead of the request and waits in the client's socket buffer, so no
    // second thread is needed.
    send(second, skip.data(), skip.size(), MSG_NOSIGNAL);
    EXPECT_EQ(client.eSendFile("b.tar", CMD5("b")), Skip);
    EXPECT_TRUE(client.bConnected());
}

// A code the protocol does not know is read as the number it is: Unknown, never Delete, and the
// connection goes, as the office's state is not known. Known codes pass as they are.
TEST(TransListClient, ReplyCodesAreReadAsIntegers)
{
    struct SCase
    {
        uint8_t code;
        EResult expected;
    };
    const SCase cases[] = {{0, Unknown},  {7, Unknown},   {9, Unknown},      {200, Unknown},
                           {255, Unknown}, {1, Skip},     {3, Delete},       {6, Failed}};
    RawPeer peer;
    Client client(htonl(INADDR_LOOPBACK), peer.port());
    client.vSetTimeout(std::chrono::milliseconds(500));
    for (const SCase& c : cases)
    {
        // Each code is tried on both paths that read an answer, with a new connection every time
        // because an unknown code closes the old one.
        for (const bool bAfterData : {false, true})
        {
            ASSERT_TRUE(client.bConnect());
            const int conn = peer.accepted();
            const std::vector<uint8_t> answer{0, 0, 0, 5, c.code};
            ASSERT_EQ(send(conn, answer.data(), answer.size(), MSG_NOSIGNAL), 5);
            std::istringstream data("xyz");
            const EResult r = bAfterData ? client.eSendData(data, 3) : client.eSendFile("a.tar", CMD5("xyz"));
            EXPECT_EQ(r, c.expected) << int(c.code) << (bAfterData ? " after the data" : " to the request");
            // The raw byte stays available even where the result is only Unknown; 200, for
            // example, is still 200 here.
            EXPECT_EQ(client.iLastReply(), c.code);
            EXPECT_EQ(client.bConnected(), c.expected != Unknown) << int(c.code);
            client.vClose();
        }
    }
    EXPECT_EQ(eFromReply(-1), Unknown);
    // 256 + 3 is 259, which cut down to one byte would be 3, that is Delete. The code must
    // therefore be compared before any narrowing.
    EXPECT_EQ(eFromReply(256 + Delete), Unknown);
}

// With the data sent but no answer in time, the result is Success and not Delete: nothing
// confirmed the file, so the caller has no leave to remove it.
TEST(TransListClient, NoReplyAfterTheDataKeepsTheFileAndCloses)
{
    RawPeer peer;
    Client client(htonl(INADDR_LOOPBACK), peer.port());
    client.vSetTimeout(std::chrono::milliseconds(100));
    ASSERT_TRUE(client.bConnect());
    peer.accepted();
    std::istringstream data("some data");
    EXPECT_EQ(client.eSendData(data, 9), Success);
    EXPECT_FALSE(client.bConnected());
    // A size that cannot be announced, and a stream shorter than announced.
    ASSERT_TRUE(client.bConnect());
    peer.accepted();
    std::istringstream none;
    // The length field has 32 bits and 1 << 32 needs 33. The int64_t makes the shift itself valid,
    // as it would overflow a plain int.
    EXPECT_EQ(client.eSendData(none, int64_t{1} << 32), Failed);
    EXPECT_EQ(client.eSendData(none, 10), Failed);
    EXPECT_FALSE(client.bConnected());
}

TEST(TransListClient, APeerThatClosesGivesFailedNotABrokenPipe)
{
    RawPeer peer;
    Client client(htonl(INADDR_LOOPBACK), peer.port());
    ASSERT_TRUE(client.bConnect());
    peer.accepted();
    peer.vCloseConnection();
    // Far more than the socket buffers hold: the sends run into the closed connection.
    std::istringstream data(std::string(8 << 20, 'd'));
    EXPECT_EQ(client.eSendData(data, 8 << 20), Failed);
    EXPECT_FALSE(client.bConnected());
    // A request on a client that is no longer connected fails at once and does not connect again
    // by itself.
    EXPECT_EQ(client.eSendFile("a.tar", CMD5()), Failed);
}

TEST(TransListClient, ARefusedConnectionIsReported)
{
    // The port was just in use by a listener that is gone at the end of the block, so nothing
    // should be listening there when the client tries it.
    uint16_t port;
    {
        RawPeer gone;
        port = gone.port();
    }
    Client client(htonl(INADDR_LOOPBACK), port);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client.bConnect());
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the name of the failed call.
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("connect: ", 0), 0u);
    EXPECT_FALSE(client.bConnected());
}

TEST(TransListServer, ListensOnAChosenPortAndRefusesATakenOne)
{
    RecordingServer first;
    ASSERT_TRUE(first.createServer());
    EXPECT_NE(first.port(), 0);
    EXPECT_NE(first.listenSocket(), INVALID_SOCKET);

    // RecordingServer asks for port 0 in every case, so the port can only be forced by writing the
    // protected member before createServer runs. The first server must still be listening for the
    // bind to fail.
    class OnPort : public RecordingServer
    {
    public:
        explicit OnPort(uint16_t port) { m_usPort = port; }
    } second(first.port());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(second.createServer());
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("bind: ", 0), 0u);

    first.closeServer();
    EXPECT_EQ(first.port(), 0);
    EXPECT_EQ(first.listenSocket(), INVALID_SOCKET);
}

// The block runs in a child process, so the stop does not end the test program. The pattern is
// looked for in the child's stderr and has to follow the condition's text if that changes.
TEST(TransListServerDeathTest, CreatingTwiceStops)
{
    EXPECT_DEATH(
        {
            RecordingServer s;
            s.createServer();
            s.createServer();
        },
        "m_sock == INVALID_SOCKET");
}

}  // namespace TransListTestFile
