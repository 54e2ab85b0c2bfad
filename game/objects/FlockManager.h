#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"

/// A 2D burst-and-home effect: SpawnBoids flings `BoidCount` boids out of `StartPoint`; each
/// homes on `EndPoint` and fires `OnBoidDestroy` when it arrives. Keeps no list of its boids.
/// Speeds are in the 2D world's units (canvas pixels): give the world a units-per-metre
/// scale (Physics2DSettings) so Box2D lets them move that fast.
class FlockManager : public platform::Component {
    PLATFORM_OBJECT(FlockManager, platform::Component)

    /// Parent of the spawned boids, which start there.
    platform::Ref<platform::SceneObject> StartPoint;
    /// The target; it and the boid carry 2D colliders, at least one of them a trigger.
    platform::Ref<platform::SceneObject> EndPoint;
    /// The boid template; must carry a FlockBoid.
    platform::Ref<platform::SceneObject> Boid;
    /// Boids per spawn.
    int32_t BoidCount = 25;
    /// Each boid's Speed.
    float BoidSpeed = 2000.0f;
    /// Each boid's InitialBurst.
    float InitialBurst = 0.5f;
    /// Base of each boid's BurstDrag.
    float BurstDrag = 5.0f;
    /// Random extra drag per boid, up to this amount.
    float BurstDragRandom = 3.0f;
    /// Fired once per boid that reaches the end point.
    platform::WiredEvent OnBoidDestroy;

    /// Spawns BoidCount more boids.
    void SpawnBoids();

private:
    void HandleBoidDestroy();
};
