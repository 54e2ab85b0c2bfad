/*
 * Checks that the application settings accept valid values, refuse others with an error and return
 * to defaults with a new world. The settings are reached through static calls, so the worlds'
 * lifetimes decide when they reset.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Application.h"
#include "platform/testing/World.h"

namespace {

using platform::Application;
using platform::LogLevel;
using platform::testing::World;

TEST(Application, SettingsKeepValidValuesAndRefuseOthers) {
    {
        World world;
        EXPECT_EQ(Application::TargetFrameRate(), -1);
        EXPECT_EQ(Application::VSyncCount(), 1);
        Application::TargetFrameRate(60);
        Application::VSyncCount(0);
        EXPECT_EQ(Application::TargetFrameRate(), 60);
        EXPECT_EQ(Application::VSyncCount(), 0);

        const int badRates[] = {0, -2};
        for (int rate : badRates)
            Application::TargetFrameRate(rate);
        const int badCounts[] = {-1, 5};
        for (int count : badCounts)
            Application::VSyncCount(count);
        // The last valid values survive four refusals, one logged error each: rates 0 and -2,
        // counts -1 and 5. A rate of -1 is valid, being the default.
        EXPECT_EQ(Application::TargetFrameRate(), 60);
        EXPECT_EQ(Application::VSyncCount(), 0);
        EXPECT_EQ(world.Log().Count(LogLevel::Error), 4u);
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "target frame rate 0"));
        Application::TargetFrameRate(-1);
        EXPECT_EQ(Application::TargetFrameRate(), -1);
    }
    World next;  // a new engine starts from the defaults
    EXPECT_EQ(Application::VSyncCount(), 1);
}

}  // namespace
