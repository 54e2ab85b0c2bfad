/*
 * Runs the levels command in one of two modes. With --generate it checks the options and hands
 * them to GenerateLevels. Otherwise it reads the level description, builds the text of each scene
 * and of the level set in memory, checks that the targets lie inside the asset root, and only then
 * compares them with the files on disk. Files that differ are written, or just reported under
 * --check. It returns 0 on success and 1 for errors or stale files, while bad usage goes through
 * UsageError.
 */
#include "app/crewrun/LevelsCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/crewrun/ArgParser.h"
#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/Commands.h"
#include "app/crewrun/LevelCheck.h"
#include "app/crewrun/LevelGenerate.h"
#include "app/crewrun/LevelWriter.h"

namespace crewrun {
namespace {

struct Output {
    std::string path;  // relative to the asset root
    std::string text;
};

// A file that cannot be opened reads as empty text, so a missing output counts as different and
// gets written or reported.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int LevelsCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::string in, assets;
    bool check = false, help = false, generate = false;
    GenerateOptions gen;
    // hardware_concurrency may return 0 when the count is unknown, so at least one job is set.
    gen.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    ArgParser parser(
        "crewrun levels [--in FILE] [--assets DIR] [--check]\n"
        "       crewrun levels --generate --seed S --count K --out DIR [--jobs J] [--shard I/N]");
    parser
        .Option("--in", "FILE",
                "level description (default: tools/levels/levels.json of the project)",
                [&](std::string_view v, std::string& e) { return ArgParser::ToPath(v, in, e); })
        .Option("--assets", "DIR",
                "asset root to write into (default: the project's assets folder)",
                [&](std::string_view v, std::string& e) { return ArgParser::ToPath(v, assets, e); })
        .Flag("--check", "write nothing; list the files that differ and exit 1 if any",
              [&] { check = true; })
        .Flag("--generate",
              "compose --count new levels from --seed, prove each with the autopilot (the "
              "expert wins it, the casual pilot's win rate falls in its band) and write them "
              "to --out",
              [&] { generate = true; })
        .Option("--seed", "S", "seed of the composed levels (default 1)",
                [&](std::string_view v, std::string& e) {
                    return ArgParser::ToUnsigned(v, gen.seed, e);
                })
        .Option("--count", "K", "levels to compose, 1..1000",
                [&](std::string_view v, std::string& e) {
                    int64_t n = 0;
                    if (!ArgParser::ToInt(v, 1, 1000, n, e)) return false;
                    // The range check above keeps the value within 1000, so narrowing to int loses
                    // nothing.
                    gen.count = int(n);
                    return true;
                })
        .Option(
            "--out", "DIR", "folder to write the composed level set into",
            [&](std::string_view v, std::string& e) { return ArgParser::ToPath(v, gen.out, e); })
        .Option("--jobs", "J", "proofs run at once (default: the cores)",
                [&](std::string_view v, std::string& e) {
                    int64_t n = 0;
                    if (!ArgParser::ToInt(v, 1, 256, n, e)) return false;
                    gen.jobs = int(n);
                    return true;
                })
        .Option("--shard", "I/N", "make only the I-th (1..N) of N equal slices of the levels",
                [&](std::string_view v, std::string& e) {
                    const size_t slash = v.find('/');
                    int64_t i = 0, n = 0;
                    if (slash == std::string_view::npos ||
                        !ArgParser::ToInt(v.substr(slash + 1), 1, 1000, n, e) ||
                        !ArgParser::ToInt(v.substr(0, slash), 1, n, i, e)) {
                        // Replaces whatever message ToInt left, so each malformed form gets the
                        // same text showing the whole argument.
                        e = "--shard: expected I/N with 1 <= I <= N <= 1000, got '" +
                            std::string(v) + "'";
                        return false;
                    }
                    gen.shard = int(i);
                    gen.shards = int(n);
                    return true;
                })
        .Flag("--help", "show this help", [&] { help = true; });
    std::string error;
    if (!parser.Parse(args, error)) {
        return UsageError(err, "levels", error);
    }
    // Help is handled after parsing, so a bad argument next to --help still gives a usage error.
    if (help) {
        out << parser.Usage();
        return 0;
    }
    if (generate) {
        if (gen.out.empty()) return UsageError(err, "levels", "--generate needs --out DIR");
        // Refuses, for example, 8 slices of 5 levels, where some slices would have nothing to
        // make.
        if (gen.shards > gen.count)
            return UsageError(err, "levels", "--shard: more slices than --count levels");
        // Passed on as given, possibly empty: the default root is filled in below, for the other
        // mode only.
        gen.assets = assets;
        return GenerateLevels(gen, out, err);
    }
    if (assets.empty()) assets = DefaultAssetRoot();
    const bool inGiven = !in.empty();
    // The description sits beside the asset folder, not in it: "proj/assets" leads to
    // "proj/tools/levels/levels.json".
    if (in.empty()) in = (fs::path(assets).parent_path() / "tools/levels/levels.json").string();

    // Messages about the default file use its short project path, and those about a given file use
    // the path as parsed.
    const std::string display = inGiven ? in : "tools/levels/levels.json";
    nlohmann::json description;
    std::vector<platform::DataError> errors;
    if (!ReadLevelDescription(in, display, assets, description, errors)) {
        for (const platform::DataError& e : errors)
            err << e.Line() << "\n";
        err << "crewrun levels: " << display << " has errors; nothing written\n";
        return 1;
    }

    // All texts are built before the first write, so a bad level halfway through the list leaves
    // the disk untouched.
    std::vector<Output> outputs;
    std::vector<std::string> names;
    for (const auto& level : description["levels"]) {
        nlohmann::ordered_json scene;
        if (!WriteLevelScene(level, scene, error)) {
            err << "crewrun levels: " << in << ": " << error << "\n";
            return 1;
        }
        // Names are collected in the order of the description, which becomes the play order in the
        // level set.
        names.push_back(scene["name"].get<std::string>());
        outputs.push_back({"scenes/" + names.back() + ".json", LevelFileText(scene)});
    }
    outputs.push_back({"settings/LevelSet.json", LevelSetText(names)});

    // Level names are checked to be plain file names; still, nothing lands outside the root.
    std::error_code ec;
    // The weak form resolves links and dots in the part of a path that exists and accepts a rest
    // that does not, as a scene file may not be there yet. Root and target both go through it so
    // that they can be compared.
    const fs::path root = fs::weakly_canonical(fs::absolute(assets), ec);
    // A separate pass over all outputs, so that one bad path stops the run before anything is
    // written.
    for (const Output& o : outputs) {
        const fs::path target = fs::weakly_canonical(root / o.path, ec);
        const auto rel = target.lexically_relative(root);
        // A level named "../../x" would resolve to a file beside the root, whose relative path
        // starts with ".." and is refused.
        if (ec || rel.empty() || *rel.begin() == "..") {
            err << "crewrun levels: '" << o.path << "' would be written outside '" << assets
                << "'; nothing written\n";
            return 1;
        }
    }
    int stale = 0;
    for (const Output& o : outputs) {
        const fs::path target = fs::path(assets) / o.path;
        // Unchanged files are not touched, so they keep their modification time and the "wrote"
        // lines list real changes only.
        if (ReadAll(target) == o.text) continue;
        if (check) {
            err << "crewrun levels: " << o.path
                << " differs from the description (run 'crewrun levels')\n";
            // Counts on instead of stopping, so that one --check run lists each file that differs.
            ++stale;
            continue;
        }
        // The error code is not looked at here: without the folder the file cannot be opened, and
        // the stream test below reports that.
        fs::create_directories(target.parent_path(), ec);
        std::ofstream w(target, std::ios::binary | std::ios::trunc);
        w << o.text;
        if (!w) {
            err << "crewrun levels: cannot write '" << target.string() << "'\n";
            // Stops at the first failure; files written earlier in the loop stay in place.
            return 1;
        }
        out << "wrote " << o.path << "\n";
    }
    // Only --check raises the count, so a run that wrote its files returns 0.
    return stale == 0 ? 0 : 1;
}

}  // namespace crewrun
