/*
 * Builds a temporary asset root out of symbolic links. Make checks both inputs, creates a fresh
 * folder, links the base assets into it and then puts the level folder's files over them. The
 * order matters: a later link replaces an earlier one of the same name. The returned object owns
 * the folder, and its destructor deletes it.
 */
#include "app/crewrun/LevelOverlay.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace crewrun {

namespace fs = std::filesystem;

std::unique_ptr<LevelOverlay> LevelOverlay::Make(const std::string& assets,
                                                 const std::string& levelsDir, std::string& error) {
    std::error_code ec;
    // A relative link target is resolved against the folder holding the link, so both roots are
    // made absolute first.
    const fs::path base = fs::absolute(assets, ec);
    const fs::path over = fs::absolute(levelsDir, ec);
    if (!fs::is_regular_file(over / "settings" / "LevelSet.json", ec)) {
        error = "--levels '" + levelsDir + "': no settings/LevelSet.json there";
        return nullptr;
    }
    if (!fs::is_directory(base, ec)) {
        error = "asset folder '" + assets + "' does not exist";
        return nullptr;
    }
    std::string pattern = (fs::temp_directory_path(ec) / "crewrun-levels-XXXXXX").string();
    // mkdtemp fills in the X's in place, so from here on `pattern` holds the real folder name.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder for --levels";
        return nullptr;
    }
    // The object takes over the folder before any link is made, so each early return below removes
    // a half-built one.
    std::unique_ptr<LevelOverlay> overlay(new LevelOverlay(pattern));
    const fs::path root = pattern;
    auto link = [&](const fs::path& target, const fs::path& at) {
        // create_symlink fails when the name is taken. Removing a link leaves its target alone,
        // and a missing name is no error.
        fs::remove(at, ec);
        fs::create_symlink(target, at, ec);
        if (ec) error = "cannot link '" + target.string() + "' for --levels: " + ec.message();
        return !ec;
    };
    // The two folders the level set touches are real; everything else links whole.
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "scenes" || name == "settings") {
            // Were this folder itself a link, replacing an entry in it would delete the file in
            // the project's own assets.
            fs::create_directory(root / name, ec);
            for (const auto& inner : fs::directory_iterator(entry.path(), ec))
                if (!link(inner.path(), root / name / inner.path().filename())) return nullptr;
        } else if (!link(entry.path(), root / name)) {
            return nullptr;
        }
    }
    // Covers a base that lacks either folder; an existing one is left as it is.
    fs::create_directories(root / "scenes", ec);
    fs::create_directories(root / "settings", ec);
    if (!link(over / "settings" / "LevelSet.json", root / "settings" / "LevelSet.json"))
        return nullptr;
    if (fs::is_directory(over / "scenes", ec)) {
        for (const auto& scene : fs::directory_iterator(over / "scenes", ec))
            if (scene.path().extension() == ".json" &&
                !link(scene.path(), root / "scenes" / scene.path().filename()))
                return nullptr;
    }
    return overlay;
}

LevelOverlay::~LevelOverlay() {
    std::error_code ec;
    // Only the links and folders made here go; what they point at stays.
    fs::remove_all(root_, ec);
}

}  // namespace crewrun
