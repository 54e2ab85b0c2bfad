#pragma once

namespace crewrun {

/// A command-line play run leaves its window, GL context and driver to the process's exit
/// (WindowHost::LeaveToExit); RunPlay says so here once it has.
void MarkWindowLeftToExit();
/// Whether a window was left to the exit: main then ends the process with EndPlayProcess.
bool WindowLeftToExit();
/// Ends the process with `status` once the output is flushed, without the static destructors
/// and the libraries' finalisers: with the window's driver still loaded they would only free,
/// piece by piece, what the exit frees at once. Only when nothing of the process is left to
/// do.
[[noreturn]] void EndPlayProcess(int status);

}  // namespace crewrun
