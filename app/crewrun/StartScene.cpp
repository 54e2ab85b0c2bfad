/*
 * Checks that a start scene can be found before asking the engine to load it, so that a mistyped
 * name gets a message listing the scenes there are. StartSceneProblem only looks at the file
 * system and returns text; LoadStartScene logs that text, or sets the asset root and then loads,
 * which needs a current engine.
 */
#include "app/crewrun/StartScene.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/data/AssetCache.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"

namespace crewrun {

std::string StartSceneProblem(const std::string& nameOrPath, const std::string& assetRoot) {
    namespace fs = std::filesystem;
    // The overloads taking ec report failures through it instead of throwing, so an unreadable
    // folder ends as a message.
    std::error_code ec;
    // A scene file named directly is the loader's to judge.
    if (nameOrPath.ends_with(".json")) return {};
    if (!fs::is_directory(assetRoot, ec)) {
        std::string out = "asset folder '";
        out += assetRoot;
        out += "' does not exist";
        return out;
    }
    std::string name = nameOrPath;
    // The folder below already ends in "scenes", so "scenes/Intro" and "Intro" both lead to
    // scenes/Intro.json.
    if (name.starts_with("scenes/")) name.erase(0, 7);
    const fs::path folder = fs::path(assetRoot) / "scenes";
    if (fs::is_regular_file(folder / (name + ".json"), ec)) return {};
    std::vector<std::string> there;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            // Subfolders stay in the listed name: scenes/bonus/Cave.json appears as bonus/Cave,
            // which can be given back as a name.
            there.push_back(fs::relative(it->path(), folder, ec).replace_extension().string());
        }
    }
    // Directory order is unspecified; sorting keeps the message the same from run to run.
    std::sort(there.begin(), there.end());
    std::string out = "no scene '";
    out += nameOrPath;
    out += "' in ";
    out += folder.string();
    if (there.empty()) {
        out += " (it holds no scenes)";
        return out;
    }
    out += " (scenes there: ";
    for (size_t i = 0; i < there.size(); ++i) {
        if (i) out += ", ";
        out += there[i];
    }
    out += ")";
    return out;
}

bool LoadStartScene(const std::string& nameOrPath, const std::string& assetRoot) {
    if (const std::string problem = StartSceneProblem(nameOrPath, assetRoot); !problem.empty()) {
        platform::Console::Error("crewrun: " + problem);
        return false;
    }
    platform::Engine::Current().System<platform::AssetCache>().Root(assetRoot);
    // The scene manager logs the loader's message itself when the load fails.
    return platform::SceneManager::Get().LoadScene(nameOrPath) != nullptr;
}

}  // namespace crewrun
