/*
 * Scales a body's velocity down whenever its speed passes the limit in force. Creation copies the
 * configured limit into both the current and the fall-back value, and each physics step then
 * compares against the current one. An override changes only the current value and starts a timed
 * sequence that puts the fall-back value back.
 */
#include "game/objects/BodyVelocityLimiter.h"

#include "platform/core/TypeBuilder.h"

void BodyVelocityLimiter::OnCreate() {
    currMaxVelocity = maxVelocity;
    initialSpeedLimit = maxVelocity;
    // What the level editor fills in for an empty reference; data that names a body keeps it.
    if (!physicsBody) physicsBody = Owner().GetComponent<platform::PhysicsBody>();
}

void BodyVelocityLimiter::OnPhysicsStep() {
    platform::PhysicsBody* body = physicsBody.Get();
    if (!body) return;
    const float speed = body->velocity.Magnitude();
    // With a cap of 100 and velocity (120, 160, 0), speed is 200 and the factor 0.5, giving (60,
    // 80, 0). A body at rest fails the comparison, so there is no division by zero.
    if (speed > currMaxVelocity) body->velocity = body->velocity * (currMaxVelocity / speed);
}

void BodyVelocityLimiter::TemporarilyOverrideMaxVelocity(float newMax, float duration) {
    currMaxVelocity = newMax;
    // Without this stop, the older timer would end the new override early.
    if (!tempVelocitySequence.IsNone()) StopSequence(tempVelocitySequence);
    tempVelocitySequence = StartSequence(RestoreInitialVelocitySequence(duration));
}

void BodyVelocityLimiter::RestoreInitialLimit() {
    // A timer still pending is left running; it later sets this same value again.
    currMaxVelocity = initialSpeedLimit;
}

platform::Sequence BodyVelocityLimiter::RestoreInitialVelocitySequence(float duration) {
    co_await platform::WaitRealSeconds(duration);
    RestoreInitialLimit();
}

void BodyVelocityLimiter::Reflect(platform::Reflector<BodyVelocityLimiter>& r) {
    r.Field("maxVelocity", &BodyVelocityLimiter::maxVelocity,
            "the configured limit, units per second (read once, at creation)", "world units per s")
        .Field("physicsBody", &BodyVelocityLimiter::physicsBody,
               "the body whose speed is limited; none: the one on this object")
        .Method("RestoreInitialLimit", &BodyVelocityLimiter::RestoreInitialLimit);
}

PLATFORM_REGISTER_TYPE(BodyVelocityLimiter)
