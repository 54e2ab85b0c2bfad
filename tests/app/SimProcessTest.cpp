#include <gtest/gtest.h>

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

TEST(CrewrunProcess, BadArgumentsExitTwoWithUsage) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{}, "usage: crewrun <command> [options]"},
        {{"fly"}, "crewrun: unknown command 'fly'"},
        {{"sim"}, "crewrun sim: --scene is required"},
        {{"sim", "--scene", "x", "--fps", "fast"},
         "crewrun sim: --fps fast: expected a number above 0 and at most 1000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        const auto r = RunCrewrun(row.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(Has(r.err, row.message)) << r.err;
        EXPECT_TRUE(Has(r.err, "usage: crewrun")) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(CrewrunProcess, HelpGoesToStdout) {
    const auto top = RunCrewrun({"--help"});
    EXPECT_EQ(top.exitCode, 0);
    EXPECT_TRUE(Has(top.out, "sim  run a scene headless"));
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
    const auto r = RunCrewrun({"sim", "--scene", crewtest::TestData("sim_probe.json"), "--input",
                               input, "--trace", trace});
    EXPECT_EQ(r.exitCode, 1);
    const std::string message =
        input + ": entry 0: \"x\" must be a number of pixels from 0 to 1080 (got 2000)";
    EXPECT_TRUE(Has(r.err, message)) << r.err;
    EXPECT_TRUE(Has(TempFolder::Read(trace), "\"kind\":\"log\"")) << "the error reaches the trace";
}

}  // namespace
