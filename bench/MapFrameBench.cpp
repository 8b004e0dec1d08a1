// Whole map frames of a job recorded the way the console records one. The synthetic job of
// bench/FieldJob.h (100 ha by default) is sprayed through the field application model with the
// sections' switching delays, the data controller keeping the job, the field boundary marked on the
// headland lap, the console's map scene (every layer) following the model; the last fixes are held
// back. Frames of that scene are drawn with GL ES 2 into an 800 x 600 pbuffer on Mesa, each timed
// from the view's update to the end of drawing (glFinish), in three cameras:
//   WholeField  the plan view zoomed out over the whole job;
//   CloseUp     the plan view zoomed in round the last fix;
//   Perspective the driving view from the last fix, looking along the last heading (it follows
//               the vehicle, so every fix moves it).
// and three kinds of frame:
//   Recut       the applied layer drops what it kept before every frame: it cuts and tesselates
//               the whole visible coverage every time, as it did before it kept anything;
//   Still       nothing changed since the last frame;
//   AfterFix    one held-back fix is handled before each frame (not timed): a little coverage more;
//   AfterFixes  five of them before each frame, as when frames come less often than fixes.
// Each prints wall and thread processor time per frame; llvmpipe rasterises on threads of its own,
// which the thread time leaves out. The closing table gives each kind's ratio to Recut, the same
// camera in the same run. Counters: applied hectares, fixes, lines of the level-0 and level-1 unions,
// and the applied layer's tiles cut per frame (the levels are cut in tiles, and a tile again only
// when lines came or went near it).
//
// --job_ha=N changes the field (1 to 1000); --frames=N (up to 1000) times N frames of each kind, so that a run
// under callgrind (--toggle-collect='*timedFrame*') counts the instructions of N frames alone.
#include "AgData/AppliedRegions.h"
#include "Guidance/CGuidance.h"
#include "Jobs/QMDataController.h"
#include "MapBinding/MapViewDriver.h"
#include "MapView/CMVLayerAppliedRegion.h"
#include "MapView/CMVRendererGL.h"
#include "MapView/CMVViewFRP.h"
#include "MapView/CMVViewRTP.h"
#include "MapView/EglHelper.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"
#include "Tools/SvClock.h"

#include "BenchSupport.h"
#include "FieldJob.h"
#include "FieldJobModel.h"
#include "Tools/ServiceRoot.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using FieldApplicationModel::Model;

namespace
{
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Fixes held back for the AfterFix and AfterFixes frames: more than a default run of them takes.
constexpr std::size_t kHeldBack = 3000;

double g_hectares = 100.0;
long g_frames = 0; // 0: as many as the library wants
std::string g_root;

enum class EView
{
    WholeField,
    CloseUp,
    Perspective
};
enum class EFrame
{
    Recut,
    Still,
    AfterFix,
    AfterFixes
};

// The recorded job, sprayed once; AfterFix frames go on with the held-back fixes.
struct SJob
{
    FieldJob::Job job;
    std::vector<CGPSPosition> fixes;
    std::size_t next = 0;
    std::unique_ptr<SvClock::ScopedFakeClock> clock;
    bool boundary = false;

    void handle(std::size_t i)
    {
        Model& m = FieldApplicationModel::model();
        clock->advance(std::chrono::milliseconds(100));
        m.updatePosition(fixes[i], 2, 138, 100, false);
        m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
    }
};

SJob* g_job = nullptr;

SJob& job()
{
    if (g_job)
        return *g_job;
    static SJob s_job;
    g_job = &s_job;
    s_job.job = FieldJob::make(g_hectares);
    s_job.fixes = FieldJob::receiverFixes(s_job.job);
    s_job.clock = std::make_unique<SvClock::ScopedFakeClock>();
    Model& m = FieldApplicationModel::model();
    FieldJob::vSetUpModel(s_job.job, true);
    MapView::Driver::instance();

    const std::string folder = g_root + "/Job0";
    fs::create_directories(folder);
    auto* controller = QuenmarkDataController::dataController();
    controller->setDataDirectory(QString::fromStdString(folder));
    controller->clearAllData();
    if (!controller->loadDataFiles())
        std::fprintf(stderr, "the job did not load\n");
    MapView::Driver::instance().jobStateChanged(true);

    const std::size_t sprayed = s_job.fixes.size() > kHeldBack ? s_job.fixes.size() - kHeldBack : 0;
    // The operator marks the field's edge on the headland lap.
    m.boundariesPart().startBoundary(FieldApplicationModel::External, FieldApplicationModel::MarkAtGuidanceWidth, false,
                                     0.0);
    bool marking = true;
    for (std::size_t i = 0; i < sprayed; ++i)
    {
        s_job.handle(i);
        if (marking && s_job.job.fixes[i].phase != FieldJob::Fix::Headland)
        {
            m.boundariesPart().finishBoundary();
            marking = false;
        }
    }
    s_job.next = sprayed;
    s_job.boundary = m.boundariesPart().lastAddedBoundary() != 0;
    const AppliedRegions::AppliedRegions& store = m.coveragePart().appliedRegions();
    std::printf("%zu fixes sprayed, %.1f ha applied, field boundary %s; level-0 lines %u, level-1 lines %u\n", sprayed,
                m.coveragePart().totalAppliedArea() / 10000.0, s_job.boundary ? "marked" : "missing",
                store.applied(0).tree()->lineCount(), store.count() > 1 ? store.applied(1).tree()->lineCount() : 0U);
    return s_job;
}

struct SResult
{
    double wallMs = 0;
    double cpuMs = 0;
};
std::map<std::pair<int, int>, SResult> g_results;

// One timed frame, a function of its own per kind for instruction counts (the store of the kind
// keeps the linker from folding the three into one).
volatile int g_kind = 0;
template <EFrame K> [[gnu::noinline]] void timedFrame(const std::function<void()>& draw)
{
    g_kind = static_cast<int>(K);
    draw();
}

void BM_MapFrame(benchmark::State& state, EView kind, EFrame frame)
{
    SJob& j = job();
    MapView::Driver& scene = MapView::Driver::instance();
    if (!EglHelper::initPbuffer(EglHelper::R8G8B8A8D0, kWidth, kHeight))
    {
        state.SkipWithError("no EGL pbuffer");
        return;
    }
    MapView::CMVRendererGL* gl = MapView::CMVRendererGL::Instance();
    gl->Initialize();
    // The applied layer is the scene's first.
    auto* applied = dynamic_cast<MapView::CMVLayerAppliedRegion*>(scene.GetLayer(0));

    std::unique_ptr<MapView::CMVBaseView> view;
    if (kind == EView::Perspective)
        view = std::make_unique<MapView::CMVViewRTP>();
    else
    {
        auto plan = std::make_unique<MapView::CMVViewFRP>();
        plan->SetScene(&scene);
        if (kind == EView::WholeField)
            plan->SetCentre((scene.GetMinX() + scene.GetMaxX()) / 2, (scene.GetMinY() + scene.GetMaxY()) / 2);
        else
            plan->SetCentre(scene.GetPositionX(), scene.GetPositionY());
        plan->SetZoomLevel(kind == EView::WholeField ? 1.0f : 0.0f);
        view = std::move(plan);
    }
    scene.SetView(view.get());
    view->SetSize(kWidth, kHeight);

    const float background[3] = {0, 0, 0};
    const std::function<void()> draw = [&]
    {
        view->Update();
        scene.PrepareFrame();
        gl->Clear(background);
        glViewport(0, 0, kWidth, kHeight);
        scene.SetRenderer(gl);
        scene.Render();
        gl->Finish();
        scene.SetRenderer(nullptr);
    };
    // The first frame also compiles the program and fills what the layer keeps, and the plan view
    // settles on its first update, so the second cuts again: leave both out.
    draw();
    draw();
    double wall = 0, cpu = 0;
    long frames = 0;
    const std::size_t tilesBefore = applied ? applied->TilesCut() : 0;
    for (auto _ : state)
    {
        const int handled = frame == EFrame::AfterFix ? 1 : frame == EFrame::AfterFixes ? 5 : 0;
        for (int f = 0; f < handled && j.next < j.fixes.size(); ++f)
            j.handle(j.next++);
        if (frame == EFrame::Recut && applied)
            applied->Reset();
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = BenchSupport::dThreadMicros();
        if (frame == EFrame::Recut)
            timedFrame<EFrame::Recut>(draw);
        else if (frame == EFrame::Still)
            timedFrame<EFrame::Still>(draw);
        else if (frame == EFrame::AfterFix)
            timedFrame<EFrame::AfterFix>(draw);
        else
            timedFrame<EFrame::AfterFixes>(draw);
        const double c = BenchSupport::dThreadMicros() - c0;
        const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        state.SetIterationTime(w);
        wall += w * 1e3;
        cpu += c / 1e3;
        ++frames;
    }
    scene.SetView(nullptr);
    gl->Release();
    EglHelper::releaseFrame();

    const Model& m = FieldApplicationModel::model();
    const AppliedRegions::AppliedRegions& store = m.coveragePart().appliedRegions();
    if (frames > 0)
    {
        state.counters["wall_ms"] = wall / static_cast<double>(frames);
        state.counters["cpu_ms"] = cpu / static_cast<double>(frames);
        if (applied)
            state.counters["tiles"] =
                static_cast<double>(applied->TilesCut() - tilesBefore) / static_cast<double>(frames);
        g_results[{static_cast<int>(kind), static_cast<int>(frame)}] = {wall / static_cast<double>(frames),
                                                                         cpu / static_cast<double>(frames)};
    }
    state.counters["ha"] = m.coveragePart().totalAppliedArea() / 10000.0;
    state.counters["fixes"] = static_cast<double>(j.next);
    state.counters["lines0"] = static_cast<double>(store.applied(0).tree()->lineCount());
    state.counters["lines1"] = store.count() > 1 ? static_cast<double>(store.applied(1).tree()->lineCount()) : 0.0;
}
} // namespace

int main(int argc, char** argv)
{
    Services::Root services; // outlives everything the program makes
    // Mesa's driver stays loaded to the end, so its allocations stay reachable for the leak checker.
    for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    const auto frameCount = [](const char* arg)
    {
        if (std::strncmp(arg, "--frames=", 9) != 0)
            return false;
        g_frames = std::atol(arg + 9);
        return true;
    };
    if (!BenchSupport::bInitialize(argc, argv, g_hectares, 1000.0, frameCount) || g_frames < 0 || g_frames > 1000)
        return 1;
    g_root = BenchSupport::strScratchRoot("mapframe");
    if (g_root.empty())
        return 1;
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    MapView::Driver::SetOptions({true, MapView::CMVLayerAppliedRegion::DefaultMask});

    const std::pair<const char*, EView> views[] = {
        {"WholeField", EView::WholeField}, {"CloseUp", EView::CloseUp}, {"Perspective", EView::Perspective}};
    const std::pair<const char*, EFrame> frames[] = {{"Recut", EFrame::Recut},
                                                      {"Still", EFrame::Still},
                                                      {"AfterFix", EFrame::AfterFix},
                                                      {"AfterFixes", EFrame::AfterFixes}};
    const std::string ha = "/ha:" + std::to_string(static_cast<int>(g_hectares));
    for (const auto& [label, kind] : views)
        for (const auto& [frameLabel, frame] : frames)
        {
            const std::string name = std::string("MapFrame/") + label + "/" + frameLabel + ha;
            auto* b = benchmark::RegisterBenchmark(name.c_str(), BM_MapFrame, kind, frame)
                          ->UseManualTime()
                          ->Unit(benchmark::kMillisecond);
            // Each AfterFix frame takes a held-back fix, each AfterFixes frame five.
            if (g_frames > 0)
                b->Iterations(g_frames);
            else if (frame == EFrame::AfterFix)
                b->Iterations(200);
            else if (frame == EFrame::AfterFixes)
                b->Iterations(100);
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nper frame, ms: wall / thread CPU, and the ratio of thread CPU to Recut\n");
    for (const auto& [label, kind] : views)
    {
        const auto recut = g_results.find({static_cast<int>(kind), static_cast<int>(EFrame::Recut)});
        std::printf("%-12s", label);
        for (const auto& [frameLabel, frame] : frames)
        {
            const auto r = g_results.find({static_cast<int>(kind), static_cast<int>(frame)});
            if (r == g_results.end())
                continue;
            const double ratio =
                recut != g_results.end() && recut->second.cpuMs > 0 ? r->second.cpuMs / recut->second.cpuMs : 0.0;
            std::printf("  %s %6.2f / %6.2f (x%.2f)", frameLabel, r->second.wallMs, r->second.cpuMs, ratio);
        }
        std::printf("\n");
    }
    std::error_code e;
    fs::remove_all(g_root, e);
    return 0;
}
