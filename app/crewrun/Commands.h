#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace crewrun {

/// One subcommand of crewrun: its name, a one-line summary, and its entry point, which gets
/// the arguments after the name and returns the process exit code.
struct Command {
    std::string_view name;
    std::string_view summary;
    int (*run)(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
};

/// Every subcommand, in the order the help lists them.
std::span<const Command> Commands();

/// Dispatches `args` (without the program name) to a subcommand. Exit codes: 0 success,
/// 1 the run failed (bad data, unreadable files), 2 bad arguments.
int Main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

/// A usage error of `command` (empty for crewrun itself): its one line and where the help is,
/// on `err`. Returns the exit code 2.
int UsageError(std::ostream& err, std::string_view command, std::string_view message);

}  // namespace crewrun
