#include "app/crewrun/PlayCommand.h"

#include <ostream>
#include <string>

#include "app/crewrun/PlayArgs.h"
#include "app/crewrun/PlayRunner.h"

namespace crewrun {

int PlayCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    PlayOptions options;
    std::string error;
    if (!ParsePlayArgs(args, options, error)) {
        err << "crewrun play: " << error << "\nsee `crewrun play --help`\n";
        return 2;
    }
    if (options.help) {
        out << PlayUsage();
        return 0;
    }
    return RunPlay(options, out);
}

}  // namespace crewrun
