#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {
class Collider;
class SceneObject;
class Transform;
}  // namespace platform

namespace Korvane {

class CrewController;

/// The push that spreads a crew: for a follower's sphere, the sum of
/// radius x unit(centre - collider's object) over the colliders on a layer mask that touch
/// the sphere, and their count. Sum gives the answer Query (one physics overlap per
/// follower) gives, up to rounding (the order of the additions; one division per term where
/// normalizing has three): the same colliders by the same shape test, and their objects
/// where they are now, so a follower sees the ones moved before it in this step where they
/// moved to, while the shapes are those of the last physics sync.
///
/// A crowd of a thousand packs into a disc where each sphere reaches most of the others, so
/// asking the physics for every follower, then each neighbour's object for its position,
/// costs a pointer chase per pair. Instead, whenever a collider or any transform has changed
/// since, Sum packs the colliders near the crew once: bounds, the segment of each sphere and
/// capsule, and their objects' positions, eight to a block, which every follower's sphere is
/// then tested against in one loop. A follower's own move (Place) refreshes only the
/// positions of the colliders under it, so the snapshot stays current through the step.
class CrewNeighbours {
public:
    /// The largest sphere served from the snapshot; larger ones go to Query.
    static constexpr float kReach = 1.5f;

    /// Answers from the snapshot (true) or from one physics query per sphere (false); both
    /// give the same pushes up to rounding.
    bool snapshot = true;
    /// Walks the snapshot eight lanes at a time where the processor can (true) or four at a
    /// time (false); the sums are the same to the bit.
    bool wide = true;

    /// One physics overlap, then each collider's object; `skip`'s colliders are left out.
    /// Adds to `push`, returns the count.
    static int Query(const platform::Vector3& center, float radius, int32_t mask,
                     const platform::SceneObject* skip, platform::Vector3& push);

    /// Query's answer for a sphere of one of `crew`'s followers, from the snapshot around
    /// them; spheres it does not cover (a follower far from the crew, a radius above
    /// kReach, bad input) are given to Query.
    int Sum(const CrewController& crew, const platform::Vector3& center, float radius, int32_t mask,
            const platform::SceneObject* skip, platform::Vector3& push);

    /// Sets a follower's world pose; the snapshot then has the colliders under it where
    /// they now are.
    void Place(const CrewController& crew, platform::Transform& t,
               const platform::Vector3& position, const platform::Quaternion& rotation);

    /// Entries of one block: eight spheres or capsules lane by lane (what the shape test
    /// reads, then their objects' positions), walked four or eight lanes at a time. Padding
    /// and entries left out of a sum have an infinite lower x bound: no sphere reaches them.
    static constexpr int kLanes = 8;
    struct alignas(32) Block {
        float min[3][kLanes];
        float max[3][kLanes];
        float a[3][kLanes];
        float ab[3][kLanes];
        float len2[kLanes];
        float radius[kLanes];
        float pos[3][kLanes];
    };
    /// One sphere as the loop reads it: its bounds, centre and radius.
    struct Sphere {
        float lo[3];
        float hi[3];
        float c[3];
        float r;
    };
    /// The loop's sums and counts per lane, added up in one fixed order afterwards, so
    /// four or eight lanes at a time give the same result.
    struct LaneSums {
        float sum[3][kLanes];
        int32_t count[kLanes];
    };

private:
    // Boxes and meshes, few near a crew: tested one by one by the physics.
    struct Other {
        platform::Collider* collider;
        const platform::SceneObject* owner;
        platform::Vector3 min;
        platform::Vector3 max;
        platform::Vector3 pos;
    };
    // Which entries lie under which object directly below the crew (none: not under it),
    // for Place's refresh and for leaving out a follower's own model.
    struct Under {
        const platform::SceneObject* top;
        int32_t entry;  // >= 0: a round entry; < 0: ~index into others_
    };
    struct Round {
        const platform::SceneObject* owner;
        const platform::Transform* transform;
        float minX;
    };

    bool Current(const CrewController& crew, int32_t mask) const;
    void Pack(const CrewController& crew, int32_t mask);
    void Refresh(const platform::SceneObject* top);
    static const platform::SceneObject* TopOf(const platform::SceneObject& object,
                                              const platform::SceneObject& crew);
    bool Covers(const platform::Vector3& center, float radius) const;

    std::vector<Block> blocks_;
    /// Per block: every segment in it is upright (no x or z part).
    std::vector<uint8_t> upright_;
    std::vector<Round> rounds_;
    std::vector<Other> others_;
    std::vector<Under> under_;
    std::vector<platform::Collider*> found_;
    const platform::SceneObject* crew_ = nullptr;
    platform::Vector3 center_;
    float reach_ = -1.0f;
    int32_t mask_ = 0;
    uint64_t stamp_ = 0;
    uint32_t clock_ = 0;
    bool packed_ = false;
};

}  // namespace Korvane
