#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsBody.h"

/// Caps the speed of a physics body each physics step, keeping its direction. The cap can be
/// replaced for a while; the fall-back is timed in real seconds, so slow motion or a paused
/// clock does not stretch it.
class BodyVelocityLimiter : public platform::Component {
    PLATFORM_OBJECT(BodyVelocityLimiter, platform::Component)

    /// The configured limit, units per second (read once, at creation).
    float maxVelocity = 100.0f;

    /// The limit becomes `newMax` now and falls back after `duration` real seconds; a newer
    /// override replaces the older one and its timer.
    void TemporarilyOverrideMaxVelocity(float newMax, float duration);
    /// Back to the configured limit now.
    void RestoreInitialLimit();
    /// The limit in force.
    float CurrentMaxVelocity() const { return currMaxVelocity; }

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    platform::Sequence RestoreInitialVelocitySequence(float duration);

    platform::Ref<platform::PhysicsBody> physicsBody;
    float currMaxVelocity = 0.0f;
    float initialSpeedLimit = 0.0f;
    platform::SequenceHandle tempVelocitySequence;
};
