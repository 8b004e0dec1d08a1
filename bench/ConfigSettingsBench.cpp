// Cost of the settings catalogue's first use (every registration and the first write of the
// default file) and of commitAll() with and without a pending change. Works in a fresh folder.
#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "QtConfig/SettingsManager.h"
#include "Tools/AppPaths.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
std::string g_root;

void vUseFreshRoot()
{
    if (!g_root.empty())
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "svbench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_root = pattern;
    setenv("SV_INSTALL_ROOT", g_root.c_str(), 1);
}

void BM_FirstUse(benchmark::State& state)
{
    vUseFreshRoot();
    for (auto _ : state)
    {
        ConfigSettings::AutoSteer::enable();
        ConfigSettings::commitAll();
    }
    const QFileInfo file(ConfigSettings::manager()->fileName());
    state.counters["keys"] = static_cast<double>(ConfigSettings::settings().size());
    state.counters["bytes"] = static_cast<double>(file.size());
}
// The catalogue is built once per process, so first use can be measured only once.
BENCHMARK(BM_FirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CommitAllAfterOneChange(benchmark::State& state)
{
    vUseFreshRoot();
    ConfigSettings::SettingsValueRangeInt* volume = ConfigSettings::Console::speakerVolume();
    int v = 0;
    for (auto _ : state)
    {
        volume->setValue(v++ % 100);
        benchmark::DoNotOptimize(ConfigSettings::commitAll());
    }
    state.counters["keys"] = static_cast<double>(ConfigSettings::settings().size());
}
BENCHMARK(BM_CommitAllAfterOneChange)->Unit(benchmark::kMicrosecond);

void BM_CommitAllNothingPending(benchmark::State& state)
{
    vUseFreshRoot();
    ConfigSettings::commitAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(ConfigSettings::commitAll());
    state.counters["keys"] = static_cast<double>(ConfigSettings::settings().size());
}
BENCHMARK(BM_CommitAllNothingPending)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_root.empty())
        std::filesystem::remove_all(g_root);
    return 0;
}
