/*
 * Tests the static Store interface through the engine that a World sets up: values live in memory
 * until Open names a file, and a later World sees just what that file kept. A second test checks
 * how the default path is chosen from environment variables, which EnvOverride changes and puts
 * back around each case.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/storage/Store.h"
#include "platform/testing/World.h"
#include "support/TempFolder.h"

namespace {

using platform::Store;
using platform::testing::TempFolder;
using platform::testing::World;

TEST(Store, ATestEngineKeepsValuesInMemoryUntilTheHostOpensAFile) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    {
        World world;
        EXPECT_TRUE(Store::Path().empty());
        EXPECT_EQ(Store::GetInt("KUILevel", 1), 1);
        Store::SetInt("KUILevel", 4);
        EXPECT_TRUE(Store::HasKey("KUILevel"));
        EXPECT_EQ(Store::GetInt("KUILevel", 1), 4);

        EXPECT_TRUE(Store::Open(path));  // the file replaces what was in memory
        EXPECT_EQ(Store::Path(), path);
        EXPECT_FALSE(Store::HasKey("KUILevel"));
        Store::SetInt("level_progress", 3);
        Store::SetInt("coins", 50);
        // Its absence after the reopening below shows that deletions reach the file as well as
        // sets.
        Store::DeleteKey("coins");
    }
    {
        World world;  // a new engine starts empty again
        EXPECT_FALSE(Store::HasKey("level_progress"));
        Store::Open(path);
        EXPECT_EQ(Store::GetInt("level_progress", 0), 3);
        EXPECT_FALSE(Store::HasKey("coins"));
        Store::DeleteAll();
        EXPECT_EQ(Store::GetInt("level_progress", 0), 0);
    }
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // A null value means unset. The old value is copied before the change, since setenv may
    // invalidate the pointer getenv returned.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Kept as a pointer, so the name must outlive this object; string literals do.
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

TEST(Store, DefaultPathFollowsTheDataHomeRules) {
    // Only the absolute XDG path is used; unset, empty and relative ones fall back to the home
    // folder.
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } rows[] = {
        {"/data/xdg", "/home/p", "/data/xdg/crew-runner/store.json"},
        {nullptr, "/home/p", "/home/p/.local/share/crew-runner/store.json"},
        {"", "/home/p", "/home/p/.local/share/crew-runner/store.json"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/crew-runner/store.json"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        EnvOverride xdg("XDG_DATA_HOME", row.xdg);
        EnvOverride home("HOME", row.home);
        EXPECT_EQ(Store::DefaultPath(), row.expected);
    }
}

}  // namespace
