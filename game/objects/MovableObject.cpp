/*
 * Holds an object still until something touches its trigger, then releases it with a random push
 * and fades its material. OnStart fetches the body and makes it kinematic; OnTriggerEnter undoes
 * that once, with `activated` blocking later contacts.
 */
#include "game/objects/MovableObject.h"

#include "platform/core/TypeBuilder.h"
#include "platform/math/Random.h"
#include "platform/render/MaterialTweens.h"
#include "platform/render/MeshRenderer.h"

namespace Korvane {

using platform::Random;

void MovableObject::OnStart() {
    physicsBody = Owner().GetComponent<platform::PhysicsBody>();
    if (platform::PhysicsBody* body = physicsBody.Get()) body->isKinematic = true;
}

void MovableObject::OnTriggerEnter(platform::Collider&) {
    if (activated) return;
    if (platform::PhysicsBody* body = physicsBody.Get()) {
        body->isKinematic = false;
        // Whole numbers with the upper bound excluded, in world axes; drawn x, y, z.
        const int x = Random::Range(-7, 7);
        const int y = Random::Range(3, 5);
        const int z = Random::Range(5, 10);
        // With the upper bounds excluded, x falls in -7..6, y is 3 or 4 and z falls in 5..9, so
        // the push always has some lift and some positive z.
        body->velocity = {float(x), float(y), float(z)};
        const float ax = Random::Range(0.0f, 10.0f);
        const float ay = Random::Range(0.0f, 10.0f);
        const float az = Random::Range(0.0f, 10.0f);
        body->angularVelocity = {ax, ay, az};
    }
    if (auto* renderer = Owner().GetComponent<platform::MeshRenderer>())
        platform::MaterialTweens::FadeTo(renderer->GetMaterial(), 0.0f, 3.5f);
    // Set even when the object has no body or renderer, so the first contact uses up the reaction
    // either way.
    activated = true;
}

void MovableObject::Reflect(platform::Reflector<MovableObject>&) {}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::MovableObject)
