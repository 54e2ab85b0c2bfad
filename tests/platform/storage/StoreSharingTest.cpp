#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/log/LogCapture.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempFolder.h"

// Two processes on one store file, as two copies of the game on one `--store`: each one's
// saves merge into what the file holds, so no committed key of either is lost.
namespace {

using platform::KeyValueStore;
using platform::testing::TempFolder;

constexpr int kKeysEach = 40;

std::string Key(int writer, int i) {
    // Appended: GCC 12 at -O3 warns falsely on a chain of + here.
    return std::string("w").append(std::to_string(writer)).append("_").append(std::to_string(i));
}

[[noreturn]] void Write(const std::string& path, int writer) {
    KeyValueStore store;
    store.Open(path);
    bool ok = true;
    for (int i = 0; i < kKeysEach; ++i) {
        ok = store.SetInt(Key(writer, i), i) && ok;
        ok = store.SetInt("shared", writer) && ok;  // both write it: the later one wins
    }
    ok = store.DeleteKey(Key(writer, 0)) && ok;
    _exit(ok ? 0 : 1);
}

TEST(StoreSharing, TwoProcessesOnOneFileKeepEveryCommittedKey) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        TempFolder dir;
        const std::string path = dir.File("store.json");
        {
            KeyValueStore first;  // a value from before both
            first.Open(path);
            first.SetInt("coins", 7);
        }
        pid_t children[2];
        for (int w = 0; w < 2; ++w) {
            children[w] = fork();
            ASSERT_GE(children[w], 0);
            if (children[w] == 0) Write(path, w);
        }
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        platform::LogCapture log;
        KeyValueStore after;
        EXPECT_TRUE(after.Open(path));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(after.GetInt("coins", -1), 7);
        for (int w = 0; w < 2; ++w) {
            EXPECT_FALSE(after.HasKey(Key(w, 0))) << "deleted by its writer";
            for (int i = 1; i < kKeysEach; ++i)
                EXPECT_EQ(after.GetInt(Key(w, i), -1), i) << Key(w, i);
        }
        const int shared = after.GetInt("shared", -1);
        EXPECT_TRUE(shared == 0 || shared == 1) << shared;
        EXPECT_EQ(after.Count(), 2u + 2u * (kKeysEach - 1));
    }
}

}  // namespace
