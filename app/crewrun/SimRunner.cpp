#include "app/crewrun/SimRunner.h"

#include <memory>
#include <string>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/StartScene.h"
#include "platform/input/PointerScript.h"
#include "platform/input/PointerScriptPlayer.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/math/Random.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/storage/Store.h"

namespace crewrun {
namespace {

// Closes the trace after the engine is gone, so teardown records still get written.
struct TraceGuard {
    ~TraceGuard() { platform::Trace::Close(); }
};

}  // namespace

int RunSim(const SimOptions& options) {
    using namespace platform;
    TraceGuard traceGuard;
    if (!options.trace.empty() && !Trace::OpenFile(options.trace)) return 1;

    // Real time follows the simulated frames, so traces repeat run after run.
    double clock = 0.0;
    EngineConfig config;
    config.clock = [&clock] { return clock; };
    auto engine = std::make_unique<Engine>(std::move(config));

    Random::Seed(options.seed);
    Screen::SetSize(options.width, options.height);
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

    const std::string assets = options.assets.empty() ? DefaultAssetRoot() : options.assets;
    if (!LoadStartScene(options.scene, assets)) return 1;

    const double dt = options.FrameSeconds();
    const int64_t frames = options.FrameCount();
    for (int64_t k = 1; k <= frames && !engine->IsQuitting(); ++k) {
        const double reached = double(k) * dt;
        player.Advance(reached);
        clock = reached;
        engine->Frame(dt);
    }
    if (!engine->IsQuitting()) engine->AppQuit();
    engine.reset();
    return 0;
}

}  // namespace crewrun
