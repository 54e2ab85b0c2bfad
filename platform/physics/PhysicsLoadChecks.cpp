/*
 * Registers load-time checks for 3D and 2D physics bodies, reporting an error for a mass that is
 * not finite and above zero and a warning for a body with no matching collider on its object or
 * below.
 */
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/data/LoadChecks.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsBody2D.h"

// Body settings the physics worlds would otherwise refuse or quietly replace at run time.
namespace platform {
namespace {

// Searches depth first and stops at the first match. It does not stop at nested bodies, so a
// collider under another body further down counts too.
template <class ColliderType>
bool HasCollider(const SceneObject& o) {
    if (o.GetComponent<ColliderType>()) return true;
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        if (HasCollider<ColliderType>(o.Child(i))) return true;
    }
    return false;
}

template <class Body, class ColliderType>
void CheckBody(const Object& object, LoadReport& report) {
    const auto& body = static_cast<const Body&>(object);
    if (!(std::isfinite(body.mass) && body.mass > 0.0f)) {
        std::string what = "mass ";
        what += DataNumber(body.mass);
        what += " is not above 0 (kilograms)";
        report.Error(body, "mass", what);
    }
    if (!HasCollider<ColliderType>(body.Owner())) {
        report.Warning(body, "",
                       "'" + body.Owner().Name() + "' has a " + body.Type().name +
                           " but no collider on it or below it, so it touches nothing");
    }
}

// The && means the 2D check is registered only if the first Add returned true.
[[maybe_unused]] const bool kChecks =
    LoadChecks::Add(PhysicsBody::StaticType(), &CheckBody<PhysicsBody, Collider>) &&
    LoadChecks::Add(PhysicsBody2D::StaticType(), &CheckBody<PhysicsBody2D, Collider2D>);

}  // namespace
}  // namespace platform
