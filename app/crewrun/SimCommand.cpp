#include "app/crewrun/SimCommand.h"

#include <ostream>
#include <string>

#include "app/crewrun/Commands.h"
#include "app/crewrun/ReplayRunner.h"
#include "app/crewrun/SimArgs.h"
#include "app/crewrun/SimRunner.h"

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
    return options.replay.empty() ? RunSim(options) : RunReplay(options);
}

}  // namespace crewrun
