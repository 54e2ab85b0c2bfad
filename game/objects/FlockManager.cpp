/*
 * Creates a batch of boids under the start point, hands each its target and burst settings, and
 * passes on their arrivals. SpawnBoids checks the references and the spawn budget before it makes
 * the first copy. Each copy's callback leads to HandleBoidDestroy, which fires the wired event.
 * Calls don't affect earlier batches, so swarms can overlap.
 */
#include "game/objects/FlockManager.h"

#include <string>

#include "game/DesignLimits.h"
#include "game/objects/FlockBoid.h"
#include "platform/core/Clone.h"
#include "platform/core/SpawnBudget.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/math/Random.h"
#include "platform/runtime/Engine.h"

void FlockManager::SpawnBoids() {
    using platform::Random;
    const platform::SceneObject* boid = Boid.Get();
    platform::SceneObject* start = StartPoint.Get();
    // The references matter only when something is to be spawned, so a count of 0 passes without
    // an error. Past this point a positive count guarantees that both pointers are set.
    if (BoidCount > 0 && (!boid || !start)) {
        platform::Console::Error(std::string("FlockManager on '")
                                     .append(Owner().Name())
                                     .append("': needs a Boid template and a StartPoint to spawn"));
        return;
    }
    // The budget is asked once for the whole batch, so a refusal means no boids at all instead of
    // a partial swarm. The count is known to be positive here, which makes the cast to size_t
    // harmless.
    if (BoidCount > 0 && !platform::SpawnBudget::Allows(*boid, size_t(BoidCount), *this)) return;
    for (int32_t i = 0; i < BoidCount; ++i) {
        platform::SceneObject& copy = platform::Instantiate(*boid, start);
        auto* b = copy.GetComponent<FlockBoid>();
        // Further copies of the same template would lack the component too, so the first failure
        // removes its copy and ends the batch.
        if (!b) {
            platform::Console::Error(std::string("FlockManager on '")
                                         .append(Owner().Name())
                                         .append("': the Boid template '")
                                         .append(boid->Name())
                                         .append("' has no FlockBoid"));
            platform::Engine::Current().Destroy(copy);
            return;
        }
        // These values must be set before the boid's OnStart runs, since the impulse is computed
        // there once and later changes to Direction or InitialBurst would have no effect.
        b->EndPoint = EndPoint;
        b->Speed = BoidSpeed;
        const float r1 = Random::Range(-1.0f, 1.0f);
        const float r2 = Random::Range(-1.0f, 1.0f);
        // Normalizing makes the burst equally strong for every boid: draws of 0.3 and -0.4 become
        // (0.6, -0.8). With the default speed 2000 and burst 0.5 the impulse is 1000.
        b->Direction = platform::Vector2(r1, r2).Normalized();
        b->InitialBurst = InitialBurst;
        // With the defaults the drag lies between 5 and 8; a draw of 0.5 gives 6.5. The spread
        // makes boids slow down, and so begin homing, at different times.
        b->BurstDrag = BurstDrag + Random::Range(0.0f, 1.0f) * BurstDragRandom;
        b->OnBoidDestroy.Subscribe(this, &FlockManager::HandleBoidDestroy);
    }
}

void FlockManager::HandleBoidDestroy() {
    // The event carries no argument, so listeners learn that a boid arrived but not which one.
    OnBoidDestroy.Invoke();
}

void FlockManager::Reflect(platform::Reflector<FlockManager>& r) {
    r.Field("StartPoint", &FlockManager::StartPoint,
            "parent of the spawned boids, which start there")
        .Field("EndPoint", &FlockManager::EndPoint,
               "the target; it and the boid carry 2D colliders, at least one of them a trigger")
        .Field("Boid", &FlockManager::Boid, "the boid template; must carry a FlockBoid")
        .Field("BoidCount", &FlockManager::BoidCount, "boids made per spawn", "boids")
        .Range(0, Korvane::design_limits::kMaxSpawnCount)
        .Field("BoidSpeed", &FlockManager::BoidSpeed, "each boid's Speed")
        .Field("InitialBurst", &FlockManager::InitialBurst, "each boid's InitialBurst")
        .Field("BurstDrag", &FlockManager::BurstDrag, "base of each boid's BurstDrag")
        .Field("BurstDragRandom", &FlockManager::BurstDragRandom,
               "random extra drag per boid, up to this amount")
        .Field("OnBoidDestroy", &FlockManager::OnBoidDestroy,
               "fired once per boid that reaches the end point")
        .Method("SpawnBoids", &FlockManager::SpawnBoids);
}

PLATFORM_REGISTER_TYPE(FlockManager)
