/*
 * Checks tinting: a body's colour, its particle effects and its decals follow one colour, and a
 * second component tints a group of effects once from a palette. The fixture assembles an inactive
 * object, then activates it and steps once so that start-up sees complete data. The body reaches
 * its colour over time while the flag, particles and decals change at once, so some checks come
 * before stepping the world and some after. Shared materials are compared as well, since a tint
 * must stay on the object's own copies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "game/objects/tint/ColorPalette.h"
#include "game/objects/tint/Colorize.h"
#include "game/objects/tint/ParticlesTint.h"
#include "platform/render/DecalProjector.h"
#include "platform/testing/World.h"
#include "services/haptics/VibrationEvents.h"

namespace {

using Korvane::Colorize;
using platform::Color;
using platform::Material;
using platform::testing::World;

// Lives in an unnamed namespace, so a helper of the same name in another test source does not
// clash when they are linked together.
struct HapticCount {
    int soft = 0;
    void Soft() { ++soft; }
    HapticCount() { VibrationEvents::OnSoft.Subscribe(this, &HapticCount::Soft); }
    ~HapticCount() { VibrationEvents::OnSoft.Unsubscribe(this, &HapticCount::Soft); }
};

const Color kBody(0.2f, 0.4f, 0.6f, 1.0f);
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);

// A follower body with a shared material, two particle effects and, on request, decals:
// one of the "Decal" shader (it has "_ShadowTex") and one without it.
struct TintFixture {
    World world;
    std::unique_ptr<Material> shared = std::make_unique<Material>("Lit", "Body");
    std::unique_ptr<Material> decal = std::make_unique<Material>("Decal", "Splat");
    std::unique_ptr<Material> plain = std::make_unique<Material>("Unlit", "Plain");
    std::unique_ptr<platform::Texture> tex[2] = {
        std::make_unique<platform::Texture>("builtin:blob"),
        std::make_unique<platform::Texture>("builtin:ring")};
    Colorize* colorize = nullptr;
    platform::SkinnedMeshRenderer* body = nullptr;
    // Uses the same shared material as the body but is never tinted, so it reveals a tint that
    // leaks through that material.
    platform::SkinnedMeshRenderer* neighbour = nullptr;
    platform::DecalProjector* projectors[2] = {};
    platform::ParticleEffect* effects[2] = {};

    explicit TintFixture(bool withDecals) {
        shared->SetColor(kBody);
        platform::SceneObject& o = world.Create("Follower");
        // Kept inactive while the fields are filled in. Components starting up earlier would find
        // the mesh, particles, decals and textures missing.
        o.SetActive(false);
        body = &o.AddComponent<platform::SkinnedMeshRenderer>();
        body->sharedMaterial = shared.get();
        colorize = &o.AddComponent<Colorize>();
        colorize->mesh = body;
        for (auto*& e : effects) {
            e = &world.Add<platform::ParticleEffect>("Sparks", &o);
            colorize->particles.emplace_back(e);
        }
        // An entry without a projector, present in every test, so the component has to cope with
        // it.
        colorize->others.emplace_back(&world.Create("NoDecal", &o));
        if (withDecals) {
            Material* materials[2] = {decal.get(), plain.get()};
            for (int i = 0; i < 2; ++i) {
                projectors[i] = &world.Add<platform::DecalProjector>("Decal", &o);
                projectors[i]->material = materials[i];
                colorize->others.emplace_back(&projectors[i]->Owner());
            }
            for (auto& t : tex)
                colorize->textures.emplace_back(t.get());
        }
        neighbour = &world.Add<platform::SkinnedMeshRenderer>("Other");
        neighbour->sharedMaterial = shared.get();
        o.SetActive(true);
        world.Step();
    }
};

TEST(Colorize, TintFollowsTheDefaultColourWithinTheTolerance) {
    // The last two rows bracket the tolerance on the red channel: 5e-6 off still counts as the
    // default, 2e-5 off does not. Alpha takes part in the comparison too.
    const struct {
        const char* name;
        Color color;
        bool tinted;
    } rows[] = {
        {"another colour", kRed, true},
        {"the default", kBody, false},
        {"alpha only", Color(0.2f, 0.4f, 0.6f, 0.5f), true},
        {"below the tolerance", Color(0.2f + 5e-6f, 0.4f, 0.6f, 1.0f), false},
        {"just above it", Color(0.2f + 2e-5f, 0.4f, 0.6f, 1.0f), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TintFixture f(false);
        // Created after the fixture's start-up step, so it counts only what the calls below cause.
        // Setting the default colour buzzes as well, although it leaves the flag off.
        HapticCount haptics;
        EXPECT_FALSE(f.colorize->tinted);
        f.colorize->color(row.color);
        EXPECT_EQ(f.colorize->tinted, row.tinted);
        EXPECT_EQ(haptics.soft, 1);
        EXPECT_EQ(f.colorize->color(), row.color);
        for (auto* e : f.effects)
            EXPECT_EQ(e->StartColor(), row.color);
        // The body's colour is tweened, so unlike the flag and the particles it is read only after
        // 0.6 s.
        f.world.StepSeconds(0.6);
        EXPECT_EQ(f.body->GetMaterial().GetColor(), row.color);
        // The tint lives in the body's own instance: neither the shared material nor the
        // other body changes.
        EXPECT_EQ(f.shared->GetColor(), kBody);
        EXPECT_FALSE(f.neighbour->HasOwnMaterial());
    }
}

TEST(Colorize, ClearTweensBackAndStillBuzzes) {
    TintFixture f(false);
    HapticCount haptics;
    f.colorize->color(kRed);
    f.world.StepSeconds(0.6);
    f.colorize->Clear();
    EXPECT_FALSE(f.colorize->tinted);
    // One for setting red and one for clearing.
    EXPECT_EQ(haptics.soft, 2);
    // Partway through the tween back, so the colour must equal neither end. At 0.55 s in total it
    // has arrived.
    f.world.StepSeconds(0.25);
    const Color mid = f.body->GetMaterial().GetColor();
    EXPECT_NE(mid, kRed);
    EXPECT_NE(mid, kBody);
    f.world.StepSeconds(0.3);
    EXPECT_EQ(f.body->GetMaterial().GetColor(), kBody);
}

TEST(Colorize, DecalCopiesFollowTheTintAndDrawAFreshShadowEachTime) {
    TintFixture f(true);
    HapticCount haptics;
    // Each projector got its own copy; the shared decal materials stay as they were.
    for (auto* p : f.projectors) {
        ASSERT_NE(p->GetMaterial(), nullptr);
        EXPECT_NE(p->GetMaterial(), p->material.Get());
    }
    std::set<const platform::Texture*> drawn;
    // The colour stays red throughout, so each call has to buzz and draw again even without a
    // change. With even, independent draws, 20 of them would miss one of the two textures about
    // once in 500,000 runs.
    for (int i = 0; i < 20; ++i) {
        f.colorize->color(kRed);
        drawn.insert(f.projectors[0]->GetMaterial()->GetTexture("_ShadowTex"));
    }
    EXPECT_TRUE(f.colorize->tinted);
    EXPECT_EQ(haptics.soft, 20);
    EXPECT_EQ(drawn, (std::set<const platform::Texture*>{f.tex[0].get(), f.tex[1].get()}));
    for (auto* p : f.projectors)
        EXPECT_EQ(p->GetMaterial()->GetColor("_Tint"), kRed);
    // The plain material has no shadow texture slot, and tinting must not give it one.
    EXPECT_FALSE(f.projectors[1]->GetMaterial()->HasProperty("_ShadowTex"));
    EXPECT_EQ(f.decal->GetColor("_Tint"), Color::White());
}

TEST(ParticlesTint, TintsOnceFromThePaletteAndRemovesItself) {
    const struct {
        const char* name;
        bool palette;
        bool force;
    } rows[] = {{"forced", true, true}, {"random", true, false}, {"no palette", false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        World world;
        Korvane::ColorPalette palette;
        palette.colors = {kRed, Color::Green()};
        palette.forceColor = row.force;
        palette.forcedColor = Color::Blue();
        platform::SceneObject& o = world.Create("Fx");
        o.SetActive(false);
        auto& tint = o.AddComponent<Korvane::ParticlesTint>();
        std::vector<platform::ParticleEffect*> effects;
        // Several effects are needed to see that each makes its own draw; one draw shared by all
        // would give a single colour in the random row.
        for (int i = 0; i < 8; ++i) {
            effects.push_back(&world.Add<platform::ParticleEffect>("P", &o));
            tint.particles.emplace_back(effects.back());
        }
        // Without a palette the pointer stays unset: the effects keep white, and the component
        // still has to remove itself.
        if (row.palette) tint.colorsSettings = &palette;
        o.SetActive(true);
        world.Step();
        EXPECT_EQ(o.GetComponent<Korvane::ParticlesTint>(), nullptr);
        std::set<std::vector<float>> seen;
        for (auto* e : effects) {
            const Color c = e->StartColor();
            seen.insert({c.r, c.g, c.b});
            if (!row.palette)
                EXPECT_EQ(c, Color::White());
            else if (row.force)
                EXPECT_EQ(c, Color::Blue());
            else
                EXPECT_TRUE(c == kRed || c == Color::Green());
        }
        // Two distinct colours are expected only when drawing at random from the two in the
        // palette. Forced blue and untouched white each give one.
        EXPECT_EQ(seen.size(), row.palette && !row.force ? 2u : 1u);
    }
}

}  // namespace
