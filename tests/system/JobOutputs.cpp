/*
 * Turns what a finished job leaves behind into values a test can compare, and reports trouble as
 * text in an error field or return value. The area reader takes the PDF's printed figure through
 * pdftotext and the KML and shapefile polygons through ogrinfo, all in square metres. The transfer
 * runs a loopback office on its own thread, starts the given daemon against it, triggers it over
 * UDP, waits for the folders to drain and unpacks what arrived. The last function then matches a
 * job's files against one of those archives byte for byte. An empty error means the values beside
 * it can be used.
 */
#include "JobOutputs.h"

#include "CSemLock.h"
#include "OfficeServer.h"
#include "ProgramProcess.h"
#include "TestEnv.h"
#include "Tools/AppPaths.h"
#include "UdpPorts.h"
#include "TextPattern.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <sstream>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace JobOutputs
{

namespace
{

constexpr double kM2PerHectare = 10000.0;
constexpr double kM2PerAcre = 4046.8564224; // international acre

// The tool's full path from PATH, or empty: the runner starts programs by path, without a shell.
std::string toolPath(const std::string& name)
{
    // An unset and an empty PATH are treated alike: both fall back to the two standard folders.
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr && *path != '\0' ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
    {
        // An empty entry in PATH, as in "/bin::/usr/bin", stands for the current directory, as it
        // does in a shell.
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        // X_OK also holds for a directory that can be entered, so the candidate must be a regular
        // file as well.
        if (::access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate))
            return candidate;
    }
    return {};
}

// Outcome of one tool run. With the tool not found, the result keeps its defaults, so callers look
// at the error first.
struct STool
{
    std::string error;
    ProgramProcess::SResult result;
};

// Runs a tool found through PATH and waits for its output. The package name serves only the
// message for a tool that is not installed; ending abnormally and a non-zero exit status both
// count as failure.
STool runTool(const std::string& name, const std::string& package, const std::vector<std::string>& args)
{
    STool t;
    const std::string path = toolPath(name);
    if (path.empty())
    {
        t.error = name + " is not installed (Debian package " + package + ")";
        return t;
    }
    t.result = ProgramProcess::run(path, args);
    if (!t.result.bExited || t.result.iExit != 0)
        t.error = name + " failed (status " + std::to_string(t.result.iExit) + "): " + t.result.err;
    return t;
}

// Names of the entries directly in a folder, sorted because the directory iterator gives them in
// no fixed order. A folder that cannot be opened gives an empty list instead of an exception.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The "name (Type) = value" lines of ogrinfo's feature listing.
std::map<std::string, std::string> fieldsOf(const std::string& listing)
{
    // The type in brackets is matched but not kept: "  lon (Real) = 9.5" becomes the entry lon
    // with the text "9.5". A name that comes twice keeps its last value.
    static const TestEnv::CTextPattern line(R"(^\s+(\S+) \(\w+\) = (.*)$)");
    std::map<std::string, std::string> out;
    std::istringstream in(listing);
    for (std::string text; std::getline(in, text);)
    {
        if (const auto m = line.whole(text))
            out[(*m)[1]] = (*m)[2];
    }
    return out;
}

// Numbers in the tools' output always have a point: read without the process's locale, which Qt
// may have set from the environment.
std::optional<double> number(const std::string& text)
{
    double value = 0.0;
    // Parsing stops at the first character that cannot belong to the number and what follows is
    // ignored. Text that doesn't start with a number, such as ogrinfo's "(null)", gives no value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

// A missing field and one without a number look the same to the caller: no value.
std::optional<double> number(const std::map<std::string, std::string>& fields, const std::string& name)
{
    const auto it = fields.find(name);
    if (it == fields.end())
        return std::nullopt;
    return number(it->second);
}

// One row of an SQL query through GDAL's SQLite dialect (SpatiaLite functions).
STool query(const std::string& dataset, const std::string& sql)
{
    // The dataset is opened read-only, so measuring leaves the file under test as it was.
    STool t = runTool("ogrinfo", "gdal-bin", {"-ro", "-q", "-dialect", "SQLite", "-sql", sql, dataset});
    // ogrinfo's exit status alone is not relied on: an ERROR on its error stream fails the query
    // too.
    if (t.error.empty() && t.result.err.find("ERROR") != std::string::npos)
        t.error = "ogrinfo: " + t.result.err;
    // Tested whatever the error already says, so that this more telling message replaces the
    // general one.
    if (t.result.err.find("no such function") != std::string::npos)
        t.error = "ogrinfo's SQLite dialect has no spatial functions (GDAL without SpatiaLite): " + t.result.err;
    return t;
}

// An SQL identifier in double quotes, with quotes inside doubled: a"b becomes "a""b". Layer names
// can then hold spaces or quotes without breaking the query.
std::string quoted(const std::string& name)
{
    std::string out = "\"";
    for (const char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Sends one byte by UDP to a port on loopback. True says only that the datagram was sent, not that
// a program received it, so the receiver must be listening beforehand.
bool bSendTrigger(uint16_t port)
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    const bool sent = ::sendto(s, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == 1;
    ::close(s);
    return sent;
}

std::string scratchFolder(const std::string& stem)
{
    // mkdtemp writes the chosen name over the six X's in place, so the pattern must be a writable
    // string, and it is also the result. Each call gets a new folder.
    std::string pattern = TestEnv::root() + "/" + stem + "-XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// The office, polled on a thread of its own, as long as this lives.
class COffice
{
public:
    explicit COffice(const std::string& folder) : m_server(folder, INADDR_LOOPBACK) {}
    ~COffice()
    {
        // Set before the join, as the polling loop ends only on this flag. The join in turn must
        // come before the members go, because the thread uses the server. Without a successful
        // start there is no thread to join.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    COffice(const COffice&) = delete;
    COffice& operator=(const COffice&) = delete;

    bool bStart()
    {
        if (!m_server.bStart())
            return false;
        // The mode is set before the thread exists, so the first poll already runs with it.
        m_server.vSetMode(COfficeServer::EMode::Store);
        m_thread = std::thread(
            [this]
            {
                while (!m_stop)
                    m_server.vPollOnce(20);
            });
        return true;
    }
    uint16_t usPort() const { return m_server.usPort(); }
    std::map<std::string, std::string> digests() const { return m_server.digests(); }

private:
    COfficeServer m_server;
    // Written by the owner's thread and read by the polling one, hence atomic.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Puts back the daemon's configuration as it was and drops the lock's semaphore set, which would
// otherwise outlive the sandbox.
class CDaemonTraces
{
public:
    // Must be constructed before the configuration is first overwritten, since it takes its copy
    // here. A file that did not exist is remembered as no value, and the destructor then removes
    // the one written since.
    explicit CDaemonTraces(std::string conf) : m_conf(std::move(conf))
    {
        if (fs::exists(m_conf))
            m_previous = TestEnv::readFile(m_conf);
    }
    ~CDaemonTraces()
    {
        if (m_previous)
            std::ofstream(m_conf, std::ios::binary | std::ios::trunc) << *m_previous;
        else
            fs::remove(m_conf);
        // With a count of 0 and no flags semget only looks up an existing set and creates none; -1
        // means there is nothing to drop.
        const int id = ::semget(::ftok(AppPaths::strWifiDir().c_str(), CSemLock::PROJECT_ID), 0, 0);
        if (id != -1)
            ::semctl(id, 0, IPC_RMID);
    }
    CDaemonTraces(const CDaemonTraces&) = delete;
    CDaemonTraces& operator=(const CDaemonTraces&) = delete;

private:
    std::string m_conf;
    std::optional<std::string> m_previous;
};

} // namespace

// The area as printed, with half a unit of its last printed digit as the tolerance a comparison
// must allow.
SArea pdfAppliedArea(const std::string& pdf)
{
    SArea area;
    if (!fs::is_regular_file(pdf))
    {
        area.error = "no PDF " + pdf;
        return area;
    }
    // The layout option keeps the table's columns and rows in place in the text, and "-" sends
    // that text to standard output.
    const STool t = runTool("pdftotext", "poppler-utils", {"-layout", pdf, "-"});
    if (!t.error.empty())
    {
        area.error = t.error;
        return area;
    }
    // The figure sits in the product table, under its "Area Applied" heading; the boundary's area
    // above it is printed the same way, so the heading comes first.
    const std::string& text = t.result.out;
    const std::size_t heading = text.find("Area Applied");
    if (heading == std::string::npos)
    {
        area.error = "no \"Area Applied\" heading in the PDF's text:\n" + text;
        return area;
    }
    // Groups: 1 the whole digits, 2 the fraction with its point, 3 the fraction's digits alone, 4
    // the unit. Groups 2 and 3 are empty for a figure without decimals.
    static const TestEnv::CTextPattern figure(R"(([0-9]+)(\.([0-9]+))? \((ha|ac)\))");
    const std::string below = text.substr(heading);
    const auto found = figure.first(below);
    if (!found)
    {
        area.error = "no applied area under the \"Area Applied\" heading:\n" + below;
        return area;
    }
    const TestEnv::CTextPattern::Match& m = *found;
    const double unit = m[4] == "ha" ? kM2PerHectare : kM2PerAcre;
    const int decimals = static_cast<int>(m[3].length());
    area.text = m[0];
    // "12.34 (ha)" gives 123400 m2 and, with two decimals, a rounding of 0.5 * 0.01 * 10000 = 50
    // m2; "12 (ha)" would give 5000 m2.
    area.m2 = number(m[1] + m[2]).value_or(0.0) * unit;
    area.roundingM2 = 0.5 * std::pow(10.0, -decimals) * unit;
    return area;
}

// Sums the areas of a layer's polygons in two queries: the first finds where the data lies, the
// second projects it to the UTM zone there and measures. Polygons that overlap count in full each
// time.
SArea layerArea(const std::string& dataset, const std::string& layer)
{
    SArea area;
    if (!fs::is_regular_file(dataset))
    {
        area.error = "no file " + dataset;
        return area;
    }
    // The zone from the middle of the layer's extent: close enough to the data that the
    // projection's scale error stays far below the tolerances compared against.
    const STool centre = query(dataset, "SELECT (MIN(MbrMinX(GEOMETRY)) + MAX(MbrMaxX(GEOMETRY))) / 2 AS lon, "
                                        "(MIN(MbrMinY(GEOMETRY)) + MAX(MbrMaxY(GEOMETRY))) / 2 AS lat, "
                                        "COUNT(*) AS n FROM " +
                                            quoted(layer));
    if (!centre.error.empty())
    {
        area.error = centre.error;
        return area;
    }
    const auto fields = fieldsOf(centre.result.out);
    const std::optional<double> lon = number(fields, "lon");
    const std::optional<double> lat = number(fields, "lat");
    // An empty layer yields NULL for the extent and so no numbers; coordinates outside the range
    // of degrees mean the layer is already projected. Neither can pick a zone.
    if (!lon || !lat || *lon < -180.0 || *lon > 180.0 || *lat < -90.0 || *lat > 90.0)
    {
        area.error =
            "no polygons in longitude and latitude in layer " + layer + " of " + dataset + ":\n" + centre.result.out;
        return area;
    }
    // Zones are 6 degrees wide, counted from 180 west: longitude 9.5 gives floor(189.5 / 6) + 1 =
    // 32, so EPSG 32632 in the north and 32732 in the south. Longitude 180 itself would give 61
    // and is clamped to 60.
    const int zone = std::clamp(static_cast<int>(std::floor((*lon + 180.0) / 6.0)) + 1, 1, 60);
    area.epsg = (*lat >= 0.0 ? 32600 : 32700) + zone;

    // The geometry is in degrees, whose area means nothing; transformed to UTM it is in metres and
    // ST_Area gives square metres.
    const STool sum = query(dataset, "SELECT SUM(ST_Area(ST_Transform(GEOMETRY, " + std::to_string(area.epsg) +
                                         "))) AS area, COUNT(*) AS n FROM " + quoted(layer));
    if (!sum.error.empty())
    {
        area.error = sum.error;
        return area;
    }
    const auto sums = fieldsOf(sum.result.out);
    const std::optional<double> m2 = number(sums, "area");
    const std::optional<double> count = number(sums, "n");
    if (!m2 || !count)
    {
        area.error = "no area from layer " + layer + " of " + dataset + ":\n" + sum.result.out + sum.result.err;
        return area;
    }
    area.m2 = *m2;
    area.polygons = static_cast<int>(*count);
    return area;
}

SReports readReports(const std::string& reportFolder)
{
    SReports r;
    if (!fs::is_directory(reportFolder))
    {
        r.error = "no report folder " + reportFolder;
        return r;
    }
    r.files = namesIn(reportFolder);
    r.pdf = reportFolder + "/report.pdf";
    r.kml = reportFolder + "/report.kml";
    r.shapefile = reportFolder + "/report_appliedregions.shp";
    r.pdfArea = pdfAppliedArea(r.pdf);
    // The KML file's coverage is the folder of that name; its other folders hold the boundaries
    // and the guidance lines.
    r.kmlArea = layerArea(r.kml, "Applied");
    r.shapeArea = layerArea(r.shapefile, "report_appliedregions");
    // The first failure in the order PDF, KML, shapefile becomes the overall error. All three have
    // been read by then, and each keeps its own message.
    for (const std::string* error : {&r.pdfArea.error, &r.kmlArea.error, &r.shapeArea.error})
        if (r.error.empty() && !error->empty())
            r.error = *error;
    return r;
}

// Contents of the regular files at any depth, keyed by path relative to the folder with forward
// slashes. Folders get no entry of their own, so an empty one leaves no trace. A missing folder
// gives an empty result, and an error on the way ends the walk with what was read so far.
Files filesUnder(const std::string& folder)
{
    Files out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file())
            out[it->path().lexically_relative(folder).generic_string()] = TestEnv::readFile(it->path().string());
    return out;
}

STransfer sendWifiFolderToOffice(const std::string& jobxfer)
{
    STransfer t;
    const std::string wifi = AppPaths::strWifiDir();
    const std::string tarballs = AppPaths::strTransferDir() + "/tarballs";
    // Taken before the daemon starts, because a finished transfer leaves this folder empty.
    t.staged = filesUnder(wifi);
    if (t.staged.empty())
    {
        t.error = "nothing in the WiFi folder " + wifi;
        return t;
    }
    const std::string officeFolder = scratchFolder("office");
    if (officeFolder.empty())
    {
        t.error = "cannot make the office folder";
        return t;
    }
    COffice office(officeFolder);
    if (!office.bStart())
    {
        t.error = "the office server cannot listen on loopback";
        return t;
    }

    // Declared after the office and before the daemon: on an early return the daemon goes first,
    // then its configuration and semaphore set, and the office last.
    CDaemonTraces traces(AppPaths::strDataDir() + "/jobxfer.conf");
    std::unique_ptr<ProgramProcess::CBackground> daemon;
    uint16_t port = 0;
    // Another program may take the free port before the daemon binds it; the daemon then ends at
    // once and the next port is tried.
    for (int attempt = 0; attempt < 5 && !daemon; ++attempt)
    {
        port = UdpPorts::freePort();
        // Rewritten for each attempt, before the daemon is started, so that the file names the
        // port of this try and the office's actual port.
        std::ofstream(AppPaths::strDataDir() + "/jobxfer.conf", std::ios::binary | std::ios::trunc)
            << "trigger_port = " << port << "\noffice_port = " << office.usPort() << "\ntimeout_ms = 400\n";
        auto started = std::make_unique<ProgramProcess::CBackground>(jobxfer, std::vector<std::string>{"-n"});
        if (!started->bStarted())
        {
            t.error = "cannot start " + jobxfer;
            return t;
        }
        bool listening = false;
        TestEnv::bEventually(
            [&]
            {
                // The wait ends on either outcome, the port held by this very process or the
                // process gone, so a lost port doesn't cost the full timeout.
                listening = UdpPorts::bHeldBy(started->pid(), port);
                return listening || !started->bRunning();
            });
        t.log = started->out() + started->err();
        // A daemon that isn't listening stays in the local pointer and is destroyed with it before
        // the next attempt.
        if (listening)
            daemon = std::move(started);
    }
    if (!daemon)
    {
        t.error = "the daemon never listened on its trigger port:\n" + t.log;
        return t;
    }

    // Sent only now that the daemon holds the port: UDP doesn't keep a datagram for a port nobody
    // has bound.
    if (!bSendTrigger(port))
    {
        t.error = "cannot send the trigger";
        return t;
    }
    // Done once the WiFi folder is empty, the office holds only finished files and the daemon has
    // dropped its copies, which it does only when the office confirmed each.
    const bool done = TestEnv::bEventually(
        [&]
        {
            const auto stored = namesIn(officeFolder);
            const bool partial =
                std::any_of(stored.begin(), stored.end(),
                            [](const std::string& n) { return n.size() > 5 && n.substr(n.size() - 5) == ".part"; });
            // An empty office must not pass: before the first file arrives there is no partial one
            // either, and the tarballs folder may still be empty.
            return !stored.empty() && !partial && namesIn(wifi).empty() && namesIn(tarballs).empty();
        });
    // The log and the running state are taken before the reset, as the daemon object is gone
    // afterwards; the message below needs both.
    t.log = daemon->out() + daemon->err();
    const bool running = daemon->bRunning();
    daemon.reset();
    if (!done)
    {
        t.error = std::string(running ? "the transfer did not finish" : "the daemon ended") + ":\n" + t.log;
        return t;
    }

    for (const std::string& name : namesIn(officeFolder))
    {
        SArchive a;
        a.name = name;
        a.bytes = TestEnv::readFile(officeFolder + "/" + name);
        const std::string unpacked = scratchFolder("unpacked");
        const auto tar = ProgramProcess::run("/bin/tar", {"-xf", officeFolder + "/" + name, "-C", unpacked});
        if (unpacked.empty() || !tar.bExited || tar.iExit != 0)
        {
            t.error = "tar cannot unpack " + name + ": " + tar.err;
            return t;
        }
        a.members = filesUnder(unpacked);
        const auto announced = office.digests();
        // A file for which the office has no digest keeps the field empty, which a comparison with
        // the stored one then shows.
        if (announced.count(name) != 0)
            a.announcedMd5 = announced.at(name);
        // md5sum prints the 32 hex digits first and the file name after them. This digest is
        // computed from the stored file, independently of the one the office reports.
        a.storedMd5 = ProgramProcess::run("/usr/bin/md5sum", {officeFolder + "/" + name}).out.substr(0, 32);
        t.archives.push_back(std::move(a));
    }
    return t;
}

// Returns an empty string when every job file is in the archive with the same bytes, otherwise the
// first difference found. Further members of the archive are not looked at.
std::string strJobFilesInArchive(const SArchive& archive, const Files& jobFiles)
{
    std::string jobInArchive;
    for (const auto& [name, bytes] : archive.members)
        if (name.size() > 9 && name.compare(name.size() - 9, 9, "/Job.info") == 0)
            jobInArchive = name.substr(0, name.size() - 8);
    // Cutting 8 characters removes "Job.info" but keeps the slash, so "VaxmorData/qmj/a/Job.info"
    // leaves the prefix "VaxmorData/qmj/a/". Searching back from position 0 tests the start of the
    // string, and fails as well when no Job.info was found.
    if (jobInArchive.rfind("VaxmorData/qmj/", 0) != 0)
        return "no job folder under VaxmorData/qmj/ in " + archive.name;
    // Without this an empty set would pass the loop below with nothing compared.
    if (jobFiles.empty())
        return "no job files to compare";
    for (const auto& [name, bytes] : jobFiles)
    {
        const auto member = archive.members.find(jobInArchive + name);
        if (member == archive.members.end())
            return name + " is not in " + archive.name;
        if (member->second != bytes)
            return name + " differs in " + archive.name;
    }
    return std::string();
}

} // namespace JobOutputs
