#pragma once

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"
#include "platform/physics/PhysicsBody2D.h"

/// One boid of a FlockManager swarm: flung out in its first frame, coasting under drag, then
/// homing on `EndPoint` with a force each rendered frame until it touches it and goes.
class FlockBoid : public platform::Component {
    PLATFORM_OBJECT(FlockBoid, platform::Component)

    /// Raised when the boid reaches the end point.
    using BoidDestroyAction = platform::Callback<>;

    /// The target, set by the manager.
    platform::Ref<platform::SceneObject> EndPoint;
    /// Unit direction of the initial burst.
    platform::Vector2 Direction;
    /// Force scale.
    float Speed = 0.0f;
    /// Burst factor: the burst impulse is Direction * Speed * InitialBurst.
    float InitialBurst = 0.0f;
    /// Linear drag during the burst.
    float BurstDrag = 0.0f;
    /// Callbacks raised once, when the boid reaches the end point.
    platform::CallbackList<> OnBoidDestroy;

    /// True once the burst is over and the boid homes in.
    bool IsHoming() const { return _goToTarget; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    platform::Ref<platform::PhysicsBody2D> _rb;
    bool _goToTarget = false;
};
