/*
 * Sorts a `sim` call into a usage error, the help text, a run of a scene or the replay of a
 * recording.
 */
#include "app/crewrun/SimCommand.h"

#include <ostream>
#include <string>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/Commands.h"
#include "app/crewrun/ReplayRunner.h"
#include "app/crewrun/SimArgs.h"
#include "app/crewrun/SimRunner.h"
#include "app/crewrun/StartScene.h"

namespace crewrun {

int SimCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    SimOptions options;
    std::string error;
    if (!ParseSimArgs(args, options, error)) {
        return UsageError(err, "sim", error);
    }
    if (options.help) {
        out << SimUsage();
        return 0;
    }
    if (options.replay.empty()) {
        // A scene that is not there is a mistake on the command line, not in the data.
        const std::string assets = options.assets.empty() ? DefaultAssetRoot() : options.assets;
        // RunSim would fail on a missing scene too, but with exit code 1 and only after opening
        // the trace and store.
        const std::string problem = StartSceneProblem(options.scene, assets);
        if (!problem.empty()) return UsageError(err, "sim", problem);
        // RunSim works out the default asset root again from `options`.
        return RunSim(options);
    }
    return RunReplay(options);
}

}  // namespace crewrun
