// Starting a job and resuming one after a power cut, through the job data controller and the field
// application model, against the sizes of the applied-region files. The synthetic job
// (bench/FieldJob.h, 100 ha by default) is sprayed once with the controller appending every fifth
// fix, so the level files compact themselves as they grow. While it runs, the files are copied
// whenever they are the largest seen so far: the worst moment for a power cut, a key frame with the
// longest journal behind it. At the end the job is saved (one key frame per level).
//
// LoadKeyFrames times the job start from the saved job; ResumeAfterPowerCut the start from the
// copy of the worst moment, which replays the journal. Each start also rewrites every file as one
// key frame, as the console does. The counters give the bytes read.
//
// --job_ha=N changes the field.
#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsFile.h"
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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using FieldApplicationModel::Model;
using QuenmarkDataController::dataController;

namespace
{

double g_hectares = 100.0;

struct SPrepared
{
    std::string saved;   // the job after its save: key frames only
    std::string cut;     // the files at the worst moment for a power cut
    std::size_t savedBytes = 0;
    std::size_t cutBytes = 0;
    std::size_t cutJournalBytes = 0;
    std::size_t fixes = 0;
    double appliedM2 = 0.0;
};

std::string g_root;

std::size_t folderBytes(const std::string& folder, unsigned levels)
{
    std::size_t n = 0;
    for (unsigned i = 0; i < levels; ++i)
    {
        std::error_code e;
        const auto s = fs::file_size(AppliedRegions::AppliedRegionsFile::fileName(folder, i), e);
        n += e ? 0 : static_cast<std::size_t>(s);
    }
    return n;
}

void vCopyFolder(const std::string& from, const std::string& to)
{
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), fs::path(to) / entry.path().filename());
}

// Sprays the job once; done on first use.
const SPrepared& prepared()
{
    static SPrepared p = []
    {
        SPrepared out;
        const FieldJob::Job job = FieldJob::make(g_hectares);
        const std::vector<CGPSPosition> fixes = FieldJob::receiverFixes(job);
        out.fixes = fixes.size();
        Model& m = FieldApplicationModel::model();
        SvClock::ScopedFakeClock clock;
        FieldJob::vSetUpModel(job, true);

        const std::string live = g_root + "/live";
        out.saved = g_root + "/saved";
        out.cut = g_root + "/cut";
        fs::create_directories(live);
        auto* controller = dataController();
        const unsigned levels = controller->appliedCount();
        controller->setDataDirectory(QString::fromStdString(live));
        controller->clearAllData();
        controller->loadDataFiles();
        std::size_t worst = 0;
        for (std::size_t i = 0; i < fixes.size(); ++i)
        {
            clock.advance(std::chrono::milliseconds(100));
            m.updatePosition(fixes[i], 2, 138, 100, false);
            m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
            if ((i + 1) % 5 != 0)
                continue;
            // Copies only when the files passed the last copy by a tenth: the worst moment is
            // caught within that margin without copying at every append.
            const std::size_t bytes = folderBytes(live, levels);
            if (bytes > worst + worst / 10)
            {
                worst = bytes;
                vCopyFolder(live, out.cut);
                out.cutBytes = bytes;
                out.cutJournalBytes = 0;
                for (unsigned l = 0; l < levels; ++l)
                    out.cutJournalBytes += controller->appliedFile(l)->journalBytes();
            }
        }
        m.boomPart().resetSections();
        controller->saveBoundaryData();
        controller->closeAppliedRegions();
        out.appliedM2 = m.coveragePart().totalAppliedArea();
        vCopyFolder(live, out.saved);
        out.savedBytes = folderBytes(out.saved, levels);
        std::printf("%zu fixes, %.1f ha applied; saved %zu bytes, worst moment %zu bytes (%zu of journal)\n",
                    out.fixes, out.appliedM2 / 10000.0, out.savedBytes, out.cutBytes, out.cutJournalBytes);
        return out;
    }();
    return p;
}

void vStart(benchmark::State& state, const std::string& from, std::size_t bytes)
{
    const SPrepared& p = prepared();
    const std::string job = g_root + "/job";
    auto* controller = dataController();
    for (auto _ : state)
    {
        state.PauseTiming();
        vCopyFolder(from, job);
        controller->setDataDirectory(QString::fromStdString(job));
        controller->clearAllData();
        state.ResumeTiming();
        if (!controller->loadDataFiles())
            state.SkipWithError("the job did not load");
        benchmark::DoNotOptimize(FieldApplicationModel::model().coveragePart().totalAppliedArea());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["fixes"] = static_cast<double>(p.fixes);
    state.counters["applied_ha"] = FieldApplicationModel::model().coveragePart().totalAppliedArea() / 10000.0;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void BM_LoadKeyFrames(benchmark::State& state)
{
    vStart(state, prepared().saved, prepared().savedBytes);
}

void BM_ResumeAfterPowerCut(benchmark::State& state)
{
    vStart(state, prepared().cut, prepared().cutBytes);
    state.counters["journal_bytes"] = static_cast<double>(prepared().cutJournalBytes);
}

} // namespace

int main(int argc, char** argv)
{
    Services::Root services; // outlives everything the program makes
    if (!BenchSupport::bInitialize(argc, argv, g_hectares, 10000.0))
        return 1;
    g_root = BenchSupport::strScratchRoot("jobresume");
    if (g_root.empty())
        return 1;
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    const std::string suffix = "/ha:" + std::to_string(static_cast<int>(g_hectares));
    benchmark::RegisterBenchmark(("LoadKeyFrames" + suffix).c_str(), BM_LoadKeyFrames)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark(("ResumeAfterPowerCut" + suffix).c_str(), BM_ResumeAfterPowerCut)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code e;
    fs::remove_all(g_root, e);
    return 0;
}
