// What the benchmark programs share: their command line and the percentiles of per-fix times.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace BenchSupport
{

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
