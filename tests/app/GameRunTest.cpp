#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <stb_image.h>
#include <nlohmann/json.hpp>

#include "RunCrewrun.h"
#include "support/TempFolder.h"

// The whole game played by the autopilot through the pointer only, checked from what it
// leaves behind: its report, the trace and the store.
namespace {

using crewtest::RunCrewrun;
using nlohmann::json;
using platform::testing::TempFolder;

std::vector<json> ReadTrace(const std::string& path) {
    std::vector<json> records;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) records.push_back(json::parse(line));
    return records;
}

bool Is(const json& r, const char* kind) {
    return r.value("kind", std::string()) == kind;
}

// Scenes as they came up, in order.
std::vector<std::string> LoadedScenes(const std::vector<json>& trace) {
    std::vector<std::string> names;
    for (const json& r : trace)
        if (Is(r, "scene") && r.value("phase", std::string()) == "loaded")
            names.push_back(r.value("name", std::string()));
    return names;
}

std::vector<int64_t> StoredValues(const std::vector<json>& trace, const char* key) {
    std::vector<int64_t> values;
    for (const json& r : trace)
        if (Is(r, "store") && r.value("key", std::string()) == key && r.contains("value") &&
            r["value"].is_number_integer())
            values.push_back(r["value"].get<int64_t>());
    return values;
}

std::vector<std::string> Progressions(const std::vector<json>& trace, const char* status) {
    std::vector<std::string> out;
    for (const json& r : trace)
        if (Is(r, "analytics") && r.value("status", std::string()) == status)
            out.push_back(r.value("progression", std::string()));
    return out;
}

std::string Level(int n) {
    return std::string(n < 10 ? "Level0" : "Level") + std::to_string(n);
}

TEST(GameRun, AutopilotWinsEveryLevelAndTheSetWraps) {
    TempFolder dir;
    const auto r = RunCrewrun({"bot", "--all", "--report", dir.File("report.json"), "--trace",
                               dir.File("trace.jsonl"), "--store", dir.File("store.json")});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    const json report = json::parse(TempFolder::Read(dir.File("report.json")));
    ASSERT_EQ(report.size(), 12u) << report.dump(1);
    for (size_t i = 0; i < report.size(); ++i) {
        const json& e = report[i];
        SCOPED_TRACE(e.dump());
        EXPECT_EQ(e["level"], int(i) + 1);
        EXPECT_EQ(e["scene"], Level(int(i) + 1));
        EXPECT_TRUE(e["won"].get<bool>());
        EXPECT_GT(e["seconds"].get<double>(), 5.0);
        EXPECT_GT(e["tinted"].get<int>(), 0);
        EXPECT_EQ(e["tinted"], e["followers"]) << "only tinted followers pass the gate";
    }

    const auto trace = ReadTrace(dir.File("trace.jsonl"));
    // Start-up, every level in order, then the set wraps to its first level.
    std::vector<std::string> want = {"Start"};
    for (int n = 1; n <= 12; ++n)
        want.push_back(Level(n));
    want.push_back(Level(1));
    EXPECT_EQ(LoadedScenes(trace), want);

    // Each level stores its own index when it starts; the wrap stores 0 again.
    std::vector<int64_t> progress = StoredValues(trace, "level_progress");
    std::vector<int64_t> wantProgress;
    for (int i = 0; i <= 12; ++i)
        wantProgress.push_back(i % 12);
    // The bot seeds the store before the start-up scene; the levels write after it.
    if (!progress.empty() && progress.front() == 0 && progress.size() > wantProgress.size())
        progress.erase(progress.begin());
    EXPECT_EQ(progress, wantProgress);

    // Analytics numbers levels from one, a start and a completion for each.
    std::vector<std::string> started = Progressions(trace, "start");
    std::vector<std::string> completed = Progressions(trace, "complete");
    ASSERT_GE(started.size(), 12u);
    ASSERT_EQ(completed.size(), 12u);
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(started[size_t(n - 1)], "Level" + std::to_string(n));
        EXPECT_EQ(completed[size_t(n - 1)], "Level" + std::to_string(n));
    }

    // Coins are credited at each complete screen, the level label counts up.
    const std::vector<int64_t> coins = StoredValues(trace, "coins");
    ASSERT_GE(coins.size(), 12u);
    for (size_t i = 1; i < coins.size(); ++i)
        EXPECT_GT(coins[i], coins[i - 1]);
    const std::vector<int64_t> label = StoredValues(trace, "KUILevel");
    ASSERT_GE(label.size(), 12u);
    for (size_t i = 1; i < label.size(); ++i)
        EXPECT_EQ(label[i], label[i - 1] + 1);
}

TEST(GameRun, CrashModeLosesAndTheLevelReloads) {
    TempFolder dir;
    const auto r = RunCrewrun({"bot", "--level", "1", "--mode", "crash", "--report",
                               dir.File("report.json"), "--trace", dir.File("trace.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const json report = json::parse(TempFolder::Read(dir.File("report.json")));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_FALSE(report[0]["won"].get<bool>());
    EXPECT_EQ(report[0]["followers"], 0);

    // The loss sequence: the crew's "GameOver", the failure reported, the lost screen, its
    // continue button, and the same level again.
    const auto trace = ReadTrace(dir.File("trace.jsonl"));
    std::vector<std::string> steps;
    for (const json& rec : trace) {
        // Not every record of a kind has every key ("ui" clicks have no action): read them
        // with a default, never through [] on a missing key.
        if (Is(rec, "event") && rec.value("name", std::string()) == "GameOver")
            steps.push_back("GameOver");
        if (Is(rec, "analytics") && rec.value("status", std::string()) == "fail")
            steps.push_back("fail " + rec.value("progression", std::string()));
        const std::string action = Is(rec, "ui") ? rec.value("action", std::string()) : "";
        if (action == "ShowLevelLostAction" || action == "HideLevelLostAction")
            steps.push_back(action);
        if (Is(rec, "scene") && rec.value("phase", std::string()) == "loaded")
            steps.push_back(rec["name"].get<std::string>());
    }
    const std::vector<std::string> want = {"Start",
                                           "Level01",
                                           "GameOver",
                                           "fail Level1",
                                           "ShowLevelLostAction",
                                           "HideLevelLostAction",
                                           "Level01"};
    EXPECT_EQ(steps, want);
}

TEST(GameRun, ASecondLaunchResumesTheStoredLevel) {
    TempFolder dir;
    const std::string store = dir.File("store.json");
    auto r = RunCrewrun({"bot", "--level", "3", "--store", store});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    r = RunCrewrun({"sim", "--scene", "Start", "--store", store, "--seconds", "0.5", "--trace",
                    dir.File("trace.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> want = {"Start", "Level04"};
    EXPECT_EQ(LoadedScenes(ReadTrace(dir.File("trace.jsonl"))), want);
}

// The phones' API: a level drawn on OpenGL ES 3.0 shows its sky, its track and its crew.
TEST(GameRun, ALevelFrameDrawsOnOpenGlEs) {
    TempFolder dir;
    const auto r = RunCrewrun(
        {"bot", "--level", "1", "--gles", "--screenshots", dir.Path(), "--size", "270x480"});
    if (r.exitCode != 0 && r.err.find("OpenGL ES") != std::string::npos)
        GTEST_SKIP() << "no OpenGL ES context here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(dir.File("level01-run.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 270);
    ASSERT_EQ(h, 480);
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Grass beside the track, the lilac track below the crew, and the crew's white bodies.
    const auto grass = at(4, h / 3);
    EXPECT_GT(grass[1], grass[0] + 30);
    EXPECT_GT(grass[1], grass[2] + 30);
    const auto track = at(w / 2, h - 20);
    EXPECT_GT(track[0], 120);
    EXPECT_GT(track[2], track[1]);
    int white = 0;
    for (int y = h / 3; y < 2 * h / 3; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x) {
            const auto c = at(x, y);
            if (c[0] > 235 && c[1] > 235 && c[2] > 235) ++white;
        }
    EXPECT_GT(white, 40);
    stbi_image_free(px);
}

}  // namespace
