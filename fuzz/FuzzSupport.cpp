/*
 * Gives the fuzz targets a private asset folder, a way to put input into it, a scene player and
 * checks on message text. ScratchRoot builds the folder on its first call, and PlayScene passes
 * load errors and logged lines to the checks. A failed check prints the offending text and aborts,
 * while input that is merely rejected passes.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/AssetCache.h"
#include "platform/log/LogLine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

std::string MakeScratch() {
    // Memory-backed when the machine has it: the store's fsyncs are then nearly free.
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path root = base / ("crew-fuzz-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier process may already have this name.
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path source(CREW_SOURCE_DIR);
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(source / "assets", root, options);
    // Copied second with overwriting on, so test data wins where both trees hold the same path.
    fs::copy(source / "tests" / "data", root, options);
    return root.string();
}

void RemoveScratch() {
    // The error code overload keeps a failed removal from throwing out of an exit handler, which
    // would terminate the process.
    std::error_code ec;
    fs::remove_all(ScratchRoot(), ec);
}

}  // namespace

const std::string& ScratchRoot() {
    // Never destroyed: the exit handler that removes the folder still needs its name.
    static const std::string* root = [] {
        auto* r = new std::string(MakeScratch());
        std::atexit(RemoveScratch);
        return r;
    }();
    return *root;
}

void WriteFile(const std::string& root, const std::string& relative, std::string_view bytes) {
    const fs::path path = fs::path(root) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

void CheckOneLine(std::string_view message) {
    if (message.find_first_of("\n\r\f\v") != std::string_view::npos) {
        std::fprintf(stderr, "message spans lines: %.*s\n", int(message.size()), message.data());
        std::abort();
    }
}

void CheckErrorLines(std::string_view message) {
    // The loader gives each error of a file its own line, each naming its file first; data
    // must not be able to break a line or start one.
    size_t start = 0;
    // The bound includes the end, so an empty message or a trailing newline yields an empty line
    // and aborts: "a.json: x\n" has size 10, and its second pass starts at 10.
    while (start <= message.size()) {
        const size_t end = std::min(message.find('\n', start), message.size());
        const std::string_view line = message.substr(start, end - start);
        const size_t file = line.find(".json: ");
        // The text before ".json: " must hold no space or quote, so "a b.json: x" does not count
        // as named. The first line is excused from naming a file.
        const bool named = file != std::string_view::npos &&
                           line.substr(0, file).find_first_of(" '\"") == std::string_view::npos;
        if (line.empty() || line.find_first_of("\r\f\v") != std::string_view::npos ||
            (start > 0 && !named)) {
            std::fprintf(stderr, "bad error line: %.*s\n", int(line.size()), line.data());
            std::abort();
        }
        start = end + 1;
    }
}

void PlayScene(const std::string& root, const std::string& nameOrPath, int frames) {
    platform::testing::World world;
    world.GetEngine().System<platform::AssetCache>().Root(root);
    platform::SceneManager& scenes = platform::SceneManager::Get();
    if (scenes.LoadScene(nameOrPath) == nullptr) CheckErrorLines(scenes.LastError());
    // Frames run even when the load failed, so the world must also survive that.
    world.Step(frames);
    for (const platform::LogLine& line : world.Log().Lines()) {
        if (line.level != platform::LogLevel::Info) CheckErrorLines(line.text);
    }
}

}  // namespace fuzz
