/*
 * Checks everything about a play request that can be checked without a window, then hands over to
 * RunPlay. Mistakes in the arguments, the level folder or the scene name all leave through
 * UsageError, before any engine or window exists.
 */
#include "app/crewrun/PlayCommand.h"

#include <memory>
#include <ostream>
#include <string>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/Commands.h"
#include "app/crewrun/LevelOverlay.h"
#include "app/crewrun/PlayArgs.h"
#include "app/crewrun/PlayRunner.h"
#include "app/crewrun/StartScene.h"

namespace crewrun {

int PlayCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    PlayOptions options;
    std::string error;
    if (!ParsePlayArgs(args, options, error)) {
        return UsageError(err, "play", error);
    }
    // Answered before the level folder and the scene are looked at, so help still shows when
    // either of them is wrong.
    if (options.help) {
        out << PlayUsage();
        return 0;
    }
    // A level folder plays over the project's assets, as the autopilot plays it.
    std::unique_ptr<LevelOverlay> overlay;
    if (!options.levels.empty()) {
        overlay = LevelOverlay::Make(options.assets.empty() ? DefaultAssetRoot() : options.assets,
                                     options.levels, error);
        if (!overlay) return UsageError(err, "play", "--levels " + options.levels + ": " + error);
        // From here the scene check and the run both take the overlay as their asset root; the
        // object stays in scope until RunPlay returns.
        options.assets = overlay->Root();
    }
    if (!options.scene.empty()) {
        const std::string assets = options.assets.empty() ? DefaultAssetRoot() : options.assets;
        const std::string problem = StartSceneProblem(options.scene, assets);
        if (!problem.empty()) return UsageError(err, "play", problem);
    }
    options.endsProcess = true;
    return RunPlay(options, out);
}

}  // namespace crewrun
