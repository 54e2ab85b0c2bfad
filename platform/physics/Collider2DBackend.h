#pragma once

#include <box2d/box2d.h>

#include <cstdint>

#include "platform/physics/Collider2D.h"

namespace platform::physics {

struct Body2DBackend;

/// The 2D world's record of a collider that is on.
struct Collider2DBackend {
    Collider2D* owner = nullptr;
    int32_t slot = -1;
    /// Attached body, or null: then the collider sits on its own static Box2D body.
    Body2DBackend* body = nullptr;
    b2Body* staticBody = nullptr;
    b2Fixture* fixture = nullptr;
    bool valid = false;
    bool reported = false;

    // Values as of the last sync.
    uint32_t version = 0;
    bool isTrigger = false;
    Shape2DParams params;
    /// Shape placement in the Box2D body's frame.
    b2Vec2 center{0, 0};
    float angle = 0.0f;
    b2Vec2 half{0, 0};
    float radius = 0.0f;
};

}  // namespace platform::physics
