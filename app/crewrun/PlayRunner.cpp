#include "app/crewrun/PlayRunner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/HotReload.h"
#include "app/crewrun/Inspector.h"
#include "app/crewrun/RunEnd.h"
#include "app/crewrun/SessionRecording.h"
#include "app/crewrun/ShowcaseScene.h"
#include "app/crewrun/StartScene.h"
#include "app/crewrun/StartupClock.h"
#include "platform/data/AssetCache.h"
#include "platform/file/RegularFile.h"
#include "platform/host/WindowHost.h"
#include "platform/log/Console.h"
#include "platform/math/Random.h"
#include "platform/render/DebugOverlay.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Store.h"

namespace crewrun {
namespace {

double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What the store file holds before the session; a file the store will refuse starts empty.
platform::StoreValues StoreBefore(const std::string& path) {
    platform::StoreValues values;
    std::string text, error;
    if (path.empty() ||
        !platform::RegularFile::Read(path, platform::StoreFormat::kMaxFileBytes, text, error) ||
        !platform::StoreFormat::Parse(text, values, error)) {
        values.clear();
    }
    return values;
}

bool WriteRecording(const std::string& path, const SessionRecording& recording) {
    std::string error;
    std::FILE* file = platform::RegularFile::OpenForWriting(path, error);
    if (!file) {
        platform::Console::Error("crewrun play: cannot write the recording '" + path + "' (" +
                                 error + ")");
        return false;
    }
    const std::string text = recording.ToJson();
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !ok) {
        platform::Console::Error("crewrun play: cannot write the recording '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace

int RunPlay(const PlayOptions& options, std::ostream& out) {
    using namespace platform;
    const double atRun = StartupClock::SinceProgramStart();
    TraceGuard traceGuard;
    const bool recording = !options.record.empty();
    SessionRecording session;
    EngineConfig config;
    if (recording) {
        // Every reading is kept: frame lengths and the trace's real times alike.
        config.clock = [&session] {
            session.clock.push_back(MonotonicSeconds());
            return session.clock.back();
        };
    }
    auto engine = std::make_unique<Engine>(std::move(config));
    if (options.overlay) DebugOverlay::Enabled(true);
    // Playing keeps progress between launches, in the player's store unless told otherwise.
    const std::string storePath = options.store.empty() ? Store::DefaultPath() : options.store;
    if (recording) session.store = StoreBefore(storePath);
    Store::Open(storePath);
    WindowHost::Options window;
    window.width = options.width;
    window.height = options.height;
    window.samples = options.samples;
    std::string error;
    auto host = WindowHost::Create(*engine, window, error);
    if (!host) {
        Console::Error("crewrun play: cannot open a window: " + error);
        return kNoWindowExit;  // scripts/play then plays headless
    }
    const auto& inset = options.safeArea;
    engine->SetSafeAreaInsets(inset[0], inset[1], inset[2], inset[3]);
    if (recording) {
        host->OnEvent([&session, &engine](const HostEvent& e) {
            SessionRecording::Event event{engine->FrameCount(), e};
            if (e.kind == HostEvent::Kind::Resize) {
                event.event.width = engine->ScreenWidth();
                event.event.height = engine->ScreenHeight();
            }
            session.events.push_back(event);
        });
    }
    // Goes before the host: it hangs its drawing and event hooks on it.
    auto inspector = std::make_unique<Inspector>(*engine, *host);
    const double atWindow = StartupClock::SinceProgramStart();
    // The trace starts where a replay's does: seeded, sized, the scene about to load. The
    // window's own clock readings until here have no counterpart in a replay.
    if (recording) session.clock.resize(1);
    if (!options.trace.empty() && !Trace::OpenFile(options.trace)) return 1;
    Random::Seed(options.seed);
    session.seed = options.seed;
    session.safeArea = options.safeArea;
    session.scene = options.scene;
    session.width = engine->ScreenWidth();
    session.height = engine->ScreenHeight();
    const std::string assets = options.assets.empty() ? DefaultAssetRoot() : options.assets;
    if (options.scene.empty()) {
        engine->System<AssetCache>().Root(assets);
        BuildShowcaseScene();
    } else if (!LoadStartScene(options.scene, assets)) {
        return 1;
    }
    const double atScene = StartupClock::SinceProgramStart();
    std::unique_ptr<HotReload> reload;
    if (options.watch) {
        const std::string levels =
            (std::filesystem::path(assets).parent_path() / "tools/levels/levels.json").string();
        reload = std::make_unique<HotReload>(assets, levels, *inspector);
    }
    bool first = true;
    session.frames = uint64_t(host->Run(options.frames > 0 ? options.frames : -1, [&] {
        if (reload) reload->AfterFrame();
        if (!first) return;
        first = false;
        if (options.startupTime) {
            const double now = StartupClock::SinceProgramStart();
            char line[320];
            std::snprintf(line, sizeof line,
                          "first frame presented %.1f ms after the process started (%.1f ms after "
                          "the program's own start: %.1f to main, %.1f window and context, %.1f "
                          "scene, %.1f first frame)\n",
                          StartupClock::SinceProcessStart(), now, atRun, atWindow - atRun,
                          atScene - atWindow, now - atScene);
            out << line << std::flush;
        }
    }));
    const TraceStamp last = QuitRun(*engine);
    reload.reset();
    inspector.reset();
    host.reset();
    engine.reset();
    EmitRunEnd(last);
    if (recording && !WriteRecording(options.record, session)) return 1;
    return 0;
}

}  // namespace crewrun
