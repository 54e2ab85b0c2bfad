/*
 * Checks a game's data by loading it with the real loaders. The command settles on an asset root,
 * optionally a level folder laid over it, gathers the JSON files below it and loads each in its
 * own engine while capturing the log. A file fails when its loader reports failure or when an
 * error was logged on the way. The level description is checked last, against the same root, and
 * the two counts at the end decide the exit code.
 */
#include "app/crewrun/CheckCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/crewrun/ArgParser.h"
#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/Commands.h"
#include "app/crewrun/LevelCheck.h"
#include "app/crewrun/LevelOverlay.h"
#include "platform/data/AssetCache.h"
#include "platform/data/SceneLoader.h"
#include "platform/log/Console.h"
#include "platform/log/LogCapture.h"
#include "platform/runtime/Engine.h"

namespace crewrun {
namespace {

enum class FileKind { Scene, Template, Settings, Other };

// What a file holds, from its top-level keys; the loaders themselves report anything deeper.
FileKind KindOf(const std::filesystem::path& file, const std::filesystem::path& root) {
    // Only the first folder below the root decides: scenes/level03.json gives "scenes". The file
    // itself is not opened here.
    const std::string top = file.lexically_relative(root).begin()->string();
    if (top == "scenes") return FileKind::Scene;
    if (top == "templates" || top == "resources") return FileKind::Template;
    if (top == "settings" || top == "anim" || top == "materials" || top == "meshes" ||
        top == "textures")
        return FileKind::Settings;
    // Files in other folders, or directly in the root, are skipped by the caller and not counted.
    return FileKind::Other;
}

// Turns a file into the name the cache loads it by: root/settings/LevelSet.json becomes
// "settings/LevelSet". The path must end in ".json", which the caller's file scan makes sure of.
std::string AssetPathOf(const std::filesystem::path& file, const std::filesystem::path& root) {
    std::string p = file.lexically_relative(root).generic_string();
    return p.substr(0, p.size() - 5);  // without ".json"
}

}  // namespace

// Returns 0 when everything loaded, 1 when a file failed or a folder could not be used, and the
// usage error's code for bad arguments.
int CheckCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::string assets, levelsDir;
    bool help = false;
    ArgParser parser("crewrun check [--assets DIR] [--levels DIR]");
    parser.AssetsOption(assets)
        .Option(
            "--levels", "DIR",
            "check a level folder (settings/LevelSet.json, scenes/, levels.json) laid over "
            "the assets",
            [&](std::string_view v, std::string& e) { return ArgParser::ToPath(v, levelsDir, e); })
        .Flag("--help", "show this help", [&] { help = true; });
    std::string error;
    if (!parser.Parse(args, error)) {
        return UsageError(err, "check", error);
    }
    if (help) {
        out << parser.Usage();
        return 0;
    }
    if (assets.empty()) assets = DefaultAssetRoot();
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) {
        err << "crewrun check: asset folder '" << assets << "' does not exist\n";
        return 1;
    }

    // A level folder is checked as the game plays it: laid over the project's assets.
    std::unique_ptr<LevelOverlay> overlay;
    // Without a level folder the description is looked for next to the asset root: for game/assets
    // that is game/tools/levels/levels.json.
    fs::path description = fs::path(assets).parent_path() / "tools/levels/levels.json";
    std::string descriptionName = "tools/levels/levels.json";
    if (!levelsDir.empty()) {
        std::string why;
        overlay = LevelOverlay::Make(assets, levelsDir, why);
        if (!overlay) {
            err << "crewrun check: --levels " << levelsDir << ": " << why << "\n";
            return 1;
        }
        // From here on the file scan, the caches and the description check all read the overlay's
        // root, so the overlay object is kept until the command returns.
        assets = overlay->Root();
        description = fs::path(levelsDir) / "levels.json";
        descriptionName = description.string();
    }

    std::vector<fs::path> files;
    // Symbolic links to folders are followed, so linked parts of the tree are checked too.
    for (auto it = fs::recursive_directory_iterator(
             assets, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    // Directory iteration has no fixed order; sorting makes the reports come out the same way on
    // each run.
    std::sort(files.begin(), files.end());

    int failed = 0;
    int checked = 0;
    for (const fs::path& file : files) {
        const FileKind kind = KindOf(file, assets);
        if (kind == FileKind::Other) continue;
        // A fresh engine per file, so one file's assets never hide another's mistakes.
        platform::LogCapture log;
        // Made after the capture, so what the engine logs while it is set up and while it loads
        // the file can count against that file.
        auto engine = std::make_unique<platform::Engine>();
        auto& cache = engine->System<platform::AssetCache>();
        cache.Root(assets);
        const std::string path = AssetPathOf(file, assets);
        bool ok = false;
        if (kind == FileKind::Scene) {
            platform::AssetCache::Batch batch(cache);
            auto scene = platform::SceneLoader::Read(cache, batch, file.string());
            // A scene's error is in the returned result and is printed here; for the other kinds
            // only the captured log lines are printed.
            ok = bool(scene);
            if (!ok) err << scene.Error().Message() << "\n";
        } else if (kind == FileKind::Template) {
            ok = bool(cache.LoadTemplate(path));
        } else {
            ok = bool(cache.Load(path));
        }
        ++checked;
        // Warnings are shown but do not fail the file. An error line does, even if the loader
        // returned a usable asset.
        for (const platform::LogLine& line : log.Lines()) {
            if (line.level < platform::LogLevel::Warning) continue;
            err << line.text << "\n";
            if (line.level == platform::LogLevel::Error) ok = false;
        }
        if (!ok) ++failed;
        engine.reset();
    }
    // The level description beside the asset root is data too, checked as strictly.
    if (fs::is_regular_file(description, ec)) {
        nlohmann::json levels;
        std::vector<platform::DataError> errors;
        ++checked;
        if (!ReadLevelDescription(description.string(), descriptionName, assets, levels, errors)) {
            ++failed;
            for (const platform::DataError& e : errors)
                err << e.Line() << "\n";
        }
    }
    out << "crewrun check: " << checked << " files, " << failed << " with errors\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace crewrun
