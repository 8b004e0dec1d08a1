// A day's spraying on the synthetic field, recorded the way the console records a job (the model
// feeding the data controller): every fifth handled fix appends the applied changes to
// the job's files. The time is a fake clock, so it runs as fast as the machine allows.
//
//   svjobday --folder <job folder> [--hectares N] [--from K] [--latency yes]
//
// It loads the job's files first (a new job when there are none), then feeds the fixes from index K
// on. Standard output, one line each, flushed at once:
//   loaded <m2> <n>    after the load: the applied area the files gave back, the day's fixes
//   fix <n> <m2>       after every fifth fix (n fixes handled in all): the append is on disk
//   done <m2>          after the job was saved at the end of the field
//   latency ...        with --latency: how long each fix kept the thread (model, appends, saves),
//                      median, p99 and maximum on the real monotonic clock, with the wall and
//                      thread CPU time of all fixes
//   slowest ...        with --latency: the five fixes that held the thread longest, as
//                      index:wall/CPU in ms, so that a stall can be found again
//   error <text>       and exit status 1
#include "FieldJob.h"
#include "FieldJobModel.h"

#include "Guidance/CGuidance.h"
#include "Jobs/QMDataController.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvClock.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct SArgs
{
    std::string folder;
    double hectares = 100.0;
    long from = 0;
    bool latency = false;
};

double threadCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

int iFail(const std::string& text)
{
    std::cout << "error " << text << std::endl;
    return 1;
}

bool bNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}
} // namespace

int main(int argc, char** argv)
{
    Services::Root services; // outlives everything the program makes
    SArgs args;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return iFail("option " + a + " needs a value");
        const char* v = argv[++i];
        double number = 0.0;
        if (a == "--folder")
            args.folder = v;
        else if (a == "--hectares" && bNumber(v, number) && number >= 1.0 && number <= 1000.0)
            args.hectares = number;
        else if (a == "--from" && bNumber(v, number) && number >= 0.0 && number < 1e9)
            args.from = static_cast<long>(number);
        else if (a == "--latency" && (std::strcmp(v, "yes") == 0 || std::strcmp(v, "no") == 0))
            args.latency = std::strcmp(v, "yes") == 0;
        else
            return iFail("bad option " + a + " " + v);
    }
    if (args.folder.empty())
        return iFail("--folder is required");
    std::error_code e;
    std::filesystem::create_directories(args.folder, e);
    if (e)
        return iFail("cannot create " + args.folder + ": " + e.message());

    ::setenv("SVFAM_STDOUT_CONSOLE", "yes", 0);
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);

    const FieldJob::Job job = FieldJob::make(args.hectares);
    const std::vector<CGPSPosition> fixes = FieldJob::receiverFixes(job);
    using FieldApplicationModel::Model;
    Model& m = FieldApplicationModel::model();
    SvClock::ScopedFakeClock clock;
    FieldJob::vSetUpModel(job, true);

    auto* controller = QuenmarkDataController::dataController();
    controller->setDataDirectory(QString::fromStdString(args.folder));
    controller->clearAllData();
    if (!controller->loadDataFiles())
        return iFail("the job's files did not load");
    std::cout << std::fixed << std::setprecision(3);
    std::cout << "loaded " << m.coveragePart().totalAppliedArea() << ' ' << fixes.size() << std::endl;

    // The model runs on the fake clock; the latency is the real time each fix held the thread.
    using Real = std::chrono::steady_clock;
    std::vector<double> latencies;
    std::vector<double> cpuTimes; // the thread's own work per fix: what waits for the disk or the
                                  // processor leaves out
    if (args.latency)
    {
        latencies.reserve(fixes.size());
        cpuTimes.reserve(fixes.size());
    }
    const Real::time_point dayStart = Real::now();
    const double cpuStart = threadCpuSeconds();
    for (std::size_t i = static_cast<std::size_t>(args.from); i < fixes.size(); ++i)
    {
        clock.advance(std::chrono::milliseconds(100));
        const Real::time_point fixStart = Real::now();
        const double fixCpu = args.latency ? threadCpuSeconds() : 0.0;
        m.updatePosition(fixes[i], 2, 138, 100, false);
        m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
        if (args.latency)
        {
            latencies.push_back(std::chrono::duration<double, std::milli>(Real::now() - fixStart).count());
            cpuTimes.push_back((threadCpuSeconds() - fixCpu) * 1000.0);
        }
        if ((i + 1) % 5 == 0)
            std::cout << "fix " << i + 1 << ' ' << m.coveragePart().totalAppliedArea() << std::endl;
    }
    m.boomPart().resetSections();
    if (!controller->closeAppliedRegions())
        return iFail("the job was not saved");
    std::cout << "done " << m.coveragePart().totalAppliedArea() << std::endl;
    if (args.latency)
    {
        const double wall = std::chrono::duration<double>(Real::now() - dayStart).count();
        const double cpu = threadCpuSeconds() - cpuStart;
        std::vector<std::size_t> order(latencies.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const std::size_t shown = std::min<std::size_t>(5, order.size());
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                          [&](std::size_t a, std::size_t b) { return latencies[a] > latencies[b]; });
        std::ostringstream slowest;
        slowest << std::fixed << std::setprecision(1);
        for (std::size_t k = 0; k < shown; ++k)
            slowest << ' ' << static_cast<std::size_t>(args.from) + order[k] << ':' << latencies[order[k]] << '/'
                    << cpuTimes[order[k]];
        std::sort(latencies.begin(), latencies.end());
        std::sort(cpuTimes.begin(), cpuTimes.end());
        const auto over = std::count_if(latencies.begin(), latencies.end(), [](double v) { return v > 50.0; });
        std::cout << "latency " << latencies.size() << " fixes, median " << percentile(latencies, 50) << " ms, p99 "
                  << percentile(latencies, 99) << " ms, max " << (latencies.empty() ? 0.0 : latencies.back()) << " ms, "
                  << over << " over 50 ms; thread CPU per fix median " << percentile(cpuTimes, 50) << " ms, p99 "
                  << percentile(cpuTimes, 99) << " ms, max " << (cpuTimes.empty() ? 0.0 : cpuTimes.back())
                  << " ms; wall " << wall << " s, thread CPU " << cpu << " s" << std::endl;
        std::cout << "slowest" << slowest.str() << std::endl;
    }
    return 0;
}
