#pragma once

// The crew's physics questions at crowd scale: N capsule followers (kinematic, layer "Guy")
// on a floor among 200 turned box obstacles (layer "Obstacle"). Per step each follower asks
// one sphere overlap (radius 1.5, "Guy" and "Obstacle") and five rays: two down onto
// "Default", three short ones ahead and to the sides onto "Obstacle". Shared by the physics
// benchmark and the test that holds the Bullet baseline's answers to the layer's.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletBaseline.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ReferenceQueries.h"
#include "platform/testing/World.h"

namespace platform::testing {

class CrowdScene {
public:
    struct Follower {
        Vector3 position;
        Vector3 forward;
        Vector3 right;
    };
    struct RayQuery {
        Vector3 origin, direction;
        float length;
        int32_t mask;
    };
    static constexpr float kOverlapRadius = 1.5f;

    CrowdScene(World& world, int n) {
        Random::Seed(7);
        const float side = std::max(40.0f, 1.2f * std::sqrt(float(n)));
        const float half = side * 0.5f;
        SceneObject& floor = world.Create("Floor");
        floor.GetTransform().Position({0, -0.5f, 0});
        auto& floorBox = floor.AddComponent<BoxCollider>();
        floorBox.size = {side + 10, 1, side + 10};
        colliders_.push_back(&floorBox);

        const int32_t obstacleLayer = LayerMask::NameToLayer("Obstacle");
        for (int i = 0; i < 200; ++i) {
            SceneObject& o = world.Create("Obstacle");
            o.Layer(obstacleLayer);
            o.Tag("Obstacle");
            o.GetTransform().Position(
                {Random::Range(-half, half), 0.75f, Random::Range(-half, half)});
            o.GetTransform().Rotation(Quaternion::Euler(0, Random::Range(0.0f, 90.0f), 0));
            auto& box = o.AddComponent<BoxCollider>();
            box.size = {Random::Range(0.5f, 1.5f), 1.5f, Random::Range(0.5f, 1.5f)};
            colliders_.push_back(&box);
        }
        Physics::SyncTransforms();

        const int32_t guyLayer = LayerMask::NameToLayer("Guy");
        const int32_t obstacles = LayerMask::GetMask({"Obstacle"});
        while (int(followers_.size()) < n) {
            const Vector3 p{Random::Range(-half, half), 0, Random::Range(-half, half)};
            const Quaternion turn = Quaternion::Euler(0, Random::Range(-30.0f, 30.0f), 0);
            const Follower f{p, turn * Vector3::Forward(), turn * Vector3::Right()};
            // Followers stand clear of obstacles, so no ray starts inside one.
            const Vector3 o = p + Vector3::Up() * 0.25f;
            if (!Physics::OverlapSphere(o, 0.05f, obstacles).empty() ||
                !Physics::OverlapSphere(o + f.forward, 0.05f, obstacles).empty())
                continue;
            SceneObject& g = world.Create("Guy");
            g.Layer(guyLayer);
            g.GetTransform().SetPositionAndRotation(p, turn);
            g.AddComponent<PhysicsBody>().isKinematic = true;
            auto& capsule = g.AddComponent<CapsuleCollider>();
            capsule.radius = 0.25f;
            capsule.height = 1.0f;
            capsule.center = {0, 0.5f, 0};
            followers_.push_back(f);
            guys_.push_back(&g);
            colliders_.push_back(&capsule);
        }
        const double step = world.GetEngine().FixedDeltaTime();
        world.StepFrame(step);
        world.StepFrame(step);

        const int32_t ground = LayerMask::GetMask({"Default"});
        for (const Follower& f : followers_) {
            const Vector3 o = f.position + Vector3::Up() * 0.25f;
            rays_.push_back({f.position + Vector3::Up() * 4.0f, Vector3::Down(), 12.0f, ground});
            rays_.push_back({f.position + Vector3::Up(), Vector3::Down(), 1.5f, ground});
            rays_.push_back({o, f.forward, 1.0f, obstacles});
            rays_.push_back({o + f.forward, f.right, 0.75f, obstacles});
            rays_.push_back({o + f.forward, -f.right, 0.75f, obstacles});
        }
        crowdMask_ = LayerMask::GetMask({"Guy", "Obstacle"});
    }

    const std::vector<Follower>& Followers() const { return followers_; }
    const std::vector<SceneObject*>& Guys() const { return guys_; }
    const std::vector<RayQuery>& Rays() const { return rays_; }
    /// Every collider of the scene: the floor, the obstacles, then the followers.
    const std::vector<Collider*>& Colliders() const { return colliders_; }
    /// The overlap's layers.
    int32_t CrowdMask() const { return crowdMask_; }

    /// Every follower swayed a little sideways by code, as frame `frame` would move it.
    void Sway(int frame) {
        const float phase = float(frame) * 0.1f;
        for (size_t i = 0; i < followers_.size(); ++i) {
            const Vector3 sway = followers_[i].right * (0.05f * std::sin(phase + float(i)));
            guys_[i]->GetTransform().Position(followers_[i].position + sway);
        }
    }

private:
    std::vector<Follower> followers_;
    std::vector<SceneObject*> guys_;
    std::vector<RayQuery> rays_;
    std::vector<Collider*> colliders_;
    int32_t crowdMask_ = 0;
};

/// How the layer's answers to a crowd's questions compare with a BulletBaseline's.
struct CrowdAgreement {
    /// Overlaps that found exactly the same colliders.
    int sameSets = 0;
    /// Rays that hit the same collider (or nothing on both sides) at the same distance,
    /// within Bullet's stopping distance.
    int sameHits = 0;
    /// Rays where Bullet's sub-simplex cast is off (a hit beside a box corner, or one stopped
    /// early there) and its other caster, on the layer's Bullet world, sides with the layer.
    int bulletSlips = 0;
    /// Everything else.
    int different = 0;
    int questions = 0;
};

inline CrowdAgreement Compare(World& world, const CrowdScene& scene, BulletBaseline& baseline) {
    PhysicsWorld& physics = world.GetEngine().System<PhysicsWorld>();
    CrowdAgreement a;
    std::vector<Collider*> layer, bullet;
    for (const CrowdScene::Follower& f : scene.Followers()) {
        const auto found =
            Physics::OverlapSphere(f.position, CrowdScene::kOverlapRadius, scene.CrowdMask());
        layer.assign(found.begin(), found.end());
        bullet.clear();
        baseline.OverlapSphere(f.position, CrowdScene::kOverlapRadius, scene.CrowdMask(), bullet);
        std::sort(layer.begin(), layer.end());
        std::sort(bullet.begin(), bullet.end());
        if (layer == bullet) {
            ++a.sameSets;
        } else {
            ++a.different;
        }
    }
    for (const CrowdScene::RayQuery& q : scene.Rays()) {
        RaycastHit mine, theirs;
        Physics::Raycast(q.origin, q.direction, q.length, q.mask, mine);
        baseline.Raycast(q.origin, q.direction, q.length, q.mask, theirs);
        if (mine.collider == theirs.collider &&
            std::fabs(mine.distance - theirs.distance) <= ReferenceQueries::kRayTolerance) {
            ++a.sameHits;
        } else if (ReferenceQueries::CompareRay(physics, q.origin, q.direction, q.length, q.mask,
                                                mine,
                                                theirs) != ReferenceQueries::Agreement::Different) {
            ++a.bulletSlips;
        } else {
            ++a.different;
        }
    }
    a.questions = int(scene.Followers().size() + scene.Rays().size());
    return a;
}

}  // namespace platform::testing
