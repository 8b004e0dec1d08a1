// One map frame of the applied-region layer against the size of the applied area: every frame the
// layer cuts the visible coverage out of the store's unions, tesselates it and draws it, with no
// cache between frames. The job is the synthetic spraying job of bench/FieldJob.h (a 36 m boom at
// 10 Hz, headland lap, slanted pass ends, receiver noise), united fix by fix into a two-level store
// as the console does; then frames are drawn with GL ES 2 into an 800 x 600 pbuffer on Mesa, each
// timed to the end of drawing (glFinish):
//   WholeField  the plan view zoomed out over the whole job (cost follows the whole coverage);
//   CloseUp     the plan view zoomed in round the last fix (cost should stay flat);
//   Perspective the driving view from the last fix, looking along the last heading.
// Counters: the applied hectares, the fixes and the lines of the level-0 union.
//
// Jobs of 1, 3 and 10 ha by default; --job_ha=100 runs up to a 100 ha job (minutes to build).
#include "BenchSupport.h"
#include "FieldJob.h"

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "AgData/AppliedRegions.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "MapView/CMVLayerAppliedRegion.h"
#include "MapView/CMVRendererGL.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/CMVViewFRP.h"
#include "MapView/CMVViewRTP.h"
#include "MapView/EglHelper.h"
#include "MapView/IMVAppliedSource.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Store = AppliedRegions::AppliedRegions;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
const epsilonDoubleComparer kCmp(0.1);

class CStoreSource : public MapView::IMVAppliedSource
{
public:
    explicit CStoreSource(const Store& store) : m_store(store) {}
    unsigned LevelCount() const override { return m_store.count(); }
    const CompGeom::PolygonSetOps::UnionCollector& Level(unsigned i) const override { return m_store.applied(i); }
    const CompGeom::PMQT::Forest* Deferred() const override { return nullptr; }

private:
    const Store& m_store;
};

// A whole job united into the store, with the map origin and the last fix in map coordinates.
struct SJob
{
    explicit SJob(double hectares)
        : job(FieldJob::make(hectares)), boom(0.0, FieldJob::kBoom, FieldJob::kSections, 0.0),
          store(&delay, &boom, &kCmp, 2, false)
    {
        // The console's road: the path maker sweeps the boom from fix to fix, the union takes it.
        for (const FieldJob::Fix& f : job.fixes)
            store.newPosition(f.p, f.heading, SwathManager::SectionsStatus(f.sections));
        store.vFlushPath();
        originX = std::trunc(FieldJob::kOrigin.x / 100) * 100;
        originY = std::trunc(FieldJob::kOrigin.y / 100) * 100;
    }
    FieldJob::Job job;
    AppliedPaths::NoDelay delay;
    AppliedPaths::StraightBoom boom;
    Store store;
    double originX = 0, originY = 0;
};

// Built on first use, dropped before the program's statics go.
std::map<double, std::unique_ptr<SJob>> g_jobs;

SJob& jobOf(double hectares)
{
    auto& j = g_jobs[hectares];
    if (!j)
    {
        // The union reports rewinds on the console stream; keep the run's output to the table.
        static std::ostringstream s_console;
        CompGeom::PolygonSetOps::Debug::setConsoleStream(&s_console);
        j = std::make_unique<SJob>(hectares);
    }
    return *j;
}

enum class EView
{
    WholeField,
    CloseUp,
    Perspective
};

void BM_MapFrame(benchmark::State& state, double hectares, EView kind)
{
    SJob& job = jobOf(hectares);
    if (!EglHelper::initPbuffer(EglHelper::R8G8B8A8D0, kWidth, kHeight))
    {
        state.SkipWithError("no EGL pbuffer");
        return;
    }
    glViewport(0, 0, kWidth, kHeight);
    MapView::CMVRendererGL* gl = MapView::CMVRendererGL::Instance();
    gl->Initialize();

    CStoreSource source(job.store);
    MapView::CMVSceneEx scene;
    auto owned = std::make_unique<MapView::CMVLayerAppliedRegion>(MapView::CMVLayerAppliedRegion::DefaultMask,
                                                                  MapView::CMVLayerAppliedRegion::LayerId());
    MapView::CMVLayerAppliedRegion* layer = owned.get();
    scene.AddLayer(std::move(owned));
    scene.SetOrigin(job.originX, job.originY);
    layer->SetAppliedSource(&source);

    const auto box = job.store.region(0);
    scene.SetExtents(static_cast<float>(box.minX - job.originX), static_cast<float>(box.minY - job.originY),
                     static_cast<float>(box.maxX - job.originX), static_cast<float>(box.maxY - job.originY));
    scene.SetSprayWidth(static_cast<float>(FieldJob::kBoom));
    const FieldJob::Fix& last = job.job.fixes.back();
    const float px = static_cast<float>(last.p.x - job.originX);
    const float py = static_cast<float>(last.p.y - job.originY);
    scene.SetPosition(px, py);
    scene.SetVelocity(3, static_cast<float>(last.heading));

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
            plan->SetCentre(px, py);
        plan->SetZoomLevel(kind == EView::WholeField ? 1.0f : 0.0f);
        view = std::move(plan);
    }
    scene.SetView(view.get());
    view->SetSize(kWidth, kHeight);
    view->Update();

    const float background[3] = {0, 0, 0};
    // The first frame after Initialize also compiles the program: leave it out.
    gl->Clear(background);
    layer->Render(view.get(), gl);
    gl->Finish();
    for (auto _ : state)
    {
        gl->Clear(background);
        layer->Render(view.get(), gl);
        gl->Finish();
    }
    scene.SetView(nullptr);
    gl->Release();
    EglHelper::releaseFrame();

    state.counters["ha"] = job.store.appliedArea(0) / 10000.0;
    state.counters["fixes"] = static_cast<double>(job.job.fixes.size());
    state.counters["union_lines"] = static_cast<double>(job.store.applied(0).tree()->lineCount());
}
} // namespace

int main(int argc, char** argv)
{
    // Mesa's driver stays loaded to the end, so its allocations stay reachable for the leak checker.
    for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    double hectares = 10.0;
    if (!BenchSupport::bInitialize(argc, argv, hectares, 1000.0))
        return 1;
    std::vector<double> sizes;
    for (double ha : {1.0, 3.0, 10.0, 30.0, 100.0, 300.0, 1000.0})
        if (ha <= hectares)
            sizes.push_back(ha);
    if (sizes.back() != hectares)
        sizes.push_back(hectares);
    const std::pair<const char*, EView> views[] = {
        {"WholeField", EView::WholeField}, {"CloseUp", EView::CloseUp}, {"Perspective", EView::Perspective}};
    for (const auto& [label, kind] : views)
        for (double ha : sizes)
        {
            const std::string name = std::string("MapFrame/") + label + "/ha:" + std::to_string(static_cast<int>(ha));
            benchmark::RegisterBenchmark(name.c_str(), BM_MapFrame, ha, kind)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_jobs.clear();
    return 0;
}
