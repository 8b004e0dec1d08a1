// The office end that the tests and manual runs use: what it refuses, how it stores, and that no
// peer can stop it or hold up another.
#include "OfficeServer.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace OfficeServerTestFile {

namespace fs = std::filesystem;
using namespace TransList;

namespace
{
std::vector<uint8_t> be32(uint32_t v)
{
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

std::vector<uint8_t> request(const std::string& name, const std::string& data)
{
    return requestMessage(name, CMD5(data));
}

std::vector<uint8_t> dataMessage(const std::string& data)
{
    std::vector<uint8_t> m = be32(static_cast<uint32_t>(data.size() + 4));
    m.insert(m.end(), data.begin(), data.end());
    return m;
}

std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A peer on one end of a socket pair; the office serves the other.
class Peer
{
public:
    explicit Peer(COfficeServer& office)
    {
        int pair[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        m_fd = pair[0];
        office.vAdopt(pair[1]);
    }
    ~Peer()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    void vSend(const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // The codes answered so far.
    std::vector<int> codes()
    {
        uint8_t buf[4096];
        ssize_t n;
        while ((n = recv(m_fd, buf, sizeof buf, MSG_DONTWAIT)) > 0)
            m_replies.insert(m_replies.end(), buf, buf + n);
        std::vector<int> out;
        for (size_t at = 0; at + REPLY_SIZE <= m_replies.size(); at += REPLY_SIZE)
            out.push_back(m_replies[at + 4]);
        return out;
    }
    bool bClosedByOffice()
    {
        char c;
        return recv(m_fd, &c, 1, MSG_DONTWAIT) == 0;
    }
    void vClose()
    {
        close(m_fd);
        m_fd = -1;
    }
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
    std::vector<uint8_t> m_replies;
};

class Office : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_store);
        m_office.vSetErrorStream(m_errors);
    }
    void vServe(int rounds = 20)
    {
        for (int i = 0; i < rounds; ++i)
            m_office.vPollOnce(0);
    }
    std::string stored(const std::string& name) { return TestEnv::readFile(m_store + "/" + name); }

    std::string m_store = TestEnv::root() + "/store";
    std::ostringstream m_errors;
    COfficeServer m_office{m_store};
};
} // namespace

TEST_F(Office, StoresWhatMatchesItsRequestAndSaysDeleteOnlyThen)
{
    Peer p(m_office);
    const std::string name255(255, 'n');
    p.vSend(request("a.tar", "hello"));
    p.vSend(dataMessage("hello"));
    p.vSend(request("a.tar", "hello")); // held already
    p.vSend(request("b.tar", "right"));
    p.vSend(dataMessage("wrong"));
    // A name that fits the store but not with a suffix added.
    p.vSend(request(name255, "long"));
    p.vSend(dataMessage("long"));
    vServe();
    EXPECT_EQ(p.codes(), (std::vector<int>{Send, Delete, Delete, Send, Skip, Send, Delete}));
    EXPECT_EQ(stored("a.tar"), "hello");
    EXPECT_EQ(stored(name255), "long");
    EXPECT_EQ(filesIn(m_store), (std::vector<std::string>{"a.tar", name255}));
}

// Names that cannot be stored get Skip, which the console understands as "keep it": never an end of
// the office, never a Delete.
TEST_F(Office, NamesThatCannotBeStoredAreRefused)
{
    fs::create_directories(m_store + "/sub");
    Peer p(m_office);
    for (const char* name : {"", ".", "sub"})
        p.vSend(request(name, "x"));
    vServe();
    EXPECT_EQ(p.codes(), (std::vector<int>{Skip, Skip, Skip}));
    EXPECT_EQ(filesIn(m_store), std::vector<std::string>{"sub"});
    EXPECT_NE(m_errors.str().find("refused \"sub\""), std::string::npos) << m_errors.str();
    // Paths never get an answer at all: the connection is closed.
    for (const char* name : {"..", "a/b.tar"})
    {
        Peer bad(m_office);
        bad.vSend(request(name, "x"));
        vServe();
        EXPECT_TRUE(bad.codes().empty()) << name;
        EXPECT_TRUE(bad.bClosedByOffice()) << name;
    }
}

TEST_F(Office, ADifferentFileUnderAStoredNameIsNotOverwritten)
{
    std::ofstream(m_store + "/a.tar") << "first";
    Peer p(m_office);
    p.vSend(request("a.tar", "second"));
    vServe();
    EXPECT_EQ(p.codes(), std::vector<int>{Skip});
    EXPECT_EQ(stored("a.tar"), "first");
}

TEST(OfficeStart, AStoreFolderThatIsNotThereStopsTheStart)
{
    COfficeServer office(TestEnv::root() + "/missing");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(office.bStart());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "store folder " + TestEnv::root() + "/missing: No such file or directory\n");
    std::ofstream(TestEnv::root() + "/file") << "x";
    COfficeServer onFile(TestEnv::root() + "/file");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(onFile.bStart());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "store folder " + TestEnv::root() + "/file: not a folder\n");
}

// An office stopped in the middle of an upload leaves its part file; the next start removes it, and
// only it: stored files, and what only looks like a part file, stay. No peer may store a file under
// such a name, which the next start would remove.
TEST_F(Office, TheStartRemovesThePartFilesOfAnEarlierRun)
{
    std::ofstream(m_store + "/.upload-Ab12Cd.part") << "half an archive";
    std::ofstream(m_store + "/.upload-Zz99Yy.part") << "";
    std::ofstream(m_store + "/a.tar") << "stored";
    std::ofstream(m_store + "/upload-Ab12Cd.part") << "a name of a peer's";
    std::ofstream(TestEnv::root() + "/outside.part") << "not the office's";
    fs::create_directory(m_store + "/.upload-folder.part");
    fs::create_symlink(TestEnv::root() + "/outside.part", m_store + "/.upload-link.part");

    ASSERT_TRUE(m_office.bStart());
    EXPECT_EQ(filesIn(m_store), (std::vector<std::string>{".upload-folder.part", ".upload-link.part", "a.tar",
                                                          "upload-Ab12Cd.part"}));
    EXPECT_EQ(TestEnv::readFile(TestEnv::root() + "/outside.part"), "not the office's");
    EXPECT_NE(m_errors.str().find("removed the unfinished upload .upload-Ab12Cd.part"), std::string::npos)
        << m_errors.str();
    EXPECT_EQ(m_office.iErrors(), 0);

    Peer p(m_office);
    p.vSend(request(".upload-mine00.part", "data"));
    vServe();
    EXPECT_EQ(p.codes(), std::vector<int>{Skip});
    EXPECT_FALSE(fs::exists(m_store + "/.upload-mine00.part"));
}

// Two peers sending one name at once: the second is refused until the first is stored, and what is
// stored is exactly the first.
TEST_F(Office, InterleavedUploadsUnderOneNameNeverMix)
{
    const std::string one(3000, '1');
    const std::string two(3000, '2');
    Peer a(m_office);
    Peer b(m_office);
    a.vSend(request("same.tar", one));
    vServe();
    b.vSend(request("same.tar", two));
    vServe();
    const auto dataA = dataMessage(one);
    a.vSend({dataA.begin(), dataA.begin() + 1000});
    vServe();
    b.vSend(dataMessage(two)); // not asked for: read as a bad request and the peer dropped
    vServe();
    a.vSend({dataA.begin() + 1000, dataA.end()});
    vServe();
    EXPECT_EQ(a.codes(), (std::vector<int>{Send, Delete}));
    EXPECT_EQ(b.codes(), std::vector<int>{Skip});
    EXPECT_EQ(stored("same.tar"), one);
    EXPECT_EQ(filesIn(m_store), std::vector<std::string>{"same.tar"});
}

TEST_F(Office, AnAbortedUploadLeavesNothingBehind)
{
    {
        Peer p(m_office);
        p.vSend(request("a.tar", std::string(5000, 'a')));
        p.vSend(be32(5004));
        p.vSend(std::vector<uint8_t>(2000, 'a'));
        vServe();
        EXPECT_EQ(filesIn(m_store).size(), 1u); // the upload under way
        p.vClose();
    }
    vServe();
    EXPECT_TRUE(filesIn(m_store).empty());

    // Nor does an office that ends mid-upload.
    {
        COfficeServer office(m_store);
        Peer p(office);
        p.vSend(request("b.tar", "bbbb"));
        p.vSend(be32(8));
        for (int i = 0; i < 5; ++i)
            office.vPollOnce(0);
        EXPECT_EQ(filesIn(m_store).size(), 1u);
    }
    EXPECT_TRUE(filesIn(m_store).empty());
}

namespace
{
// Storing that fails as a full disk, a failing sync or a read-only folder does.
class FaultyOffice : public COfficeServer
{
public:
    enum class EFault
    {
        FullDisk,
        ShortWrite,
        Sync,
        Rename
    };
    FaultyOffice(const std::string& folder, EFault fault) : COfficeServer(folder), m_fault(fault) {}

protected:
    ssize_t iWrite(int fd, const void* data, size_t length) override
    {
        if (m_fault == EFault::FullDisk)
        {
            errno = ENOSPC;
            return -1;
        }
        if (m_fault == EFault::ShortWrite)
            return 0;
        return COfficeServer::iWrite(fd, data, length);
    }
    int iSync(int fd) override
    {
        if (m_fault == EFault::Sync)
        {
            errno = EIO;
            return -1;
        }
        return COfficeServer::iSync(fd);
    }
    int iRename(const std::string& from, const std::string& to) override
    {
        if (m_fault == EFault::Rename)
        {
            errno = EROFS;
            return -1;
        }
        return COfficeServer::iRename(from, to);
    }

private:
    EFault m_fault;
};
} // namespace

TEST_F(Office, AnArchiveThatCannotBeStoredIsAnsweredSkip)
{
    using F = FaultyOffice::EFault;
    const std::pair<F, const char*> cases[] = {{F::FullDisk, "write failed: No space left on device"},
                                               {F::ShortWrite, "write failed"},
                                               {F::Sync, "sync failed: Input/output error"},
                                               {F::Rename, "cannot store: Read-only file system"}};
    for (const auto& [fault, said] : cases)
    {
        std::ostringstream errors;
        FaultyOffice office(m_store, fault);
        office.vSetErrorStream(errors);
        Peer p(office);
        p.vSend(request("a.tar", "data"));
        p.vSend(dataMessage("data"));
        for (int i = 0; i < 10; ++i)
            office.vPollOnce(0);
        EXPECT_EQ(p.codes(), (std::vector<int>{Send, Skip})) << said;
        EXPECT_NE(errors.str().find(said), std::string::npos) << errors.str();
        EXPECT_TRUE(filesIn(m_store).empty()) << said;
    }
}

// A peer that sends and never reads its replies only stalls itself.
TEST_F(Office, APeerThatNeverReadsHoldsUpNobody)
{
    Peer greedy(m_office);
    const int flags = fcntl(greedy.fd(), F_GETFL, 0);
    ASSERT_EQ(fcntl(greedy.fd(), F_SETFL, flags | O_NONBLOCK), 0);
    const auto ask = request(".", "x"); // answered at once, without touching the disk
    std::vector<uint8_t> many;
    for (int i = 0; i < 2000; ++i)
        many.insert(many.end(), ask.begin(), ask.end());
    // Until the office's replies fill the way back and it stops reading this peer.
    int blocked = 0;
    for (int round = 0; round < 20000 && blocked < 3; ++round)
    {
        const ssize_t n = send(greedy.fd(), many.data(), many.size(), MSG_NOSIGNAL);
        blocked = n < 0 && errno == EAGAIN ? blocked + 1 : 0;
        m_office.vPollOnce(0);
    }
    ASSERT_EQ(blocked, 3);

    Peer polite(m_office);
    polite.vSend(request("a.tar", "aaa"));
    polite.vSend(dataMessage("aaa"));
    vServe();
    EXPECT_EQ(polite.codes(), (std::vector<int>{Send, Delete}));
    EXPECT_EQ(stored("a.tar"), "aaa");
}

// Out of descriptors, a waiting connection cannot be accepted: the office rests instead of
// spinning, and takes the connection once a descriptor is free.
TEST_F(Office, AcceptingWithoutDescriptorsRestsInsteadOfSpinning)
{
    ASSERT_TRUE(m_office.bStart());
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);

    SvClock::ScopedFakeClock clock;
    // The sanitizers check a virtual call's object through a pipe the first time: not once the
    // descriptors are gone.
    m_office.vPollOnce(0);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    std::vector<int> filler;
    const int probe = dup(0);
    rlimit low = old;
    low.rlim_cur = static_cast<rlim_t>(probe + 8);
    close(probe);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd; (fd = dup(0)) >= 0;)
        filler.push_back(fd);
    ASSERT_EQ(errno, EMFILE);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(0x7F000001u);
    to.sin_port = htons(m_office.usPort());
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);

    for (int i = 0; i < 50; ++i)
        m_office.vPollOnce(0);
    // One try, then a rest; a spinning loop would have tried at every round.
    EXPECT_EQ(m_office.iAcceptFailures(), 1);
    clock.advance(COfficeServer::ACCEPT_BACKOFF);
    for (int i = 0; i < 50; ++i)
        m_office.vPollOnce(0);
    EXPECT_EQ(m_office.iAcceptFailures(), 2);
    EXPECT_EQ(m_office.iConnections(), 0);

    for (int fd : filler)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &old);
    clock.advance(COfficeServer::ACCEPT_BACKOFF);
    m_office.vPollOnce(1000);
    EXPECT_EQ(m_office.iConnections(), 1);
    close(client);
}

// A refused name leaves the store as it was: no part file while the peer stays connected, none
// after it has gone, whether the names come one by one or in one write after an upload.
TEST_F(Office, RefusedNamesLeaveNoPartFileBehind)
{
    for (const bool together : {false, true})
    {
        Peer p(m_office);
        const std::string first = together ? "second.tar" : "first.tar";
        p.vSend(request(first, "data"));
        p.vSend(dataMessage("data"));
        vServe();
        if (together)
        {
            std::vector<uint8_t> both = request("", "x");
            const std::vector<uint8_t> path = request("a/../../x", "x");
            both.insert(both.end(), path.begin(), path.end());
            p.vSend(both);
        }
        else
        {
            p.vSend(request("", "x"));
            vServe();
            EXPECT_EQ(filesIn(m_store), std::vector<std::string>{"first.tar"});
            p.vSend(request("a/../../x", "x"));
        }
        vServe();
        EXPECT_EQ(p.codes(), (std::vector<int>{Send, Delete, Skip})) << together;
        EXPECT_TRUE(p.bClosedByOffice()) << together;
        EXPECT_EQ(filesIn(m_store).size(), together ? 2U : 1U) << together;
        EXPECT_FALSE(fs::exists(TestEnv::root() + "/x")) << together;
    }
}

}  // namespace OfficeServerTestFile
