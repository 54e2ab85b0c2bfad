#pragma once

#include <string>

namespace crewrun {

/// The asset folder used when --assets is not given: "assets" next to the build folder the
/// executable runs from (build/bin/crewrun -> assets), else "assets" in the current folder.
std::string DefaultAssetRoot();

}  // namespace crewrun
