#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/OverlapBatch.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace Korvane {

class CrewController;

/// The push that spreads a crew: for a follower's sphere, the sum of
/// radius x unit(centre - collider's object) over the colliders on a layer mask that touch
/// the sphere, and their count. The crew's followers all ask about the same neighbourhood,
/// so their spheres are answered from one engine batch over the colliders around the crew,
/// taken again whenever something other than a follower's own move changed what the physics
/// would answer (in a running level: once per physics step).
class CrewNeighbours {
public:
    /// The largest sphere the batch answers; larger ones go to the physics one by one.
    static constexpr float kReach = 1.5f;

    /// Answers from the batch (true) or from one physics query per sphere (false); both
    /// give the same pushes up to rounding.
    bool snapshot = true;

    /// One physics overlap, then each collider's object; `skip`'s colliders are left out.
    /// Adds to `push`, returns the count.
    static int Query(const platform::Vector3& center, float radius, int32_t mask,
                     const platform::SceneObject* skip, platform::Vector3& push);

    /// Query's answer for a sphere of one of `crew`'s followers.
    int Sum(const CrewController& crew, const platform::Vector3& center, float radius, int32_t mask,
            const platform::SceneObject* skip, platform::Vector3& push);

    /// Sets a follower's world pose; the batch then has the colliders under it where they
    /// now are.
    void Place(platform::Transform& t, const platform::Vector3& position,
               const platform::Quaternion& rotation) {
        batch_.Place(t, position, rotation);
    }

    /// The engine batch behind Sum.
    platform::OverlapBatch& Batch() { return batch_; }

private:
    // What one follower's step reads, asked for a follower ahead of it.
    struct Ahead {
        const void* follower;
        const void* followerObject;
        const void* followerTransform;
        const void* model;
        const void* modelTransform;
    };
    void Prefetch(const platform::SceneObject* skip);

    platform::OverlapBatch batch_;
    std::vector<Ahead> ahead_;
    size_t next_ = 0;
};

}  // namespace Korvane
