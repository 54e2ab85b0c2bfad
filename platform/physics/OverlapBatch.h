#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/OverlapLanes.h"
#include "platform/physics/Physics.h"

namespace platform {

class Collider;
class SceneObject;
class Transform;

/// One sphere of a batch, and an object whose own colliders sit out its sum.
struct BatchSphere {
    Vector3 center;
    float radius = 0.0f;
    const SceneObject* skip = nullptr;
};

/// What a batch collects for one sphere from the colliders that touch it: how many, and the
/// sum of radius x unit(centre - the collider's object's position), the push that spreads a
/// crowd apart (a collider whose object sits within 1e-5 of the centre adds no direction).
struct AwaySum {
    int32_t count = 0;
    Vector3 away = Vector3::Zero();
};

/// Many sphere overlaps answered from one snapshot of the colliders around a group of
/// objects, with the answers one Physics::OverlapSphere per sphere gives, up to rounding
/// (the order of the additions; one division per term where normalizing has three): the
/// same colliders by the same bounds and shape tests, and their objects where they are now.
///
/// A crowd packs so tightly that every member's sphere reaches most of the others; asking
/// the physics for each costs a tree walk, then a pointer chase per pair. The snapshot holds
/// the spheres and capsules sixteen to a block, lane by lane, sorted so that a block covers
/// a small patch: a sphere skips the blocks out of its reach, takes whole those surely in
/// it, and tests the others lane by lane, as wide as the processor goes. Boxes and meshes,
/// few near a crowd, are tested one by one.
///
/// The snapshot stays valid while nothing the queries see changes: Place keeps it current
/// for a group member's own move, anything else (a sync, a collider added or gone, an object
/// moved by other code) makes Current false until the next Begin.
class OverlapBatch {
public:
    /// Lanes walked at a time: 0 for the widest the processor runs, or 4, 8 or 16 (a width
    /// the processor lacks falls back to the widest it has). Every width gives the same sums
    /// to the bit.
    int lanes = 0;

    /// Takes the snapshot for spheres of radius up to `maxRadius` centred in lo..hi: the
    /// colliders on `mask` near them, as the physics has them now. `group`'s children are
    /// the objects that Place moves. Non-finite bounds leave no snapshot.
    void Begin(const Vector3& lo, const Vector3& hi, float maxRadius, int32_t mask,
               const SceneObject& group);
    /// Whether the snapshot answers for `mask` and `group` as the physics would now.
    bool Current(int32_t mask, const SceneObject& group) const;

    /// The sum for one sphere. A sphere the snapshot does not cover (no current snapshot,
    /// outside lo..hi, wider than maxRadius, bad input) gets one physics query instead.
    AwaySum Overlap(const BatchSphere& sphere);
    /// Each sphere's sum given in turn to `collect(index, sum)`; what `collect` moves with
    /// Place is seen by the spheres after it.
    template <class Collect>
    void Overlap(std::span<const BatchSphere> spheres, Collect&& collect) {
        for (size_t i = 0; i < spheres.size(); ++i)
            collect(i, Overlap(spheres[i]));
    }

    /// Sets an object's world pose; the snapshot then has the colliders under it where they
    /// now are.
    void Place(Transform& t, const Vector3& position, const Quaternion& rotation);

    /// The same sum by one physics overlap, then each collider's object.
    static AwaySum Query(const BatchSphere& sphere, int32_t mask);

private:
    struct Other {
        Collider* collider;
        const SceneObject* owner;
        Vector3 min;
        Vector3 max;
        Vector3 pos;
    };
    // Which entries lie under which child of the group (null: none), for Place's refresh
    // and for leaving out a sphere's own colliders.
    struct Under {
        const SceneObject* top;
        int32_t entry;  // >= 0: a round entry; < 0: ~index into others_
    };
    // A round collider's object as the snapshot found it, before packing.
    struct Found {
        const SceneObject* owner;
        const Transform* transform;
        const SceneObject* top;
        Vector3 pos;
    };
    struct Round {
        const SceneObject* owner;
        const Transform* transform;
        float minX;
    };

    const SceneObject* TopOf(const SceneObject& object) const;
    bool Covers(const Vector3& center, float radius) const;
    void Refresh(const SceneObject* top);
    std::span<const Under> EntriesOf(const SceneObject* skip);
    std::span<const Under> EntriesUnder(const SceneObject* top);
    void Exclude(std::span<const Under> entries, const SceneObject* skip, bool out);
    void SetPose(Transform& t, const Vector3& position, const Quaternion& rotation);
    AwaySum Sum(const BatchSphere& sphere);

    std::vector<physics::OverlapBlock> blocks_;
    std::vector<physics::OverlapBlockInfo> info_;
    std::vector<Round> rounds_;
    std::vector<Other> others_;
    std::vector<Under> under_;
    std::vector<Found> found_;
    std::vector<OverlapShape> shapes_;
    std::vector<uint32_t> order_;
    std::vector<uint32_t> keys_;
    std::vector<uint32_t> scratch_;
    const SceneObject* group_ = nullptr;
    Vector3 center_;
    float reach_ = -1.0f;
    float maxRadius_ = 0.0f;
    int32_t mask_ = 0;
    uint64_t stamp_ = 0;
    uint32_t clock_ = 0;
    bool packed_ = false;
    Matrix4x4 parentMatrix_;
    Matrix4x4 parentInverse_;
    bool inverseKnown_ = false;
    // The last answer of EntriesUnder, until the next Begin.
    const SceneObject* lastTop_ = nullptr;
    size_t lastFirst_ = 0;
    size_t lastCount_ = 0;
    bool lastKnown_ = false;
};

}  // namespace platform
