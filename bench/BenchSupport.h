// What the benchmark programs share: their command line, thread processor time, medians and
// percentiles of per-fix times, and a fingerprint of a quadtree's lines.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace BenchSupport
{

// A scratch folder for the job files of one run: the console's install root goes under it and
// its log lines to standard output. Empty when no folder could be made.
inline std::string strScratchRoot(const std::string& stem)
{
    std::string pattern = "/tmp/" + stem + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::string();
    ::setenv("SV_INSTALL_ROOT", (pattern + "/install").c_str(), 1);
    ::setenv("SVFAM_STDOUT_CONSOLE", "yes", 1);
    return pattern;
}

// Processor time of this thread in microseconds: on a shared machine the wall clock also counts
// the time the scheduler gave to others.
inline double dThreadMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

inline double dMedian(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// FNV-1a over the bit patterns of lines (x1, y1, x2, y2) in sorted order: equal only for the same lines.
inline std::uint64_t sortedLinesHash(std::vector<std::array<double, 4>> all)
{
    std::sort(all.begin(), all.end());
    std::uint64_t h = 1469598103934665603ULL;
    for (const auto& a : all)
        for (double d : a)
        {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            for (int k = 0; k < 8; ++k)
            {
                h ^= (bits >> (8 * k)) & 0xffU;
                h *= 1099511628211ULL;
            }
        }
    return h;
}

inline std::uint64_t linesHash(const CompGeom::PMQT::Tree& t)
{
    std::vector<std::array<double, 4>> all;
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const line l = *it;
        all.push_back({l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y});
    }
    return sortedLinesHash(std::move(all));
}

// The q-th quantile (0 to 1) of v, the nearest lower rank: 1.0 gives the worst.
inline double dPercentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1)));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// Takes --job_ha=N, which must lie between 1 and maxHa, and every argument `extra` accepts (it
// returns true for those), then hands the rest to the benchmark library. False means the program
// should stop with 1: a bad size or an argument nobody knows.
template <typename Extra>
bool bInitialize(int argc, char** argv, double& hectares, double maxHa, Extra extra)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--job_ha=", 9) == 0)
            hectares = std::atof(argv[i] + 9);
        else if (!extra(argv[i]))
            args.push_back(argv[i]);
    }
    if (!(hectares >= 1.0 && hectares <= maxHa))
    {
        std::fprintf(stderr, "--job_ha must lie between 1 and %g\n", maxHa);
        return false;
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

inline bool bInitialize(int argc, char** argv, double& hectares, double maxHa)
{
    return bInitialize(argc, argv, hectares, maxHa, [](const char*) { return false; });
}

} // namespace BenchSupport
