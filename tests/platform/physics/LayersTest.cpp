/*
 * Pins down how LayerMask turns layer names into numbers and back, and lists of names into bit
 * masks. No world is needed; the mask test counts logged errors through a LogCapture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "platform/physics/Layers.h"

namespace {

using platform::LayerMask;
using platform::LogCapture;
using platform::LogLevel;

TEST(LayerMask, NamesAndNumbersRoundTrip) {
    struct Case {
        const char* name;
        int32_t layer;
    };
    const Case cases[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
        {"UI", 5},      {"Guy", 8},           {"Obstacle", 9},       {"WaitingGuy", 13}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("default"), -1);  // exact match only
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // A layer inside the range but without a name gives the same empty string as one outside it.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST(LayerMask, MasksFromNames) {
    // Has to exist before the first GetMask call for the error counts below to cover them all.
    LogCapture log;
    EXPECT_EQ(LayerMask::GetMask({"Default"}), 1);
    EXPECT_EQ(LayerMask::GetMask({"Guy", "Obstacle"}), (1 << 8) | (1 << 9));
    // Bits are joined with or, not added: the repeated name stays 512 instead of becoming 1024.
    EXPECT_EQ(LayerMask::GetMask({"Obstacle", "Obstacle"}), 1 << 9);
    const std::vector<std::string> names{"Water", "WaitingGuy"};
    EXPECT_EQ(LayerMask::GetMask(names), (1 << 4) | (1 << 13));
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{}), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // An unknown name adds nothing and says which name it was.
    EXPECT_EQ(LayerMask::GetMask({"Guy", "Gyu"}), 1 << 8);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Gyu'"));

    EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask({"Guy"}), 8));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::GetMask({"Guy"}), 9));
    // Layer 31 is the sign bit, so its mask is negative as an int32_t.
    EXPECT_EQ(LayerMask::Bit(31), int32_t(0x80000000u));
    EXPECT_EQ(LayerMask::Bit(32), 0);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::kEverything, 31));
}

}  // namespace
