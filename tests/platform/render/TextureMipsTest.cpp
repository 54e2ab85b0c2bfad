/*
 * Uploads a small odd-sized texture with mipmaps and compares every level the driver holds with
 * one computed here on the CPU. The expected level becomes the source for the next, so the check
 * follows the chain down to 1x1.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/render/gl/GLApi.h"
#include "platform/render/gl/GLTextureCache.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;

// Each level is the rounded mean of the 2x2 block above it, the last row or column repeated
// where the size is odd: read back from the driver for an odd-sized texture.
TEST(GLTextureCache, MipLevelsAreTheBoxFilteredLevelAbove) {
    platform::testing::World world;
    std::string error;
    auto host =
        HeadlessHost::Create(world.GetEngine(), 8, 8, error, HeadlessHost::Backend::EglSurfaceless);
    if (!host) GTEST_SKIP() << "no off-screen OpenGL context: " << error;
    // OpenGL ES has no glGetTexImage, which the read-back depends on.
    if (!epoxy_is_desktop_gl()) GTEST_SKIP() << "levels are read back on desktop OpenGL only";
    int w = 5, h = 3;
    std::vector<uint8_t> level(size_t(w) * h * 4);
    for (size_t i = 0; i < level.size(); ++i)
        level[i] = uint8_t((i * 37 + 11) % 256);
    GLuint id = 0;
    GLTextureCache::UploadRgba(id, w, h, level.data(), false, true);
    // From 5x3 the levels are 2x1 and then 1x1, so the loop runs twice.
    for (GLint lod = 1; w > 1 || h > 1; ++lod) {
        const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        std::vector<uint8_t> want(size_t(nw) * nh * 4);
        for (int y = 0; y < nh; ++y) {
            for (int x = 0; x < nw; ++x) {
                for (int c = 0; c < 4; ++c) {
                    // Starting at 2 rounds the division by four to nearest: texels adding up to 10
                    // give 12 / 4 = 3, where plain truncation would give 2.
                    int sum = 2;
                    // At width 5 the two blocks read columns 0-1 and 2-3. The clamp matters once a
                    // side is 1, where the single row or column is counted twice.
                    for (int yy : {std::min(2 * y, h - 1), std::min(2 * y + 1, h - 1)})
                        for (int xx : {std::min(2 * x, w - 1), std::min(2 * x + 1, w - 1)})
                            sum += level[(size_t(yy) * w + xx) * 4 + c];
                    want[(size_t(y) * nw + x) * 4 + c] = uint8_t(sum / 4);
                }
            }
        }
        std::vector<uint8_t> got(want.size());
        // Alignment 1 rules out padding between rows, whatever pack state the context already had.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glBindTexture(GL_TEXTURE_2D, id);
        glGetTexImage(GL_TEXTURE_2D, lod, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
        EXPECT_EQ(got, want) << "level " << lod;
        level = want;
        w = nw;
        h = nh;
    }
    glDeleteTextures(1, &id);
}

}  // namespace
