/*
 * Turns a character into a freely flying body with a random throw. OnStart finds the body and
 * capsule among the object and its children, and Launch uses those stored references, so it must
 * come after OnStart to have any physical effect. Launch switches off the dynamic offset, frees
 * the body and only then sets its velocities.
 */
#include "game/objects/GuyShoot.h"

#include "game/crew/DynamicOffset.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Random.h"
#include "platform/physics/Layers.h"

namespace Korvane {

using platform::Random;
using platform::Vector3;

void GuyShoot::OnStart() {
    body = Owner().GetComponentInChildren<platform::PhysicsBody>();
    collider = Owner().GetComponentInChildren<platform::CapsuleCollider>();
}

void GuyShoot::Launch() {
    if (auto* offset = Owner().GetComponentInChildren<DynamicOffset>()) offset->Enabled(false);
    platform::PhysicsBody* b = body.Get();
    if (b) {
        b->useGravity = true;
        b->isKinematic = false;
        b->Owner().Layer(platform::LayerMask::NameToLayer("Default"));
    }
    if (platform::CapsuleCollider* c = collider.Get()) c->isTrigger = false;
    const platform::Transform& t = GetTransform();
    const Vector3 forward = t.Forward();
    const Vector3 up = t.Up();
    const Vector3 right = t.Right();
    // The draws take place even without a body, so the number of random values used per call stays
    // the same.
    const float u1 = Random::Range(0.0f, 2.0f);
    const float u2 = Random::Range(0.0f, 2.0f);
    const float u3 = Random::Range(-5.0f, 5.0f);
    const float ax = Random::Range(0.0f, 1.0f);
    const float ay = Random::Range(0.0f, 1.0f);
    const float az = Random::Range(0.0f, 1.0f);
    if (b) {
        // Draws of 1, 0.5 and -2 give 11 forward, 3.5 up and 2 to the left.
        b->velocity = forward * (10.0f + u1) + up * (3.0f + u2) + right * u3;
        b->angularVelocity = {ax, ay, az};
    }
    // Set even when no body was found, and not tested here, so a second call throws again.
    shooted = true;
}

void GuyShoot::Reflect(platform::Reflector<GuyShoot>& r) {
    r.Field("shooted", &GuyShoot::shooted, "set by Launch; informational only")
        .Method("Launch", &GuyShoot::Launch);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::GuyShoot)
