/*
 * Starts the crewrun program through RunCrewrun and compares its exit status, output and error
 * text with what the command line promises. The table test demands exact text, built with two
 * helpers: one takes the version from the project's CMakeLists.txt, the other wraps a message in
 * the usage form of a command. The second test only looks for phrases in the help of `play`, so
 * the wording around them may change.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RunCrewrun.h"
#include "support/SourceDir.h"
#include "support/TempFolder.h"

namespace {

using crewtest::RunCrewrun;
using crewtest::TestData;
using platform::testing::TempFolder;

// Captures the digits and dots after VERSION, so `project(demo VERSION 1.2.3` yields 1.2.3. With
// no match, or when the file cannot be read, the result is empty, which the table test rejects at
// its end.
std::string ProjectVersion() {
    std::ifstream in(crewtest::SourceDir() + "/CMakeLists.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string s = text.str();
    return std::regex_search(s, m, std::regex(R"(project\(\w+ VERSION ([0-9.]+))")) ? m[1].str()
                                                                                    : "";
}

// An empty command stands for a mistake outside any one command: Usage("", "m") names `crewrun`
// alone, while Usage("sim", "m") names `crewrun sim` both before the message and in the --help
// hint.
std::string Usage(const std::string& command, const std::string& message) {
    std::string name = command.empty() ? "crewrun" : "crewrun " + command;
    return name + ": " + message + "\nsee `" + name + " --help`\n";
}

// The manners of the command line, each as a run with its exit status and output.
TEST(CommandLine, MannersTable) {
    TempFolder dir;
    const std::string file = dir.Write("file.txt", "x");
    const std::string levelset = TestData("levelset");
    // Taken from the program itself, so the `help sim` row checks that both forms print the same
    // text.
    const std::string simHelp = RunCrewrun({"sim", "--help"}).out;
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out;  // exact
        std::string err;  // exact
    } rows[] = {
        {{"--version"}, 0, "crewrun " + ProjectVersion() + "\n", ""},
        {{"help", "sim"}, 0, simHelp, ""},
        {{"help", "nope"}, 2, "", Usage("", "unknown command 'nope'")},
        {{"help", "sim", "play"}, 2, "", Usage("", "help takes one command name")},
        // Outputs are checked before a long run, not after it.
        {{"bot", "--level", "1", "--screenshots", file},
         2,
         "",
         Usage("bot", "--screenshots " + file + ": is a file, expected a folder")},
        {{"bot", "--level", "1", "--report", dir.File("no/r.json")},
         2,
         "",
         Usage("bot", "--report " + dir.File("no/r.json") + ": its folder '" + dir.File("no") +
                          "' does not exist")},
        {{"play", "--record", dir.Path()},
         2,
         "",
         Usage("play", "--record " + dir.Path() + ": is a folder, expected a file")},
        {{"play", "--scene", "Nope", "--assets", levelset},
         2,
         "",
         Usage("play", "no scene 'Nope' in " + levelset +
                           "/scenes (scenes there: FullStart, LevelOne, LevelTwo, Start)")},
        {{"sim", "--log-level", "loud"},
         2,
         "",
         Usage("sim", "--log-level loud: expected debug, info, warning or error")},
        // Off a terminal the log's colour tags are dropped; --log-level hides the info line.
        {{"sim", "--scene", "FullStart", "--assets", levelset, "--frames", "2"},
         0,
         "",
         "Analytics: initialising the SDK\n"},
        {{"sim", "--scene", "FullStart", "--assets", levelset, "--frames", "2", "--log-level",
          "warning"},
         0,
         "",
         ""},
    };
    // The checks inside do not stop the loop, so one failing row still lets the later rows run.
    for (const auto& row : rows) {
        std::string shown;
        for (const std::string& a : row.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const auto r = RunCrewrun(row.args);
        EXPECT_EQ(r.exitCode, row.exitCode);
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.err, row.err);
    }
    // The expected version and help are checked to hold real text, since empty ones could agree
    // with a program that prints neither.
    EXPECT_FALSE(ProjectVersion().empty());
    EXPECT_NE(simHelp.find("--replay FILE"), std::string::npos);
}

TEST(CommandLine, PlayHelpSaysTheExitCodesItUses) {
    const auto r = RunCrewrun({"play", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("3 when no visible window can be opened"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 on a usage mistake"), std::string::npos) << r.out;
}

}  // namespace
