// A whole day's spraying of the synthetic field (bench/FieldJob.h, 100 ha by default), recorded
// as the console records a job (the model feeding the data controller, an append every fifth
// fix): processor time per fix and resident memory for each tenth of the day, to show whether
// either grows with the job. Beside the resident size, which also counts freed pages malloc keeps,
// the table gives the heap in use, the vertices of the coverage's level unions, and the heap the
// job took per hectare sprayed and per vertex: the coverage grows with the area, so flat figures
// per hectare and per vertex mean nothing else is kept per fix.
// After the table: the resident memory before and after the job, anonymous and of files, the block
// pool at the day's end with what of it is idle, and the peak resident size of the whole program
// per coverage vertex. The table is printed; the counters give the first and last tenth.
//
// --job_ha=N changes the field.
#include "AgData/AppliedRegions.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlockPool.h"
#include "Guidance/CGuidance.h"
#include "Jobs/QMDataController.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Tools/SvClock.h"

#include "BenchSupport.h"
#include "FieldJob.h"
#include "FieldJobModel.h"
#include "Tools/ServiceRoot.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using FieldApplicationModel::Model;

namespace
{
double g_hectares = 100.0;
std::string g_root;

// Processor time of this process: the machine's other load does not count.
double dCpuMicroseconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double dResidentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The process's resident memory of a kind from /proc/self/status ("RssAnon:", "RssFile:"), MB.
double dStatusMb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key)
        {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
    return 0.0;
}

// Bytes handed out by malloc and not freed, in the arena and in mapped blocks, and the chunks the
// quadtree's block pool has taken (outside malloc; its idle blocks count too).
double dHeapInUseMb()
{
    const struct mallinfo2 info = ::mallinfo2();
    const double pool = static_cast<double>(CompGeom::PMQT::BlockPool::bytesTaken());
    return (static_cast<double>(info.uordblks + info.hblkhd) + pool) / (1024.0 * 1024.0);
}

// Vertices of every coverage level's union.
double dCoverageVertices(const Model& m)
{
    const AppliedRegions::AppliedRegions& regions = m.coveragePart().appliedRegions();
    double n = 0.0;
    for (unsigned l = 0; l < regions.count(); ++l)
        n += regions.applied(l).tree()->pointCount();
    return n;
}

void BM_DayOfSpraying(benchmark::State& state)
{
    // Each fix is made as it is fed, as a receiver gives them: the console holds no list of the
    // day's fixes, and one here (3.3 MB for 100 ha) would be counted as the console's memory.
    FieldJob::Job job; // the field's frame; no fixes listed
    std::size_t fixCount = 0;
    {
        const FieldJob::Stream frame(g_hectares);
        job.side = frame.side();
        job.passA = frame.passA();
        job.passB = frame.passB();
        fixCount = frame.size();
    }
    CPosition::iUTMZONE = 14;
    CPosition::iUTMHEMISPHERE = CDefine::NORTH;
    Model& m = FieldApplicationModel::model();
    SvClock::ScopedFakeClock clock;
    FieldJob::vSetUpModel(job, true);

    constexpr int kTenths = 10;
    std::vector<double> usPerFix(kTenths, 0.0);
    std::vector<double> residentMb(kTenths, 0.0);
    std::vector<double> heapMb(kTenths, 0.0);
    std::vector<double> appliedHa(kTenths, 0.0);
    std::vector<double> vertices(kTenths, 0.0);
    double heapBeforeMb = 0.0;
    double anonBeforeMb = 0.0;
    double poolAtEndMb = 0.0;
    double poolIdleAtEndMb = 0.0;
    double fileBeforeMb = 0.0;
    for (auto _ : state)
    {
        const std::string folder = g_root + "/Job0";
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto* controller = QuenmarkDataController::dataController();
        controller->setDataDirectory(QString::fromStdString(folder));
        controller->clearAllData();
        if (!controller->loadDataFiles())
        {
            state.SkipWithError("the job did not load");
            return;
        }
        FieldJob::Stream stream(g_hectares);
        const std::size_t tenth = fixCount / kTenths;
        heapBeforeMb = dHeapInUseMb();
        anonBeforeMb = dStatusMb("RssAnon:");
        fileBeforeMb = dStatusMb("RssFile:");
        for (int t = 0; t < kTenths; ++t)
        {
            const std::size_t begin = t * tenth;
            const std::size_t end = t + 1 == kTenths ? fixCount : begin + tenth;
            const double start = dCpuMicroseconds();
            FieldJob::Fix fix;
            for (std::size_t i = begin; i < end && stream.next(fix); ++i)
            {
                clock.advance(std::chrono::milliseconds(100));
                m.updatePosition(FieldJob::receiverFix(fix, i), 2, 138, 100, false);
                m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
            }
            usPerFix[t] = (dCpuMicroseconds() - start) / static_cast<double>(end - begin);
            residentMb[t] = dResidentMb();
            heapMb[t] = dHeapInUseMb();
            appliedHa[t] = m.coveragePart().totalAppliedArea() / 10000.0;
            vertices[t] = dCoverageVertices(m);
        }
        poolAtEndMb = static_cast<double>(CompGeom::PMQT::BlockPool::bytesTaken()) / (1024.0 * 1024.0);
        poolIdleAtEndMb = static_cast<double>(CompGeom::PMQT::BlockPool::bytesIdle()) / (1024.0 * 1024.0);
        m.boomPart().resetSections();
        controller->closeAppliedRegions();
    }
    // The job's heap leaves out what the program held before the job started.
    std::printf("%zu fixes, %.1f ha applied, heap before the job %.1f MB\n"
                " tenth  us/fix  resident MB  heap MB  applied ha  vertices  job heap kB/ha  B/vertex\n",
                fixCount, m.coveragePart().totalAppliedArea() / 10000.0, heapBeforeMb);
    for (int t = 0; t < kTenths; ++t)
    {
        const double jobBytes = (heapMb[t] - heapBeforeMb) * 1024.0 * 1024.0;
        const double perHa = appliedHa[t] > 0.0 ? jobBytes / 1024.0 / appliedHa[t] : 0.0;
        const double perVertex = vertices[t] > 0.0 ? jobBytes / vertices[t] : 0.0;
        std::printf(" %5d  %6.1f  %11.1f  %7.1f  %10.1f  %8.0f  %14.1f  %8.0f\n", t + 1, usPerFix[t], residentMb[t],
                    heapMb[t], appliedHa[t], vertices[t], perHa, perVertex);
    }
    std::printf("at the day's end, before the job is closed: block pool %.1f MB, of it idle %.1f MB\n",
                poolAtEndMb, poolIdleAtEndMb);
    // The peak over the whole program, its start included: what the console's own process would
    // need at most for a day this size.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const double peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    const struct mallinfo2 info = ::mallinfo2();
    std::printf("resident before the job %.1f MB anonymous, %.1f MB files; after it %.1f MB and %.1f MB\n",
                anonBeforeMb, fileBeforeMb, dStatusMb("RssAnon:"), dStatusMb("RssFile:"));
    std::printf("peak resident %.1f MB, %.0f B/vertex over %.0f vertices; now: malloc in use %.1f MB, free in its "
                "arenas %.1f MB, block pool %.1f MB\n",
                peakBytes / (1024.0 * 1024.0), vertices.back() > 0.0 ? peakBytes / vertices.back() : 0.0,
                vertices.back(), static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0),
                static_cast<double>(info.fordblks) / (1024.0 * 1024.0),
                static_cast<double>(CompGeom::PMQT::BlockPool::bytesTaken()) / (1024.0 * 1024.0));
    // What the job added to the program's peak: the peak less the resident size before the job
    // (the program's code and libraries, the model and the settings).
    const double jobPeakBytes = peakBytes - (anonBeforeMb + fileBeforeMb) * 1024.0 * 1024.0;
    std::printf("of the peak, the job's %.1f MB, %.0f B/vertex; the program's before the job %.1f MB\n",
                jobPeakBytes / (1024.0 * 1024.0), vertices.back() > 0.0 ? jobPeakBytes / vertices.back() : 0.0,
                anonBeforeMb + fileBeforeMb);
    state.counters["job_peak_b_per_vertex"] = vertices.back() > 0.0 ? jobPeakBytes / vertices.back() : 0.0;
    state.counters["peak_resident_b_per_vertex"] = vertices.back() > 0.0 ? peakBytes / vertices.back() : 0.0;
    state.counters["fixes"] = static_cast<double>(fixCount);
    state.counters["us_per_fix_first"] = usPerFix.front();
    state.counters["us_per_fix_last"] = usPerFix.back();
    state.counters["resident_mb_first"] = residentMb.front();
    state.counters["resident_mb_last"] = residentMb.back();
    state.counters["heap_mb_first"] = heapMb.front();
    state.counters["heap_mb_last"] = heapMb.back();
}
} // namespace

int main(int argc, char** argv)
{
    Services::Root services; // outlives everything the program makes
    if (!BenchSupport::bInitialize(argc, argv, g_hectares, 1000.0))
        return 1;
    g_root = BenchSupport::strScratchRoot("jobday");
    if (g_root.empty())
        return 1;
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    const std::string name = "DayOfSpraying/ha:" + std::to_string(static_cast<int>(g_hectares));
    benchmark::RegisterBenchmark(name.c_str(), BM_DayOfSpraying)->Unit(benchmark::kSecond)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code e;
    fs::remove_all(g_root, e);
    return 0;
}
