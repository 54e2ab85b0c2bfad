#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/data/LoadChecks.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsBody2D.h"
#include "platform/physics/PhysicsLimits.h"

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

// Scaled first, so 3e38 does not overflow to infinity when squared.
float Magnitude(const Vector2& v) {
    const float largest = std::max(std::fabs(v.x), std::fabs(v.y));
    return largest > 0.0f ? largest * (v / largest).Magnitude() : 0.0f;
}
float Magnitude(const Vector3& v) {
    const float largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    return largest > 0.0f ? largest * (v / largest).Magnitude() : 0.0f;
}
float Magnitude(float v) {
    return std::fabs(v);
}
// Built with append: GCC 12 at -O3 reports a false overlap on "literal" + string chains.
std::string Text(const Vector2& v) {
    return std::string("(")
        .append(DataNumber(v.x))
        .append(", ")
        .append(DataNumber(v.y))
        .append(")");
}
std::string Text(const Vector3& v) {
    return std::string("(")
        .append(DataNumber(v.x))
        .append(", ")
        .append(DataNumber(v.y))
        .append(", ")
        .append(DataNumber(v.z))
        .append(")");
}
std::string Text(float v) {
    return DataNumber(v);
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
    // The worlds would cut such a speed at the first step; in data it is a mistake.
    if (Magnitude(body.velocity) > physics::kMaxSpeed) {
        report.Error(body, "velocity",
                     std::string("velocity ")
                         .append(Text(body.velocity))
                         .append(" is beyond the limit of ")
                         .append(std::to_string(int64_t(physics::kMaxSpeed)))
                         .append(" world units per s"));
    }
    if (Magnitude(body.angularVelocity) > physics::kMaxAngularSpeed) {
        report.Error(body, "angularVelocity",
                     std::string("angularVelocity ")
                         .append(Text(body.angularVelocity))
                         .append(" is beyond the limit of ")
                         .append(std::to_string(int64_t(physics::kMaxAngularSpeed)))
                         .append(" radians per s"));
    }
    // The object-wide checks run for its first body only, so they cost one pass per object
    // however many bodies it carries.
    const SceneObject& owner = body.Owner();
    if (owner.GetComponent<Body>() != &body) return;
    size_t bodies = 0;
    const Body* second = nullptr;
    for (size_t i = 0; i < owner.ComponentCount(); ++i) {
        if (auto* b = dynamic_cast<const Body*>(&owner.ComponentAt(i)); b && ++bodies == 2)
            second = b;
    }
    if (second) {
        // Every body would fight for the one transform, and each pair at one place is a
        // contact the world has to work through.
        report.Error(*second, "",
                     "'" + owner.Name() + "' has " + std::to_string(bodies) + " " +
                         body.Type().name + " components; an object is moved by one body");
        return;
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
