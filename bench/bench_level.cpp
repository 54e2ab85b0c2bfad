// One whole level played headless, as `crewrun bot --level N` plays it: a fresh engine, the
// start-up scene and the level through the real loaders, the autopilot dragging the pointer
// frame by frame at 60 fps until the level has ended and the next scene is up. No rendering.
// Counter: realtime_factor, game seconds simulated per wall second (loading included).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/BotPilot.h"
#include "app/crewrun/BotProving.h"
#include "app/crewrun/LevelGenerate.h"
#include "app/crewrun/StartScene.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/math/Random.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/storage/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"

namespace {

// Plays level `level` (one-based) once; the game seconds it took, or a negative value after
// the reason went into `error`.
double PlayLevel(const std::string& assets, const std::vector<std::string>& levels, int level,
                 std::string& error) {
    using namespace platform;
    constexpr int kWidth = 1080, kHeight = 1920;
    double clock = 0.0;
    EngineConfig config;
    config.clock = [&clock] { return clock; };
    auto engine = std::make_unique<Engine>(std::move(config));
    Random::Seed(1);
    Screen::SetSize(kWidth, kHeight);
    Store::SetInt("level_progress", level - 1);
    Store::SetInt("KUILevel", level);
    crewrun::BotPilot pilot(assets, levels, crewrun::BotMode::Win, kWidth, kHeight,
                            &crewrun::FindContinueButton);
    Trace::SetSink([&pilot](std::string_view line) { pilot.Record(line); });
    double played = -1.0;
    if (!crewrun::LoadStartScene("Start", assets)) {
        error = "the start-up scene did not load";
    } else {
        const double dt = 1.0 / 60.0;
        for (int64_t k = 1; !engine->IsQuitting(); ++k) {
            const double now = double(k) * dt;
            pilot.Frame(now);
            clock = now;
            engine->Frame(dt);
            if (!pilot.Ok()) {
                error = pilot.Error();
                break;
            }
            if (!pilot.Results().empty() && pilot.LevelsEntered() > 1 &&
                now > pilot.LastContinue() + 1.0) {
                if (!pilot.Results().front().won) error = "the autopilot lost the level";
                played = now;
                break;
            }
            if (now > 240.0) {
                error = "the level did not end within 240 s of game time";
                break;
            }
        }
    }
    Trace::SetSink({});
    if (!engine->IsQuitting()) engine->AppQuit();
    engine.reset();
    return error.empty() ? played : -1.0;
}

void WholeLevel(benchmark::State& state) {
    // A log line or two a run would bury the table.
    platform::Console::SetTerminalEnabled(false);
    const std::string assets = crewrun::DefaultAssetRoot();
    std::vector<std::string> levels;
    std::string setError;
    if (!crewrun::ReadLevelSet(assets, levels, setError)) {
        state.SkipWithError(setError.c_str());
        return;
    }
    const int level = int(state.range(0));
    if (level > int(levels.size())) {
        state.SkipWithError("the level set is shorter");
        return;
    }
    state.SetLabel(levels[size_t(level - 1)]);
    double gameSeconds = 0.0;
    for (auto _ : state) {
        std::string error;
        const double played = PlayLevel(assets, levels, level, error);
        if (played < 0.0) {
            state.SkipWithError(error.c_str());
            return;
        }
        gameSeconds += played;
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}

// The difficulty report as `crewrun bot --all --skill casual --runs 20 --jobs J` makes it:
// every level 20 times on J child processes. Counters: plays per wall second and game
// seconds per wall second over all processes.
void CasualReport(benchmark::State& state) {
    crewrun::DifficultyRequest request;
    request.assets = crewrun::DefaultAssetRoot();
    request.skill = "casual";
    request.runs = 20;
    request.jobs = int(state.range(0));
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    request.program = (self.parent_path() / "crewrun").string();
    if (ec || !std::filesystem::exists(request.program)) {
        state.SkipWithError("no crewrun beside the benchmark");
        return;
    }
    double plays = 0.0;
    for (auto _ : state) {
        std::vector<crewrun::LevelDifficulty> rows;
        std::string error;
        if (!crewrun::MeasureDifficulty(request, rows, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (const auto& r : rows)
            plays += r.runs;
    }
    state.counters["plays_per_s"] = benchmark::Counter(plays, benchmark::Counter::kIsRate);
}

// `crewrun levels --generate --count 20 --jobs J`: composing and proving 20 levels (each
// 1 expert and 20 casual plays). Counter: levels made per wall second.
void GenerateLevels(benchmark::State& state) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    crewrun::GenerateOptions o;
    o.program = (self.parent_path() / "crewrun").string();
    if (ec || !std::filesystem::exists(o.program)) {
        state.SkipWithError("no crewrun beside the benchmark");
        return;
    }
    o.count = 20;
    o.jobs = int(state.range(0));
    o.assets = crewrun::DefaultAssetRoot();
    const auto out = std::filesystem::temp_directory_path(ec) / "bench-generate";
    o.out = out.string();
    double made = 0.0;
    for (auto _ : state) {
        std::ostringstream log, err;
        if (crewrun::GenerateLevels(o, log, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        made += o.count;
    }
    std::filesystem::remove_all(out, ec);
    state.counters["levels_per_s"] = benchmark::Counter(made, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(WholeLevel)->DenseRange(1, 12)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CasualReport)
    ->Arg(1)
    ->Arg(int(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK(GenerateLevels)
    ->Arg(1)
    ->Arg(int(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_MAIN();
