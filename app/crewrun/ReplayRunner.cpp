/*
 * Replays a recorded session without a window. RunReplay loads the recording, gives the engine a
 * clock that hands back the recorded readings, and restores the recorded store, screen, seed and
 * scene in the order RunPlay set them up. It then ticks the recorded number of frames, passing the
 * events due to Apply before each tick. Since time, input and random seed all come from the
 * recording, the steps before the first tick must stay in line with RunPlay's.
 */
#include "app/crewrun/ReplayRunner.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/RunEnd.h"
#include "app/crewrun/SessionRecording.h"
#include "app/crewrun/ShowcaseScene.h"
#include "app/crewrun/StartScene.h"
#include "platform/data/AssetCache.h"
#include "platform/input/Input.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/math/Random.h"
#include "platform/render/DebugOverlay.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Store.h"

namespace crewrun {
namespace {

// The store a replay starts from, in a file of its own that goes with the run.
class ScratchStore {
public:
    explicit ScratchStore(const platform::StoreValues& values) {
        std::error_code ec;
        // The process id in the name keeps replays running at the same time from sharing a file.
        path_ = (std::filesystem::temp_directory_path(ec) /
                 ("crewrun-replay-" + std::to_string(getpid()) + ".json"))
                    .string();
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before Store::Open is given the path.
        std::ofstream(path_, std::ios::trunc) << platform::StoreFormat::Serialize(values);
    }
    ~ScratchStore() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// As the recording's host handed the event over; the web host also traces presses and
// pauses, and those records read the clock too.
void Apply(platform::Engine& engine, const platform::HostEvent& e, bool web) {
    using platform::HostEvent;
    using platform::PointerAction;
    switch (e.kind) {
        case HostEvent::Kind::Pointer:
            if (web && e.pointer.action != PointerAction::Move) {
                platform::Trace::Emit(
                    "input", {{"action", e.pointer.action == PointerAction::Down ? "down" : "up"},
                              {"x", e.pointer.position.x},
                              {"y", e.pointer.position.y}});
            }
            platform::Input::PushPointer(e.pointer.action, e.pointer.position);
            break;
        case HostEvent::Kind::Pause:
        case HostEvent::Kind::Resume: {
            const bool paused = e.kind == HostEvent::Kind::Pause;
            if (web) platform::Trace::Emit("app", {{"paused", paused}});
            engine.AppPause(paused);
            break;
        }
        case HostEvent::Kind::Quit:
            // A quit event may find the engine already quitting from inside the game; AppQuit is
            // then not called a second time.
            if (!engine.IsQuitting()) engine.AppQuit();
            break;
        case HostEvent::Kind::Resize:
            engine.SetScreenSize(e.width, e.height);
            break;
        case HostEvent::Kind::None:
            break;
    }
}

}  // namespace

int RunReplay(const SimOptions& options) {
    using namespace platform;
    SessionRecording session;
    std::string error;
    if (!SessionRecording::LoadFile(options.replay, session, error)) {
        Console::Error("crewrun sim: " + error);
        return 1;
    }
    TraceGuard traceGuard;
    // Readings past the recorded ones (teardown) repeat the last.
    size_t next = 0;
    EngineConfig config;
    // Readings {0.0, 0.016, 0.033} come back as 0.0, 0.016, 0.033, 0.033 and so on, as the index
    // stops at the last. Indexing needs at least one reading, which Parse guarantees. `session`
    // and `next` are held by reference, so both are declared before the engine.
    config.clock = [&session, &next] {
        const double t = session.clock[next];
        if (next + 1 < session.clock.size()) ++next;
        return t;
    };
    auto engine = std::make_unique<Engine>(std::move(config));
    if (options.overlay) DebugOverlay::Enabled(true);
    const ScratchStore store(session.store);
    Store::Open(store.Path());
    engine->SetScreenSize(session.width, session.height);
    const auto& inset = session.safeArea;
    engine->SetSafeAreaInsets(inset[0], inset[1], inset[2], inset[3]);
    // Opened at the same point as in RunPlay, after store and screen are set and before seeding,
    // so that both traces start alike.
    if (!options.trace.empty() && !Trace::OpenFile(options.trace)) return 1;
    Random::Seed(session.seed);
    const std::string assets = options.assets.empty() ? DefaultAssetRoot() : options.assets;
    if (session.scene.empty()) {
        engine->System<AssetCache>().Root(assets);
        BuildShowcaseScene();
    } else if (!LoadStartScene(session.scene, assets)) {
        return 1;
    }
    size_t event = 0;
    for (uint64_t frame = 0; frame < session.frames && !engine->IsQuitting(); ++frame) {
        // An event carries the count of frames finished when it arrived, so one stamped 2 is
        // applied before the third tick. The index only moves forward, which relies on the events
        // being sorted by frame, as Parse requires.
        for (; event < session.events.size() && session.events[event].frame <= frame; ++event)
            Apply(*engine, session.events[event].event, session.host == "web");
        // A quit among the events just applied ends the run without another tick.
        if (engine->IsQuitting()) break;
        engine->Tick();
    }
    const TraceStamp last = QuitRun(*engine);
    engine.reset();
    EmitRunEnd(last);
    return 0;
}

}  // namespace crewrun
