/*
 * Drives one boid through a burst and a homing phase on a 2D body that it adds itself. The
 * settings must be filled in before the first frame, because OnStart turns them into drag and an
 * impulse. OnUpdate then watches the speed and switches to homing, and contact with the end point
 * destroys the boid and tells the subscribers.
 */
#include "game/objects/FlockBoid.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider2D.h"
#include "platform/runtime/Engine.h"

void FlockBoid::OnStart() {
    auto& rb = Owner().AddComponent<platform::PhysicsBody2D>();
    rb.gravityScale = 0.0f;
    rb.linearDrag = BurstDrag;
    rb.AddImpulse(Direction * Speed * InitialBurst);
    _rb = rb;
}

void FlockBoid::OnUpdate() {
    platform::PhysicsBody2D* rb = _rb.Get();
    if (!rb) return;
    // The switch is one-way: gaining speed again doesn't bring the burst back. Drag drops to zero
    // so that it no longer works against the homing force.
    if (!_goToTarget && rb->velocity.Magnitude() < 10.0f) {
        _goToTarget = true;
        rb->linearDrag = 0.0f;
    }
    if (!_goToTarget) return;
    const platform::SceneObject* end = EndPoint.Get();
    if (!end) return;
    const platform::Vector3 to = end->GetTransform().Position() - GetTransform().Position();
    // Normalizing keeps the push at Speed whatever the distance, and depth (z) is ignored.
    rb->AddForce(platform::Vector2(to.x, to.y).Normalized() * Speed);
}

void FlockBoid::OnTriggerEnter2D(platform::Collider2D& other) {
    // Several colliders of the end point may touch in one step: the boid arrives once.
    if (&other.Owner() != EndPoint.Get() || Owner().IsDestroyRequested()) return;
    // The request comes before the callbacks, so the check above can turn away a further contact
    // raised while they run.
    platform::Engine::Current().Destroy(Owner());
    OnBoidDestroy.Invoke();
}

void FlockBoid::Reflect(platform::Reflector<FlockBoid>& r) {
    r.Field("EndPoint", &FlockBoid::EndPoint, "the target, set by the manager")
        .Field("Direction", &FlockBoid::Direction, "unit direction of the initial burst")
        .Field("Speed", &FlockBoid::Speed, "force scale")
        .Field("InitialBurst", &FlockBoid::InitialBurst,
               "burst factor: the burst impulse is Direction * Speed * InitialBurst")
        .Field("BurstDrag", &FlockBoid::BurstDrag, "linear drag during the burst");
}

PLATFORM_REGISTER_TYPE(FlockBoid)
