/*
 * Runs one windowed play session from start to teardown. RunPlay makes the engine, store and
 * window, seeds the random numbers, loads the scene and lets the host run frames, with a per-frame
 * callback that drives hot reload and creates the inspector. When recording, a SessionRecorder
 * sits between the real clock and the engine and also hears the host's events; its text is written
 * at the very end. Setup order matters for replays, and teardown runs in the reverse order of
 * creation because the later objects hang on the earlier ones.
 */
#include "app/crewrun/PlayRunner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/HotReload.h"
#include "app/crewrun/Inspector.h"
#include "app/crewrun/PlayExit.h"
#include "app/crewrun/RunEnd.h"
#include "app/crewrun/SessionRecorder.h"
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

// A steady clock does not go back when the system time is changed; SessionRecording::Parse refuses
// a recording whose readings decrease.
double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool WriteRecording(const std::string& path, const SessionRecorder& recorder) {
    std::string error;
    std::FILE* file = platform::RegularFile::OpenForWriting(path, error);
    if (!file) {
        platform::Console::Error("crewrun play: cannot write the recording '" + path + "' (" +
                                 error + ")");
        return false;
    }
    const std::string text = recorder.Text();
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the condition so the file is closed even after a short write. Its
    // result counts too, because buffered bytes may reach the disk only then.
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
    // Declared before the engine and so destroyed after it, on the early returns below as well.
    TraceGuard traceGuard;
    const bool recording = !options.record.empty();
    SessionRecorder recorder;
    EngineConfig config;
    // Wrapped before the engine is made, because the clock is handed over in the config. The
    // recorder is declared above the engine since this clock points into it and must stay valid
    // until the engine is gone.
    if (recording) config.clock = recorder.Clock(MonotonicSeconds);
    auto engine = std::make_unique<Engine>(std::move(config));
    if (options.overlay) DebugOverlay::Enabled(true);
    // Playing keeps progress between launches, in the player's store unless told otherwise.
    const std::string storePath = options.store.empty() ? Store::DefaultPath() : options.store;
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
        host->OnEvent([&recorder, &engine](const HostEvent& e) { recorder.Event(*engine, e); });
    }
    // Goes before the host: it hangs its drawing and event hooks on it. Made once the first
    // frame is on screen (none if that frame is the last), unless hot reload reports in it.
    std::unique_ptr<Inspector> inspector;
    if (options.watch) inspector = std::make_unique<Inspector>(*engine, *host);
    const double atWindow = StartupClock::SinceProgramStart();
    // The trace starts where a replay's does: seeded, sized, the scene about to load.
    if (!options.trace.empty() && !Trace::OpenFile(options.trace)) return 1;
    Random::Seed(options.seed);
    // Begin copies the screen size, insets and store values out of the engine, so it has to come
    // after those are set and before the scene can change the store.
    if (recording) recorder.Begin(*engine, "window", options.scene, options.seed);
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
        // The description is looked for beside the asset root: assets in /p/game/assets give
        // /p/game/tools/levels/levels.json.
        const std::string levels =
            (std::filesystem::path(assets).parent_path() / "tools/levels/levels.json").string();
        reload = std::make_unique<HotReload>(assets, levels, *inspector);
    }
    bool first = true;
    const int64_t frames = host->Run(options.frames > 0 ? options.frames : -1, [&] {
        if (reload) reload->AfterFrame();
        if (!first) return;
        first = false;
        if (!inspector && options.frames != 1)
            inspector = std::make_unique<Inspector>(*engine, *host);
        if (options.startupTime) {
            const double now = StartupClock::SinceProgramStart();
            char line[320];
            // The four parts add up to the program's own figure: with main at 20 ms, the window at
            // 120, the scene at 200 and the frame at 216, it prints 216 in all, split into 20,
            // 100, 80 and 16.
            std::snprintf(line, sizeof line,
                          "first frame presented %.1f ms after the process started (%.1f ms after "
                          "the program's own start: %.1f to main, %.1f window and context, %.1f "
                          "scene, %.1f first frame)\n",
                          StartupClock::SinceProcessStart(), now, atRun, atWindow - atRun,
                          atScene - atWindow, now - atScene);
            out << line << std::flush;
        }
    });
    recorder.Frames(uint64_t(frames));
    const double atLastFrame = StartupClock::SinceProgramStart();
    const TraceStamp last = QuitRun(*engine);
    // The reloader holds a reference to the inspector, and the inspector has hooks on the host, so
    // they go in this order, before the host does.
    reload.reset();
    inspector.reset();
    const double atQuit = StartupClock::SinceProgramStart();
    if (options.endsProcess) {
        // Has to be said before host.reset(), which would otherwise take the window down.
        host->LeaveToExit();
        MarkWindowLeftToExit();
    }
    host.reset();
    const double atWindowClosed = StartupClock::SinceProgramStart();
    engine.reset();
    if (options.startupTime) {
        const double now = StartupClock::SinceProgramStart();
        char line[200];
        std::snprintf(line, sizeof line,
                      "shut down in %.1f ms (%.1f quitting, %.1f window and context, %.1f "
                      "engine)\n",
                      now - atLastFrame, atQuit - atLastFrame, atWindowClosed - atQuit,
                      now - atWindowClosed);
        out << line << std::flush;
    }
    EmitRunEnd(last);
    // Written once the engine is gone, so clock readings taken during its teardown are in the
    // recording too.
    if (recording && !WriteRecording(options.record, recorder)) return 1;
    return 0;
}

}  // namespace crewrun
