#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"

namespace platform {
class PhysicsBody2D;
}

namespace platform::physics {

struct Collider2DBackend;

/// The 2D world's record of a body that is on.
struct Body2DBackend {
    PhysicsBody2D* owner = nullptr;
    int32_t slot = -1;
    b2Body* body = nullptr;
    std::vector<Collider2DBackend*> attached;
    bool valid = false;
    bool reported = false;
    bool speedReported = false;  // a speed past Box2D's limit was reported

    // Values as of the last sync or write-back.
    uint32_t version = 0;
    float angle = 0.0f;  // radians, as last read from or written to the transform
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    Vector2 velocity;
    float angularVelocity = 0.0f;
};

}  // namespace platform::physics
