#include <gtest/gtest.h>

#include <cmath>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/BotLayout.h"
#include "app/crewrun/BotPlan.h"
#include "app/crewrun/LevelWriter.h"
#include "app/crewrun/TemplateExpand.h"

namespace {

using crewrun::BotLayout;
using crewrun::BotMode;

// A straight 60-unit track with a colour pool on the right, a block in the middle and a
// fresh-water pool on the left.
const char* kLevel = R"({"name": "T", "width": 7, "crew": {"maxOffsetX": 2},
  "track": [[0, 0], [0, 30, 0, 40], [0, 60]],
  "items": [{"kind": "pool", "at": 0.3, "side": 1.8, "color": 1, "length": 5, "width": 3},
            {"kind": "block", "at": 0.55, "side": 0, "width": 1.6},
            {"kind": "fresh", "at": 0.8, "side": -1.8, "length": 4, "width": 3}]})";

BotLayout Layout(const char* level = kLevel) {
    nlohmann::ordered_json scene;
    std::string error;
    EXPECT_TRUE(crewrun::WriteLevelScene(nlohmann::json::parse(level), scene, error)) << error;
    nlohmann::json file = nlohmann::json::parse(scene.dump());
    EXPECT_TRUE(crewrun::ExpandTemplates(file, crewrun::DefaultAssetRoot(), error)) << error;
    BotLayout layout;
    EXPECT_TRUE(BotLayout::Read(file, layout, error)) << error;
    return layout;
}

TEST(BotPlan, LayoutIsReadBackFromTheGeneratedScene) {
    const BotLayout layout = Layout();
    EXPECT_EQ(layout.markers.size(), 3u);
    EXPECT_NEAR(layout.trackLength, 60.0f, 0.1f);
    EXPECT_FLOAT_EQ(layout.maxOffsetX, 2.0f);
    ASSERT_EQ(layout.areas.size(), 3u);
    EXPECT_EQ(layout.areas[0].kind, BotLayout::Kind::ColorPool);
    EXPECT_NEAR((layout.areas[0].side0 + layout.areas[0].side1) * 0.5f, 1.8f, 0.05f);
    EXPECT_NEAR(layout.areas[0].at1 - layout.areas[0].at0, 5.0f / 60.0f, 0.01f);
    EXPECT_EQ(layout.areas[1].kind, BotLayout::Kind::Obstacle);
    EXPECT_EQ(layout.areas[2].kind, BotLayout::Kind::FreshPool);
}

TEST(BotPlan, WinTakesThePoolAndAvoidsTheRestCrashDoesTheOpposite) {
    const BotLayout layout = Layout();
    const auto win = crewrun::PlanRun(layout, BotMode::Win);
    EXPECT_GT(win.At(0.3f), 1.0f);             // into the pool on the right
    EXPECT_GT(std::abs(win.At(0.55f)), 1.0f);  // around the block
    EXPECT_GT(win.At(0.8f), 0.0f);             // away from fresh water on the left
    const auto crash = crewrun::PlanRun(layout, BotMode::Crash);
    EXPECT_LT(crash.At(0.3f), 0.5f);
    EXPECT_LT(std::abs(crash.At(0.55f)), 0.5f);  // straight into the block
    for (float at = 0; at <= 1.0f; at += 0.01f)
        EXPECT_LE(std::abs(win.At(at)), 2.0f);
}

// A pool narrower than the crew: the plain plan only touches it with the crew's edge, the
// one aiming at the middle puts the crew's middle on it.
TEST(BotPlan, AimingAtTheMiddleMeetsANarrowPoolWithTheCrewsMiddle) {
    const BotLayout layout = Layout(R"({"name": "N", "width": 7, "crew": {"maxOffsetX": 2},
      "track": [[0, 0], [0, 30, 0, 40], [0, 60]],
      "items": [{"kind": "pool", "at": 0.5, "side": 1.5, "color": 1, "length": 3,
                 "width": 0.5}]})");
    const auto edge = crewrun::PlanRun(layout, BotMode::Win);
    const auto middle = crewrun::PlanRun(layout, BotMode::Win, 1.3f, std::nullopt, true);
    EXPECT_LT(edge.At(0.5f), 1.0f);
    EXPECT_NEAR(middle.At(0.5f), 1.5f, 0.15f);
}

}  // namespace
