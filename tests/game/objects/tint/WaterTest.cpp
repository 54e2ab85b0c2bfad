/*
 * Walks bodies into a pool and reads back what WaterComponent changed: the followers' tint, the
 * pool's own material colours, the splash effect, the soft haptic events and the layer. Pool
 * builds the scene in its constructor and steps the world with the followers still outside; WalkIn
 * then moves them in and steps again. Whatever a test wants to count, seed or rearrange has to
 * happen between those two, or before the pool is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/objects/tint/ColorSettings.h"
#include "game/objects/tint/Colorize.h"
#include "game/objects/tint/WaterComponent.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/testing/World.h"
#include "services/haptics/VibrationEvents.h"

namespace {

using namespace platform;
using Korvane::Colorize;
using Korvane::WaterComponent;
using platform::testing::World;

const Color kDefault(0.9f, 0.9f, 0.9f, 1.0f);
// Differs from all of kEntries, so an untouched pool cannot pass for a recoloured one.
const Color kPoolOwn(0.1f, 0.5f, 0.7f, 1.0f);
// All distinct, so a follower's colour leads back to one index. Pool copies the first `colours` of
// them, which therefore must not exceed four.
const Color kEntries[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};

// Registered by address, so it must stay where it was built: a copy would unsubscribe itself, not
// the original.
struct SoftCount {
    int soft = 0;
    void Soft() { ++soft; }
    SoftCount() { VibrationEvents::OnSoft.Subscribe(this, &SoftCount::Soft); }
    ~SoftCount() { VibrationEvents::OnSoft.Unsubscribe(this, &SoftCount::Soft); }
};

// A pool at the origin and `followers` bodies that walk into it together; what each one's
// Colorize holds afterwards, with the pool's material colour.
struct Pool {
    World world;
    // The settings and both materials are owned here; the component and the renderers are handed
    // plain pointers.
    std::unique_ptr<Korvane::ColorSettings> settings = std::make_unique<Korvane::ColorSettings>();
    std::unique_ptr<Material> body = std::make_unique<Material>("Lit", "Body");
    std::unique_ptr<Material> water = std::make_unique<Material>("Water", "Pool");
    WaterComponent* pool = nullptr;
    std::vector<Colorize*> followers;

    Pool(size_t colours, bool isWater, bool forceColor, int indexColor, int mask, int count) {
        settings->colors.assign(kEntries, kEntries + colours);
        body->SetColor(kDefault);
        water->SetColor("_DeepWater", kPoolOwn);
        SceneObject& p = world.Create("Pool");
        // Inactive while the fields are filled in, so the creation hooks see the final mask, flags
        // and settings instead of the defaults.
        p.SetActive(false);
        p.AddComponent<BoxCollider>().size = {4, 2, 4};
        p.AddComponent<MeshRenderer>().sharedMaterial = water.get();
        pool = &p.AddComponent<WaterComponent>();
        pool->settings = settings.get();
        pool->isWater = isWater;
        pool->forceColor = forceColor;
        pool->indexColor = indexColor;
        pool->mask = mask;
        p.SetActive(true);
        for (int i = 0; i < count; ++i) {
            SceneObject& g = world.Create("Follower");
            // Rows of five, 0.3 apart both ways, so spheres of radius 0.1 do not touch. Follower 7
            // is column 2 of row 1 and starts at (0, 0, -6.3), well outside the pool.
            g.GetTransform().Position({float(i % 5) * 0.3f - 0.6f, 0, -6.0f - float(i / 5) * 0.3f});
            g.AddComponent<SphereCollider>().radius = 0.1f;
            g.AddComponent<PhysicsBody>().isKinematic = true;
            auto& renderer = g.AddComponent<SkinnedMeshRenderer>();
            renderer.sharedMaterial = body.get();
            Colorize& c = g.AddComponent<Colorize>();
            c.mesh = &renderer;
            auto& splash = world.Add<ParticleEffect>("Splash", &g);
            // A short splash that does not loop ends by itself, so IsPlaying can later show a
            // restart.
            splash.looping = false;
            splash.duration = 0.2f;
            c.splashParticle = &splash;
            followers.push_back(&c);
        }
        world.Step(3);
    }

    // Adds 6 to z from wherever a follower stands. The last row of 30 goes from -7.5 to -1.5 and
    // is still inside the box; one parked at -20 gets to -14 and stays out. The steps afterwards
    // give physics the frames to report the entry.
    void WalkIn() {
        for (Colorize* c : followers) {
            Vector3 at = c->GetTransform().Position();
            c->GetTransform().Position({at.x, 0, at.z + 6.0f});
        }
        world.Step(3);
    }
};

TEST(WaterComponent, TintsWashesAndColoursThePoolAsItsFlagsSay) {
    struct Row {
        const char* what;
        size_t colours;
        bool isWater, forceColor;
        int indexColor;
        std::set<int> entries;  // entries the followers end with; -1: untinted
        int poolEntry;          // the pool's "_DeepWater"; -1: untouched
    };
    // Forcing a colour recolours the pool as well, even when its water washes the followers; the
    // rows without it leave the pool alone.
    const Row rows[] = {
        // Index 0 is never drawn at random: with two colours every follower gets entry 1.
        {"random of two", 2, false, false, 0, {1}, -1},
        {"random of four draws from 1 to 3", 4, false, false, 0, {1, 2, 3}, -1},
        {"forced entry 0", 3, false, true, 0, {0}, 0},
        {"fresh water that also forces a colour washes", 3, true, true, 2, {-1}, 2},
        {"fresh water on untinted followers", 3, true, false, 0, {-1}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fixed seed repeats the same draws in every run. The row of four colours needs that, as
        // 30 draws must produce 1, 2 and 3 at least once each.
        Random::Seed(7);
        Pool pool(row.colours, row.isWater, row.forceColor, row.indexColor, 0, 30);
        // Created after the pool, so the count covers the walk-in alone.
        SoftCount haptics;
        pool.WalkIn();
        std::set<int> got;
        for (Colorize* c : pool.followers) {
            // Stays -1 for an untinted follower, whatever colour it shows.
            int entry = -1;
            for (size_t k = 0; k < row.colours; ++k)
                if (c->tinted && c->color() == kEntries[k]) entry = int(k);
            got.insert(entry);
        }
        EXPECT_EQ(got, row.entries);
        // Every write or wash buzzes once, the untinted follower's wash too.
        EXPECT_EQ(haptics.soft, 30);
        const Material& water = pool.pool->GetComponent<MeshRenderer>()->GetMaterial();
        if (row.poolEntry >= 0) {
            EXPECT_EQ(water.GetColor("_DeepWater"), kEntries[row.poolEntry]);
            EXPECT_EQ(water.GetColor("_ShallowWater"), kEntries[row.poolEntry]);
        } else {
            EXPECT_EQ(water.GetColor("_DeepWater"), kPoolOwn);  // keeps its material's colours
        }
    }
}

// Any pool restarts the follower's splash as it enters, one that washes the tint off too.
TEST(WaterComponent, EveryEntryRestartsTheSplash) {
    for (bool isWater : {false, true}) {
        Pool pool(2, isWater, false, 0, 0, 2);
        // Half a second outlasts the 0.2 second splash; without this wait a splash still playing
        // would look like a restart.
        pool.world.StepSeconds(0.5);  // the splashes of the first frame are over
        for (Colorize* c : pool.followers)
            ASSERT_FALSE(c->splashParticle->IsPlaying());
        // The counterpart: same pool and same steps, but no entry, so its splash must stay silent.
        pool.followers[1]->GetTransform().Position({0, 0, -20});  // stays out
        pool.WalkIn();
        EXPECT_TRUE(pool.followers[0]->splashParticle->IsPlaying()) << isWater;
        EXPECT_FALSE(pool.followers[1]->splashParticle->IsPlaying()) << isWater;
    }
}

// The mask is taken as a plain layer number, not as bits: 4 gives layer 4, where a bit mask would
// mean layer 2. No followers are needed, since the layer is set as the pool comes to life.
TEST(WaterComponent, TheMasksNumberIsThePoolsLayer) {
    const struct { int mask, layer; } rows[] = {{0, 0}, {1, 1}, {4, 4}};
    for (const auto& row : rows) {
        Pool pool(2, false, false, 0, row.mask, 0);
        EXPECT_EQ(pool.pool->Owner().Layer(), row.layer) << row.mask;
        EXPECT_TRUE(pool.pool->GetComponent<BoxCollider>()->isTrigger);
    }
}

}  // namespace
