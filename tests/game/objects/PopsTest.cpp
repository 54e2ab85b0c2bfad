/*
 * Checks on-screen words that rise over a point in the world, and the gate and hit components that
 * work alongside them. Each test builds a World with the helper below, which supplies a camera, a
 * canvas and a small pool of labels. Words compete for those labels, so the tests read both the
 * texts in view and the count of running words. The gate and hit tests add a crew and check that
 * its size changes as the gameplay rules say.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrewFixture.h"
#include "game/objects/fx/GatePop.h"
#include "game/objects/fx/HitPop.h"
#include "game/objects/fx/WorldPops.h"
#include "platform/anim/VirtualCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/runtime/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

// The words over the gate and the hits, and the finish shot the gate switches on: looks only,
// the crew's lists are the gate's and the obstacles' business.
namespace {

using namespace platform;
using crew_test::CrewFixture;
using platform::testing::World;

// A main camera behind the track's start looking along it, and an overlay canvas of words.
struct Pops {
    explicit Pops(World& world, int labels = 2) {
        // Fixed so that projected points and label rectangles are in the same known pixel space.
        Screen::SetSize(540, 960);
        SceneObject& cam = world.Create("Main Camera");
        cam.Tag("MainCamera");
        cam.GetTransform().Position({0, 3, -10});
        camera = &cam.AddComponent<Camera>();
        SceneObject& root = world.Create("Pops");
        root.AddComponent<Canvas>();
        pops = &root.AddComponent<Korvane::WorldPops>();
        SceneObject& area = world.Create("Area", &root);
        // Anchors at 0 and 1 with no extra size stretch the area over its whole parent.
        auto& full = area.AddComponent<RectTransform>();
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        full.sizeDelta = {0, 0};
        pops->area = &full;
        for (int i = 0; i < labels; ++i) {
            SceneObject& o = world.Create("Pop", &area);
            o.AddComponent<RectTransform>().sizeDelta = {300, 120};
            pops->labels.emplace_back(&o.AddComponent<TextLabel>());
            // A label is free while inactive. Texts relies on this to tell shown words from idle
            // labels.
            o.SetActive(false);
        }
    }
    // The shown texts, in label order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& l : pops->labels)
            if (l->Owner().ActiveSelf()) out.push_back(l->text);
        return out;
    }
    // In screen pixels, so it can be compared with WorldToScreenPoint. The index has to be below
    // the number of labels.
    Vector2 Centre(size_t i) const {
        const Rect r = pops->labels[i]->GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    Camera* camera;
    Korvane::WorldPops* pops;
};

TEST(WorldPops, AWordRisesOverItsPointFadesAndARunningOneIsReplaced) {
    World world;
    Pops p(world);
    p.pops->seconds = 1.0f;
    p.pops->rise = 2.0f;
    const Vector3 at{1, 1, 10};
    p.pops->Show("-1", at, Color(1, 0, 0, 1));
    world.StepFrame(0.02);
    EXPECT_EQ(p.Texts(), std::vector<std::string>{"-1"});
    const Vector3 start = p.camera->WorldToScreenPoint(at);
    EXPECT_NEAR(p.Centre(0).x, start.x, 2.0f);
    world.StepSeconds(0.5);
    // Three quarters of the rise at half the time, eased out.
    const Vector3 mid = p.camera->WorldToScreenPoint(at + Vector3(0, 1.5f, 0));
    // A quadratic ease-out gives 1 - (1 - 0.5)^2 = 0.75 of the rise of 2, so 1.5. The extra 0.02 s
    // frame adds only about 0.04 world units, which the tolerance in pixels absorbs.
    EXPECT_NEAR(p.Centre(0).y, mid.y, 4.0f);
    EXPECT_GT(p.pops->labels[0]->color.a, 0.5f);
    // Brings the total to 1.12 s, past the lifetime of 1 s, so the label has to be free again.
    world.StepSeconds(0.6);
    EXPECT_TRUE(p.Texts().empty());

    // A count under one key takes one label; a third word takes the oldest label.
    p.pops->Show("+1", at, Color::White(), 7);
    p.pops->Show("+2", at, Color::White(), 7);
    world.StepFrame(0.02);
    EXPECT_EQ(p.Texts(), std::vector<std::string>{"+2"});
    p.pops->Show("-1", at, Color::White());
    world.StepFrame(0.02);
    p.pops->Show("-1b", at, Color::White());
    world.StepFrame(0.02);
    // "+2" held label 0 and "-1" label 1. The third word replaced the older "+2", so it comes
    // first in label order although it is the newest.
    EXPECT_EQ(p.Texts(), (std::vector<std::string>{"-1b", "-1"}));
    // Behind the camera nothing shows.
    p.pops->Show("x", {0, 0, -20}, Color::White(), 9);
    world.StepFrame(0.02);
    // The word behind the camera still takes a label and runs, so two are counted while only one
    // is visible.
    EXPECT_EQ(p.pops->Showing(), 2);
    EXPECT_EQ(p.Texts().size(), 1u);
}

TEST(GatePop, CountsTintedFollowersOnceAndSwitchesTheFinishShotOn) {
    World world;
    CrewFixture f(world, 6);
    Pops p(world);
    // Three of six are tinted, so counting the whole crew would give 6 instead of 3.
    for (size_t i : {0u, 2u, 5u})
        f.Guy(i).colorManager->tinted = true;
    SceneObject& gate = f.Volume("Gate", "Filter", 2, {0, 1, 20}, {12, 3, 0.5f});
    auto& pop = gate.AddComponent<Korvane::GatePop>();
    auto& shot = world.Add<VirtualCamera>("FinishCamera");
    // Switched off first, or the check at the end would pass without the gate doing anything.
    shot.Enabled(false);
    pop.finishCamera = &shot;
    f.crew->StartLevel();
    // Long enough for the whole crew to run to the gate at z = 20, the last follower included.
    world.StepSeconds(6.0);
    EXPECT_EQ(pop.Passed(), 3);
    EXPECT_TRUE(shot.Enabled());
    EXPECT_EQ(f.CrewSize(), 3u);  // the gate's own sorting, untouched
}

TEST(HitPop, TheFirstObstacleGivesAPuffAndAMinusOneLaterOnesNothing) {
    World world;
    CrewFixture f(world, 2);
    Pops p(world);
    Korvane::PathFollower& guy = f.Guy(0);
    auto& hit = CrewFixture::Model(guy).AddComponent<Korvane::HitPop>();
    auto& puff = world.Add<ParticleEffect>("Puff");
    // With no automatic play and no steady emission, the particles counted below can only come
    // from the burst of the hit.
    puff.playOnAwake = false;
    puff.emissionRate = 0;
    hit.puff = &puff;
    f.Volume("Spinner", "Obstacle", 0, CrewFixture::Body(guy));
    world.Step(3);
    EXPECT_TRUE(hit.Shown());
    EXPECT_EQ(puff.ParticleCount(), size_t(hit.puffCount));
    EXPECT_EQ(p.Texts(), std::vector<std::string>{"-1"});
    EXPECT_FALSE(f.InCrew(guy));
    f.Volume("Block", "Obstacle", 0, CrewFixture::Body(guy));
    world.Step(3);
    // Two labels are available, so a second "-1" would have raised this to 2. The crew size below
    // likewise drops only once, from 2 to 1.
    EXPECT_EQ(p.pops->Showing(), 1);
    EXPECT_EQ(f.CrewSize(), 1u);
}

}  // namespace
