/*
 * Turns physics contacts into text a test can compare. The builders put a collider on a new object
 * in the caller's world, Steps advances that world, and Recorder adds one line to a shared journal
 * for each hook it receives. The journal belongs to no world, so lines stay in it from one test to
 * the next until a caller clears it.
 */
#include "PhysicsTesting.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace physics_test {

using namespace platform;

std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

void Recorder::OnTriggerEnter(Collider& other) {
    ++enters;
    Journal().push_back(Owner().Name() + " enter " + other.Owner().Name());
}

void Recorder::OnTriggerExit(Collider& other) {
    ++exits;
    Journal().push_back(Owner().Name() + " exit " + other.Owner().Name());
}

// Each hit overwrites lastCollision, so only the latest is kept while the counter covers them all.
void Recorder::OnCollisionEnter(const Collision& collision) {
    ++collisions;
    lastCollision = collision;
    Journal().push_back(Owner().Name() + " hit " + collision.collider->Owner().Name());
}

void Recorder::Reflect(Reflector<Recorder>&) {}

// A frame as long as the fixed step gives one physics step; zero or negative steps run nothing.
void Steps(testing::World& world, int steps) {
    const double step = world.GetEngine().FixedDeltaTime();
    for (int i = 0; i < steps; ++i)
        world.StepFrame(step);
}

BoxCollider& MakeBox(testing::World& world, const std::string& name, const Vector3& position,
                     const Vector3& size, int layer) {
    SceneObject& o = world.Create(name);
    o.Layer(layer);
    o.GetTransform().Position(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

SphereCollider& MakeSphere(testing::World& world, const std::string& name, const Vector3& position,
                           float radius) {
    SceneObject& o = world.Create(name);
    o.GetTransform().Position(position);
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.radius = radius;
    return sphere;
}

CapsuleCollider& MakeWalker(testing::World& world, const std::string& name,
                            const Vector3& position) {
    SceneObject& o = world.Create(name);
    o.GetTransform().Position(position);
    // Trigger pairs need a body on one side, and MakeBox adds none, so the walker brings it.
    o.AddComponent<PhysicsBody>().isKinematic = true;
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 1.0f;
    return capsule;
}

// Compares serials because reused slots keep ids from following creation order.
bool CalledFirst(const Object& a, const Object& b) {
    return a.Serial() < b.Serial();
}

}  // namespace physics_test

PLATFORM_REGISTER_TYPE(physics_test::Recorder)
