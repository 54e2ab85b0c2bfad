/*
 * Remembers that a run left its window to the exit, and ends the process after flushing both C++
 * and C streams.
 */
#include "app/crewrun/PlayExit.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace crewrun {
namespace {

bool windowLeft = false;

}  // namespace

void MarkWindowLeftToExit() {
    windowLeft = true;
}

bool WindowLeftToExit() {
    return windowLeft;
}

void EndPlayProcess(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace crewrun
