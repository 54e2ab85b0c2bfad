#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/crew/CrewNeighbours.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/crew/CrewWorld.h"

namespace {

using crewtest::CrewWorld;
using crewtest::Options;
using Korvane::CrewNeighbours;
using Korvane::PathFollower;
using platform::Vector3;

int32_t Mask() {
    return platform::LayerMask::GetMask({"Guy", "Obstacle"});
}

platform::SceneObject& Obstacle(CrewWorld& w, const Vector3& at, bool box,
                                platform::SceneObject* parent = nullptr) {
    platform::SceneObject& o = w.world.Create(box ? "Crate" : "Rock", parent);
    o.SetActive(false);
    o.Layer(platform::LayerMask::NameToLayer("Obstacle"));
    if (box) {
        auto& b = o.AddComponent<platform::BoxCollider>();
        b.size = Vector3(0.6f, 1.0f, 0.3f);
        o.GetTransform().Rotation(platform::Quaternion::Euler(0, 35, 0));
    } else {
        o.AddComponent<platform::SphereCollider>().radius = 0.3f;
    }
    o.GetTransform().Position(at);
    o.SetActive(true);
    return o;
}

// A crew of 40 standing packed in formation with obstacles among them (a crate, a rock, a
// log lying across, one more carried by a follower), a hat on one follower (its own
// object, not its model) and a ball on another layer.
struct Packed {
    CrewWorld w;
    platform::SceneObject* crate = nullptr;
    platform::SceneObject* rock = nullptr;
    explicit Packed(Options o) : w(o) {
        w.world.Step();
        crate = &Obstacle(w, {0.2f, 0, -1.0f}, true);
        rock = &Obstacle(w, {-0.6f, 0.2f, -0.5f}, false);
        // A log lying across the crowd: a capsule that is not upright.
        platform::SceneObject& log = w.world.Create("Log");
        log.SetActive(false);
        log.Layer(platform::LayerMask::NameToLayer("Obstacle"));
        auto& capsule = log.AddComponent<platform::CapsuleCollider>();
        capsule.radius = 0.15f;
        capsule.height = 2.0f;
        capsule.direction = 0;
        log.GetTransform().Position({0.1f, 0.3f, -0.7f});
        log.GetTransform().Rotation(platform::Quaternion::Euler(10, 30, 0));
        log.SetActive(true);
        Obstacle(w, {0.5f, 0, -2.0f}, false, &w.Guy(3).Owner());
        platform::SceneObject& ball = w.world.Create("Ball");
        ball.AddComponent<platform::SphereCollider>().radius = 0.4f;
        auto& hat =
            w.world.Create("Hat", &w.Guy(5).Owner()).AddComponent<platform::SphereCollider>();
        hat.radius = 0.1f;
        hat.Owner().Layer(8);
        hat.GetTransform().LocalPosition({0, 1.2f, 0});
        w.world.Step();
    }
};

Options Crowd(int guys) {
    Options o;
    o.guys = guys;
    o.trace = false;
    return o;
}

// A packed crowd running and steering through obstacles moves the same way whether its
// pushes come from the snapshot or from one query per follower. Both runs pack the crowd
// the same way first: over longer runs the crowd's own dynamics (side-offset rays, the
// edge of a sphere) turn rounding into different paths.
TEST(CrewNeighbours, APackedCrowdRunsAsWithOneQueryPerFollower) {
    std::vector<Vector3> end[2];
    double neighbours = 0.0;
    for (int way = 0; way < 2; ++way) {
        Options o = Crowd(200);
        o.sideOffset = true;
        o.controlPoints = crewtest::CurvedTrack();
        o.length = 60.0f;
        o.speed = 2.0f;
        Packed p(o);
        CrewWorld& w = p.w;
        w.crew->StartLevel();
        platform::Input::PushPointer(platform::PointerAction::Down, {540.0f, 900.0f});
        for (int i = 0; i < 70; ++i) {
            w.crew->Neighbours().snapshot = i >= 60 && way == 0;
            platform::Input::PushPointer(platform::PointerAction::Move,
                                         {540.0f + float(i % 30) * 8.0f, 900.0f});
            w.world.Step();
        }
        platform::Input::PushPointer(platform::PointerAction::Up, {780.0f, 900.0f});
        ASSERT_EQ(w.crew->getCrewSize(), 200);
        for (size_t i = 0; i < 200; ++i) {
            const Vector3 at = w.Guy(i).GetTransform().Position();
            end[way].push_back(at);
            Vector3 push;
            neighbours += CrewNeighbours::Query(at, 1.5f, Mask(), nullptr, push);
        }
    }
    EXPECT_GT(neighbours / 400.0, 100.0);  // packed: a sphere reaches half the crowd
    float worst = 0.0f;
    for (size_t i = 0; i < 200; ++i)
        worst = std::max(worst, (end[0][i] - end[1][i]).Magnitude());
    EXPECT_LT(worst, 1e-4f);
}

}  // namespace
