/*
 * Ties a 2D collider's presence in the 2D physics world to its enabled state and lifetime.
 * Enabling adds it, disabling or destruction removes it, and the queries in between read the
 * world's record of it.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/TypeBuilder.h"
#include "platform/physics/Body2DBackend.h"
#include "platform/physics/Collider2DBackend.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/runtime/Engine.h"

namespace platform {

Collider2D::Collider2D() = default;

// A collider without a record has nothing to remove. Otherwise the world must drop its pointer to
// this object before the memory goes, if engine and world still exist.
Collider2D::~Collider2D() {
    if (!backend_) return;
    if (Engine* engine = Engine::TryCurrent()) {
        if (Physics2DWorld* world = engine->FindSystem<Physics2DWorld>())
            world->RemoveCollider(*this);
    }
}

PhysicsBody2D* Collider2D::AttachedBody() const {
    // Null also for a collider on its own static Box2D body, since that body is kept apart from
    // the attached one.
    return backend_ && backend_->body ? backend_->body->owner : nullptr;
}

bool Collider2D::InWorld() const {
    return backend_ && backend_->valid;
}

void Collider2D::OnEnable() {
    Engine::Current().System<Physics2DWorld>().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (!backend_) return;
    if (Physics2DWorld* world = Engine::Current().FindSystem<Physics2DWorld>())
        world->RemoveCollider(*this);
}

void Collider2D::Reflect(Reflector<Collider2D>& r) {
    r.Field("isTrigger", &Collider2D::isTrigger,
            "A trigger reports overlaps and never pushes anything")
        .Field("offset", &Collider2D::offset, "centre offset in the object's local x-y plane",
               "world units");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Collider2D)
