#pragma once

#include <chrono>
#include <string>

#include "app/crewrun/FileWatch.h"

namespace crewrun {

class Inspector;

/// `crewrun play --watch`: after a frame, at most four times a second, looks for changed
/// scenes, templates, settings assets and the level description under the asset root. The
/// description is written out into its level scenes first; then the current scene is loaded
/// by a headless crewrun of its own, and only when that loads cleanly is it loaded again
/// here. What failed is shown in the inspector and the old scene keeps running.
class HotReload {
public:
    HotReload(std::string assetRoot, std::string levelsFile, Inspector& inspector);
    void AfterFrame();

private:
    void Reload(const std::vector<std::string>& changed);
    void Fail(const std::string& message);

    std::string root_;
    std::string levels_;
    Inspector& inspector_;
    FileWatch watch_;
    std::chrono::steady_clock::time_point nextScan_;
};

}  // namespace crewrun
