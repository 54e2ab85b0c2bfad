#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/crew/CrewController.h"
#include "game/crew/DynamicOffset.h"
#include "game/crew/PathFollower.h"
#include "game/flow/events/EventManager.h"
#include "game/objects/tint/Colorize.h"
#include "game/track/SplineController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/log/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/testing/World.h"

namespace crewtest {

/// The triggers a follower's animator must define; each leads to a state of its own name,
/// so the state an animator is in tells which trigger it took last.
inline const std::vector<std::string>& TriggerNames() {
    static const std::vector<std::string> names = {"run",    "idle",      "dance1",  "dance2",
                                                   "dance3", "dance4",    "jumpOff", "jumpCanvas",
                                                   "hit",    "frustrated"};
    return names;
}

inline std::unique_ptr<platform::AnimatorController> MakeController() {
    auto c = std::make_unique<platform::AnimatorController>();
    c->states.push_back({});
    c->states.back().name = "Start";
    for (const std::string& n : TriggerNames()) {
        platform::AnimatorParameter p;
        p.name = n;
        c->parameters.push_back(p);
        platform::AnimatorState s;
        s.name = n;
        c->states.push_back(s);
        platform::AnimatorTransition t;
        t.to = n;
        t.trigger = n;
        c->transitions.push_back(t);
    }
    return c;
}

struct Options {
    int guys = 3;
    /// Length of the straight track along +z, world units.
    float length = 20.0f;
    float speed = 0.1f;
    bool ground = true;
    bool hub = true;
    /// One physics step per frame keeps counts exact.
    double frameTime = 0.02;
    /// Record the trace (benchmarks leave it off).
    bool trace = true;
    /// A DynamicOffset on every follower.
    bool sideOffset = false;
    /// The track; empty: straight along +z for `length`.
    std::vector<Korvane::OrientedPoint> controlPoints;
};

/// The curved track of the crew_run level.
inline std::vector<Korvane::OrientedPoint> CurvedTrack() {
    return {Korvane::OrientedPoint({0, 0, 0}, {0, 0, 12}),
            Korvane::OrientedPoint({4, 0, 24}, {0, 0, 12}),
            Korvane::OrientedPoint({0, 0, 48}, {0, 0, 12}),
            Korvane::OrientedPoint({0, 0, 60}, {0, 0, 1})};
}

/// A level in code: a straight track along +z on a ground box, a named event hub, a crew
/// spawning followers from an inactive scene object (root with PathFollower, a "Guy" model
/// child with a kinematic trigger capsule on the "Guy" layer, tint and animator), and a
/// trace recorder. The crew spawns in the first Step().
struct CrewWorld {
    platform::testing::World world;
    std::unique_ptr<platform::AnimatorController> controller = MakeController();
    std::unique_ptr<platform::Material> body = std::make_unique<platform::Material>("Lit", "Body");
    std::vector<std::string> trace;
    Korvane::SplineController* track = nullptr;
    Korvane::CrewController* crew = nullptr;
    Korvane::EventManager* hub = nullptr;
    platform::SceneObject* prototype = nullptr;

    explicit CrewWorld(Options o = {})
        : world(platform::testing::WorldOptions{o.frameTime, 12345, 0.02f}) {
        traced_ = o.trace;
        if (o.trace)
            platform::Trace::SetSink([this](std::string_view line) { trace.emplace_back(line); });
        if (o.ground) Ground(0.0f, -20.0f, o.length + 20.0f);
        if (o.hub) {
            hub = &world.Add<Korvane::EventManager>("Events");
            for (const char* n : {"EndLevel", "GameOver"})
                hub->eventDictionary.emplace_back().name = n;
        }
        platform::SceneObject& t = world.Create("Track");
        t.SetActive(false);
        track = &t.AddComponent<Korvane::SplineController>();
        track->controlPoints = o.controlPoints;
        if (track->controlPoints.empty())
            track->controlPoints = {Korvane::OrientedPoint({0, 0, 0}, {0, 0, 1}),
                                    Korvane::OrientedPoint({0, 0, o.length}, {0, 0, 1})};
        t.SetActive(true);

        prototype = &MakeFollower(world, "FollowerTemplate");
        prototype->SetActive(false);
        if (o.sideOffset) {
            auto& side = prototype->AddComponent<Korvane::DynamicOffset>();
            side.follower = prototype->GetComponent<Korvane::PathFollower>();
        }

        platform::SceneObject& c = world.Create("Crew");
        crew = &c.AddComponent<Korvane::CrewController>();
        crew->spline = track;
        crew->followerPrefab = prototype;
        crew->totGuys = o.guys;
        crew->speed = o.speed;
    }
    ~CrewWorld() {
        if (traced_) platform::Trace::SetSink({});
    }

    /// A ground box on the "Default" layer with its top at height `top`, from z0 to z1.
    /// Fields are set before it enters the physics world, as scene data would.
    platform::BoxCollider& Ground(float top, float z0, float z1) {
        platform::SceneObject& g = world.Create("Ground");
        g.SetActive(false);
        auto& box = g.AddComponent<platform::BoxCollider>();
        box.size = platform::Vector3(20.0f, 1.0f, z1 - z0);
        box.center = platform::Vector3(0.0f, top - 0.5f, (z0 + z1) * 0.5f);
        g.SetActive(true);
        return box;
    }

    /// A follower as the template has it (also for waiting characters).
    platform::SceneObject& MakeFollower(platform::testing::World& w, std::string name,
                                        platform::SceneObject* parent = nullptr) {
        platform::SceneObject& root = w.Create(std::move(name), parent);
        auto& follower = root.AddComponent<Korvane::PathFollower>();
        platform::SceneObject& model = w.Create("Guy", &root);
        model.SetActive(false);
        model.Layer(8);
        model.Tag("Follower");
        auto& capsule = model.AddComponent<platform::CapsuleCollider>();
        capsule.isTrigger = true;
        capsule.radius = 0.25f;
        capsule.height = 1.0f;
        capsule.center = platform::Vector3(0.0f, 0.5f, 0.0f);
        auto& rb = model.AddComponent<platform::PhysicsBody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        auto& mesh = model.AddComponent<platform::SkinnedMeshRenderer>();
        mesh.sharedMaterial = body.get();
        auto& tint = model.AddComponent<Korvane::Colorize>();
        tint.mesh = &mesh;
        auto& animator = model.AddComponent<platform::Animator>();
        animator.controller = controller.get();
        model.SetActive(true);
        follower.guy = &model.GetTransform();
        follower.guyAnimator = &animator;
        follower.colorManager = &tint;
        return root;
    }

    bool traced_ = false;

    Korvane::PathFollower& Guy(size_t i) const { return *crew->GetGuys().at(i); }
    size_t Count(std::string_view needle) const {
        size_t n = 0;
        for (const std::string& l : trace)
            n += l.find(needle) != std::string::npos;
        return n;
    }
    /// The names raised on the hub, in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& l : trace) {
            const size_t k = l.find("\"kind\":\"event\"");
            if (k == std::string::npos) continue;
            const size_t n = l.find("\"name\":\"", k);
            out.push_back(l.substr(n + 8, l.find('"', n + 8) - n - 8));
        }
        return out;
    }
};

inline std::string State(const Korvane::PathFollower& f) {
    return f.guyAnimator->CurrentStateName();
}

}  // namespace crewtest
