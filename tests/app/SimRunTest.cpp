/*
 * Drives whole headless runs of crewrun sim and judges them by the files they leave: a trace with
 * one JSON record per line and a store of saved values. ReadTrace turns the trace into records and
 * OfKind picks out one kind in order, so a test can check scene loading, log lines and stored
 * values by position. The probe scene logs its start and its presses, which makes the effect of
 * input, frame rate and screen size visible as text and frame numbers. Runs that share a store
 * path depend on their order, because the later one starts from the values the earlier one saved.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunCrewrun.h"
#include "support/TempFolder.h"

namespace {

using crewtest::RunCrewrun;
using crewtest::TestData;
using nlohmann::json;
using platform::testing::TempFolder;

// Parses without exceptions, so a broken line is reported with its text and reading goes on. The
// discarded value stays in the result; OfKind then throws on it, since value() needs an object,
// and the test fails there.
std::vector<json> ReadTrace(const std::string& path) {
    std::vector<json> records;
    std::istringstream in(TempFolder::Read(path));
    for (std::string line; std::getline(in, line);) {
        records.push_back(json::parse(line, nullptr, false));
        EXPECT_FALSE(records.back().is_discarded()) << line;
    }
    return records;
}

// Keeps the order of the trace, which the tests rely on when they index the result. A record
// without a kind counts as having an empty one.
std::vector<json> OfKind(const std::vector<json>& records, const std::string& kind) {
    std::vector<json> out;
    for (const json& r : records) {
        if (r.value("kind", "") == kind) out.push_back(r);
    }
    return out;
}

TEST(SimRun, RunsAScenePlaysTheInputAndWritesTheTrace) {
    TempFolder dir;
    const std::string trace = dir.File("trace.jsonl");
    const std::string store = dir.File("store.json");
    const auto r =
        RunCrewrun({"sim", "--scene", TestData("sim_probe.json"), "--seconds", "2", "--input",
                    TestData("sim_input.json"), "--trace", trace, "--store", store});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::vector<json> records = ReadTrace(trace);
    const auto scenes = OfKind(records, "scene");
    // Loading leaves two records, the request first and then the result, so index 1 is the loaded
    // scene.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["phase"], "requested");
    EXPECT_EQ(scenes[1]["phase"], "loaded");
    EXPECT_EQ(scenes[1]["name"], TestData("sim_probe.json"));

    const auto logs = OfKind(records, "log");
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0]["text"], "probe started");
    EXPECT_EQ(logs[0]["frame"], 1);
    // Presses at 0.5 s and 1.0 s land on frames 30 and 60; y is flipped to count from the bottom.
    EXPECT_EQ(logs[1]["text"], "TraceProbe: pressed at 100,1720");
    EXPECT_EQ(logs[1]["frame"], 30);
    EXPECT_EQ(logs[2]["text"], "TraceProbe: pressed at 540,0");
    EXPECT_EQ(logs[2]["frame"], 60);

    const auto stores = OfKind(records, "store");
    // The first record is the probe value; the last holds the count after both presses, hence 2.
    ASSERT_EQ(stores.size(), 3u);
    EXPECT_EQ(stores[0]["key"], "probe");
    EXPECT_EQ(stores[0]["value"], 7);
    EXPECT_EQ(stores[2]["key"], "presses");
    EXPECT_EQ(stores[2]["value"], 2);
    // Times are whole frames of 1/60 s, written as a person would (0.5, not 0.49999999999999994).
    for (const json& rec : records) {
        EXPECT_LE(rec["frame"].get<int>(), 120);
        const double t = rec["time"].get<double>();
        // Recomputes the time from the nearest whole frame, rounded to nine decimals, and wants
        // exact equality. Frame 1 is 0.01666... s, so the trace must say 0.016666667: times 60
        // that rounds to 1, and 1/60 rounds back to 0.016666667.
        EXPECT_EQ(t, std::round(std::round(t * 60.0) / 60.0 * 1e9) / 1e9) << rec.dump();
    }
    // Compares the printed form, because a number comparison would not tell 1.0 from 1 and would
    // miss a change in how times are written.
    EXPECT_EQ(logs[1]["time"].dump(), "0.5");
    EXPECT_EQ(logs[2]["time"].dump(), "1.0");
    // One closing record, the last line, with the frames run and the game seconds.
    EXPECT_EQ(OfKind(records, "end").size(), 1u);
    EXPECT_EQ(records.back()["kind"], "end");
    // 2 s at the default 60 frames per second make 120 frames, which is also the upper bound
    // checked for the records above.
    EXPECT_EQ(records.back()["frames"], 120);
    EXPECT_EQ(records.back()["seconds"].dump(), "2.0");
    // Compares the whole store, so a stray key fails the test as well as a wrong value.
    EXPECT_EQ(json::parse(TempFolder::Read(store)), json({{"presses", 2}, {"probe", 7}}));

    // A second run continues from the stored values, and its trace repeats the first one
    // apart from those values.
    const std::string trace2 = dir.File("trace2.jsonl");
    // Only the trace path differs from the first call. The store file is the same one, so the
    // press count starts at 2 and the same two presses bring it to 4.
    const auto again =
        RunCrewrun({"sim", "--scene", TestData("sim_probe.json"), "--seconds", "2", "--input",
                    TestData("sim_input.json"), "--trace", trace2, "--store", store});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const std::vector<json> second = ReadTrace(trace2);
    ASSERT_EQ(second.size(), records.size());
    // Whole records are compared, frame and time included, so the replay has to be identical in
    // timing and not just in text.
    EXPECT_EQ(OfKind(second, "log"), logs);
    EXPECT_EQ(OfKind(second, "store")[2]["value"], 4);
    EXPECT_EQ(json::parse(TempFolder::Read(store))["presses"], 4);
}

TEST(SimRun, FrameRateAndScreenSizeShapeTheInput) {
    // The press is always at 0.5 s and y = 200 from the top. The frame is 0.5 times the rate: 15
    // at 30 per second, 12 at 24. The logged y is the height minus 200: 1920 by default gives
    // 1720, 1280 gives 1080 and 300 gives 100.
    const struct {
        std::vector<std::string> extra;
        int frame;
        const char* text;
    } rows[] = {
        {{"--fps", "30"}, 15, "TraceProbe: pressed at 100,1720"},
        {{"--size", "720x1280"}, 30, "TraceProbe: pressed at 100,1080"},
        {{"--fps", "24", "--size", "400x300"}, 12, "TraceProbe: pressed at 100,100"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        TempFolder dir;
        const std::string input =
            dir.Write("input.json", R"([{"t": 0.5, "pointer": "down", "x": 100, "y": 200}])");
        std::vector<std::string> args = {"sim",     "--scene", TestData("sim_probe.json"),
                                         "--input", input,     "--seconds",
                                         "1",       "--trace", dir.File("t.jsonl")};
        // The row's options go after the shared ones, so a row lists only what differs from the
        // defaults.
        args.insert(args.end(), row.extra.begin(), row.extra.end());
        const auto r = RunCrewrun(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto logs = OfKind(ReadTrace(dir.File("t.jsonl")), "log");
        // The first log is the scene's start message, the second the press; a press logged twice
        // or not at all stops the row here.
        ASSERT_EQ(logs.size(), 2u);
        EXPECT_EQ(logs[1]["text"], row.text);
        EXPECT_EQ(logs[1]["frame"], row.frame);
    }
}

// Zero frames is a valid request, not a mistake: the scene is loaded and traced, and the run ends
// with status 0.
TEST(SimRun, FramesZeroOnlyLoadsTheScene) {
    TempFolder dir;
    const auto r = RunCrewrun({"sim", "--scene", TestData("sim_probe.json"), "--frames", "0",
                               "--trace", dir.File("t.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto records = ReadTrace(dir.File("t.jsonl"));
    EXPECT_EQ(OfKind(records, "scene").size(), 2u);
    EXPECT_TRUE(OfKind(records, "log").empty());  // no frame ran, so no start hook either
}

TEST(SimRun, FindsASceneByNameUnderTheAssetRoot) {
    TempFolder dir;
    std::filesystem::create_directory(dir.File("scenes"));
    dir.Write("scenes/Probe.json", TempFolder::Read(TestData("sim_probe.json")));
    const auto r = RunCrewrun({"sim", "--scene", "Probe", "--assets", dir.Path(), "--frames", "1",
                               "--trace", dir.File("t.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto records = ReadTrace(dir.File("t.jsonl"));
    const auto scenes = OfKind(records, "scene");
    ASSERT_EQ(scenes.size(), 2u);
    // The trace repeats the name as it was given on the command line, not the path it was resolved
    // to; a scene given by path is recorded with that path.
    EXPECT_EQ(scenes[1]["name"], "Probe");
    EXPECT_EQ(scenes[1]["phase"], "loaded");
    EXPECT_EQ(OfKind(records, "log").at(0)["text"], "probe started");
}

TEST(SimRun, BadDataExitsOneAndCommandLineMistakesTwo) {
    TempFolder dir;
    const std::string fifo = dir.File("fifo");
    // The pipe must really exist, or the rows using it would get a missing-file message instead of
    // the one about its type.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Builds the full stderr of a command line mistake. Errors in the data start with "error: "
    // and carry no help hint, so the first row spells out its text instead.
    const auto usage = [](const std::string& message) {
        return "crewrun sim: " + message + "\nsee `crewrun sim --help`\n";
    };
    // The bad field row is the only one that gets as far as reading scene data, which is why it
    // alone expects 1. Its message gives the file and the JSON pointer of the wrong value.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } rows[] = {
        {{"--scene", TestData("sim_bad_field.json")},
         1,
         "error: " + TestData("sim_bad_field.json") +
             ": /objects/0/components/0/fields/value: expected an integer, got the string "
             "\"seven\"\n"},
        // What the command line names is checked before anything runs.
        {{"--scene", "NoSuchScene", "--assets", dir.Path()},
         2,
         usage("no scene 'NoSuchScene' in " + dir.Path() + "/scenes (it holds no scenes)")},
        {{"--scene", TestData("sim_probe.json"), "--input", dir.File("missing.json")},
         2,
         usage("--input " + dir.File("missing.json") + ": no such file")},
        {{"--scene", TestData("sim_probe.json"), "--trace", dir.File("no/such/folder/t.jsonl")},
         2,
         usage("--trace " + dir.File("no/such/folder/t.jsonl") + ": its folder '" +
               dir.File("no/such/folder") + "' does not exist")},
        // FIFOs are refused at once instead of waiting for their other end.
        {{"--scene", TestData("sim_probe.json"), "--input", fifo},
         2,
         usage("--input " + fifo + ": is not a regular file")},
        {{"--scene", TestData("sim_probe.json"), "--trace", fifo},
         2,
         usage("--trace " + fifo + ": is not a regular file")},
        {{"--scene", TestData("sim_probe.json"), "--store", fifo},
         2,
         usage("--store " + fifo + ": is not a regular file")},
        {{"--scene", TestData("sim_probe.json"), "--trace", dir.Path()},
         2,
         usage("--trace " + dir.Path() + ": is a folder, expected a file")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.err);
        std::vector<std::string> args = {"sim"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        // Rows that test --trace itself keep their own path, as a second one would change what is
        // being tested. The others write to t.jsonl, which is read after the loop.
        if (std::find(args.begin(), args.end(), "--trace") == args.end()) {
            args.push_back("--trace");
            args.push_back(dir.File("t.jsonl"));
        }
        const auto r = RunCrewrun(args);
        EXPECT_EQ(r.exitCode, row.exitCode);
        EXPECT_EQ(r.err, row.err);
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // The failed load never replaced the empty start scene.
    const auto records = ReadTrace(dir.File("t.jsonl"));
    // A loaded phase in the trace would mean that a scene with a bad field had been accepted.
    for (const json& rec : OfKind(records, "scene"))
        EXPECT_EQ(rec["phase"], "requested");
}

// The run goes on with the good values, but the error it printed is in the exit status.
TEST(SimRun, ADamagedStoreIsReportedTheRunGoesOnAndExitsOne) {
    TempFolder dir;
    // One good value and one of the wrong type, so the message must count one dropped and one
    // kept.
    const std::string store = dir.Write("store.json", "{\"coins\": 40, \"presses\": \"many\"}");
    // No input is given, so no press is counted and the dropped "presses" must not come back; the
    // saved file then holds just coins and the probe's own value.
    const auto r = RunCrewrun(
        {"sim", "--scene", TestData("sim_probe.json"), "--frames", "2", "--store", store});
    // Stops here on a wrong status, as the message and the store below mean little if the run
    // ended another way.
    ASSERT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("Store: '" + store +
                         "': dropped 1 bad value (value of \"presses\" is a string, expected an "
                         "integer), kept 1"),
              std::string::npos)
        << r.err;
    // The good value stays beside what the run stored.
    EXPECT_EQ(json::parse(TempFolder::Read(store)), json({{"coins", 40}, {"probe", 7}}));
}

}  // namespace
