// The daemon's pieces in one process: command line, configuration, who may trigger a pass,
// packing the staged tree, and offering archives to the loopback office.
#include "JobXfer.h"
#include "JobPackaging.h"
#include "OfficeServer.h"
#include "ProgramProcess.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"
#include "Tools/CommandRunner.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <functional>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace JobXferTestFile {

namespace fs = std::filesystem;
using JobXfer::SConfig;

namespace
{
// Uses EXPECT because ASSERT needs a void function: text that does not parse marks the test as
// failed, but the caller still gets a value and carries on.
uint32_t ip(const char* text)
{
    uint32_t a = 0;
    EXPECT_TRUE(NetworkInterfaces::bParseDottedQuad(text, a)) << text;
    return a;
}

// Takes its argument by value, so the caller's vector keeps its order.
std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Lists bare names of files, folders and links alike, sorted because directory_iterator promises
// no order. A missing folder gives an empty list, so an "is empty" check also passes when the
// folder was never made.
std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
    return sorted(names);
}

// One line for each member in archive order; folders end in a slash. A tar that fails is reported
// here with its own error text.
std::vector<std::string> tarList(const std::string& archive)
{
    const auto r = ProgramProcess::run("/bin/tar", {"-tf", archive});
    EXPECT_EQ(r.iExit, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// "qm_<mac>_<9 or more digits><5 digits>.tar"; the counter is the last five digits.
bool bArchiveName(const std::string& name, const std::string& mac, int* counter = nullptr)
{
    const std::string head = "qm_" + mac + "_";
    // The shortest valid name is the head, 14 digits and ".tar": with a 12-character mac that is
    // 16 + 14 + 4 = 34 characters. The length test comes before the substr calls below, which rely
    // on it.
    if (name.rfind(head, 0) != 0 || name.size() < head.size() + 14 + 4 || name.substr(name.size() - 4) != ".tar")
        return false;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - 4);
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // The counter is written only when the whole name is valid. "00001" is read in base 10 and
    // gives 1; the digits before it are not returned.
    if (counter)
        *counter = std::stoi(digits.substr(digits.size() - 5));
    return true;
}

// Makes the parent folders and replaces an existing file. The stream is a temporary, so the data
// is flushed and closed when the statement ends and the code under test can read it at once.
void write(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Stages items the way the console lays them out in the WiFi staging folder.
void stage(const std::string& kind, const std::string& item, const std::string& file = "Job.info")
{
    const std::string root = AppPaths::strWifiDir() + "/VaxmorData";
    // The marker is written again on every call because collecting moves the whole tree away, and
    // packing an item fails without it.
    write(root + "/qm.vx2", "");
    write(root + "/" + kind + "/" + item + "/" + file, "data of " + item + " \n\t\r\v\f end");
}
} // namespace

TEST(JobXferCommandLine, OneArgumentIsReadTheRestIgnored)
{
    struct SCase
    {
        std::vector<const char*> argv;
        bool usage;
        bool detach;
    };
    // Only an argument count of exactly two is examined. That is why "-n" keeps the process
    // attached while "-n -n" counts as nothing and detaches, and why a refused argument leaves the
    // detach flag at its default.
    const SCase cases[] = {
        {{"jobxfer"}, false, true},
        {{"jobxfer", "-n"}, false, false},
        {{"jobxfer", "-x"}, true, true},
        {{"jobxfer", "n"}, true, true},
        {{"jobxfer", "-n", "-n"}, false, true},
        {{"jobxfer", "a", "b", "c"}, false, true},
    };
    for (const SCase& c : cases)
    {
        // Unlike the argv of main, this array has no null pointer after its last entry, so the
        // parser must go by the count.
        const auto cmd = JobXfer::parseCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(cmd.bUsage, c.usage) << c.argv.size();
        EXPECT_EQ(cmd.bDetach, c.detach) << c.argv.size();
    }
    EXPECT_EQ(JobXfer::strUsage("/bin/jobxfer"),
              "Usage: /bin/jobxfer [-n]       \n   -n  Don't detach              \n");
}

TEST(JobXferConfig, KeysValuesAndMistakes)
{
    std::ostringstream errors;
    const SConfig none = JobXfer::parseConfig("", errors);
    EXPECT_EQ(none.usTriggerPort, 7890);
    EXPECT_EQ(none.usOfficePort, 7890);
    EXPECT_EQ(none.timeout, std::chrono::milliseconds(5000));
    EXPECT_FALSE(none.bHasOfficeList);

    // Covers a comment line, a comment after a value, a comma list, spaces around keys and values,
    // and a repeated key. The second office line adds to the first rather than replacing it, so
    // three addresses come out in the order written.
    const SConfig cfg = JobXfer::parseConfig("# the office\n"
                                             "office = 192.168.1.20, 10.0.0.7\n"
                                             "office=172.16.0.1 # and the yard\n"
                                             "trigger_port = 17000\n"
                                             " office_port=17001 \n"
                                             "timeout_ms = 250\n",
                                             errors);
    EXPECT_TRUE(errors.str().empty()) << errors.str();
    EXPECT_EQ(cfg.officeAddresses, (std::vector<uint32_t>{ip("192.168.1.20"), ip("10.0.0.7"), ip("172.16.0.1")}));
    EXPECT_EQ(cfg.usTriggerPort, 17000);
    EXPECT_EQ(cfg.usOfficePort, 17001);
    EXPECT_EQ(cfg.timeout, std::chrono::milliseconds(250));

    // Each mistake is named and leaves the default; an office list that does not read still
    // counts as a list, so nobody is served rather than everybody.
    for (const char* bad : {"trigger_port = 0", "trigger_port = 70000", "office_port = x", "timeout_ms = -1",
                            "colour = red", "just words", "office = 1.2.3", "office = 1.2.3.4.5"})
    {
        // Each case gets a stream of its own, so a message from an earlier case cannot hide a
        // missing one. The value 70000 matters because cut to 16 bits it would pass as port 4464.
        std::ostringstream e;
        const SConfig c = JobXfer::parseConfig(bad, e);
        EXPECT_FALSE(e.str().empty()) << bad;
        EXPECT_EQ(c.usTriggerPort, 7890) << bad;
        EXPECT_EQ(c.usOfficePort, 7890) << bad;
        EXPECT_EQ(c.timeout, std::chrono::milliseconds(5000)) << bad;
        EXPECT_TRUE(c.officeAddresses.empty()) << bad;
    }
    std::ostringstream e;
    EXPECT_TRUE(JobXfer::parseConfig("office = nonsense", e).bHasOfficeList);

    // The file lies in the data folder under the install root.
    EXPECT_EQ(JobXfer::strConfigFile(), TestEnv::installRoot() + "/quenmark/data/jobxfer.conf");
    // This test writes no such file, so reading it has to end in the defaults.
    EXPECT_EQ(JobXfer::readConfig(JobXfer::strConfigFile(), e).usTriggerPort, 7890);
}

TEST(JobXferTrigger, EmptyNullAndExcludedSendersAreNoTrigger)
{
    // The second argument is the number of bytes received: one is enough, and zero is refused even
    // from an address that is otherwise accepted.
    EXPECT_TRUE(JobXfer::bValidTrigger(ip("127.0.0.1"), 1));
    EXPECT_TRUE(JobXfer::bValidTrigger(ip("192.168.1.5"), 100));
    EXPECT_FALSE(JobXfer::bValidTrigger(ip("127.0.0.1"), 0));
    EXPECT_FALSE(JobXfer::bValidTrigger(ip("0.0.0.0"), 1));
    EXPECT_FALSE(JobXfer::bValidTrigger(JobXfer::ulExcludedSender(), 1));
    EXPECT_EQ(NetworkInterfaces::strDottedQuad(ip("192.168.1.5")), "192.168.1.5");
}

namespace
{
// Stands in for the system's interface list. The test changes networks between calls to play a
// WiFi that joins later, and calls shows how often the daemon really asked.
class FakeLister : public NetworkInterfaces::IInterfaceLister
{
public:
    std::vector<NetworkInterfaces::SNetwork> attachedNetworks() override
    {
        ++calls;
        return networks;
    }
    std::vector<NetworkInterfaces::SNetwork> networks;
    int calls = 0;
};
} // namespace

TEST(JobXferTrigger, OnlyAttachedNetworksOrTheOfficeListMayAsk)
{
    FakeLister lister;
    JobXfer::CTransferDaemon daemon(SConfig{}, lister);
    // Before the WiFi joins: only loopback.
    lister.networks = {{ip("127.0.0.1"), ip("255.0.0.0")}};
    EXPECT_TRUE(daemon.bSenderAllowed(ip("127.0.0.1")));
    EXPECT_TRUE(daemon.bSenderAllowed(ip("127.1.2.3")));
    EXPECT_FALSE(daemon.bSenderAllowed(ip("192.168.4.20")));
    // Joined: read again at the next trigger.
    lister.networks.push_back({ip("192.168.4.7"), ip("255.255.255.0")});
    EXPECT_TRUE(daemon.bSenderAllowed(ip("192.168.4.20")));
    EXPECT_FALSE(daemon.bSenderAllowed(ip("192.168.5.20")));
    EXPECT_FALSE(daemon.bSenderAllowed(ip("8.8.8.8")));
    // Six questions so far, one reading of the list for each. A daemon that cached the list would
    // show fewer and would miss a network joined after it started.
    EXPECT_EQ(lister.calls, 6);

    SConfig listed;
    listed.bHasOfficeList = true;
    listed.officeAddresses = {ip("10.9.8.7")};
    JobXfer::CTransferDaemon office(listed, lister);
    EXPECT_TRUE(office.bSenderAllowed(ip("10.9.8.7")));
    EXPECT_FALSE(office.bSenderAllowed(ip("127.0.0.1")));
    EXPECT_FALSE(office.bSenderAllowed(ip("192.168.4.20")));

    // The flag stays set while the addresses are gone. The flag alone selects list mode, so an
    // empty list admits nobody instead of falling back to the attached networks.
    listed.officeAddresses.clear();
    JobXfer::CTransferDaemon nobody(listed, lister);
    EXPECT_FALSE(nobody.bSenderAllowed(ip("127.0.0.1")));

    // The system's own list has loopback among its up interfaces.
    NetworkInterfaces::SystemInterfaceLister system;
    EXPECT_TRUE(NetworkInterfaces::bOnNetwork(ip("127.0.0.1"), system.attachedNetworks()));
}

// ---- packing ----

namespace
{
// Makes the staging and transfer folders but not the archives folder, because creating that one,
// or coping with what lies in its place, is part of what the tests check.
class Packing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(AppPaths::strWifiDir());
        fs::create_directories(AppPaths::strTransferDir());
    }
    std::string tarballs() const { return JobPackaging::strTarballDir(); }
    std::vector<std::string> archives() const { return filesIn(tarballs()); }
};
} // namespace

TEST(JobPackagingNames, ArchiveNames)
{
    EXPECT_EQ(JobPackaging::strArchiveName("0011aabbccdd", 1797245425, 1), "qm_0011aabbccdd_179724542500001.tar");
    // The widths are minimums: 5 is padded to 000000005, while 123456 keeps all six digits instead
    // of being cut to five. An empty mac leaves two underscores side by side.
    EXPECT_EQ(JobPackaging::strArchiveName("", 5, 123456), "qm__000000005123456.tar");
    EXPECT_EQ(JobPackaging::strTarballDir(), TestEnv::installRoot() + "/quenmark/transfer/tarballs");
}

TEST_F(Packing, EachItemFolderGetsAnArchiveWithTheMarker)
{
    stage("qmj", "1");
    stage("qmj", "2");
    stage("qmv", "7", "Vehicle.info");
    // Not items: names without a leading digit, loose files, and anything outside VaxmorData.
    stage("qmj", "Job3");
    // The leading digit alone would qualify this name; it is left out because it is a file and not
    // a folder.
    write(AppPaths::strWifiDir() + "/VaxmorData/qmj/5loose.txt", "x");
    write(AppPaths::strWifiDir() + "/VaxmorData/notes.txt", "x");
    write(AppPaths::strWifiDir() + "/other/9/file", "x");
    // A link to a folder elsewhere is never packed, nor is what it points to.
    write(TestEnv::root() + "/outside/secret", "not for the office");
    // The name 8 would pass as an item too, so only its being a link keeps it out of the archives.
    fs::create_directory_symlink(TestEnv::root() + "/outside", AppPaths::strWifiDir() + "/VaxmorData/qmj/8");

    JobPackaging::vCollectStagedItems();
    // Collecting moves everything out of the staging folder, items or not; choosing what to pack
    // happens afterwards in the transfer folder.
    EXPECT_TRUE(filesIn(AppPaths::strWifiDir()).empty());
    JobPackaging::vMakeTarballs();

    const auto names = archives();
    ASSERT_EQ(names.size(), 3u);
    const std::string mac = NetworkInterfaces::strMacAddress("eth0", false);
    std::vector<std::vector<std::string>> contents;
    std::vector<int> counters;
    for (const auto& n : names)
    {
        int counter = 0;
        ASSERT_TRUE(bArchiveName(n, mac, &counter)) << n;
        counters.push_back(counter);
        // The struct keyword is needed because the function stat, called just below, hides the
        // type of the same name.
        struct stat st
        {
        };
        ASSERT_EQ(stat((tarballs() + "/" + n).c_str(), &st), 0);
        // Only the owner may read or write an archive. The mask drops the file type bits, which
        // st_mode also carries.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << n;
        contents.push_back(tarList(tarballs() + "/" + n));
    }
    // Which item gets which number depends on the folder order, so the counters are compared as a
    // sorted set. They are single digits, so sorting them as text gives the numeric order.
    EXPECT_EQ(sorted({std::to_string(counters[0]), std::to_string(counters[1]), std::to_string(counters[2])}),
              (std::vector<std::string>{"1", "2", "3"}));
    std::vector<std::vector<std::string>> expected;
    // Each archive holds exactly three members: the marker, the item's folder and its file. The
    // marker has no "./" in front because it is passed to tar separately from the item.
    for (const auto& [kind, item, file] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"qmj", "1", "Job.info"}, {"qmj", "2", "Job.info"}, {"qmv", "7", "Vehicle.info"}})
        expected.push_back({"VaxmorData/qm.vx2", "./VaxmorData/" + kind + "/" + item + "/",
                            "./VaxmorData/" + kind + "/" + item + "/" + file});
    EXPECT_EQ(sorted({}).size(), 0u);
    std::sort(contents.begin(), contents.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);

    // The staged tree is gone; what was not in it stays in the transfer folder; the outside
    // folder a link pointed to is untouched.
    EXPECT_FALSE(fs::exists(AppPaths::strTransferDir() + "/VaxmorData"));
    EXPECT_TRUE(fs::exists(AppPaths::strTransferDir() + "/other/9/file"));
    EXPECT_TRUE(fs::exists(TestEnv::root() + "/outside/secret"));
}

// A staged job may be the only copy: when tar fails (here the marker is missing) the staged
// tree stays and no half archive is left to be offered.
TEST_F(Packing, AFailedPackKeepsTheStagedData)
{
    stage("qmj", "1");
    // The item itself can still be read, so the failure shows in tar's exit status and not in the
    // staged data.
    fs::remove(AppPaths::strWifiDir() + "/VaxmorData/qm.vx2");
    JobPackaging::vCollectStagedItems();
    JobPackaging::vMakeTarballs();
    EXPECT_TRUE(archives().empty());
    EXPECT_TRUE(fs::exists(AppPaths::strTransferDir() + "/VaxmorData/qmj/1/Job.info"));
}

TEST_F(Packing, EarlierArchivesSurviveAndAFileInTheWayIsReplaced)
{
    // A plain file now sits at the path of the archives folder, so packing must remove it before
    // it can create the folder.
    write(tarballs(), "a file where the folder belongs");
    stage("qmj", "1");
    JobPackaging::vCollectStagedItems();
    JobPackaging::vMakeTarballs();
    ASSERT_TRUE(fs::is_directory(tarballs()));
    ASSERT_EQ(archives().size(), 1u);

    // The same item is staged a second time on purpose: its new archive needs a name of its own,
    // or it would overwrite the one still waiting to be sent.
    stage("qmj", "1");
    JobPackaging::vCollectStagedItems();
    JobPackaging::vMakeTarballs();
    const auto two = archives();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);

    // Nothing staged: the archives stay as they are.
    JobPackaging::vCollectStagedItems();
    JobPackaging::vMakeTarballs();
    EXPECT_EQ(archives(), two);
}

TEST_F(Packing, FolderNamesNeverReachAShell)
{
    // The leading 1 makes this count as an item. The rest would run commands if a shell ever saw
    // it, and there is no slash, so it remains a single folder name.
    const std::string odd = "1; touch pwned $(touch pwned2) `touch pwned3` -x";
    stage("qmj", odd);
    RecordingCommandRunner recorder;
    // The runner is set for the whole process and the recorder is a local object, so it must be
    // taken out again before the recorder goes out of scope.
    setCommandRunner(&recorder);
    JobPackaging::vCollectStagedItems();
    JobPackaging::vMakeTarballs();
    setCommandRunner(nullptr);
    ASSERT_EQ(recorder.m_calls.size(), 1u);
    const auto& argv = recorder.m_calls[0];
    // Each path is one argument, spaces and all. Members are relative to the folder after -C, and
    // "--" ends the options, so a name cannot be read as one. Entry 2, the archive's own path, is
    // not compared here.
    ASSERT_EQ(argv.size(), 8u);
    EXPECT_EQ(argv[0], "/bin/tar");
    EXPECT_EQ(argv[1], "-cf");
    EXPECT_EQ(argv[3], "-C");
    EXPECT_EQ(argv[4], AppPaths::strTransferDir() + "/.");
    EXPECT_EQ(argv[5], "--");
    EXPECT_EQ(argv[6], "VaxmorData/qm.vx2");
    EXPECT_EQ(argv[7], "./VaxmorData/qmj/" + odd);

    // And with the real tar the folder is packed under its own name.
    stage("qmj", odd);
    JobPackaging::vCollectStagedItems();
    // A command run by a shell would leave its files in the current folder, so that is moved into
    // the sandbox where the loop below looks for them.
    fs::current_path(TestEnv::root());
    JobPackaging::vMakeTarballs();
    const auto names = archives();
    ASSERT_EQ(names.size(), 1u);
    // Index 2 is the file, after the marker and the folder; at() throws if the listing is shorter.
    EXPECT_EQ(tarList(tarballs() + "/" + names[0]).at(2), "./VaxmorData/qmj/" + odd + "/Job.info");
    for (const char* p : {"pwned", "pwned2", "pwned3"})
    {
        EXPECT_FALSE(fs::exists(TestEnv::root() + "/" + p));
        EXPECT_FALSE(fs::exists(AppPaths::strTransferDir() + "/" + p));
    }
}

// ---- offering archives to the office ----

namespace
{
// The office is served from a second thread while offer() runs the whole pass in the test's own
// thread. When offer() returns the pass is over, so log and folders can be checked without
// waiting.
class Offering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(JobPackaging::strTarballDir());
        fs::create_directories(TestEnv::root() + "/office");
        m_office = std::make_unique<COfficeServer>(TestEnv::root() + "/office");
        ASSERT_TRUE(m_office->bStart());
        m_thread = std::thread(
            [this]
            {
                // Each poll is given 20, a short wait, so the loop notices m_stop soon and
                // TearDown does not hang in join.
                while (!m_stop)
                    m_office->vPollOnce(20);
            });
        // The port is known only once the office has started. The short timeout keeps the tests
        // with a silent office quick.
        m_config.usOfficePort = m_office->usPort();
        m_config.timeout = std::chrono::milliseconds(300);
        JobXfer::vSetLogStream(&m_log);
    }
    void TearDown() override
    {
        // The thread uses m_office and m_stop, so it must be joined before the fixture's members
        // are destroyed. The log stream is then detached because m_log goes with them.
        m_stop = true;
        m_thread.join();
        JobXfer::vSetLogStream(nullptr);
    }

    std::string archive(const std::string& name, const std::string& data)
    {
        const std::string path = JobPackaging::strTarballDir() + "/" + name;
        write(path, data);
        return path;
    }
    void offer() { JobXfer::vMoveFilesToServer(ip("127.0.0.1"), m_config); }
    std::string log() const { return m_log.str(); }

    std::unique_ptr<COfficeServer> m_office;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    SConfig m_config;
    std::ostringstream m_log;
};
} // namespace

TEST_F(Offering, SendThenDeleteMovesEveryByte)
{
    std::string binary;
    // Since 7 is odd, i * 7 % 256 runs through all 256 byte values before it repeats, so NUL bytes
    // and line ends are in the data as well.
    for (int i = 0; i < 5000; ++i)
        binary += static_cast<char>(i * 7 % 256);
    archive("a.tar", binary);
    // An archive with no bytes must still be created at the office and removed here.
    archive("b.tar", "");
    archive("ignored.txt", "not an archive");
    offer();
    EXPECT_EQ(TestEnv::readFile(TestEnv::root() + "/office/a.tar"), binary);
    EXPECT_TRUE(fs::exists(TestEnv::root() + "/office/b.tar"));
    EXPECT_EQ(filesIn(JobPackaging::strTarballDir()), std::vector<std::string>{"ignored.txt"});
    for (const char* n : {"a.tar", "b.tar"})
    {
        EXPECT_NE(log().find(std::string(n) + ": server says Send\n"), std::string::npos) << log();
        EXPECT_NE(log().find(std::string(n) + "Finished transfer: Delete\n"), std::string::npos) << log();
    }
}

TEST_F(Offering, SkipKeepsDeleteRemovesWithoutData)
{
    archive("a.tar", "aaa");
    m_office->vSetMode(COfficeServer::EMode::SkipAll);
    offer();
    EXPECT_EQ(log(), "a.tar: server says Skip\n");
    EXPECT_TRUE(fs::exists(JobPackaging::strTarballDir() + "/a.tar"));

    m_office->vSetMode(COfficeServer::EMode::DeleteAtRequest);
    offer();
    // The log keeps growing over both passes, so the Skip line from the first is still in front.
    EXPECT_EQ(log(), "a.tar: server says Skip\na.tar: server says Delete\n");
    EXPECT_FALSE(fs::exists(JobPackaging::strTarballDir() + "/a.tar"));
    EXPECT_FALSE(fs::exists(TestEnv::root() + "/office/a.tar"));
}

TEST_F(Offering, ASilentOfficeFailsEachFileAndKeepsIt)
{
    archive("a.tar", "aaa");
    archive("b.tar", "bbb");
    m_office->vSetMode(COfficeServer::EMode::Silent);
    offer();
    // The timeout on the first file must not end the pass: the second file needs its own Failed
    // line too.
    EXPECT_NE(log().find("a.tar: server says Failed\n"), std::string::npos) << log();
    EXPECT_NE(log().find("b.tar: server says Failed\n"), std::string::npos) << log();
    EXPECT_EQ(filesIn(JobPackaging::strTarballDir()), (std::vector<std::string>{"a.tar", "b.tar"}));
}

TEST_F(Offering, NoOfficeListeningFailsEveryFileOnce)
{
    archive("a.tar", "aaa");
    archive("b.tar", "bbb");
    m_config.usOfficePort = static_cast<uint16_t>(m_office->usPort() + 1 == 0 ? 1 : m_office->usPort() + 1);
    m_office->closeServer();
    // The connection error goes to stderr, apart from the log that holds a result for each file,
    // so both are checked.
    testing::internal::CaptureStderr();
    offer();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("connect: ", 0), 0u) << err;
    EXPECT_NE(log().find("a.tar: server says Failed\n"), std::string::npos) << log();
    EXPECT_NE(log().find("b.tar: server says Failed\n"), std::string::npos) << log();
    EXPECT_EQ(filesIn(JobPackaging::strTarballDir()).size(), 2u);
}

namespace
{
// An office that answers every request with one code byte, known or not.
class CodeOffice : public TransList::Server
{
public:
    explicit CodeOffice(uint8_t code) : Server(htonl(INADDR_LOOPBACK), 0), m_code(code) {}
    void vServe(const std::atomic<bool>& stop)
    {
        // Blocks until the client connects, and serves that one connection only.
        const int s = accept(listenSocket(), nullptr, nullptr);
        while (!stop && bHasConnectionOrNew(s))
            vHandleReadable(s);
    }

private:
    // The first call says yes without asking, so that a socket just accepted reaches
    // vHandleReadable. From then on bHasConnection decides, and the loop ends once the connection
    // is gone.
    bool bHasConnectionOrNew(int s)
    {
        if (!m_bSeen)
            return m_bSeen = true;
        return bHasConnection(s);
    }
    void vReceiveError(int) override {}
    // The result chosen here has no effect, because bSendReply ignores its result parameter and
    // sends m_code.
    TransList::EResult eFileAction(const std::string&, const CMD5&) override { return TransList::Skip; }
    bool bSendReply(SConnection& c, TransList::EResult) override
    {
        const uint8_t reply[] = {0, 0, 0, 5, m_code};
        return TransList::eSendAll(c.sock, reply, sizeof reply) == TransList::Success;
    }
    uint8_t m_code;
    bool m_bSeen = false;
};
} // namespace

TEST_F(Offering, AnUnknownCodeIsNamedAndKeepsTheArchive)
{
    archive("a.tar", "aaa");
    CodeOffice office(9);
    // The socket must listen before the pass starts; a connection then waits in the queue even if
    // the serving thread has not reached accept yet.
    ASSERT_TRUE(office.createServer());
    std::atomic<bool> stop{false};
    std::thread serve([&] { office.vServe(stop); });
    m_config.usOfficePort = ntohs(office.port());
    offer();
    // Set after the pass, then joined, because the thread holds references to the local office and
    // stop.
    stop = true;
    serve.join();
    EXPECT_EQ(log(), "a.tar: server says Unk.\n");
    EXPECT_TRUE(fs::exists(JobPackaging::strTarballDir() + "/a.tar"));
}

// ---- file-system faults in a pass ----

namespace
{
// The path a descriptor was opened with.
std::string fdPath(int fd)
{
    char buf[4096];
    // readlink adds no terminating NUL, so the string is built from the returned length. A failure
    // gives an empty path, which matches no "bad" name.
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Reads of any file named "bad*" fail as a damaged disk's do; removals fail as on a read-only one.
ssize_t badRead(int fd, void* buf, size_t n)
{
    // The fault is chosen by file name, so reads of other descriptors go through to the real call.
    // Setting errno matters because the expected log line carries its text.
    if (fs::path(fdPath(fd)).filename().string().rfind("bad", 0) == 0)
    {
        errno = EIO;
        return -1;
    }
    return read(fd, buf, n);
}
// Fails without touching the file, whatever the path, so the archive really is still there when
// the test looks.
int readOnlyUnlink(const char*)
{
    errno = EROFS;
    return -1;
}
int readOnlyRename(const char*, const char*)
{
    errno = EROFS;
    return -1;
}

// One fault: make sets it up in the archives folder or swaps a file call, and logged is a piece of
// text the pass must write. The field what becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct SFsFault
{
    const char* what;
    std::function<void(const std::string& tarballs)> make;
    const char* logged;
    bool goodLeaves; // the good archive leaves the console as usual
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from Offering.
class FileFaults : public Offering, public testing::WithParamInterface<SFsFault>
{
protected:
    void TearDown() override
    {
        // The replaced file calls outlive the test, so they are put back here, even after a failed
        // check. The base TearDown has to be called by hand or the office thread would not be
        // joined.
        JobPackaging::vResetFileCalls();
        Offering::TearDown();
    }
};
} // namespace

// Whatever is wrong with one entry of the archives folder, the pass logs it, leaves it, and still
// offers the others; nothing of the console's ends it.
TEST_P(FileFaults, ThePassLogsItAndGoesOnWithTheNext)
{
    const SFsFault& f = GetParam();
    const std::string tarballs = JobPackaging::strTarballDir();
    f.make(tarballs);
    archive("good.tar", "good data");
    offer();
    EXPECT_NE(log().find(f.logged), std::string::npos) << log();
    // Only the read-only case keeps good.tar. The check below holds for every case, since even
    // there the office received the data before the removal failed.
    EXPECT_EQ(fs::exists(tarballs + "/good.tar"), !f.goodLeaves) << log();
    EXPECT_EQ(TestEnv::readFile(TestEnv::root() + "/office/good.tar"), "good data") << log();
}

INSTANTIATE_TEST_SUITE_P(
    Daemon, FileFaults,
    testing::Values(
        SFsFault{"folder",
                 [](const std::string& t)
                 {
                     fs::create_directories(t + "/evil.tar/inside");
                 },
                 "evil.tar: not a regular file; left alone", true},
        // Opening a FIFO for reading would wait for a writer for ever.
        SFsFault{"fifo", [](const std::string& t) { ASSERT_EQ(mkfifo((t + "/pipe.tar").c_str(), 0600), 0); },
                 "pipe.tar: not a regular file; left alone", true},
        SFsFault{"unreadable",
                 [](const std::string& t)
                 {
                     // A regular file that exists and can be opened, so the pass gets as far as
                     // reading before the fault strikes.
                     write(t + "/bad.tar", "cannot be read");
                     JobPackaging::fileCalls().read = badRead;
                 },
                 "bad.tar: cannot read: Input/output error; left for a later pass", true},
        // Listed, then gone before it is opened: the same as a link to nothing.
        SFsFault{"vanished",
                 [](const std::string& t) { fs::create_symlink(t + "/nowhere", t + "/gone.tar"); },
                 "gone.tar: cannot read: No such file or directory; left for a later pass", true},
        SFsFault{"readOnlyFolder",
                 [](const std::string&) { JobPackaging::fileCalls().unlink = readOnlyUnlink; },
                 "good.tar: stored by the office but cannot be removed: Read-only file system", false}),
    [](const auto& info) { return std::string(info.param.what); });

// The folder in the way, end to end: the file is still there for the next pass, and so is the
// daemon's connection to the office for the archives after it.
TEST_F(Offering, AFolderNamedLikeAnArchiveIsLeftAndTheRestStillGo)
{
    fs::create_directories(JobPackaging::strTarballDir() + "/a.tar");
    archive("b.tar", "bbb");
    archive("c.tar", "ccc");
    offer();
    // The second pass meets the folder again with nothing else to send, and must leave it once
    // more.
    offer();
    EXPECT_EQ(filesIn(JobPackaging::strTarballDir()), std::vector<std::string>{"a.tar"});
    EXPECT_EQ(filesIn(TestEnv::root() + "/office"), (std::vector<std::string>{"b.tar", "c.tar"}));
}

// The console's only copy stays when the office cannot store it: here its store folder has gone.
TEST_F(Offering, AnOfficeThatCannotStoreNeverGetsTheOnlyCopyDeleted)
{
    archive("a.tar", "the only copy");
    fs::remove_all(TestEnv::root() + "/office");
    // The office runs in a thread of this process, so its complaint about the missing folder is
    // captured here as well.
    testing::internal::CaptureStderr();
    offer();
    const std::string err = testing::internal::GetCapturedStderr();
    // The answer is Skip and not Send, so no data is sent and no Delete follows that could cost
    // the console its file.
    EXPECT_EQ(log(), "a.tar: server says Skip\n");
    EXPECT_NE(err.find("a.tar: cannot create a file in"), std::string::npos) << err;
    EXPECT_EQ(TestEnv::readFile(JobPackaging::strTarballDir() + "/a.tar"), "the only copy");
}

TEST_F(Packing, AReadOnlyStagingFolderKeepsItsItems)
{
    stage("qmj", "1");
    // Collecting moves items with rename. With that call failing, they must stay in the staging
    // folder, and the transfer folder gets nothing to pack.
    JobPackaging::fileCalls().rename = readOnlyRename;
    testing::internal::CaptureStdout();
    JobPackaging::vCollectStagedItems();
    JobPackaging::vMakeTarballs();
    const std::string out = testing::internal::GetCapturedStdout();
    // Put back before the checks, since the replacement would otherwise reach later tests in this
    // process.
    JobPackaging::vResetFileCalls();
    EXPECT_NE(out.find("$DUDO,ERR,Cannot move "), std::string::npos) << out;
    EXPECT_NE(out.find("Read-only file system; left staged"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(AppPaths::strWifiDir() + "/VaxmorData/qmj/1/Job.info"));
    EXPECT_TRUE(archives().empty());
}

// Without an archives folder nothing is packed, so nothing staged may be removed.
TEST_F(Packing, NoArchivesFolderKeepsTheStagedData)
{
    fs::create_directories(AppPaths::strTransferDir());
    // A link to nothing occupies the path, so the folder cannot be made there. A plain file in the
    // same place is replaced, as an earlier test shows; here packing has to give up.
    fs::create_symlink(TestEnv::root() + "/nowhere", JobPackaging::strTarballDir());
    stage("qmj", "1");
    JobPackaging::vCollectStagedItems();
    testing::internal::CaptureStdout();
    JobPackaging::vMakeTarballs();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("$DUDO,ERR,Cannot make "), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(AppPaths::strTransferDir() + "/VaxmorData/qmj/1/Job.info"));
}

namespace
{
// tar on a full disk: half an archive written, then a failure.
class FullDiskTar : public ICommandRunner
{
public:
    int iRun(const std::vector<std::string>& argv) override
    {
        // Entry 2 is the archive path that follows "-cf". Writing 100 bytes before returning a
        // nonzero status leaves a real file behind, which the caller must remove.
        std::ofstream(argv.at(2), std::ios::binary) << std::string(100, 'x');
        return 2;
    }
};
} // namespace

TEST_F(Packing, AFullDiskLeavesNoHalfArchiveAndKeepsTheStagedData)
{
    stage("qmj", "1");
    // With two items, both the cleanup and the keeping of staged data must work for each, not just
    // for the first failure.
    stage("qmj", "2");
    FullDiskTar tar;
    setCommandRunner(&tar);
    JobPackaging::vCollectStagedItems();
    testing::internal::CaptureStdout();
    JobPackaging::vMakeTarballs();
    // The text is not needed, but this call ends the capture and gives stdout back.
    testing::internal::GetCapturedStdout();
    setCommandRunner(nullptr);
    EXPECT_TRUE(archives().empty());
    EXPECT_TRUE(fs::exists(AppPaths::strTransferDir() + "/VaxmorData/qmj/1/Job.info"));
    EXPECT_TRUE(fs::exists(AppPaths::strTransferDir() + "/VaxmorData/qmj/2/Job.info"));
}

}  // namespace JobXferTestFile
