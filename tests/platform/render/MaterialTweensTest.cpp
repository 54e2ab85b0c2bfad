/*
 * Runs colour and alpha tweens on materials through simulated time and checks that they reach
 * their targets, end with their material and can be killed by it. Time passes only when the world
 * is stepped, so a tween leaves its material unchanged until then.
 */
#include <gtest/gtest.h>

#include "platform/render/MaterialTweens.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/World.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace platform;

void Near(const Color& a, const Color& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
    EXPECT_NEAR(a.a, b.a, tol);
}

TEST(MaterialTweens, ColourAndAlphaReachTheirTargets) {
    platform::testing::World world;
    Material m("Lit");
    Material decal("Decal");
    // Linear easing makes the halfway value predictable: after 0.25 of 0.5 seconds, white to red
    // stands at (1, 0.5, 0.5). The 0.06 tolerance allows about 0.03 seconds of timing difference.
    MaterialTweens::ColorTo(m, Color::Red(), 0.5f).SetEase(Ease::Linear);
    MaterialTweens::ColorTo(decal, "_Tint", Color::Blue(), 0.5f).SetEase(Ease::Linear);
    world.StepSeconds(0.25);
    Near(m.GetColor(), Color(1, 0.5f, 0.5f, 1), 0.06f);
    world.StepSeconds(0.5);
    Near(m.GetColor(), Color::Red());
    Near(decal.GetColor("_Tint"), Color::Blue());

    MaterialTweens::FadeTo(m, 0.0f, 1.0f);
    world.StepSeconds(1.2);
    Near(m.GetColor(), Color(1, 0, 0, 0));
    EXPECT_EQ(m.EffectiveBlend(), BlendMode::Alpha) << "a faded lit material draws blended";
}

TEST(MaterialTweens, EndsWhenItsMaterialIsDestroyed) {
    platform::testing::World world;
    Material shared("Lit");
    auto& r = world.Add<MeshRenderer>("prop");
    r.sharedMaterial = &shared;
    Tween t = MaterialTweens::FadeTo(r.GetMaterial(), 0.0f, 2.0f);
    world.StepSeconds(0.5);
    // Only 0.5 of 2 seconds have passed, so the tween's later end comes from the destruction, not
    // from completion.
    EXPECT_TRUE(t.IsActive());
    world.GetEngine().Destroy(r.Owner());
    world.Step(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(shared.GetColor(), Color::White()) << "the shared material is never tweened";
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST(MaterialTweens, KillByMaterialStopsOnlyItsTweens) {
    platform::testing::World world;
    Material a, b;
    MaterialTweens::ColorTo(a, Color::Black(), 1.0f);
    MaterialTweens::ColorTo(b, Color::Black(), 1.0f);
    // Killed before any step, so a keeps its initial white; the return value counts the tweens
    // stopped.
    EXPECT_EQ(Tweens::Kill(Ref<Object>(&a)), 1u);
    world.StepSeconds(1.2);
    Near(a.GetColor(), Color::White());
    Near(b.GetColor(), Color::Black());
}

}  // namespace
