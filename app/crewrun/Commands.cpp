/*
 * Maps the first command-line argument to a subcommand and passes the remaining arguments on. The
 * table kCommands drives both the dispatch in Main and the help text, so a new entry shows up in
 * both. Bad usage ends in UsageError, whose exit code 2 Main passes on.
 */
#include "app/crewrun/Commands.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "app/crewrun/BotCommand.h"
#include "app/crewrun/CheckCommand.h"
#include "app/crewrun/LevelsCommand.h"
#include "app/crewrun/PlayCommand.h"
#include "app/crewrun/SimCommand.h"
#include "app/crewrun/TypesCommand.h"

namespace crewrun {
namespace {

constexpr Command kCommands[] = {
    {"sim", "run a scene headless at a fixed frame time, fed by a pointer script", &SimCommand},
    {"play", "play a scene in a window (mouse or touch as the pointer)", &PlayCommand},
    {"check", "load every scene, template and settings asset and report any error", &CheckCommand},
    {"types", "list every type, field, enum value, method, shader and sprite data may name",
     &TypesCommand},
    {"bot", "play levels headless through the pointer and report how each ended", &BotCommand},
    {"levels", "write the level scenes from their compact description (tools/levels)",
     &LevelsCommand},
};

void PrintHelp(std::ostream& os) {
    os << "usage: crewrun <command> [options]\n\ncommands:\n";
    // The longest name sets the column: with `levels` at 6 characters, `sim` is followed by 6 - 3
    // + 2 = 5 spaces.
    size_t width = 0;
    for (const Command& c : kCommands)
        width = std::max(width, c.name.size());
    for (const Command& c : kCommands)
        os << "  " << c.name << std::string(width - c.name.size() + 2, ' ') << c.summary << "\n";
    os << "\n'crewrun <command> --help' describes a command's options.\n";
}

}  // namespace

std::span<const Command> Commands() {
    // The table has static storage, so the span stays valid for the whole run.
    return kCommands;
}

int Main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // A call without arguments is a usage error, so the help goes to `err` with code 2; asking for
    // help prints it on `out` with code 0.
    if (args.empty()) {
        PrintHelp(err);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(out);
        return 0;
    }
    for (const Command& c : kCommands) {
        if (c.name == args[0]) return c.run(args.subspan(1), out, err);
    }
    std::string message = "unknown command '";
    message.append(args[0]).append("'");
    return UsageError(err, "", message);
}

int UsageError(std::ostream& err, std::string_view command, std::string_view message) {
    std::string name = "crewrun";
    // An empty command leaves the plain program name, so the hint reads `crewrun --help` instead
    // of `crewrun check --help`.
    if (!command.empty()) name.append(" ").append(command);
    err << name << ": " << message << "\nsee `" << name << " --help`\n";
    return 2;
}

}  // namespace crewrun
