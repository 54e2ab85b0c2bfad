/*
 * Routes a command line to one of the subcommands in a fixed table and turns the outcome into a
 * process exit code. The same table feeds the help text and the name lookup, so a new subcommand
 * needs just one entry there. Usage mistakes found here go through one function, which prints the
 * message and yields 2. A subcommand's own status passes through, except that success with logged
 * errors becomes 1.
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
#include "platform/log/Console.h"

namespace crewrun {
namespace {

#ifndef CREWRUN_VERSION
// Used when the build does not define a version.
#define CREWRUN_VERSION "unknown"
#endif
constexpr std::string_view kVersion = CREWRUN_VERSION;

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
    // Width of the longest name, so the summaries line up: "levels" has 6 letters, so "sim" is
    // followed by 6 - 3 + 2 = 5 spaces.
    size_t width = 0;
    for (const Command& c : kCommands)
        width = std::max(width, c.name.size());
    for (const Command& c : kCommands)
        os << "  " << c.name << std::string(width - c.name.size() + 2, ' ') << c.summary << "\n";
    os << "\n'crewrun help <command>' or 'crewrun <command> --help' describes a command's "
          "options; 'crewrun --version' says the version.\n"
          "\nExit status: 0 when the command did all it was asked, 1 when it failed or logged "
          "an error\n(\"error:\" lines; the run still goes on to its end), 2 on a usage mistake, "
          "3 when play\ncannot open a window.\n";
}

}  // namespace

std::span<const Command> Commands() {
    return kCommands;
}

// The pointer leads into the static table, so it stays valid for the whole run; null means there
// is no such name. The match is exact and case-sensitive.
const Command* Find(std::string_view name) {
    for (const Command& c : kCommands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

int UnknownCommand(std::ostream& err, std::string_view name) {
    std::string message = "unknown command '";
    message.append(name).append("'");
    return UsageError(err, "", message);
}

int Main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // Calling with no command is a usage mistake, so the help goes to err with status 2; asked for
    // by name, it goes to out with 0.
    if (args.empty()) {
        PrintHelp(err);
        return 2;
    }
    if (args[0] == "--version") {
        out << "crewrun " << kVersion << "\n";
        return 0;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        if (args[0] != "help" || args.size() == 1) {
            PrintHelp(out);
            return 0;
        }
        if (args.size() > 2) return UsageError(err, "", "help takes one command name");
        // "help sim" runs as "sim --help", so each command's options are described in one place,
        // by the command itself.
        const std::string_view help[] = {"--help"};
        const std::span<const std::string_view> helpArgs(help);
        const Command* c = Find(args[1]);
        return c ? c->run(helpArgs, out, err) : UnknownCommand(err, args[1]);
    }
    const Command* c = Find(args[0]);
    if (!c) return UnknownCommand(err, args[0]);
    // One rule: a run that logged an error does not exit 0, whatever else it did.
    platform::Console::ResetErrorCount();
    const int status = c->run(args.subspan(1), out, err);
    // Only a 0 is overridden: status 0 with two logged errors becomes 1, while 2 or 3 is returned
    // unchanged.
    return status == 0 && platform::Console::ErrorCount() > 0 ? 1 : status;
}

// With command "check" the line starts "crewrun check: " and points to `crewrun check --help`;
// with an empty command both name plain crewrun.
int UsageError(std::ostream& err, std::string_view command, std::string_view message) {
    std::string name = "crewrun";
    if (!command.empty()) name.append(" ").append(command);
    err << name << ": " << message << "\nsee `" << name << " --help`\n";
    return 2;
}

}  // namespace crewrun
