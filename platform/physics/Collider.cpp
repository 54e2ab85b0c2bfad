/*
 * Ties a 3D collider's presence in the physics world to its enabled state and lifetime. Enabling
 * adds it; disabling or destroying it removes it while it still has a backend record. Body and
 * membership queries read that record, whereas the bounds are worked out afresh from the fields
 * and transform.
 */
#include "platform/physics/Collider.h"

#include <string>

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BodyBackend.h"
#include "platform/physics/ColliderBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldShape.h"
#include "platform/runtime/Engine.h"

namespace platform {

Collider::Collider() = default;

// The derived part is already destroyed here, so removal must not call Params(). Engine and world
// are both looked up with null checks because either may be gone by now.
Collider::~Collider() {
    if (!backend_) return;
    if (Engine* engine = Engine::TryCurrent()) {
        if (PhysicsWorld* world = engine->FindSystem<PhysicsWorld>()) world->RemoveCollider(*this);
    }
}

platform::Bounds Collider::Bounds() const {
    physics::WorldShape shape;
    std::string why;
    if (!physics::ResolveShape(Params(), GetTransform(), shape, why))
        return platform::Bounds(GetTransform().Position(), Vector3::Zero());
    platform::Bounds b;
    b.SetMinMax(physics::FromBt(shape.aabbMin), physics::FromBt(shape.aabbMax));
    return b;
}

PhysicsBody* Collider::AttachedBody() const {
    return backend_ && backend_->body ? backend_->body->owner : nullptr;
}

// An enabled collider with unusable values keeps its record but has valid false, so having a
// record is not enough.
bool Collider::InWorld() const {
    return backend_ && backend_->valid;
}

void Collider::OnEnable() {
    Engine::Current().System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (!backend_) return;
    if (PhysicsWorld* world = Engine::Current().FindSystem<PhysicsWorld>())
        world->RemoveCollider(*this);
}

void Collider::Reflect(Reflector<Collider>& r) {
    r.Field("isTrigger", &Collider::isTrigger,
            "A trigger reports overlaps and never pushes anything");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Collider)
