/*
 * Checks the on-disk cache of linked GL programs at two levels: as plain storage with made-up
 * bytes, and through a renderer that draws a scene with it. The storage tests need no GL context;
 * they store an entry, disturb the key, the file or the folder, and look it up again. The
 * rendering tests run the same scene repeatedly over one folder and compare both the pixels and
 * the number of programs taken from the cache, so each run depends on the files the previous one
 * left behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GLProgramCache.h"
#include "platform/render/gl/GLShaderSources.h"
#include "platform/testing/World.h"
#include "support/LitBoxScene.h"
#include "support/TempFolder.h"

namespace {

using namespace platform;
using platform::testing::TempFolder;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    return TempFolder::Read(path);
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on to read it.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

GLProgramCache::Entry SomeBinary() {
    GLProgramCache::Entry e;
    e.format = 0x8741;
    // The values wrap at 256, for example i = 37 gives 259 and is stored as 3, so the body covers
    // every byte value, zero included, and a store that stopped at a zero byte would be noticed.
    for (int i = 0; i < 300; ++i)
        e.bytes.push_back(uint8_t(i * 7));
    return e;
}

TEST(GLProgramCache, KeepsABinaryForTheSameDriverAndSources) {
    TempFolder dir;
    const GLProgramCache cache(dir.File("programs"), "vendor\nrenderer\n3.3\n");
    ASSERT_TRUE(cache.Store("surface", "vs", "fs", SomeBinary()));
    GLProgramCache::Entry got;
    ASSERT_TRUE(cache.Find("surface", "vs", "fs", got));
    EXPECT_EQ(got.format, SomeBinary().format);
    EXPECT_EQ(got.bytes, SomeBinary().bytes);
    // Only the entry itself is left behind, no temporary file.
    int files = 0;
    for (const auto& f : fs::directory_iterator(dir.File("programs"))) {
        EXPECT_EQ(f.path().extension(), ".bin") << f.path();
        ++files;
    }
    EXPECT_EQ(files, 1);

    // Another driver, an edited shader or a moved boundary between the two sources misses.
    const GLProgramCache otherDriver(dir.File("programs"), "vendor\nrenderer\n3.4\n");
    EXPECT_FALSE(otherDriver.Find("surface", "vs", "fs", got));
    EXPECT_FALSE(cache.Find("surface", "vs ", "fs", got));
    // Joined without a separator, "v" + "sfs" and "vs" + "fs" are both "vsfs", so the key has to
    // record where one source ends.
    EXPECT_FALSE(cache.Find("surface", "v", "sfs", got));
    // The earlier hit filled this entry, so being empty here shows that a miss clears the caller's
    // old bytes instead of leaving them to be taken for a result.
    EXPECT_TRUE(got.bytes.empty());
}

TEST(GLProgramCache, ADamagedEntryReadsAsAMiss) {
    TempFolder dir;
    const GLProgramCache cache(dir.Path(), "driver");
    ASSERT_TRUE(cache.Store("water", "vs", "fs", SomeBinary()));
    const std::string path = cache.PathFor("water", "vs", "fs");
    const std::string good = ReadAll(path);
    ASSERT_FALSE(good.empty());
    std::string flipped = good;
    // One bit changes near the end of the body while the length stays right, so a size check alone
    // cannot catch this case.
    flipped[good.size() - 5] ^= 0x40;
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string hugeSize = good;
    // Bytes 20 to 23 hold the body size. Setting them all to 0xff gives the largest 32-bit value,
    // which has to be rejected before it is used to size a buffer or a read.
    hugeSize[20] = hugeSize[21] = hugeSize[22] = hugeSize[23] = char(0xff);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut short", good.substr(0, 10)},
        {"body cut short", good.substr(0, good.size() - 1)},
        {"bytes after the body", good + "x"},
        {"a changed byte", flipped},
        {"another file's magic", badMagic},
        {"a size no program has", hugeSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same path, the one this key maps to, so the lookup really
        // opens the damaged file and does not miss merely because nothing is there.
        WriteAll(path, c.bytes);
        GLProgramCache::Entry got;
        EXPECT_FALSE(cache.Find("water", "vs", "fs", got));
        EXPECT_TRUE(got.bytes.empty());
    }
}

TEST(GLProgramCache, OffOrUnwritableStoresNothing) {
    TempFolder dir;
    GLProgramCache::Entry got;
    const GLProgramCache off("", "driver");
    // An empty folder name switches the cache off: storing reports failure and finding reports a
    // miss.
    EXPECT_FALSE(off.Store("surface", "vs", "fs", SomeBinary()));
    EXPECT_FALSE(off.Find("surface", "vs", "fs", got));
    // The cache folder's place is taken by a file.
    const std::string blocked = dir.Write("blocked", "a file");
    const GLProgramCache cache(blocked, "driver");
    EXPECT_FALSE(cache.Store("surface", "vs", "fs", SomeBinary()));
    // A name with separators in it still lands inside the folder.
    const GLProgramCache good(dir.Path(), "driver");
    EXPECT_TRUE(good.Store("../shadowed surface", "vs", "fs", SomeBinary()));
    // Comparing the parent folder shows that neither the ".." nor the slash in the name survives
    // as a path step.
    EXPECT_EQ(fs::path(good.PathFor("../shadowed surface", "vs", "fs")).parent_path(),
              fs::path(dir.Path()));
    EXPECT_TRUE(good.Find("../shadowed surface", "vs", "fs", got));
}

TEST(GLProgramCache, DefaultFolderFollowsTheCacheVariables) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // The values are copied before the first setenv, because the pointers from getenv may stop
    // being valid once the environment changes.
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
    setenv("XDG_CACHE_HOME", "/x/cache", 1);
    setenv("HOME", "/h", 1);
    EXPECT_EQ(GLProgramCache::DefaultDirectory(), "/x/cache/crew-runner/programs");
    // A relative cache path is ignored and the folder under HOME is used instead. With neither
    // variable set the result is empty, which is the value that turns the cache off.
    setenv("XDG_CACHE_HOME", "relative", 1);
    EXPECT_EQ(GLProgramCache::DefaultDirectory(), "/h/.cache/crew-runner/programs");
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    EXPECT_EQ(GLProgramCache::DefaultDirectory(), "");
    // Both variables are unset at this point, so one that was absent at the start needs no step to
    // stay absent.
    if (xdg) setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

// A lit box drawn once with programs the driver compiled and once with the stored binaries.
class ProgramCacheRender : public ::testing::Test {
protected:
    // Each call builds its own world and GL context, so no program can carry over in memory and
    // the folder is the only link between runs. An empty result means no context could be made,
    // and fromCache is then left as it was.
    std::vector<uint8_t> Draw(const std::string& cacheDir, int& fromCache, int frames = 1) {
        platform::testing::World world;
        // The folder is set before the host is created, so it is already known when the renderer
        // starts up.
        world.GetEngine().System<RenderSystem>().ProgramCache(cacheDir);
        std::string error;
        auto host = HeadlessHost::Create(world.GetEngine(), 64, 64, error,
                                         HeadlessHost::Backend::EglSurfaceless);
        if (!host) return {};
        crewtest::LitBoxScene scene(world);
        world.Step(frames);
        fromCache = world.GetEngine().System<RenderSystem>().ProgramsFromCache();
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        host->Renderer().ReadPixels(pixels, w, h);
        return pixels;
    }
};

TEST_F(ProgramCacheRender, StoredProgramsDrawTheSamePixels) {
    TempFolder dir;
    int fromCache = -1;
    const std::vector<uint8_t> compiled = Draw(dir.Path(), fromCache);
    if (compiled.empty()) GTEST_SKIP() << "no off-screen OpenGL context on this machine";
    EXPECT_EQ(fromCache, 0);
    std::vector<std::string> entries;
    for (const auto& f : fs::directory_iterator(dir.Path()))
        entries.push_back(f.path().string());
    // OpenGL allows a driver to offer no binary formats at all, in which case nothing can be
    // stored and the rest has nothing to check.
    if (entries.empty()) GTEST_SKIP() << "this driver hands out no program binaries";
    const int all = static_cast<int>(GLShaderSources::Program::Count);
    EXPECT_EQ(int(entries.size()), all);

    EXPECT_EQ(Draw(dir.Path(), fromCache), compiled);
    EXPECT_EQ(fromCache, all);

    // A damaged entry is compiled again and written back whole; the rest still load.
    WriteAll(entries.front(), "not a program");
    EXPECT_EQ(Draw(dir.Path(), fromCache), compiled);
    // Exactly one entry is unusable, so the count drops by one. The next run returning to the full
    // count proves that the entry was rewritten.
    EXPECT_EQ(fromCache, all - 1);
    EXPECT_EQ(Draw(dir.Path(), fromCache), compiled);
    EXPECT_EQ(fromCache, all);

    // Whole entries the driver refuses (here: a format it never named) are found at start
    // and compiled where they are first needed, in the first frame or after it.
    for (const std::string& path : entries) {
        std::string bytes = ReadAll(path);
        ASSERT_GT(bytes.size(), 20u);
        // Bytes 16 to 19 hold the binary format. With four equal bytes the value is 0x7f7f7f7f in
        // either byte order.
        bytes[16] = bytes[17] = bytes[18] = bytes[19] = '\x7f';
        WriteAll(path, bytes);
    }
    // Two frames are drawn so that programs compiled late are also in place before the pixels are
    // read.
    EXPECT_EQ(Draw(dir.Path(), fromCache, 2), compiled);
    EXPECT_EQ(fromCache, 0);
    // The refused entries must have been replaced by usable ones during the run before, or this
    // count would stay at zero.
    EXPECT_EQ(Draw(dir.Path(), fromCache), compiled);
    EXPECT_EQ(fromCache, all);
}

}  // namespace
