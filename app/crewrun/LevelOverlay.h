#pragma once

#include <memory>
#include <string>

namespace crewrun {

/// An asset root that shows the project's assets with a level folder laid over them, so a
/// level set made elsewhere plays with the project's templates and screens. The folder is
/// laid out like an asset root: `settings/LevelSet.json` (required) replaces the set, and
/// `scenes/*.json` join or replace the scenes of the same name. Built of links in a
/// temporary folder that goes away with the object.
class LevelOverlay {
public:
    /// Null with `error` when `levelsDir` has no level set or the links cannot be made.
    static std::unique_ptr<LevelOverlay> Make(const std::string& assets,
                                              const std::string& levelsDir, std::string& error);
    ~LevelOverlay();
    LevelOverlay(const LevelOverlay&) = delete;
    LevelOverlay& operator=(const LevelOverlay&) = delete;

    /// The combined asset root.
    const std::string& Root() const { return root_; }

private:
    explicit LevelOverlay(std::string root) : root_(std::move(root)) {}
    std::string root_;
};

}  // namespace crewrun
