/*
 * Keeps one sandbox folder and one services root per process in two file-level variables, which
 * the other functions share. vSetUp must come first: the path getters build on g_root, which is
 * empty until then. Teardown runs in reverse, services before the folder. The file, wait and
 * busy-loop helpers use neither variable.
 */
#include "TestEnv.h"

#include "Tools/ServiceRoot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace
{
std::string g_root;
std::unique_ptr<Services::Root> g_services;
} // namespace

std::string TestEnv::root() { return g_root; }
std::string TestEnv::installRoot() { return g_root + "/install"; }
std::string TestEnv::usbRoot() { return g_root + "/usb"; }
std::string TestEnv::deviceRoot() { return g_root + "/dev-root"; }

void TestEnv::vSetUp()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/svtest-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the test sandbox");
    g_root = pattern;
    namespace fs = std::filesystem;
    fs::create_directories(installRoot());
    fs::create_directories(usbRoot());
    fs::create_directories(deviceRoot() + "/dev");
    setenv("SV_INSTALL_ROOT", installRoot().c_str(), 1);
    setenv("SV_USB_ROOT", usbRoot().c_str(), 1);
    setenv("SV_DEVICE_ROOT", deviceRoot().c_str(), 1);
    setenv("SVFAM_STDOUT_CONSOLE", "yes", 1);
    setenv("TZ", "UTC", 1);
    tzset();
    // Mesa's software rasteriser draws on the calling thread: its worker threads, still alive at
    // exit, can crash the leak checker's stop-the-world tracer.
    setenv("LP_NUM_THREADS", "0", 0);
    g_services = std::make_unique<Services::Root>();
}

void TestEnv::vFreshServices()
{
    // Assigning straight away would construct the new root while the old one was still alive.
    g_services.reset();
    g_services = std::make_unique<Services::Root>();
}

void TestEnv::vTearDown()
{
    g_services.reset();
    // An empty g_root means no sandbox was made; SV_KEEP_TEST_ROOT keeps the folder whatever its
    // value, even empty.
    if (g_root.empty() || std::getenv("SV_KEEP_TEST_ROOT"))
        return;
    // With an error code, a failed removal does not throw.
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
}

std::string TestEnv::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TestEnv::strBesideSource(const char* file, const std::string& relative)
{
    std::filesystem::path source(file);
    // With build folder /b, "../t/A.cpp" and "d.txt" give /b/../t/d.txt, normalised to /t/d.txt.
    if (source.is_relative())
        source = std::filesystem::path(SV_TESTS_BUILD_DIR) / source;
    return (source.parent_path() / relative).lexically_normal().string();
}

bool TestEnv::bEventually(const std::function<bool()>& done, std::chrono::milliseconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done())
    {
        // One last poll catches a condition that came true during the final sleep.
        if (std::chrono::steady_clock::now() >= end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void TestEnv::vBusyFor(std::chrono::milliseconds span)
{
    const auto until = std::chrono::steady_clock::now() + span;
    // volatile keeps the compiler from dropping the counting.
    volatile unsigned long spins = 0;
    while (std::chrono::steady_clock::now() < until)
        spins = spins + 1;
}
