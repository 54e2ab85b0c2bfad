/*
 * Round-trips images through the PNG writer and an independent decoder, and pins the error text
 * for input it has to refuse. The pixel buffer handed to the writer starts with the bottom row
 * while the decoded file starts with the top one, so the comparison walks the two in opposite
 * vertical directions. Sizes from a single pixel up to 540x96 go through the same path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <stb_image.h>

#include "platform/render/PngWriter.h"
#include "support/TempFolder.h"

namespace {

using platform::PngWriter;
using platform::testing::TempFolder;

// What a decoder reads back is the image, top row first, every byte the same.
TEST(PngWriter, WritesTheRowsTopToBottomLosslessly) {
    const struct { int width, height; } sizes[] = {{1, 1}, {3, 2}, {37, 19}, {540, 96}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::vector<uint8_t> rgba(size_t(size.width) * size_t(size.height) * 4);
        uint32_t state = 12345;
        for (size_t i = 0; i < rgba.size(); ++i) {
            // The seed is fixed, so a failure repeats with the same pixels. The noise takes the
            // top byte because the low bits of such a generator repeat after short periods.
            state = state * 1664525u + 1013904223u;
            // Runs and noise, so both the filter and the deflate have work.
            rgba[i] = (i / 64) % 2 ? uint8_t(state >> 24) : uint8_t(i / 4 % 256);
        }
        TempFolder dir;
        const std::string file = dir.File("shot.png");
        std::string error;
        ASSERT_TRUE(PngWriter::Write(file, size.width, size.height, rgba, error)) << error;
        int w = 0, h = 0, channels = 0;
        uint8_t* read = stbi_load(file.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(read, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, size.width);
        EXPECT_EQ(h, size.height);
        const size_t stride = size_t(w) * 4;
        bool same = true;
        for (int y = 0; y < h && same; ++y) {
            // With 3x2 the stride is 12, so decoded row 0 is compared with the source bytes
            // starting at 12.
            const uint8_t* want = rgba.data() + size_t(h - 1 - y) * stride;  // bottom-up in
            for (size_t x = 0; x < stride; ++x)
                same = same && read[size_t(y) * stride + x] == want[x];
        }
        stbi_image_free(read);
        EXPECT_TRUE(same);
    }
}

TEST(PngWriter, RefusesAMismatchAndAnUnwritablePath) {
    std::string error;
    // A 2x2 RGBA image needs 16 bytes, so 3 must be refused.
    EXPECT_FALSE(PngWriter::Write("/tmp/x.png", 2, 2, std::vector<uint8_t>(3), error));
    EXPECT_EQ(error, "screenshot '/tmp/x.png': image of 2x2 does not match 3 bytes");
    EXPECT_FALSE(PngWriter::Write("/nonexistent/dir/x.png", 1, 1, std::vector<uint8_t>(4), error));
    EXPECT_EQ(error, "screenshot '/nonexistent/dir/x.png': cannot write the file");
}

}  // namespace
