#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunCrewrun.h"
#include "support/TempFolder.h"

namespace {

// The game's levels kept as fuzz seeds start the fuzzer inside the game's components; a seed
// that no longer loads would start it at the first error instead.
TEST(FuzzSeeds, TheGameLevelSeedsLoadAndPlay) {
    const std::filesystem::path seeds = crewtest::TestData("fuzz/Scene");
    platform::testing::TempFolder dir;
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("level")) continue;
        ++levels;
        const std::string file =
            dir.Write(name + ".json", platform::testing::TempFolder::Read(entry.path().string()));
        const auto r = crewtest::RunCrewrun({"sim", "--scene", file, "--frames", "3"});
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    }
    EXPECT_GE(levels, 2);
}

}  // namespace
