/*
 * Times scene loading on generated JSON files and fits the times against linear growth. Each
 * benchmark writes its file into a temporary folder before its timed loop, so building the text is
 * not measured, and the loop then loads or parses that file again and again. The folder is shared
 * by all the cases and removed at the end of main, after the last of them has run.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/AssetCache.h"
#include "platform/data/JsonFile.h"
#include "platform/log/LogCapture.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"

// What refusing bad data costs: a scene naming an unknown type of N characters against
// parsing a file of the same size, and many bodies on one object. Both should grow linearly.

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
    // Worked out once per run; the process id keeps two runs at the same time out of each other's
    // files.
    static const fs::path root =
        fs::temp_directory_path() / ("crew-bench-data-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    return root;
}

std::string Write(const std::string& name, const std::string& text) {
    const fs::path file = Root() / "scenes" / (name + ".json");
    // The stream is a temporary, so the file is flushed and closed before its path is returned.
    // Truncating matters because each size of a benchmark reuses the same name.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file.string();
}

std::string Repeat(const std::string& unit, size_t n) {
    std::string out;
    out.reserve(unit.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += unit;
    return out;
}

// The world, asset root and log capture are set up once outside the loop, leaving only LoadScene
// in the measured time. The scene file must already have been written under Root().
void Refuse(benchmark::State& state, const std::string& scene) {
    platform::testing::World world;
    world.GetEngine().System<platform::AssetCache>().Root(Root().string());
    platform::LogCapture quiet;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::SceneManager::Get().LoadScene(scene));
}

void BM_RefuseLongTypeName(benchmark::State& state, const char* unit) {
    const size_t n = size_t(state.range(0));
    Write("LongName", R"({"objects": [{"components": [{"type": ")" + Repeat(unit, n) + "\"}]}]}");
    Refuse(state, "LongName");
    state.SetComplexityN(state.range(0));
}
// The library fills the range with powers of the multiplier, so the sizes are 10000, 16384, 65536,
// 262144 and 640000.
BENCHMARK_CAPTURE(BM_RefuseLongTypeName, ascii, "A")
    ->RangeMultiplier(4)
    ->Range(10000, 640000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
// Here n counts characters, not bytes: this one takes four bytes in UTF-8, so 640000 of them make
// a name of 2560000 bytes.
BENCHMARK_CAPTURE(BM_RefuseLongTypeName, emoji, "\U0001F600")
    ->RangeMultiplier(4)
    ->Range(10000, 640000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The parser alone on a file of the same bytes: the floor the refusal is measured against.
void BM_ParseSameSize(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    // The same text as the ascii case above, so for equal n the two files match byte for byte.
    const std::string file =
        Write("Parse", R"({"objects": [{"components": [{"type": ")" + Repeat("A", n) + "\"}]}]}");
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::JsonFile::Read(file, "scenes/Parse.json"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseSameSize)
    ->RangeMultiplier(4)
    ->Range(10000, 640000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_RefuseManyBodiesOnOneObject(benchmark::State& state, const char* type) {
    const size_t n = size_t(state.range(0));
    // JSON allows no comma after the last element, so n - 1 entries carry one and the last is
    // added without: 5000 gives 4999 and 1. n must be at least 1, since n - 1 is unsigned and
    // would wrap at 0.
    Write("Bodies", R"({"objects": [{"name": "Many", "components": [)" +
                        Repeat(std::string(R"({"type": ")") + type + "\"},", n - 1) +
                        R"({"type": ")" + type + "\"}]}]}");
    Refuse(state, "Bodies");
    state.SetComplexityN(state.range(0));
}
// From 5000 to 20000 bodies, linear work takes about 4 times as long and quadratic work about 16
// times.
BENCHMARK_CAPTURE(BM_RefuseManyBodiesOnOneObject, body, "platform::PhysicsBody")
    ->Arg(5000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseManyBodiesOnOneObject, body2D, "platform::PhysicsBody2D")
    ->Arg(5000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With an error code, a failed removal does not throw and the run still ends normally.
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
