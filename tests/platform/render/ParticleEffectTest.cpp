/*
 * Runs one particle effect in a test world and checks what it emits, moves, caps and removes. The
 * fixture leaves the emitter quiet, so a test either adds particles by hand with Emit or sets a
 * rate and calls Play. World steps then advance simulated time, and the test reads back the
 * particle list and the playing state.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleEffect.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;

struct ParticleFixture : ::testing::Test {
    platform::testing::World world;
    ParticleEffect* fx = nullptr;
    void SetUp() override {
        fx = &world.Add<ParticleEffect>("fx");
        // A zero rate keeps automatic emission out of tests that count particles from Emit, and
        // ten seconds of life outlasts their few frames.
        fx->emissionRate = 0.0f;
        fx->startLifetime = 10.0f;
    }
};

TEST_F(ParticleFixture, EmittedParticlesKeepTheirColour) {
    fx->StartColor(Color::Red());
    fx->Emit(5);
    fx->StartColor(Color::Blue());
    world.Step(3);
    fx->Emit(3);
    world.Step(1);
    size_t red = 0, blue = 0;
    for (const Particle& p : fx->Particles()) {
        if (p.color == Color::Red()) ++red;
        if (p.color == Color::Blue()) ++blue;
    }
    EXPECT_EQ(red, 5u);
    EXPECT_EQ(blue, 3u);
    EXPECT_EQ(fx->StartColor(), Color::Blue());
}

TEST_F(ParticleFixture, RateBurstsAndLifetime) {
    fx->Clear();
    fx->emissionRate = 30.0f;
    fx->bursts = {{0.0f, 7}, {0.5f, 4}};
    fx->duration = 1.0f;
    fx->looping = false;
    fx->startLifetime = 5.0f;
    fx->Play();
    EXPECT_TRUE(fx->IsPlaying());
    world.StepSeconds(0.25);
    // Rate 30/s for a quarter second plus the burst at 0.
    EXPECT_NEAR(double(fx->ParticleCount()), 7.0 + 7.5, 1.0);
    // The clock now reads 1.25 s, past the one-second cycle: 30 from the rate plus bursts of 7 and
    // 4 make 41. With five seconds of life none has died yet.
    world.StepSeconds(1.0);
    EXPECT_FALSE(fx->IsPlaying()) << "a non-looping effect stops after one cycle";
    EXPECT_NEAR(double(fx->ParticleCount()), 30.0 + 11.0, 1.0);
    // The last particles were born near 1.0 s and die near 6.0 s; this step takes the clock to
    // 6.25 s.
    world.StepSeconds(5.0);
    EXPECT_EQ(fx->ParticleCount(), 0u) << "particles die at the end of their lifetime";
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleFixture, StopKeepsLiveParticlesAndMaxIsRespected) {
    fx->maxParticles = 10;
    fx->Clear();
    fx->Emit(50);
    EXPECT_EQ(fx->ParticleCount(), 10u);
    fx->emissionRate = 100.0f;
    fx->Play();
    fx->Stop();
    world.Step(10);
    EXPECT_EQ(fx->ParticleCount(), 10u);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAlive());
}

TEST_F(ParticleFixture, GravityPullsDownAndMotionStartsAtEmitter) {
    fx->GetTransform().Position({3, 2, 1});
    fx->shapeRadius = 0.0f;
    fx->coneAngle = 0.0f;
    fx->startSpeed = 0.0f;
    fx->gravityModifier = 1.0f;
    fx->Emit(1);
    ASSERT_EQ(fx->ParticleCount(), 1u);
    EXPECT_EQ(fx->Particles()[0].position, Vector3(3, 2, 1));
    world.StepSeconds(1.0);
    // One second of free fall covers about 4.9 units, taking y from 2 to roughly -2.9; the bound
    // of -2 leaves room for integration error.
    EXPECT_LT(fx->Particles()[0].position.y, 2.0f - 4.0f);
    EXPECT_NEAR(fx->Particles()[0].velocity.y, -9.81f, 0.2f);
}

TEST_F(ParticleFixture, DeactivationClearsAndReactivationRestarts) {
    fx->emissionRate = 20.0f;
    fx->Play();
    world.StepSeconds(0.5);
    EXPECT_GT(fx->ParticleCount(), 0u);
    fx->Owner().SetActive(false);
    EXPECT_EQ(fx->ParticleCount(), 0u);
    EXPECT_FALSE(fx->IsPlaying());
    fx->Owner().SetActive(true);
    EXPECT_TRUE(fx->IsPlaying()) << "playOnAwake restarts it";
    fx->playOnAwake = false;
    fx->Owner().SetActive(false);
    fx->Owner().SetActive(true);
    EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(ParticleFixture, DoesNotDrawFromTheGameRandomSequence) {
    Random::Seed(99);
    const uint32_t expected = Random::NextBits();
    // Seeding again rewinds the sequence, so a single draw by Emit or by the frames would shift
    // the next value away from expected.
    Random::Seed(99);
    fx->Emit(20);
    world.Step(2);
    EXPECT_EQ(Random::NextBits(), expected);
}

TEST_F(ParticleFixture, HostileValuesStayFinite) {
    fx->startSpeed = NAN;
    fx->startLifetime = -1.0f;
    fx->coneAngle = INFINITY;
    fx->duration = 0.0f;
    fx->emissionRate = 1e9f;
    fx->maxParticles = -4;
    fx->Play();
    world.Step(3);
    EXPECT_LE(fx->ParticleCount(), 1u);
    for (const Particle& p : fx->Particles()) {
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.velocity.y));
    }
}

}  // namespace
