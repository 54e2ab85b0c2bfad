/*
 * Runs the check command as a user would and judges it by exit code, standard output and error
 * text. The cases cover the project's own assets, a temporary folder with known bad files, and a
 * folder that does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunCrewrun.h"
#include "support/TempFolder.h"

namespace {

using crewtest::RunCrewrun;
using platform::testing::TempFolder;

TEST(CrewrunCheck, ProjectAssetsLoadWithoutErrors) {
    const auto r = RunCrewrun({"check"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    // The leading comma and space matter: a plain "0 with errors" would also match "10 with
    // errors".
    EXPECT_NE(r.out.find(", 0 with errors"), std::string::npos) << r.out;
}

TEST(CrewrunCheck, EachBadFileIsNamedAndTheRunFails) {
    TempFolder dir;
    std::filesystem::create_directories(dir.File("scenes"));
    std::filesystem::create_directories(dir.File("settings"));
    std::filesystem::create_directories(dir.File("templates"));
    // The one valid file shows that the check counts good files without reporting them as errors,
    // hence 4 files and 3 with errors below.
    dir.Write("scenes/Good.json", R"({"objects": [{"name": "A"}]})");
    dir.Write("scenes/Bad.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    dir.Write("templates/Broken.json", R"({"object": {"layer": "NoSuchLayer"}})");
    dir.Write("settings/Missing.json", R"({"type": "NoSuchSettings", "fields": {}})");

    const auto r = RunCrewrun({"check", "--assets", dir.Path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("crewrun check: 4 files, 3 with errors"), std::string::npos) << r.out;
    // The scene entry also expects the path to the faulty value inside the file; for the other two
    // the file name is enough.
    for (const char* file : {"scenes/Bad.json: /objects/0/components/0/type",
                             "templates/Broken.json", "settings/Missing.json"})
        EXPECT_NE(r.err.find(file), std::string::npos) << file << "\n" << r.err;
}

TEST(CrewrunCheck, MissingFolderIsReported) {
    const auto r = RunCrewrun({"check", "--assets", "/nonexistent/assets"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("asset folder '/nonexistent/assets' does not exist"), std::string::npos)
        << r.err;
}

}  // namespace
