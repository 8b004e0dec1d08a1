// jobxfer as a process: triggered over UDP from loopback, sending to the office server of
// tools/officeserver over TCP, in the test's sandbox.
#include "CSemLock.h"
#include "NetworkInterfaces.h"
#include "OfficeServer.h"
#include "ProgramProcess.h"
#include "TestEnv.h"
#include "UdpPorts.h"
#include "Tools/AppPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <sstream>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace JobXferProcessTestFile {

namespace fs = std::filesystem;

namespace
{
std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "qm_<mac>_<9 or more digits><5 digits>.tar"; the counter is the last five digits.
bool bArchiveName(const std::string& name, const std::string& mac, int* counter = nullptr)
{
    const std::string head = "qm_" + mac + "_";
    if (name.rfind(head, 0) != 0 || name.size() < head.size() + 14 + 4 || name.substr(name.size() - 4) != ".tar")
        return false;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - 4);
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (counter)
        *counter = std::stoi(digits.substr(digits.size() - 5));
    return true;
}

void write(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void stage(const std::string& kind, const std::string& item, const std::string& file)
{
    const std::string root = AppPaths::strWifiDir() + "/VaxmorData";
    write(root + "/qm.vx2", "");
    write(root + "/" + kind + "/" + item + "/" + file, item + " \n\t data");
}

// A UDP socket bound to the address; port 0 lets the system choose.
int udpSocket(uint32_t hostAddress, uint16_t port)
{
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(hostAddress);
    at.sin_port = htons(port);
    if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
    {
        close(s);
        return -1;
    }
    return s;
}

// Whether a jobxfer started from this test's sandbox still runs (a detached one is no child of ours).
bool bDaemonOfThisSandboxRuns()
{
    const std::string mark = "SV_INSTALL_ROOT=" + TestEnv::installRoot();
    for (const auto& e : fs::directory_iterator("/proc"))
    {
        const std::string pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string cmdline = TestEnv::readFile("/proc/" + pid + "/cmdline");
        if (cmdline.rfind(std::string(SV_JOBXFER) + '\0', 0) != 0)
            continue;
        const std::string environ = TestEnv::readFile("/proc/" + pid + "/environ");
        if (environ.find(mark + '\0') != std::string::npos)
            return true;
    }
    return false;
}

std::string md5sum(const std::string& path)
{
    return ProgramProcess::run("/usr/bin/md5sum", {path}).out.substr(0, 32);
}

class Daemon : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_triggerPort = UdpPorts::freePort();
        fs::create_directories(office());
        fs::create_directories(AppPaths::strWifiDir());
    }

    void TearDown() override
    {
        m_daemon.reset();
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        const int id = semget(ftok(AppPaths::strWifiDir().c_str(), CSemLock::PROJECT_ID), 0, 0);
        if (id != -1)
            semctl(id, 0, IPC_RMID);
    }

    std::string office() const { return TestEnv::root() + "/office"; }
    std::string tarballs() const { return AppPaths::strTransferDir() + "/tarballs"; }

    // The office on an address of loopback, and the daemon configured to find it.
    void start(uint32_t officeAddress = INADDR_LOOPBACK, const std::string& extraConfig = "")
    {
        m_office = std::make_unique<COfficeServer>(office(), officeAddress);
        ASSERT_TRUE(m_office->bStart());
        m_thread = std::thread(
            [this]
            {
                while (!m_stop)
                    m_office->vPollOnce(20);
            });
        // The free port may be taken by another program before the daemon binds it; the daemon
        // then ends at once, and another port is tried.
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            if (attempt > 0)
                m_triggerPort = UdpPorts::freePort();
            std::ostringstream cfg;
            cfg << "trigger_port = " << m_triggerPort << "\noffice_port = " << m_office->usPort()
                << "\ntimeout_ms = 400\n" << extraConfig;
            write(AppPaths::strDataDir() + "/jobxfer.conf", cfg.str());
            m_daemon = std::make_unique<ProgramProcess::CBackground>(SV_JOBXFER, std::vector<std::string>{"-n"});
            ASSERT_TRUE(m_daemon->bStarted());
            // Listening once it holds the port; another test may have been handed the same one.
            bool bListening = false;
            ASSERT_TRUE(TestEnv::bEventually(
                [&]
                {
                    bListening = UdpPorts::bHeldBy(m_daemon->pid(), m_triggerPort);
                    return bListening || !m_daemon->bRunning();
                }))
                << m_daemon->out() << m_daemon->err();
            if (bListening)
                return;
            ASSERT_NE(m_daemon->err().find("bind"), std::string::npos) << m_daemon->err();
        }
        FAIL() << "no free trigger port";
    }

    void trigger(uint32_t from = INADDR_LOOPBACK, const std::string& bytes = "x")
    {
        const int s = udpSocket(from, 0);
        ASSERT_GE(s, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(m_triggerPort);
        sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        close(s);
    }

    bool bLogged(const std::string& text) const { return m_daemon->out().find(text) != std::string::npos; }

    uint16_t m_triggerPort = 0;
    std::unique_ptr<COfficeServer> m_office;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<ProgramProcess::CBackground> m_daemon;
};
} // namespace

TEST_F(Daemon, StagedJobsReachTheOfficeAndLeaveOnlyWhenConfirmed)
{
    stage("qmj", "1", "Job.info");
    stage("qmv", "2", "Vehicle.info");
    start();
    m_office->vSetMode(COfficeServer::EMode::SkipAll);
    trigger();
    ASSERT_TRUE(TestEnv::bEventually([&] { return m_office->requests().size() == 2; })) << m_daemon->out();
    ASSERT_TRUE(TestEnv::bEventually([&] { return bLogged("server says Skip\n"); }));

    // Skipped: both archives stay, named and packed as the office expects.
    const auto kept = filesIn(tarballs());
    ASSERT_EQ(kept.size(), 2u);
    const std::string mac = NetworkInterfaces::strMacAddress("eth0", false);
    std::map<std::string, std::string> bytes;
    for (const auto& name : kept)
    {
        int counter = 0;
        EXPECT_TRUE(bArchiveName(name, mac, &counter)) << name;
        EXPECT_TRUE(counter == 1 || counter == 2) << name;
        const std::string path = tarballs() + "/" + name;
        EXPECT_EQ(m_office->digests().at(name), md5sum(path));
        bytes[name] = TestEnv::readFile(path);
        const auto listing = ProgramProcess::run("/bin/tar", {"-tf", path}).out;
        EXPECT_TRUE(listing == "VaxmorData/qm.vx2\n./VaxmorData/qmj/1/\n./VaxmorData/qmj/1/Job.info\n" ||
                    listing == "VaxmorData/qm.vx2\n./VaxmorData/qmv/2/\n./VaxmorData/qmv/2/Vehicle.info\n")
            << listing;
    }
    EXPECT_TRUE(filesIn(AppPaths::strWifiDir()).empty());
    EXPECT_FALSE(fs::exists(AppPaths::strTransferDir() + "/VaxmorData"));
    EXPECT_TRUE(bLogged("Creating tarballs\nMoving files to server 127.0.0.1\n")) << m_daemon->out();

    // Send then Delete: the two left over and a new one arrive byte for byte and are gone here.
    m_office->vSetMode(COfficeServer::EMode::Store);
    stage("qmj", "3", "Job.info");
    trigger();
    ASSERT_TRUE(TestEnv::bEventually([&] { return filesIn(office()).size() == 3 && filesIn(tarballs()).empty(); }))
        << m_daemon->out();
    for (const auto& [name, data] : bytes)
        EXPECT_EQ(TestEnv::readFile(office() + "/" + name), data) << name;
    EXPECT_EQ(m_office->iConnections(), 2);

    // Nothing changed: no pass, no connection. Then a silent office: the archive stays.
    trigger();
    m_office->vSetMode(COfficeServer::EMode::Silent);
    stage("qmj", "4", "Job.info");
    trigger();
    ASSERT_TRUE(TestEnv::bEventually([&] { return bLogged("00004.tar: server says Failed\n"); })) << m_daemon->out();
    EXPECT_EQ(filesIn(tarballs()).size(), 1u);
    EXPECT_EQ(m_office->iConnections(), 3);
    EXPECT_TRUE(m_daemon->bRunning());
}

// A folder named like an archive is logged and left; the daemon lives on and the next pass still
// sends what was staged.
TEST_F(Daemon, AFolderInTheArchivesFolderNeverEndsTheDaemon)
{
    fs::create_directories(tarballs() + "/evil.tar");
    stage("qmj", "1", "Job.info");
    start();
    trigger();
    ASSERT_TRUE(TestEnv::bEventually([&] { return filesIn(office()).size() == 1; })) << m_daemon->out();
    ASSERT_TRUE(TestEnv::bEventually([&] { return bLogged("evil.tar: not a regular file; left alone\n"); }))
        << m_daemon->out() << m_daemon->err();
    EXPECT_TRUE(m_daemon->bRunning()) << m_daemon->err();

    stage("qmj", "2", "Job.info");
    trigger();
    ASSERT_TRUE(TestEnv::bEventually([&] { return filesIn(office()).size() == 2; })) << m_daemon->out();
    EXPECT_TRUE(TestEnv::bEventually([&] { return filesIn(tarballs()) == std::vector<std::string>{"evil.tar"}; }))
        << m_daemon->out();
    EXPECT_TRUE(m_daemon->bRunning());
}

TEST_F(Daemon, ALockHeldElsewhereDelaysThePassUntilReleased)
{
    stage("qmj", "1", "Job.info");
    auto other = std::make_unique<CSemLock>(AppPaths::strWifiDir());
    ASSERT_TRUE(other->bTryLock());
    start();
    trigger();
    ASSERT_TRUE(TestEnv::bEventually([&] { return bLogged("Waiting for the job-data lock\n"); })) << m_daemon->out();
    EXPECT_TRUE(m_office->requests().empty());
    EXPECT_TRUE(fs::exists(AppPaths::strWifiDir() + "/VaxmorData/qmj/1"));

    other.reset();
    const auto released = std::chrono::steady_clock::now();
    ASSERT_TRUE(TestEnv::bEventually([&] { return filesIn(office()).size() == 1; })) << m_daemon->out();
    EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::seconds(3));
}

TEST_F(Daemon, OnlyTheConfiguredOfficeMayAsk)
{
    stage("qmj", "1", "Job.info");
    start(0x7F000002, "office = 127.0.0.2\n");
    trigger(INADDR_LOOPBACK);
    ASSERT_TRUE(TestEnv::bEventually([&] { return bLogged("Ignoring trigger from 127.0.0.1"); })) << m_daemon->out();
    // Empty datagrams are no trigger at all.
    trigger(0x7F000002, "");
    trigger(0x7F000002);
    ASSERT_TRUE(TestEnv::bEventually([&] { return filesIn(office()).size() == 1; })) << m_daemon->out();
    EXPECT_TRUE(bLogged("Moving files to server 127.0.0.2\n"));
    EXPECT_EQ(m_office->iConnections(), 1);
}

TEST(JobXferProcess, CommandLineAndExitCodes)
{
    const uint16_t port = UdpPorts::freePort();
    write(AppPaths::strDataDir() + "/jobxfer.conf", "trigger_port = " + std::to_string(port) + "\n");
    const std::string usage =
        std::string("Usage: ") + SV_JOBXFER + " [-n]       \n" + "   -n  Don't detach              \n";
    // The port is taken, so a daemon that got as far as its socket ends there by itself.
    const int taken = udpSocket(INADDR_ANY, port);
    ASSERT_GE(taken, 0);

    struct SCase
    {
        std::vector<std::string> args;
        int exit;
        std::string errStart; // what standard error begins with
    };
    const SCase cases[] = {
        {{"-x"}, 1, usage}, // a single argument other than -n
        {{"--help"}, 1, usage},
        {{"-n"}, 2, "bind: "}, // stays in the foreground
        {{}, 0, ""},           // detaches: the foreground process ends at once
        {{"-x", "-y"}, 0, ""}, // two arguments are ignored and it detaches
    };
    for (const SCase& c : cases)
    {
        const auto r = ProgramProcess::run(SV_JOBXFER, c.args);
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        EXPECT_TRUE(r.bExited);
        EXPECT_EQ(r.iExit, c.exit);
        if (c.errStart == usage)
            EXPECT_EQ(r.err, usage);
        else
            EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << r.err;
    }
    // The detached ones end by themselves on the taken port; only then may it be freed.
    EXPECT_TRUE(TestEnv::bEventually([] { return !bDaemonOfThisSandboxRuns(); }));
    close(taken);
    // It made its folders before it stopped.
    EXPECT_TRUE(fs::is_directory(AppPaths::strWifiDir()));
    EXPECT_TRUE(fs::is_directory(AppPaths::strTransferDir()));
}

}  // namespace JobXferProcessTestFile
