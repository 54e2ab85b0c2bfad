#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Particle.h"
#include "platform/render/ParticleBurst.h"

namespace platform {

/// A CPU particle system: while playing it emits `emissionRate` particles per second plus
/// its bursts, each cycle of `duration` seconds, from a cone around its object's up axis.
/// Particles live in world space, fall with gravity and keep the colour they were emitted
/// with, so changing the start colour only affects particles emitted afterwards.
///
/// Deactivating its object clears it; activating it again with `playOnAwake` restarts it
/// from the beginning. It draws its own randoms, leaving the game's sequence untouched.
class ParticleEffect final : public Component {
    PLATFORM_OBJECT(ParticleEffect, Component)

    /// Where particles live: World moves them in world space; Local keeps them in the
    /// object's own frame (positions relative to it, gravity along its -y), so they follow
    /// the object; a UI element's local units are canvas units.
    enum class SimulationSpace : int32_t { World, Local };

    /// Seconds of one emission cycle (> 0).
    float duration = 1.0f;
    /// Start a new cycle when one ends; otherwise stop emitting.
    bool looping = true;
    /// Play when enabled.
    bool playOnAwake = true;
    /// Seconds each particle lives.
    float startLifetime = 1.0f;
    /// Initial speed in units per second.
    float startSpeed = 3.0f;
    /// Initial diameter in world units.
    float startSize = 0.2f;
    /// Diameter at the end of a particle's life, as a fraction of its start size.
    float endSizeFactor = 1.0f;
    /// Largest spin in degrees per second: each particle turns at a random speed up to it
    /// either way, from a random angle, and flutters like a flipping piece of paper. 0: none.
    float startSpin = 0.0f;
    /// Colour of newly emitted particles.
    Color startColor = Color::White();
    /// Multiplier of gravity (9.81 units/s^2 downwards); 0: none.
    float gravityModifier = 0.0f;
    /// Particles per second while playing.
    float emissionRate = 10.0f;
    /// Emitted all at once at their times in each cycle.
    std::vector<ParticleBurst> bursts;
    /// Half-angle in degrees of the emission cone around local up (0: a straight jet).
    float coneAngle = 25.0f;
    /// Radius of the disc particles start from.
    float shapeRadius = 0.1f;
    /// Most particles alive at once (1..100000); emission beyond it is dropped.
    int maxParticles = 200;
    /// Fade each particle's alpha to zero over its life.
    bool fadeOut = true;
    /// World or the object's own frame (see SimulationSpace).
    SimulationSpace simulationSpace = SimulationSpace::World;
    /// Material the particles are drawn with ("Particles" shader); none: a default one.
    Ref<Material> material;

    /// Starts emitting (restarts the cycle if stopped); nothing if already playing.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Stops and removes every particle.
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Whether it is emitting.
    bool IsPlaying() const { return playing_; }
    /// Whether it is playing or still has live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    /// Live particles.
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Number of live particles.
    size_t ParticleCount() const { return particles_.size(); }

    /// The start colour as a constant: particles emitted from now on carry it.
    Color StartColor() const { return startColor; }
    /// Sets the start colour; live particles keep theirs.
    void StartColor(const Color& value) { startColor = value; }

    /// True while a UI graphic (UIParticles) draws this effect in its canvas; the 3D pass
    /// then leaves it out.
    bool DrawnByUI() const { return drawnByUI_; }
    /// Set by the UI graphic that draws the effect, on its enable and disable.
    void DrawnByUI(bool value) { drawnByUI_ = value; }

    /// Advances the simulation by `seconds` (the engine calls it every frame).
    void Simulate(float seconds);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    float NextRandom();
    void EmitOne();
    void Reserve();

    std::vector<Particle> particles_;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool drawnByUI_ = false;
    uint32_t rng_ = 0;
};

}  // namespace platform
