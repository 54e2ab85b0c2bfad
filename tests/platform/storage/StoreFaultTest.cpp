/*
 * Puts a key-value store through failing syncs, a file-size limit, symbolic links and a FIFO, and
 * checks what its calls return, what it logs and what is left in the folder. A program-wide fsync
 * replacement counts the syncs and can make them fail, steered by globals that the first test sets
 * and resets. Values whose save failed stay in memory, so the tests look at the file and at the
 * open store separately.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "platform/log/LogCapture.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

// Counting shim over the C library's fsync: every fsync of this program comes through here.
int fileSyncs = 0;
int folderSyncs = 0;
// While this is non-zero, fsync fails with it as errno. It has to go back to 0 after use, or later
// saves in this process fail too.
int failSyncsWith = 0;

}  // namespace

// C linkage gives this definition the library's own symbol name, so calls to fsync bind here
// instead of to the C library.
extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    // RTLD_NEXT searches past this object, so the lookup finds the library's function and not this
    // one, which would call itself forever.
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (::fstat(fd, &st) == 0) ++(S_ISDIR(st.st_mode) ? folderSyncs : fileSyncs);
    if (failSyncsWith != 0) {
        errno = failSyncsWith;
        return -1;
    }
    return real(fd);
}

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::LogCapture;
using platform::LogLevel;
using platform::testing::TempFolder;

// The folder's entries but the store's lock file, sorted, separated by spaces.
std::string Names(const std::string& folder) {
    std::set<std::string> sorted;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() != ".lock") sorted.insert(e.path().filename().string());
    std::string names;
    for (const std::string& n : sorted)
        names += (names.empty() ? "" : " ") + n;
    return names;
}

TEST(StoreFaults, EverySaveSyncsTheFileBeforeTheRenameAndTheFolderAfter) {
    TempFolder dir;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.File("store.json")));
    // Zeroed after Open, so the counts cover the one SetInt alone.
    fileSyncs = folderSyncs = 0;
    ASSERT_TRUE(store.SetInt("coins", 1));
    EXPECT_EQ(fileSyncs, 1);
    EXPECT_EQ(folderSyncs, 1);

    // A failing fsync is a failed save: the old file stays, with one error.
    LogCapture log;
    failSyncsWith = EIO;
    EXPECT_FALSE(store.SetInt("coins", 2));
    failSyncsWith = 0;
    EXPECT_EQ(TempFolder::Read(dir.File("store.json")), "{\n\t\"coins\": 1\n}\n");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot sync")) << log.Lines()[0].text;
    EXPECT_EQ(Names(dir.Path()), "store.json");
}

TEST(StoreFaults, AFullDiskKeepsTheOldFileAndTheGameGoesOn) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    {
        KeyValueStore seed;
        seed.Open(path);
        seed.SetInt("coins", 120);
        seed.SetInt("level_progress", 3);
    }
    const std::string before = TempFolder::Read(path);

    // A file-size limit stands in for a full disk: writes past it fail with EFBIG.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, the write returns EFBIG and the store can
    // handle it.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit drops, so it can be raised again without privileges. A file with just
    // coins at 130 already takes 18 bytes in the store's format, so no save fits in 16.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);

    LogCapture log;
    KeyValueStore store;
    EXPECT_TRUE(store.Open(path));
    EXPECT_FALSE(store.SetInt("coins", 130));
    EXPECT_FALSE(store.SetInt("KUILevel", 4));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(TempFolder::Read(path), before);
    EXPECT_EQ(Names(dir.Path()), "store.json");
    // Two saves failed, yet one error is expected: the second failure in a row is not logged
    // again.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot save '" + path + "'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "File too large")) << log.Lines()[0].text;
    // The run goes on with its values, and the next save that fits writes them all.
    EXPECT_EQ(store.GetInt("coins", 0), 130);
    // This changes a third key, but the save must also carry coins 130 and KUILevel 4 from the
    // failed ones. The reopened store proves it from disk.
    EXPECT_TRUE(store.SetInt("level_progress", 4));
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("coins", 0), 130);
    EXPECT_EQ(reopened.GetInt("KUILevel", 0), 4);
    EXPECT_EQ(reopened.GetInt("level_progress", 0), 4);
}

TEST(StoreFaults, ALinkedStoreIsWrittenThroughAndPlantedTempLinksAreNeverFollowed) {
    TempFolder dir;
    const std::string real = dir.Write("real.json", "{\"coins\": 1}\n");
    const std::string victim = dir.Write("victim.txt", "precious\n");
    const std::string path = dir.File("store.json");
    fs::create_symlink(real, path);
    fs::create_symlink(victim, path + ".tmp");

    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("coins", 0), 1);
    ASSERT_TRUE(store.SetInt("coins", 2));
    // A rename onto the path itself would have replaced the link with a plain file.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(TempFolder::Read(real), "{\n\t\"coins\": 2\n}\n");
    EXPECT_EQ(TempFolder::Read(victim), "precious\n");
    EXPECT_EQ(Names(dir.Path()), "real.json store.json store.json.tmp victim.txt");
}

TEST(StoreFaults, ALinkThatLeadsNowhereIsRefusedWithOneError) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    fs::create_symlink(dir.File("gone/store.json"), path);
    LogCapture log;
    KeyValueStore store;
    // Open accepts the dangling link; the refusal shows in the result of the first save.
    EXPECT_TRUE(store.Open(path));
    EXPECT_FALSE(store.SetInt("coins", 2));
    EXPECT_EQ(store.GetInt("coins", 0), 2);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is a symbolic link that leads nowhere"));
    EXPECT_FALSE(fs::exists(dir.File("gone")));
}

TEST(StoreFaults, AFifoAtTheStorePathIsRefusedWithoutWaiting) {
    TempFolder dir;
    const std::string path = dir.File("store.json");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // In a child with an alarm: a store that waits for a writer would hang the test.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If Open blocks, SIGALRM ends the child, WIFEXITED is false and the parent's check fails.
        alarm(5);
        LogCapture log;
        KeyValueStore store;
        const bool opened = store.Open(path);
        const bool said = log.Contains(LogLevel::Error, "it is not a regular file");
        // The FIFO makes Open itself fail, yet SetInt must still return true.
        _exit(!opened && said && store.SetInt("coins", 1) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
