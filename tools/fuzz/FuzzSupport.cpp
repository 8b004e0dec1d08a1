/*
 * Gives a harness a throwaway folder and the means to fill it. vSetUp creates the folder on its
 * first call, points the environment at it and makes it the working folder. root and path go
 * through vSetUp, so asking for a path is enough to have the folder. bWriteFile and vFreshFolder
 * use the path they are given and set nothing up.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace
{
std::string g_root;

void vRemoveSandbox()
{
    if (g_root.empty() || std::getenv("SV_KEEP_FUZZ_ROOT"))
        return;
    // The error code form reports a failure without throwing, as nothing could catch an exception
    // at exit.
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
}
} // namespace

void SvFuzz::vSetUp()
{
    if (!g_root.empty())
        return;
    // An empty TMPDIR counts as unset. mkdtemp replaces the X's in place, so pattern holds the
    // real name afterwards.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/svfuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the fuzz sandbox");
    g_root = pattern;
    namespace fs = std::filesystem;
    fs::create_directories(g_root + "/install");
    fs::create_directories(g_root + "/usb");
    fs::create_directories(g_root + "/dev-root/dev");
    setenv("SV_INSTALL_ROOT", (g_root + "/install").c_str(), 1);
    setenv("SV_USB_ROOT", (g_root + "/usb").c_str(), 1);
    setenv("SV_DEVICE_ROOT", (g_root + "/dev-root").c_str(), 1);
    setenv("SVFAM_STDOUT_CONSOLE", "yes", 1);
    setenv("TZ", "UTC", 1);
    tzset();
    // Whatever a parser writes beside its input (debug files, say) lands in the sandbox too.
    if (::chdir(g_root.c_str()) != 0)
        throw std::runtime_error("cannot enter the fuzz sandbox");
    std::atexit(vRemoveSandbox);
}

std::string SvFuzz::root()
{
    vSetUp();
    return g_root;
}

std::string SvFuzz::path(const std::string& name)
{
    return root() + "/" + name;
}

bool SvFuzz::bWriteFile(const std::string& path, std::string_view bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // The file is closed even after a short write, and fclose can fail too, since it flushes what
    // is still buffered.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

void SvFuzz::vFreshFolder(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path, ec);
}

std::vector<std::string_view> SvFuzz::parts(std::string_view input, std::size_t maxParts)
{
    static constexpr std::string_view kSeparator = "\n--\n";
    std::vector<std::string_view> out;
    if (input.substr(0, 3) == "--\n")
        input.remove_prefix(3);
    // Stops one short of maxParts, so the last part takes the rest, separators included: with
    // maxParts 2, "a\n--\nb\n--\nc" gives "a" and "b\n--\nc". Empty input still gives one empty
    // part.
    while (out.size() + 1 < maxParts)
    {
        const std::size_t at = input.find(kSeparator);
        if (at == std::string_view::npos)
            break;
        out.push_back(input.substr(0, at));
        input.remove_prefix(at + kSeparator.size());
    }
    out.push_back(input);
    return out;
}
