/*
 * Checks that JsonFile turns bad input into exact error messages. Parse is driven by a table of
 * texts built in memory, at and beyond the limits on depth and element count. Read is given a
 * missing path, a folder and a loop of links, and its errors must carry the display name instead
 * of the path on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/data/JsonFile.h"

namespace {

using platform::JsonFile;

// Arrays(3) gives [[[]]]: the innermost array is empty, so depth is exactly the number of levels.
std::string Arrays(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonFileTest, LimitsApplyWhileParsing) {
    struct Row {
        const char* name;
        std::string text;
        std::string error;  // empty: parses
    };
    const std::string deep = "x: nesting is deeper than the limit of 128 levels";
    const std::string wide = "x: an array or object has more than the limit of 100000 elements";
    // The row with an object nests 64 arrays, one object and 64 more arrays: 129 levels, one past
    // the limit.
    const Row rows[] = {
        {"128 levels", Arrays(128), ""},
        {"129 levels", Arrays(129), deep},
        {"objects count as levels",
         std::string(64, '[') + R"({"a": )" + Arrays(64) + "}" + std::string(64, ']'), deep},
        // Unclosed and as deep as the size limit allows: stopped at the limit, not parsed on.
        {"16 MiB of brackets", std::string(16u * 1024u * 1024u, '['), deep},
        {"100000 elements", "[" + std::string(99999 * 2, ' ') + "0" + std::string(99999, ' ') + "]",
         ""},
        {"object members count too",
         [] {
             std::string s = "{";
             // Counts up to and including 100000, which makes 100001 members, one more than
             // allowed.
             for (int i = 0; i <= 100000; ++i)
                 s += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
             return s + "}";
         }(),
         wide},
        {"invalid UTF-8", "[\"\xff\"]", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto result = JsonFile::Parse(row.text, "x");
        // This row leaves error empty yet must fail, so it is handled before the check that takes
        // empty as "parses". Only the start of the message is compared, because the rest is the
        // parser's own wording.
        if (std::string(row.name) == "invalid UTF-8") {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.Error().Message().rfind("x: not valid JSON: parse error", 0), 0u)
                << result.Error().Message();
            continue;
        }
        if (row.error.empty()) {
            EXPECT_TRUE(result) << result.Error().Message();
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.Error().Message(), row.error);
        }
    }
}

TEST(JsonFileTest, ReadNamesTheFileAsDisplayed) {
    auto missing = JsonFile::Read("/nonexistent/dir/file.json", "scenes/X.json");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().Message(), "scenes/X.json: file not found");
    // The path exists but is a folder, which must be told apart from a missing file.
    auto dir = JsonFile::Read("/tmp", "scenes/Dir.json");
    ASSERT_FALSE(dir);
    EXPECT_EQ(dir.Error().Message(), "scenes/Dir.json: not a regular file");

    // A loop of links is there but cannot be reached: not "file not found".
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("json-loop-" + std::to_string(::getpid()));
    // The process id in the name keeps test runs at the same time out of each other's folder.
    std::filesystem::create_directories(folder);
    // The target comes first and need not exist yet, so a.json can point at b.json before that
    // link is made.
    std::filesystem::create_symlink(folder / "b.json", folder / "a.json");
    std::filesystem::create_symlink(folder / "a.json", folder / "b.json");
    auto loop = JsonFile::Read((folder / "a.json").string(), "scenes/Loop.json");
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.Error().Message().rfind("scenes/Loop.json: cannot reach the file: ", 0), 0u)
        << loop.Error().Message();
}

}  // namespace
