#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/render/ZeroedPixels.h"

namespace {

using platform::ZeroedPixels;

// Blocks handed out again after a dirty one was freed, small (reused from the heap) and
// large (fresh pages), still read as zero.
TEST(ZeroedPixels, StartsAtZeroEvenWhereMemoryIsReused) {
    for (size_t size : {size_t(64), size_t(4096), size_t(1) << 22}) {
        SCOPED_TRACE(size);
        {
            auto dirty = std::make_unique<ZeroedPixels>(size);
            std::fill(dirty->begin(), dirty->end(), uint8_t(0xAB));
        }
        const ZeroedPixels fresh(size);
        ASSERT_EQ(fresh.size(), size);
        EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](uint8_t b) { return b == 0; }));
    }
}

}  // namespace
