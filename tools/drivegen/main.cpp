// drivegen: writes the recorded GPS drives (NMEA at 10 Hz) that the simulated board replays.
//
//   drivegen <field|curve|circle> <file> [--seed N] [--summary]
//   drivegen --all <folder> [--summary]
//
// The same arguments always give byte-identical files.
#include "DriveRecorder.h"
#include "DriveScenarios.h"
#include "NmeaSentences.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace DriveGen;

namespace
{
// Returns the exit code for bad arguments, so main can return the call directly; 1 is used when a
// file could not be written.
int iUsage(const char* pcWhy)
{
    std::cerr << "drivegen: " << pcWhy << "\n"
              << "usage: drivegen <field|curve|circle> <file> [--seed N] [--summary]\n"
              << "       drivegen --all <folder> [--summary]\n";
    return 2;
}

std::string strUtc(std::int64_t iUnixMs)
{
    const SUtc utc = stUtcFromMs(iUnixMs);
    char ac[32];
    // The width of 4 counts the point and the decimal, so 5.3 s prints as 05.3: 54005300 ms gives
    // 15:00:05.3.
    std::snprintf(ac, sizeof ac, "%02lld:%02lld:%04.1f", static_cast<long long>(utc.iMsOfDay / 3600000),
                  static_cast<long long>(utc.iMsOfDay / 60000 % 60),
                  static_cast<double>(utc.iMsOfDay % 60000) / 1000.0);
    return ac;
}

// One line per piece: when the vehicle is on it and where it starts and ends.
void vPrintSummary(const SDrivePlan& plan, const std::vector<SEpochTruth>& truth)
{
    // The duration counts the gaps between fixes at ten a second: 11 fixes last 1.0 s.
    std::printf("%s: %zu fixes, %.1f s, %.1f m, start %s UTC\n", plan.strName.c_str(), truth.size(),
                static_cast<double>(truth.size() - 1) / 10.0, plan.path.dLength(), strUtc(plan.iStartUnixMs).c_str());
    const auto& pieces = plan.path.pieces();
    for (size_t p = 0; p < pieces.size(); ++p)
    {
        // Starting past the end lets the first match win the min below, while last simply keeps
        // the latest match.
        size_t first = truth.size();
        size_t last = 0;
        for (size_t i = 0; i < truth.size(); ++i)
        {
            if (truth[i].stPose.iPiece == static_cast<int>(p))
            {
                first = std::min(first, i);
                last = i;
            }
        }
        const SPiece& pc = pieces[p];
        const SGrid a = pc.stStart;
        // The end comes from the piece's full length, not from its last fix, which can fall short
        // of it.
        const SGrid b = stPieceGeometry(pc, pc.dLength).stPos;
        const SLatLon la = plan.proj.stToLatLon(a);
        const SLatLon lb = plan.proj.stToLatLon(b);
        std::printf("  %-22s fixes %5zu..%5zu  t %7.1f..%7.1f s  %s..%s  "
                    "from %.8f,%.8f (E %.3f N %.3f) to %.8f,%.8f (E %.3f N %.3f)\n",
                    pc.strLabel.c_str(), first, last, static_cast<double>(first) / 10.0,
                    static_cast<double>(last) / 10.0, strUtc(truth[first].iUnixMs).c_str(),
                    strUtc(truth[last].iUnixMs).c_str(), la.dLatDeg, la.dLonDeg, a.dEast, a.dNorth, lb.dLatDeg,
                    lb.dLonDeg, b.dEast, b.dNorth);
    }
}

bool bWriteDrive(const SDrivePlan& plan, const std::string& strPath, bool bSummary)
{
    // Written beside the target and renamed over it, so a failed run leaves no half file.
    const std::string tmp = strPath + ".tmp";
    // Declared outside the block because the summary needs it after the stream is gone.
    std::vector<SEpochTruth> truth;
    {
        // Binary mode keeps the CR LF of the sentences as written; text mode on Windows would
        // expand the LF again. The block ends the stream's life before the rename, since Windows
        // does not normally rename an open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
        {
            std::cerr << "drivegen: cannot write " << tmp << ": " << std::strerror(errno) << "\n";
            return false;
        }
        const CDriveRecorder rec(plan);
        if (!rec.bRecord(out, &truth))
        {
            std::cerr << "drivegen: write failed: " << tmp << "\n";
            std::remove(tmp.c_str());
            return false;
        }
        // Closing flushes the last buffered bytes, so a full disk may show up only here. The
        // destructor would drop that error, hence the explicit close and the second check.
        out.close();
        if (!out)
        {
            std::cerr << "drivegen: write failed: " << tmp << "\n";
            std::remove(tmp.c_str());
            return false;
        }
    }
    // From here on the target holds the complete file; on a failure it is the temporary that is
    // removed.
    if (std::rename(tmp.c_str(), strPath.c_str()) != 0)
    {
        std::cerr << "drivegen: cannot rename to " << strPath << ": " << std::strerror(errno) << "\n";
        std::remove(tmp.c_str());
        return false;
    }
    if (bSummary)
    {
        vPrintSummary(plan, truth);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool bSummary = false;
    bool bHaveSeed = false;
    std::uint64_t uSeed = 0;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--summary")
        {
            bSummary = true;
        }
        else if (args[i] == "--seed")
        {
            if (i + 1 >= args.size())
            {
                return iUsage("--seed needs a number");
            }
            // Steps past the number so that the loop does not also collect it as a positional
            // argument.
            const std::string& v = args[++i];
            char* end = nullptr;
            // strtoull sets errno on overflow but never clears it, so an old value would look like
            // a bad seed.
            errno = 0;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull alone would let these through: an empty string reads as 0, "-1" wraps to
            // the largest value, and "12x" stops at the x, where end then points.
            if (v.empty() || v[0] == '-' || *end != '\0' || errno != 0)
            {
                return iUsage("bad seed");
            }
            uSeed = n;
            // A separate flag, because 0 is itself a valid seed.
            bHaveSeed = true;
        }
        else
        {
            // Options may stand anywhere among the arguments. "--all" is collected here too and
            // must come before the folder; an unknown option also lands here and usually fails the
            // count below.
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2)
    {
        return iUsage("expected a drive and an output");
    }
    if (positional[0] == "--all")
    {
        if (bHaveSeed)
        {
            return iUsage("--seed goes with a single drive");
        }
        // Writes field.nmea, curve.nmea and circle.nmea into the folder, which must already exist
        // because opening a file creates no directories. The first failure stops the run, and
        // files finished before it stay.
        for (const char* name : {"field", "curve", "circle"})
        {
            SDrivePlan plan;
            bDriveByName(name, plan);
            if (!bWriteDrive(plan, positional[1] + "/" + name + ".nmea", bSummary))
            {
                return 1;
            }
        }
        return 0;
    }
    SDrivePlan plan;
    // Without --seed the overload that takes no seed is called, so the initial 0 in uSeed is never
    // passed on as if it had been asked for.
    const bool bKnown = bHaveSeed ? bDriveByName(positional[0], uSeed, plan) : bDriveByName(positional[0], plan);
    if (!bKnown)
    {
        return iUsage("unknown drive (field, curve or circle)");
    }
    return bWriteDrive(plan, positional[1], bSummary) ? 0 : 1;
}
