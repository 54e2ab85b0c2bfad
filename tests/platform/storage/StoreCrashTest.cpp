#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>

#include "platform/log/LogCapture.h"
#include "platform/storage/DurableFile.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreFormat.h"
#include "support/TempFolder.h"

namespace {

using platform::DurableFile;
using platform::KeyValueStore;
using platform::StoreFormat;
using platform::StoreValues;
using platform::testing::TempFolder;

constexpr int kFillerKeys = 200;
constexpr std::array<const char*, 4> kKeys = {"coins", "level_progress", "KUILevel",
                                              "vibrationIsON"};

// Set in the forked writer: it kills itself at its killAt-th step of a write, so the kill
// lands inside the write however fast or slow the build is.
int killAt = 0;
int steps = 0;
void KillAtStep(DurableFile::ReplaceStep) {
    if (++steps == killAt) raise(SIGKILL);
}

// What a writer that skips the temp file does: truncate, then write in place, with the same
// steps as the real one.
bool WriteInPlace(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    KillAtStep(DurableFile::ReplaceStep::Created);
    for (size_t at = 0; at < text.size(); at += 1024) {
        if (at > 0) KillAtStep(DurableFile::ReplaceStep::Writing);
        const size_t n = std::min<size_t>(1024, text.size() - at);
        if (write(fd, text.data() + at, n) != ssize_t(n)) return false;
    }
    close(fd);
    return true;
}

struct Report {
    int key;
    int value;
};

// The forked writer: changes the keys in turn, each by one durable write, and reports each
// change through the pipe only after the write returned.
[[noreturn]] void WriteForever(const std::string& path, int reportFd, bool inPlace) {
    KeyValueStore store;
    if (!store.Open(path)) _exit(2);
    StoreValues copy;
    std::string problem;
    StoreFormat::Parse(TempFolder::Read(path), copy, problem);
    DurableFile::SetStepHook(KillAtStep);
    for (int i = 0;; ++i) {
        const int key = i % int(kKeys.size());
        const int value = store.GetInt(kKeys[size_t(key)], 0) + 1;
        if (inPlace) {
            copy[kKeys[size_t(key)]] = value;
            if (!WriteInPlace(path, StoreFormat::Serialize(copy))) _exit(3);
            store.Open(path);
        } else if (!store.SetInt(kKeys[size_t(key)], value)) {
            _exit(3);
        }
        const Report r{key, value};
        if (write(reportFd, &r, sizeof r) != sizeof r) _exit(4);
    }
}

void Seed(const TempFolder& dir) {
    // Filler makes each file several kilobytes, so every write takes several pieces.
    StoreValues values;
    for (int i = 0; i < kFillerKeys; ++i)
        values["filler-" + std::to_string(i) + std::string(30, 'x')] = i;
    for (const char* key : kKeys)
        values[key] = 0;
    dir.Write("store.json", StoreFormat::Serialize(values));
}

// A kill loses no page cache, so memory-backed files test the same renames, without the
// cost of real syncs.
std::string FastFolder() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : ::testing::TempDir();
}

// Runs `rounds` writers and kills each: at a random step of its writes (even rounds) or
// after a random pause (odd rounds). Returns how many rounds left a file that is not a
// committed state; the first problem goes to `first`.
int KillRounds(const std::string& path, int rounds, bool inPlace, uint32_t seed, int maxStep,
               std::string& first) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> stepOf(1, maxStep);
    std::uniform_int_distribution<int> pauseMicros(0, 3000);
    std::array<int, kKeys.size()> committed{};
    int bad = 0;
    const auto fail = [&](int round, const std::string& why) {
        if (bad++ == 0) first = "round " + std::to_string(round) + ": " + why;
    };
    for (int round = 0; round < rounds; ++round) {
        const bool byStep = round % 2 == 0;
        int fds[2];
        if (pipe(fds) != 0) return rounds;
        killAt = byStep ? stepOf(rng) : 0;
        steps = 0;
        const pid_t child = fork();
        if (child < 0) return rounds;
        if (child == 0) {
            close(fds[0]);
            WriteForever(path, fds[1], inPlace);
        }
        close(fds[1]);
        if (!byStep) {
            // Let it commit once, so slow builds make progress too, then kill it anywhere.
            Report r{};
            if (read(fds[0], &r, sizeof r) == sizeof r) committed[size_t(r.key)] = r.value;
            usleep(useconds_t(pauseMicros(rng)));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            fail(round, "the writer ended by itself with " + std::to_string(status));
            close(fds[0]);
            continue;
        }
        Report r{};
        while (read(fds[0], &r, sizeof r) == sizeof r)
            committed[size_t(r.key)] = r.value;
        close(fds[0]);

        StoreValues onDisk;
        std::string problem;
        if (!StoreFormat::Parse(TempFolder::Read(path), onDisk, problem)) {
            fail(round, "the file does not parse: " + problem);
            continue;
        }
        if (onDisk.size() != size_t(kFillerKeys) + kKeys.size()) {
            fail(round, "the file holds " + std::to_string(onDisk.size()) + " keys");
        }
        // Every acknowledged change is on disk; at most the one in flight got further.
        int ahead = 0;
        for (size_t k = 0; k < kKeys.size(); ++k) {
            const auto it = onDisk.find(kKeys[k]);
            const int v = it == onDisk.end() ? 0 : it->second;
            if (v == committed[k] + 1) {
                ++ahead;
            } else if (v != committed[k]) {
                fail(round, std::string(kKeys[k]) + " is " + std::to_string(v) +
                                ", last committed " + std::to_string(committed[k]));
            }
            committed[k] = v;
        }
        if (ahead > 1) fail(round, std::to_string(ahead) + " keys are ahead of their commits");
    }
    return bad;
}

TEST(StoreCrash, AThousandKilledWritersAlwaysLeaveCommittedValues) {
    TempFolder dir(FastFolder());
    const std::string path = dir.File("store.json");
    Seed(dir);
    std::string first;
    // Each write of the 8 KB file takes 6 steps: created, 2 between pieces, synced, renamed
    // and the next write's created; 60 steps reach into the tenth write.
    EXPECT_EQ(KillRounds(path, 1000, false, 20240611, 60, first), 0) << first;

    platform::LogCapture log;
    KeyValueStore check;
    EXPECT_TRUE(check.Open(path));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_GT(check.GetInt("coins", 0), 100);
    // Temp files of killed writers are swept when the store is opened.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().extension() != ".lock") {
            EXPECT_EQ(e.path().filename().string(), "store.json");
        }
}

TEST(StoreCrash, TheKillsCatchAWriterThatWritesInPlace) {
    TempFolder dir(FastFolder());
    const std::string path = dir.File("store.json");
    Seed(dir);
    std::string first;
    // Only step kills, each at the first piece boundary of the first write: every one of
    // them tears the file.
    EXPECT_EQ(KillRounds(path, 1, true, 1, 2, first), 1) << first;
    EXPECT_NE(first.find("does not parse"), std::string::npos) << first;
}

}  // namespace
