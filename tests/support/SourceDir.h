#pragma once

#include <cstdlib>
#include <string>

namespace crewtest {

/// The source tree: $CREW_SOURCE_DIR when set (CTest sets it), else the tree this build was
/// configured from, so a test binary run by hand finds its data too.
inline std::string SourceDir() {
    if (const char* source = std::getenv("CREW_SOURCE_DIR"); source && *source) return source;
    return CREW_SOURCE_DIR_DEFAULT;
}

}  // namespace crewtest
