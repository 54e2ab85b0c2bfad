#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

using platform::KeyValueStore;
using platform::testing::TempFolder;

constexpr int kFillerKeys = 200;

// Runs in the forked child: counts up from the stored value, one durable write per step,
// and reports each value through the pipe only after SetInt has returned.
[[noreturn]] void CountForever(const std::string& path, int reportFd) {
    KeyValueStore store;
    if (!store.Open(path)) _exit(2);
    int value = store.GetInt("counter", 0);
    for (;;) {
        ++value;
        if (!store.SetInt("counter", value)) _exit(3);
        if (write(reportFd, &value, sizeof value) != sizeof value) _exit(4);
    }
}

TEST(StoreCrash, KilledWritersAlwaysLeaveACommittedValue) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    {
        // Filler makes each file several kilobytes, so a torn write would show.
        KeyValueStore store;
        store.Open(path);
        for (int i = 0; i < kFillerKeys; ++i)
            store.SetInt("filler-" + std::to_string(i) + std::string(30, 'x'), i);
        store.SetInt("counter", 0);
    }

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> pauseMicros(0, 4000);
    int stored = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            CountForever(path, fds[1]);
        }
        close(fds[1]);
        // Wait for the first commit, so slow machines make progress too, then kill the child
        // at a random moment of its write loop.
        int first = 0;
        const bool started = read(fds[0], &first, sizeof first) == sizeof first;
        usleep(useconds_t(pauseMicros(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started && WIFSIGNALED(status))
            << "child exited early with " << WEXITSTATUS(status);

        EXPECT_EQ(first, stored + 1);
        int acknowledged = first;
        int v = 0;
        while (read(fds[0], &v, sizeof v) == sizeof v) {
            EXPECT_EQ(v, acknowledged + 1);
            acknowledged = v;
        }
        close(fds[0]);

        platform::LogCapture log;
        KeyValueStore check;
        ASSERT_TRUE(check.Open(path));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(check.Count(), size_t(kFillerKeys) + 1);
        const int onDisk = check.GetInt("counter", -1);
        // Every acknowledged value is on disk; at most the one in flight got further.
        EXPECT_GE(onDisk, acknowledged);
        EXPECT_LE(onDisk, acknowledged + 1);
        stored = onDisk;
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "store.json" || name == "store.json.tmp") << name;
    }
}

}  // namespace
