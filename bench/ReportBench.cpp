// The report program's work on a large job: the synthetic job of bench/FieldJob.h (100 ha by
// default) is sprayed once through the field application model and saved as a job folder; then
// each iteration makes the PDF report of that folder as dravel does (the job read back, report.pdf
// written) and, apart, writes the PDF from the saved job already read. The counters give the applied
// area, the coverage file's bytes and the PDF's bytes.
//
// --job_ha=N changes the field.
#include "AgData/AppliedRegions.h"
#include "Guidance/CGuidance.h"
#include "Jobs/JobInfo.h"
#include "Jobs/QMDataController.h"
#include "Jobs/SavedJob.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Reports/PdfReportGenerator.h"
#include "Reports/ReportDriver.h"
#include "Tools/SvClock.h"

#include "BenchSupport.h"
#include "FieldJob.h"
#include "FieldJobModel.h"
#include "Tools/ServiceRoot.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using FieldApplicationModel::Model;

namespace
{

double g_hectares = 100.0;
std::string g_root;

struct SPrepared
{
    std::string job;
    std::size_t fixes = 0;
    double appliedM2 = 0.0;
    std::size_t coverageBytes = 0;
};

// Sprays and saves the job once.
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
        FieldJob::vSetUpModel(job, false);

        out.job = g_root + "/Job0";
        fs::create_directories(out.job);
        auto* controller = QuenmarkDataController::dataController();
        controller->setDataDirectory(QString::fromStdString(out.job));
        controller->clearAllData();
        controller->loadDataFiles();
        for (std::size_t i = 0; i < fixes.size(); ++i)
        {
            clock.advance(std::chrono::milliseconds(100));
            m.updatePosition(fixes[i], 2, 138, 100, false);
            m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
        }
        m.boomPart().resetSections();
        controller->saveAllDataFiles();
        controller->closeAppliedRegions();
        out.appliedM2 = m.coveragePart().totalAppliedArea();

        JobInfoXml record;
        record.setJobName("Bench");
        record.setAppliedArea(out.appliedM2);
        record.setSprayWidth(FieldJob::kBoom);
        record.setStartDateTime(QDateTime(QDate(2024, 6, 12), QTime(8, 0)));
        record.setStopDateTime(QDateTime(QDate(2024, 6, 12), QTime(8, 0)).addSecs(static_cast<int>(fixes.size() / 10)));
        record.setAccumAppliedTime(static_cast<unsigned>(fixes.size() * 100));
        record.setAccumActiveTime(static_cast<unsigned>(fixes.size() * 100));
        QFile file(QString::fromStdString(out.job + "/Job.info"));
        record.write(&file);
        for (const auto& entry : fs::directory_iterator(out.job))
            if (entry.path().extension() == ".ard")
                out.coverageBytes += static_cast<std::size_t>(entry.file_size());
        std::printf("%zu fixes, %.1f ha applied; coverage files %zu bytes\n", out.fixes, out.appliedM2 / 10000.0,
                    out.coverageBytes);
        return out;
    }();
    return p;
}

void vCounters(benchmark::State& state, const std::string& pdf)
{
    std::error_code e;
    const auto bytes = fs::file_size(pdf, e);
    state.counters["applied_ha"] = prepared().appliedM2 / 10000.0;
    state.counters["coverage_bytes"] = static_cast<double>(prepared().coverageBytes);
    state.counters["pdf_bytes"] = e ? 0.0 : static_cast<double>(bytes);
}

// What one dravel run does after its command line: the job read, the PDF written.
void BM_JobFolderToPdf(benchmark::State& state)
{
    const SPrepared& p = prepared();
    const std::string out = g_root + "/out";
    for (auto _ : state)
    {
        if (!TalvikReports::makeReports(QString::fromStdString(p.job), QString::fromStdString(out), TalvikReports::A4,
                                        true, true, false, false))
            state.SkipWithError("no report");
    }
    vCounters(state, out + "/report.pdf");
}

// The PDF alone, from the job as read.
void BM_WritePdf(benchmark::State& state)
{
    const std::string out = g_root + "/out2";
    fs::create_directories(out);
    SavedJob job;
    const QString folder = QString::fromStdString(prepared().job);
    if (!job.loadRecord(folder) || !job.loadData(folder))
        state.SkipWithError("job not read");
    for (auto _ : state)
    {
        TalvikReports::PdfReportGenerator generator;
        if (!generator.generate(QString::fromStdString(out), job, TalvikReports::A4, true))
            state.SkipWithError("no report");
    }
    vCounters(state, out + "/report.pdf");
}

} // namespace

int main(int argc, char** argv)
{
    Services::Root services; // outlives everything the program makes
    if (!BenchSupport::bInitialize(argc, argv, g_hectares, 10000.0))
        return 1;
    g_root = BenchSupport::strScratchRoot("reportbench");
    if (g_root.empty())
        return 1;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const std::string suffix = "/ha:" + std::to_string(static_cast<int>(g_hectares));
    benchmark::RegisterBenchmark(("JobFolderToPdf" + suffix).c_str(), BM_JobFolderToPdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(("WritePdf" + suffix).c_str(), BM_WritePdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_root);
    return 0;
}
