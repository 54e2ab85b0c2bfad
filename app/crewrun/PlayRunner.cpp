/*
 * Plays the game in a window. The engine is built first, then the store is opened and the window
 * host is created on that engine, and then the scene is loaded and the host's frame loop takes
 * control. Clock readings between those stages feed the optional start-up line printed at the
 * first frame. Teardown runs in the opposite order, host before engine.
 */
#include "app/crewrun/PlayRunner.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/ShowcaseScene.h"
#include "app/crewrun/StartScene.h"
#include "app/crewrun/StartupClock.h"
#include "platform/data/AssetCache.h"
#include "platform/host/WindowHost.h"
#include "platform/log/Console.h"
#include "platform/render/DebugOverlay.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Store.h"

namespace crewrun {

int RunPlay(const PlayOptions& options, std::ostream& out) {
    using namespace platform;
    const double atRun = StartupClock::SinceProgramStart();
    auto engine = std::make_unique<Engine>();
    if (options.overlay) DebugOverlay::Enabled(true);
    // Playing keeps progress between launches, in the player's store unless told otherwise.
    Store::Open(options.store.empty() ? Store::DefaultPath() : options.store);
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
    const double atWindow = StartupClock::SinceProgramStart();
    const std::string assets = options.assets.empty() ? DefaultAssetRoot() : options.assets;
    if (options.scene.empty()) {
        // LoadStartScene sets the asset root on the other branch; the showcase bypasses it, so the
        // root is set here.
        engine->System<AssetCache>().Root(assets);
        BuildShowcaseScene();
    } else if (!LoadStartScene(options.scene, assets)) {
        return 1;
    }
    const double atScene = StartupClock::SinceProgramStart();
    bool first = true;
    // A count of 0 or less is passed as -1, which means no frame limit.
    host->Run(options.frames > 0 ? options.frames : -1, [&] {
        if (!first) return;
        first = false;
        if (options.startupTime) {
            const double now = StartupClock::SinceProgramStart();
            char line[320];
            // The four parts add up to the program's own time: readings of 5, 45, 95 and 120 ms
            // print as 5, 40, 50 and 25.
            std::snprintf(line, sizeof line,
                          "first frame presented %.1f ms after the process started (%.1f ms after "
                          "the program's own start: %.1f to main, %.1f window and context, %.1f "
                          "scene, %.1f first frame)\n",
                          StartupClock::SinceProcessStart(), now, atRun, atWindow - atRun,
                          atScene - atWindow, now - atScene);
            out << line << std::flush;
        }
    });
    // A run that ends without a quit request still gets its quit step, and one already quitting
    // does not get a second.
    if (!engine->IsQuitting()) engine->AppQuit();
    host.reset();
    engine.reset();
    return 0;
}

}  // namespace crewrun
