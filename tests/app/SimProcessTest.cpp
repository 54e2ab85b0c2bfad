/*
 * Runs crewrun with argument lists and checks what its caller gets back: the exit status, stdout
 * and stderr. Mistakes on the command line must give 2 and name the mistake, a bad input file
 * gives 1, and requested help gives 0 with its text on stdout. The tests share no state; those
 * that need files build their own scenes or input in a TempFolder and pass the paths on. Changing
 * the wording of a message or the layout of the help therefore means changing the expected text
 * here too.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RunCrewrun.h"
#include "support/TempFolder.h"

namespace {

using crewtest::RunCrewrun;
using platform::testing::TempFolder;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(CrewrunProcess, BadArgumentsExitTwoWithOneLineAndWhereHelpIs) {
    // The whole of stderr is compared, so an extra line or a missing final newline fails a row.
    const struct {
        std::vector<std::string> args;
        std::string err;  // all of it
    } rows[] = {
        {{"fly"}, "crewrun: unknown command 'fly'\nsee `crewrun --help`\n"},
        {{"sim"}, "crewrun sim: --scene is required\nsee `crewrun sim --help`\n"},
        {{"sim", "--scene", "x", "--fps", "fast"},
         "crewrun sim: --fps fast: expected a number above 0 and at most 1000\nsee `crewrun sim "
         "--help`\n"},
        {{"play", "--frames"},
         "crewrun play: --frames needs a value (N)\nsee `crewrun play --help`\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.err);
        const auto r = RunCrewrun(row.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, row.err);
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // With no command to complain about, the usage text is printed instead of a one-line message,
    // so only its first words are looked for, but the status is still 2.
    const auto bare = RunCrewrun({});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_TRUE(Has(bare.err, "usage: crewrun <command> [options]")) << bare.err;
}

TEST(CrewrunProcess, MissingSceneOrAssetFolderIsNamed) {
    TempFolder dir;
    dir.Write("assets/scenes/Alpha.json", R"({"objects": []})");
    dir.Write("assets/scenes/levels/Beta.json", R"({"objects": []})");
    const std::string root = dir.File("assets");
    // An empty message marks a run that must succeed and leave stderr empty. Those rows show that
    // a scene may be named with the leading scenes/ or by its subfolder, the form the error
    // message lists it in.
    const struct {
        std::vector<std::string> args;
        std::string message;
        int exitCode;
    } rows[] = {
        {{"sim", "--scene", "Nope", "--assets", root, "--frames", "1"},
         "crewrun sim: no scene 'Nope' in " + root + "/scenes (scenes there: Alpha, levels/Beta)",
         2},
        {{"sim", "--scene", "Alpha", "--assets", dir.File("none"), "--frames", "1"},
         "crewrun sim: asset folder '" + dir.File("none") + "' does not exist",
         2},
        {{"sim", "--scene", "scenes/Alpha", "--assets", root, "--frames", "1"}, "", 0},
        {{"sim", "--scene", "levels/Beta", "--assets", root, "--frames", "1"}, "", 0},
    };
    for (const auto& row : rows) {
        // Index 2 is the scene name only because the rows start with sim and --scene; keep that
        // order in new rows.
        SCOPED_TRACE(row.args[2]);
        const auto r = RunCrewrun(row.args);
        EXPECT_EQ(r.exitCode, row.exitCode) << r.err;
        if (row.message.empty()) {
            EXPECT_TRUE(r.err.empty()) << r.err;
        } else {
            EXPECT_TRUE(Has(r.err, row.message)) << r.err;
        }
    }
}

TEST(CrewrunProcess, TopLevelHelpLinesUp) {
    const auto top = RunCrewrun({"--help"});
    // Every summary starts in one column, whatever the longest command name.
    std::istringstream lines(top.out);
    std::vector<size_t> columns;
    for (std::string line; std::getline(lines, line);) {
        // A command line is indented by exactly two spaces; deeper indents are skipped. The size
        // test must come before line[2] is read.
        if (!line.starts_with("  ") || line.size() < 3 || line[2] == ' ') continue;
        // For "  sim  run" the name ends at index 5 and the summary starts at 7, so 7 is stored.
        const size_t nameEnd = line.find(' ', 2);
        columns.push_back(line.find_first_not_of(' ', nameEnd));
    }
    // Must stop the test when too few lines matched: the loop below would otherwise pass with
    // nothing to compare.
    ASSERT_GE(columns.size(), 3u) << top.out;
    for (size_t c : columns)
        EXPECT_EQ(c, columns[0]) << top.out;
    EXPECT_TRUE(Has(top.out, "  sim  ")) << top.out;
}

TEST(CrewrunProcess, HelpGoesToStdout) {
    const auto top = RunCrewrun({"--help"});
    EXPECT_EQ(top.exitCode, 0);
    EXPECT_TRUE(Has(top.out, "run a scene headless"));
    const auto sim = RunCrewrun({"sim", "--help"});
    EXPECT_EQ(sim.exitCode, 0);
    EXPECT_TRUE(Has(sim.out, "--input FILE")) << sim.out;
    EXPECT_TRUE(sim.err.empty()) << sim.err;
}

TEST(CrewrunProcess, BadInputFileExitsOneWithItsMessage) {
    TempFolder dir;
    const std::string input =
        dir.Write("input.json", R"([{"t": 0.5, "pointer": "down", "x": 2000, "y": 10}])");
    const std::string trace = dir.File("trace.jsonl");
    // No size is given, so the default width of 1080 is the limit that x = 2000 breaks.
    const auto r = RunCrewrun({"sim", "--scene", crewtest::TestData("sim_probe.json"), "--input",
                               input, "--trace", trace});
    EXPECT_EQ(r.exitCode, 1);
    const std::string message =
        input + ": entry 0: \"x\" must be a number of pixels from 0 to 1080 (got 2000)";
    EXPECT_TRUE(Has(r.err, message)) << r.err;
    EXPECT_TRUE(Has(TempFolder::Read(trace), "\"kind\":\"log\"")) << "the error reaches the trace";
}

}  // namespace
