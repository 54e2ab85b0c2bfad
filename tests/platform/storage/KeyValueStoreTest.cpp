/*
 * Exercises a persistent store of integer values by string key, mostly by writing through one
 * instance and then inspecting the file or opening it with another. Changes reach the disk as they
 * are made, so tests read the file while the store is still alive. Log lines are captured as well,
 * because the wording and the number of error reports are part of what is checked. Much of the
 * code covers damaged input: a file that cannot be parsed is moved aside whole, one with a few bad
 * members is repaired, and a path that cannot be used leaves the store working in memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/LogCapture.h"
#include "platform/log/Trace.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreFormat.h"
#include "support/TempFolder.h"

namespace {

using platform::KeyValueStore;
using platform::LogCapture;
using platform::LogLevel;
using platform::StoreFormat;
using platform::testing::TempFolder;

// The folder's files but the store's lock file, which stays beside it by design.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() != ".lock") names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted before tests index into them.
    // "store.json" comes before "store.json.corrupt-..." because it is a prefix of it.
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::json ParseFile(const std::string& path) {
    // Exceptions are turned off, so broken text gives a discarded value, which fails the
    // comparison in the calling test instead of ending it with a throw.
    return nlohmann::json::parse(TempFolder::Read(path), nullptr, false);
}

TEST(KeyValueStore, ValuesAndAwkwardKeysSurviveAReopen) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    // The keys include an empty one, characters that JSON has to escape, multi-byte UTF-8 and one
    // of exactly the greatest permitted length. The values include both ends of the int range.
    const std::vector<std::pair<std::string, int>> rows = {
        {"level_progress", 7},
        {"coins", 0},
        {"vibrationIsON", -1},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"", 5},
        {"quote\"back\\slash", 6},
        {"line\nbreak\ttab\x01", 8},
        {"\xc3\xa9t\xc3\xa9 \xf0\x9f\x8f\x83", 9},
        {std::string(StoreFormat::kMaxKeyBytes, 'k'), 10},
    };
    {
        KeyValueStore store;
        EXPECT_TRUE(store.Open(path));  // a missing file is an empty store
        EXPECT_EQ(store.Count(), 0u);
        for (const auto& [key, value] : rows)
            EXPECT_TRUE(store.SetInt(key, value)) << key;
        EXPECT_TRUE(store.SetInt("coins", 120));  // replaces
    }
    const nlohmann::json onDisk = ParseFile(path);
    ASSERT_TRUE(onDisk.is_object());
    // "coins" was set twice, so an equal count shows that the second write replaced the member and
    // did not add another.
    EXPECT_EQ(onDisk.size(), rows.size());

    LogCapture log;
    KeyValueStore again;
    EXPECT_TRUE(again.Open(path));
    // Opening a sound file must log nothing at all.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(again.Count(), rows.size());
    for (const auto& [key, value] : rows) {
        EXPECT_TRUE(again.HasKey(key)) << key;
        // The fallback 99 is none of the stored values, so a key that was lost cannot pass by
        // accident.
        EXPECT_EQ(again.GetInt(key, 99), key == "coins" ? 120 : value) << key;
    }
    EXPECT_FALSE(again.HasKey("absent"));
    EXPECT_EQ(again.GetInt("absent", 42), 42);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"store.json"});  // no temp left
}

TEST(KeyValueStore, DeletesAreSavedToo) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    {
        KeyValueStore store;
        store.Open(path);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        EXPECT_TRUE(store.DeleteKey("b"));
        // Deleting an absent key counts as success, since the key is gone either way.
        EXPECT_TRUE(store.DeleteKey("never-there"));
        EXPECT_FALSE(store.HasKey("b"));
    }
    {
        KeyValueStore store;
        store.Open(path);
        EXPECT_EQ(store.Count(), 2u);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("c", 0), 3);
        EXPECT_TRUE(store.DeleteAll());
    }
    KeyValueStore store;
    EXPECT_TRUE(store.Open(path));
    EXPECT_EQ(store.Count(), 0u);
    // Clearing the store leaves a valid empty object on disk, not an empty or missing file.
    EXPECT_EQ(ParseFile(path), nlohmann::json::object());
}

TEST(KeyValueStore, RefusesKeysThatCannotBeStored) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    KeyValueStore store;
    store.Open(path);
    store.SetInt("kept", 1);
    // The exact bytes are kept so that the end of the test can show that refused keys never
    // touched the file.
    const std::string before = TempFolder::Read(path);

    // The first key is one byte over the limit. 0xff can appear nowhere in UTF-8, and 0xc3 opens a
    // two-byte sequence whose second byte is absent.
    const struct {
        std::string key;
        const char* problem;
    } rows[] = {
        {std::string(StoreFormat::kMaxKeyBytes + 1, 'k'),
         "257 bytes, longer than the limit of 256"},
        {"bad\xff utf8", "is not valid UTF-8"},
        {"\xc3", "is not valid UTF-8"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.problem);
        LogCapture log;
        EXPECT_FALSE(store.SetInt(row.key, 5));
        // This assertion stops the test when nothing was logged, which keeps the Lines()[0] below
        // from reading past the end.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, row.problem)) << log.Lines()[0].text;
        EXPECT_FALSE(store.HasKey(row.key));
    }
    EXPECT_EQ(TempFolder::Read(path), before);
}

// Each row: the file's bytes and the words the single error line must carry.
struct CorruptCase {
    const char* name;
    std::string text;
    std::string problem;
};

class CorruptFile : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFile, IsMovedAsideReportedAndReplacedByAFreshFile) {
    const CorruptCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.Write("store.json", c.text);

    LogCapture log;
    KeyValueStore store;
    // Open reports the corruption by returning false, yet the store stays attached to the path and
    // usable, as the later write shows.
    EXPECT_FALSE(store.Open(path));
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(line.find("'" + path + "'"), std::string::npos) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;

    // Reads fall back to defaults.
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.GetInt("coins", 11), 11);

    // The bad bytes are kept, under a new name the message gives.
    const std::vector<std::string> files = FilesIn(dir.Path());
    ASSERT_EQ(files.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the prefix is left open.
    EXPECT_EQ(files[0].rfind("store.json.corrupt-", 0), 0u) << files[0];
    EXPECT_NE(line.find(files[0]), std::string::npos) << line;
    EXPECT_EQ(TempFolder::Read(dir.File(files[0])), c.text);

    // The next write starts a fresh file and leaves the old one alone.
    EXPECT_TRUE(store.SetInt("coins", 3));
    EXPECT_EQ(ParseFile(path), nlohmann::json({{"coins", 3}}));
    EXPECT_EQ(TempFolder::Read(dir.File(files[0])), c.text);
}

// Builds an object whose value opens the given number of arrays and closes none of them. The
// nesting limit therefore has to stop the reader before it reaches the end, where it would report
// a parse error instead.
std::string Deep(int depth) {
    return "{\"a\":" + std::string(size_t(depth), '[') + "1";
}

// Rows print as their names (test lists, failures), not as the bytes of the struct.
void PrintTo(const CorruptCase& row, std::ostream* os) {
    *os << row.name;
}

// Columns count from 1 and point just past the text when it ends early: the truncated row has 12
// characters, so the error is at column 13. The deep row is about 100 kB, well under the size
// limit, so only its depth can reject it. The oversized row is valid JSON padded with spaces, so
// only its length can.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, CorruptFile,
    testing::Values(CorruptCase{"Empty", "", "parse error at line 1, column 1"},
                    CorruptCase{"Truncated", "{\"coins\": 12", "parse error at line 1, column 13"},
                    CorruptCase{"Garbage",
                                "\x7f"
                                "ELF\x01\x02",
                                "parse error"},
                    CorruptCase{"TrailingText", "{\"a\":1} x", "parse error"},
                    CorruptCase{"TopLevelArray", "[1, 2]", "top level is an array"},
                    CorruptCase{"TopLevelNumber", "12", "top level is not an object"},
                    CorruptCase{"DeepNesting", Deep(100000), "a value is nested too deep"},
                    CorruptCase{"RepeatedKey", "{\"coins\": 1, \"gems\": 2, \"coins\": 3}",
                                "the key \"coins\" is given twice"},
                    CorruptCase{"TooLarge",
                                "{\"a\":1}" + std::string(StoreFormat::kMaxFileBytes, ' '),
                                "larger than the limit of 1048576"}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

// A file whose members are sound but for some: those are dropped and named, the rest kept
// and written back, and the file as it was goes aside.
TEST(KeyValueStore, BadMembersAreDroppedAndTheGoodValuesKept) {
    struct Row {
        const char* name;
        std::string members;  // between the good ones
        std::string error;    // what the one error line says was dropped
    };
    // Numbers are judged by how they are written, so 2.0 is refused although it is whole. The two
    // 32-bit rows lie one step outside the range. 18446744073709551615 needs an unsigned check of
    // its own, because converted to a signed 64-bit value it would become -1 and look in range.
    const Row rows[] = {
        {"FloatValue", R"("coins": 1.5)",
         "1 bad value (value of \"coins\" is the number 1.5, expected an integer)"},
        {"WholeFloat", R"("b": 2.0)", "value of \"b\" is the number 2.0"},
        {"StringValue", R"("coins": "12")", "value of \"coins\" is a string"},
        {"BoolValue", R"("coins": true)", "value of \"coins\" is a boolean"},
        {"NullValue", R"("coins": null)", "value of \"coins\" is null"},
        {"NestedObject", R"("coins": {"n": [1, {"m": 2}]})", "value of \"coins\" is an object"},
        {"AboveInt32", R"("coins": 2147483648)",
         "value of \"coins\" (2147483648) is outside the 32-bit integer range"},
        {"BelowInt32", R"("coins": -2147483649)", "(-2147483649) is outside the 32-bit"},
        {"HugeUnsigned", R"("coins": 18446744073709551615)", "is outside the 32-bit"},
        {"LongKey", std::string("\"").append(300, 'k').append("\": 1"),
         "is 300 bytes, longer than the limit of 256"},
        {"TwoBad", R"("coins": "x", "vibrationIsON": [])",
         "2 bad values (value of \"coins\" is a string, expected an integer; value of "
         "\"vibrationIsON\" is an array, expected an integer)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        // The bad member sits between two good ones, so keeping both proves that reading goes on
        // after it.
        const std::string text = R"({"KUILevel": 4, )" + row.members + R"(, "level_progress": 2})";
        const std::string path = dir.Write("store.json", text);
        LogCapture log;
        KeyValueStore store;
        // Unlike a file that cannot be parsed, one with some bad members still opens successfully,
        // although an error is logged.
        EXPECT_TRUE(store.Open(path));
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(line.find("'" + path + "': dropped "), std::string::npos) << line;
        EXPECT_NE(line.find(row.error), std::string::npos) << line;
        EXPECT_NE(line.find("kept 2; the file as it was is in '"), std::string::npos) << line;
        EXPECT_EQ(store.GetInt("KUILevel", 0), 4);
        EXPECT_EQ(store.GetInt("level_progress", 0), 2);
        EXPECT_FALSE(store.HasKey("coins"));
        // Nothing has been set since opening, so the cleaned file must have been written by Open
        // itself.
        EXPECT_EQ(ParseFile(path), nlohmann::json({{"KUILevel", 4}, {"level_progress", 2}}));
        const std::vector<std::string> files = FilesIn(dir.Path());
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[1].rfind("store.json.corrupt-", 0), 0u) << files[1];
        EXPECT_EQ(TempFolder::Read(dir.File(files[1])), text);
    }
}

TEST(KeyValueStore, EachCorruptFileGetsItsOwnName) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    LogCapture log;
    // The texts are listed in sorted order, because they are compared at the end with the sorted
    // contents of the folder. Each open moves store.json away, so after the last round only the
    // three set-aside files remain.
    const std::vector<std::string> bad = {"first {", "second [", "third ]"};
    for (const std::string& text : bad) {
        dir.Write("store.json", text);
        KeyValueStore store;
        EXPECT_FALSE(store.Open(path));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), bad.size());
    std::vector<std::string> kept;
    for (const std::string& name : FilesIn(dir.Path()))
        kept.push_back(TempFolder::Read(dir.File(name)));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, bad);  // same second, three distinct names, nothing overwritten
}

TEST(KeyValueStore, CreatesMissingFolders) {
    TempFolder dir;
    const std::string path = dir.File("a/b/crew-runner/store.json");
    KeyValueStore store;
    // Missing parent folders count as an empty store, just as a missing file does; the save that
    // follows needs them to exist.
    EXPECT_TRUE(store.Open(path));
    EXPECT_TRUE(store.SetInt("coins", 4));
    EXPECT_EQ(ParseFile(path), nlohmann::json({{"coins", 4}}));
}

TEST(KeyValueStore, AnUnreadablePathIsLeftAloneAndChangesStayInMemory) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    std::filesystem::create_directory(path);  // not a file: can be neither read nor replaced
    LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(path));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read '" + path + "' (it is a folder)"));
    // An empty path marks a store with no file behind it. Setting a value then succeeds, since
    // there is no save that could fail.
    EXPECT_TRUE(store.Path().empty());
    EXPECT_TRUE(store.SetInt("coins", 2));
    EXPECT_EQ(store.GetInt("coins", 0), 2);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(KeyValueStore, AFailedSaveKeepsTheValueAndReportsOncePerFailingRun) {
    TempFolder dir;
    const std::string path = dir.File("sub/store.json");
    LogCapture log;
    KeyValueStore store;
    EXPECT_TRUE(store.Open(path));
    // A plain file can take this name only because opening the store did not create the folder.
    // Every later save then fails at the same place.
    dir.Write("sub", "a file where the folder should be");
    // The result reports the save, not the change: both calls return false, yet the second value
    // is the one read back. Two failures in a row share one log line.
    EXPECT_FALSE(store.SetInt("coins", 1));
    EXPECT_FALSE(store.SetInt("coins", 2));
    EXPECT_EQ(store.GetInt("coins", 0), 2);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot save '" + path + "'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a folder"));
}

TEST(KeyValueStore, RefusesToGrowPastTheFileLimit) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    // Fill a file close to the limit directly; writing it key by key would take minutes.
    platform::StoreValues big;
    // Long keys reach the limit with few members, about 250 bytes each, while 240 leaves room for
    // a suffix within the 256-byte key limit.
    const std::string pad(240, 'p');
    // Each member takes a newline, a tab, the quoted key, ": ", the digits and a comma.
    size_t estimate = 4;
    for (int i = 0; estimate < StoreFormat::kMaxFileBytes - 3000; ++i) {
        const std::string key = pad + std::to_string(i);
        big[key] = i;
        // The 7 is the fixed cost of a member: newline, tab, two quotes, colon, space and comma.
        // For i = 0 that gives 241 + 1 + 7 = 249 bytes.
        estimate += key.size() + std::to_string(i).size() + 7;
    }
    const std::string text = StoreFormat::Serialize(big);
    // The estimate only steers the loop, so the real size is checked here: it must fit, yet leave
    // less than 4000 bytes free for the test to use up.
    ASSERT_LT(text.size(), StoreFormat::kMaxFileBytes);
    ASSERT_GT(text.size(), StoreFormat::kMaxFileBytes - 4000);
    dir.Write("store.json", text);

    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    LogCapture log;
    int added = 0;
    // A new member takes about 252 bytes, so the roughly 3000 free bytes are gone after about
    // eleven additions. The cap of 50 ends the loop if the limit is never enforced.
    while (added < 50 && store.SetInt(pad + "new" + std::to_string(added), 1))
        ++added;
    EXPECT_GT(added, 0);
    EXPECT_LT(added, 50);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "would pass its limit of 1048576 bytes"));
    // The refused key must not remain in memory either, otherwise the count would be one higher
    // than the file can hold.
    EXPECT_EQ(store.Count(), big.size() + size_t(added));
    EXPECT_TRUE(store.SetInt(pad + "0", -1));  // replacing a value never grows past it

    KeyValueStore again;
    EXPECT_TRUE(again.Open(path));
    EXPECT_EQ(again.Count(), store.Count());
}

TEST(KeyValueStore, WritesEmitStoreTraceRecords) {
    std::vector<nlohmann::json> records;
    // The sink keeps a reference to the local vector, so tracing has to be closed before this test
    // returns.
    platform::Trace::SetSink(
        [&](std::string_view line) { records.push_back(nlohmann::json::parse(line)); });
    KeyValueStore store;  // memory only
    store.SetInt("coins", 12);
    store.SetInt("odd \"key\"", -3);
    store.DeleteKey("coins");
    store.DeleteKey("absent");
    EXPECT_EQ(store.GetInt("odd \"key\"", 0), -3);  // reads emit nothing
    store.DeleteAll();
    platform::Trace::Close();

    // Four records come from two sets, one delete and one clear. Deleting an absent key changes
    // nothing and so leaves no record.
    ASSERT_EQ(records.size(), 4u);
    for (const auto& r : records)
        EXPECT_EQ(r["kind"], "store");
    EXPECT_EQ(records[0]["key"], "coins");
    EXPECT_EQ(records[0]["value"], 12);
    EXPECT_EQ(records[1]["key"], "odd \"key\"");
    EXPECT_EQ(records[1]["value"], -3);
    EXPECT_EQ(records[2]["key"], "coins");
    EXPECT_EQ(records[2]["deleted"], true);
    EXPECT_EQ(records[3]["all"], true);
}

}  // namespace
