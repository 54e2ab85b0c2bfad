/*
 * Runs one use of a pooled cube. OnCreate finds the body once, and each OnObjectSpawn gives it a
 * new velocity and colour and starts the timer that deactivates it. The object is not destroyed,
 * so it can be handed out again.
 */
#include "game/objects/CubePool.h"

#include "platform/core/TypeBuilder.h"
#include "platform/math/Random.h"
#include "platform/render/Renderer.h"

namespace Korvane {

using platform::Random;

void CubePool::OnCreate() {
    physicsBody = Owner().GetComponent<platform::PhysicsBody>();
}

void CubePool::OnObjectSpawn() {
    if (platform::PhysicsBody* body = physicsBody.Get()) {
        // The integer range gives whole-number sideways speeds, while y is a small upward one.
        // Assigning the velocity discards what was left from the previous use.
        const float x = float(Random::Range(-10, 10));
        const float y = Random::Range(0.25f, 0.5f);
        const float z = float(Random::Range(-10, 10));
        body->velocity = {x, y, z};
    }
    if (auto* renderer = Owner().GetComponent<platform::Renderer>())
        renderer->GetMaterial().SetColor(Random::ColorHSV(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f));
    StartSequence(DisableAfterDelay());
}

platform::Sequence CubePool::DisableAfterDelay() {
    co_await platform::WaitSeconds(5.0f);
    Owner().SetActive(false);
}

void CubePool::Reflect(platform::Reflector<CubePool>& r) {
    r.Method("OnObjectSpawn", &CubePool::OnObjectSpawn);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::CubePool)
