#include "app/crewrun/SimRunner.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/RunEnd.h"
#include "app/crewrun/StartScene.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/PointerScript.h"
#include "platform/input/PointerScriptPlayer.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/math/Random.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Screen.h"
#include "platform/storage/Store.h"

namespace crewrun {

int RunSim(const SimOptions& options) {
    using namespace platform;
    TraceGuard traceGuard;
    if (!options.trace.empty() && !Trace::OpenFile(options.trace)) return 1;

    // Real time follows the simulated frames, so traces repeat run after run.
    double clock = 0.0;
    EngineConfig config;
    config.clock = [&clock] { return clock; };
    auto engine = std::make_unique<Engine>(std::move(config));
    if (options.overlay) DebugOverlay::Enabled(true);

    Random::Seed(options.seed);
    Screen::SetSize(options.width, options.height);
    const auto& inset = options.safeArea;
    Screen::SetSafeAreaInsets(inset[0], inset[1], inset[2], inset[3]);
    if (!options.store.empty()) Store::Open(options.store);

    PointerScript script;
    if (!options.input.empty()) {
        std::string error;
        if (!PointerScript::LoadFile(options.input, options.width, options.height, script, error)) {
            Console::Error(error);
            return 1;
        }
    }
    PointerScriptPlayer player(std::move(script));

    // Screenshots draw off screen, only on the frames they ask for: drawing never changes
    // what the simulation does, so the run stays the same with or without them.
    std::unique_ptr<HeadlessHost> host;
    std::vector<SimScreenshot> shots = options.screenshots;
    std::stable_sort(shots.begin(), shots.end(),
                     [](const SimScreenshot& a, const SimScreenshot& b) { return a.at < b.at; });
    if (!shots.empty()) {
        std::string error;
        host = HeadlessHost::Create(*engine, options.width, options.height, error);
        if (!host) {
            Console::Error("crewrun sim: --screenshot needs an off-screen OpenGL context: " +
                           error);
            return 1;
        }
        host->Renderer().AutoRender(false);
    }
    size_t nextShot = 0;
    bool shotsOk = true;
    auto takeDue = [&](double reached, bool all) {
        while (nextShot < shots.size() && (all || shots[nextShot].at <= reached + 1e-9)) {
            const SimScreenshot& s = shots[nextShot++];
            if (!host->Renderer().RenderFrame() || !host->Renderer().SaveScreenshot(s.file)) {
                shotsOk = false;
            }
        }
    };

    const std::string assets = options.assets.empty() ? DefaultAssetRoot() : options.assets;
    if (!LoadStartScene(options.scene, assets)) return 1;

    const double dt = options.FrameSeconds();
    const int64_t frames = options.FrameCount();
    for (int64_t k = 1; k <= frames && !engine->IsQuitting(); ++k) {
        const double reached = double(k) * dt;
        player.Advance(reached);
        clock = reached;
        engine->Frame(dt);
        if (host) takeDue(reached, false);
    }
    // A run that ends early (quit, --frames 0) still writes what was asked for.
    if (host) takeDue(0.0, true);
    // A scene the run asked for later (the next level) that failed to load fails the run.
    const bool loadsOk = engine->System<SceneManager>().FailedLoadCount() == 0;
    const TraceStamp last = QuitRun(*engine);
    host.reset();
    engine.reset();
    EmitRunEnd(last);
    return shotsOk && loadsOk ? 0 : 1;
}

}  // namespace crewrun
