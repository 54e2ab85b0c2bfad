#include <gtest/gtest.h>

#include <string>

#include "RunCrewrun.h"

namespace {

using crewtest::RunCrewrun;

// The shipped scenes and level set are what the description gives, byte for byte.
TEST(CrewrunLevels, ProjectScenesAreCurrent) {
    const auto r = RunCrewrun({"levels", "--check"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
}

}  // namespace
