#pragma once

#include <string>
#include <vector>

namespace crewrun {

/// One crewrun run handed to a child: its arguments (without the program name), and its exit
/// code and error output once it ran.
struct ChildRun {
    std::vector<std::string> args;
    int exitCode = -1;
    std::string err;
};

/// Runs every entry, at most `jobs` at once, as child processes of this same program (its
/// standard output dropped, its error output kept). Where there are no processes (the
/// browser build) they run here one after the other through crewrun::Main.
/// `program` empty: this program; else the crewrun executable to run (from a benchmark).
void RunChildren(std::vector<ChildRun>& runs, int jobs, const std::string& program = {});

}  // namespace crewrun
