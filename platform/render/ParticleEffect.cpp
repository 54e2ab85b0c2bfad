/*
 * Emits particles from a disc into a cone, then ages and moves them on the CPU. OnUpdate() passes
 * the frame time to Simulate(), which first advances or removes living particles and then, while
 * playing, turns the rate and bursts into Emit() calls. EmitOne() fills in each particle from the
 * start settings and NextRandom(). Reserve() sets aside storage before emission, and EmitOne()
 * drops whatever exceeds the cap or that storage. Enabling joins the current RenderScene;
 * disabling leaves it and discards the particles.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/MathFunctions.h"
#include "platform/math/Quaternion.h"
#include "platform/render/RenderScene.h"
#include "platform/runtime/Time.h"

namespace platform {

namespace {

constexpr float kGravity = 9.81f;
// Bounds both the particles alive and the count one Emit() call will try, so a huge setting can't
// cause a huge allocation or loop.
constexpr int kParticleLimit = 100000;

// Replaces NaN and infinity in settings before they reach the arithmetic, where one NaN would
// spread into positions and velocities.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// Returns a value from 0 to 1, both ends included. A zero state means not seeded yet; the seed
// comes from the object's id, so effects with different ids get different sequences.
float ParticleEffect::NextRandom() {
    // xorshift32: cheap and private, so effects never shift the game's random sequence.
    if (rng_ == 0) rng_ = (Id().index * 2654435761u) ^ 0x6d2b79f5u;
    // Zero must be avoided: xorshift maps it to itself and would return 0 forever.
    if (rng_ == 0) rng_ = 1;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, and divides by their largest value, 2^24
    // - 1.
    return static_cast<float>(rng_ >> 8) / 16777215.0f;
}

// Grows the storage but does not shrink it. Lowering maxParticles takes effect through the cap in
// EmitOne() instead.
void ParticleEffect::Reserve() {
    const int cap = Math::Clamp(maxParticles, 1, kParticleLimit);
    if (particles_.capacity() < static_cast<size_t>(cap))
        particles_.reserve(static_cast<size_t>(cap));
}

void ParticleEffect::Play() {
    Reserve();
    // A second call while playing does not restart the cycle. After Stop(), a new call starts at
    // time 0 and leaves particles still alive in place.
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
}

// Ends emission only: Simulate() keeps moving and ageing the living particles until they expire.
void ParticleEffect::Stop() {
    playing_ = false;
}

// Unlike Stop(), also removes the living particles. The vector keeps its capacity for the next
// Play().
void ParticleEffect::Clear() {
    playing_ = false;
    particles_.clear();
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
}

// Works whether or not the effect is playing. A negative count emits nothing.
void ParticleEffect::Emit(int count) {
    Reserve();
    const int n = Math::Clamp(count, 0, kParticleLimit);
    for (int i = 0; i < n; ++i)
        EmitOne();
}

void ParticleEffect::EmitOne() {
    const size_t cap = static_cast<size_t>(Math::Clamp(maxParticles, 1, kParticleLimit));
    // The capacity test ensures that push_back() below never reallocates, even if maxParticles was
    // raised since the last Reserve().
    if (particles_.size() >= cap || particles_.size() >= particles_.capacity()) return;
    const Transform& t = GetTransform();
    const Quaternion rot = t.Rotation();
    // One angle serves both the place on the disc and the direction, so particles lean outwards
    // from the axis instead of crossing it.
    const float spin = NextRandom() * 2.0f * Math::kPi;
    // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half the
    // radius, and that inner circle holds a quarter of the area. Without it they would crowd the
    // centre.
    const float radius = std::sqrt(NextRandom()) * Math::Max(0.0f, Finite(shapeRadius, 0.0f));
    // The clamp keeps the cone meaningful: 0 is a straight jet, 90 a hemisphere with cosines from
    // 1 to 0, and 180 the whole sphere.
    const float half = Math::Clamp(Finite(coneAngle, 0.0f), 0.0f, 180.0f) * Math::kDeg2Rad;
    // Uniform over the spherical cap of the cone.
    const float cosTheta = 1.0f - NextRandom() * (1.0f - std::cos(half));
    // Rounding could push the difference slightly below zero, and the square root would then give
    // NaN.
    const float sinTheta = std::sqrt(Math::Max(0.0f, 1.0f - cosTheta * cosTheta));
    const Vector3 dirLocal(sinTheta * std::cos(spin), cosTheta, sinTheta * std::sin(spin));
    const Vector3 offsetLocal(std::cos(spin) * radius, 0.0f, std::sin(spin) * radius);
    Particle p;
    // Local particles stay in the object's frame. World particles have the position and rotation
    // applied once, at birth, so later movement of the object does not drag them along.
    if (simulationSpace == SimulationSpace::Local) {
        p.position = offsetLocal;
        p.velocity = dirLocal * Finite(startSpeed, 0.0f);
    } else {
        p.position = t.Position() + rot * offsetLocal;
        p.velocity = rot * dirLocal * Finite(startSpeed, 0.0f);
    }
    p.color = startColor;
    p.size = Math::Max(0.0f, Finite(startSize, 0.0f));
    // The floor gives even a zero or negative setting a positive lifetime.
    p.lifetime = Math::Max(1e-3f, Finite(startLifetime, 1.0f));
    // Drawn only for spinning effects, so the others keep their sequence of draws.
    if (const float most = Finite(startSpin, 0.0f); most > 0.0f) {
        p.angle = NextRandom() * 2.0f * Math::kPi;
        // Maps the draw from 0..1 to -1..1 before scaling: with startSpin 90, a draw of 0.25 gives
        // -45 degrees per second, stored in radians.
        p.spin = (NextRandom() * 2.0f - 1.0f) * most * Math::kDeg2Rad;
    }
    particles_.push_back(p);
}

// Living particles are handled before emission, so new ones are not aged or moved until the next
// call.
void ParticleEffect::Simulate(float seconds) {
    // A negative or non-finite time counts as zero, which moves nothing and emits nothing.
    const float dt = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    const float fall = kGravity * Finite(gravityModifier, 0.0f) * dt;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Removes by overwriting with the last particle, which is constant time but changes
            // the order. The index stays put so that the particle moved into this slot is
            // processed as well.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so the fall of this step already affects this step's
        // movement.
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_ || dt == 0.0f) return;

    // The minimum length keeps the loop below from taking zero-length steps when duration is 0.
    const float cycle = Math::Max(1e-3f, Finite(duration, 1.0f));
    float from = cycleTime_;
    float remaining = dt;
    while (remaining > 0.0f && playing_) {
        // Splits the time at cycle ends. With a cycle of 1, a start at 0.9 and 0.3 to spend, the
        // steps are 0.1 and then 0.2 of the next cycle.
        const float step = Math::Min(remaining, cycle - from);
        const float to = from + step;
        for (const ParticleBurst& b : bursts) {
            // The window includes its start but not its end, so a burst on the border between two
            // steps of a cycle fires once, in the later step.
            if (b.time >= from && b.time < to) Emit(b.count);
        }
        // Carries the fraction over to later steps: 30 per second at 1/60 s adds 0.5 a step, so
        // one particle comes out every second step instead of none at all.
        emitCarry_ += Math::Max(0.0f, Finite(emissionRate, 0.0f)) * step;
        const float whole = std::floor(emitCarry_);
        emitCarry_ -= whole;
        // The limit is applied while the value is still a float, because converting one too large
        // for an int is undefined.
        Emit(static_cast<int>(Math::Min(whole, static_cast<float>(kParticleLimit))));
        remaining -= step;
        from = to;
        if (from >= cycle) {
            if (looping) {
                from = 0.0f;
            } else {
                // Ends the loop as well, so the rest of the time emits nothing. Play() resets the
                // cycle time when it starts again.
                playing_ = false;
            }
        }
    }
    cycleTime_ = from;
}

void ParticleEffect::OnCreate() {
    Reserve();
}

// There may be no current scene, hence the null test; playback starts regardless.
void ParticleEffect::OnEnable() {
    if (RenderScene* s = RenderScene::Current()) s->Add(*this);
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    if (RenderScene* s = RenderScene::Current()) s->Remove(*this);
    // Enabling again therefore starts without old particles, and emission resumes by itself only
    // with playOnAwake.
    Clear();
}

void ParticleEffect::OnUpdate() {
    Simulate(Time::DeltaTime());
}

// Also exposes the four playback methods by name. Living particles, the random state and the cycle
// time are left out as running state.
void ParticleEffect::Reflect(Reflector<ParticleEffect>& r) {
    r.Field("duration", &ParticleEffect::duration, "seconds of one emission cycle (> 0)", "s")
        .Field("looping", &ParticleEffect::looping,
               "start a new cycle when one ends; otherwise stop emitting")
        .Field("playOnAwake", &ParticleEffect::playOnAwake, "play when enabled")
        .Field("startLifetime", &ParticleEffect::startLifetime, "seconds each particle lives", "s")
        .Field("startSpeed", &ParticleEffect::startSpeed, "initial speed in units per second",
               "world units per s")
        .Field("startSize", &ParticleEffect::startSize, "initial diameter in world units",
               "world units")
        .Field("startSpin", &ParticleEffect::startSpin,
               "largest spin either way, each particle at a random speed up to it; flutters "
               "like paper",
               "degrees per second")
        .Field("endSizeFactor", &ParticleEffect::endSizeFactor,
               "diameter at the end of a particle's life, as a fraction of its start size")
        .Field("startColor", &ParticleEffect::startColor, "colour of newly emitted particles")
        .Field("gravityModifier", &ParticleEffect::gravityModifier,
               "multiplier of gravity (9.81 units/s^2 downwards); 0: none")
        .Field("emissionRate", &ParticleEffect::emissionRate, "particles per second while playing",
               "particles per s")
        .Field("bursts", &ParticleEffect::bursts,
               "emitted all at once at their times in each cycle")
        .Field("coneAngle", &ParticleEffect::coneAngle,
               "half-angle in degrees of the emission cone around local up (0: a straight jet)",
               "degrees")
        .Field("shapeRadius", &ParticleEffect::shapeRadius,
               "radius of the disc particles start from", "world units")
        .Field("maxParticles", &ParticleEffect::maxParticles,
               "most particles alive at once (1..100000); emission beyond it is dropped")
        .Field("fadeOut", &ParticleEffect::fadeOut,
               "fade each particle's alpha to zero over its life")
        .Field("simulationSpace", &ParticleEffect::simulationSpace,
               "world or the object's own frame (see SimulationSpace)")
        .Field("material", &ParticleEffect::material,
               "material the particles are drawn with (\"Particles\" shader); none: a default one")
        .Method("Play", &ParticleEffect::Play)
        .Method("Stop", &ParticleEffect::Stop)
        .Method("Clear", &ParticleEffect::Clear)
        .Method("Emit", &ParticleEffect::Emit);
}

void ParticleBurst::Reflect(Reflector<ParticleBurst>& r) {
    // These ranges are descriptions; Emit() does its own clamping of the count.
    r.Field("time", &ParticleBurst::time, "seconds after the cycle starts (0..duration)", "s")
        .Field("count", &ParticleBurst::count, "particles emitted (0..10000)");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::ParticleEffect)
PLATFORM_REGISTER_TYPE(platform::ParticleBurst)
PLATFORM_REGISTER_ENUM(platform::ParticleEffect::SimulationSpace,
                       {"World", platform::ParticleEffect::SimulationSpace::World},
                       {"Local", platform::ParticleEffect::SimulationSpace::Local})
