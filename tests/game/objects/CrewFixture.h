/*
 * Builds the small level that the crew tests share: floor, straight track, event hub, and a crew
 * spawned from a template assembled in code. The constructor prepares the animations and the
 * template first, wires the crew to them, lets the world settle and then starts counting end
 * events. Tests reach crew members through Guy() and add obstacles with Volume() or idle
 * characters with Waiting(). The animators and hub callbacks hold addresses inside the fixture, so
 * it must stay where it was built.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/crew/CrewController.h"
#include "game/crew/DynamicOffset.h"
#include "game/crew/PathFollower.h"
#include "game/flow/events/EventManager.h"
#include "game/objects/Filter.h"
#include "game/objects/GuyShoot.h"
#include "game/objects/ObstacleHit.h"
#include "game/objects/TakeScript.h"
#include "game/objects/tint/Colorize.h"
#include "game/track/SplineController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Clone.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/World.h"

namespace crew_test {

using namespace platform;
using platform::testing::World;

/// Counts the named events raised on the scene's hub.
struct EventCount {
    // These start at 0 after the settling frames, because the fixture attaches its listeners once
    // those have run.
    int endLevel = 0;
    int gameOver = 0;
    void End() { ++endLevel; }
    void Over() { ++gameOver; }
};

/// A straight 40-unit track along +z over a floor, a crew spawned from a follower template
/// whose model (tag "Follower", layer "Guy") carries ObstacleHit and Filter, as the levels
/// build it, and the scene's event hub. The animator's states name the triggers it took.
class CrewFixture {
public:
    // BuildTemplate has to run before the crew is set up, since it fills prototype_, which is null
    // until then.
    explicit CrewFixture(World& world, int guys) : world_(world) {
        BuildAnimations();
        BuildTemplate();
        SceneObject& floor = world.Create("Floor");
        // A centre at y = -0.5 with a height of 1 puts the top face at y = 0, level with the
        // track. In z the floor runs from -20 to 60, well past both ends of the track.
        floor.GetTransform().Position({0, -0.5f, 20});
        floor.AddComponent<BoxCollider>().size = {30, 1, 80};

        SceneObject& trackObject = world.Create("Track");
        // Both points lie on the z axis and both tangents point along it, so the curve cannot bend
        // and a distance along the track is simply z.
        track = &trackObject.AddComponent<Korvane::SplineController>();
        track->controlPoints = {Korvane::OrientedPoint({0, 0, 0}, {0, 0, 10}),
                                Korvane::OrientedPoint({0, 0, 40}, {0, 0, 10})};
        hub = &world.Add<Korvane::EventManager>("Events");

        SceneObject& crewObject = world.Create("Crew");
        crew = &crewObject.AddComponent<Korvane::CrewController>();
        // The crew's fields are set before the first step below, so its first frame already finds
        // the track, the template and the head count.
        crew->spline = track;
        crew->followerPrefab = prototype_;
        crew->totGuys = guys;
        // Followers take their formation slots and settle on the ground.
        world.Step(90);
        // The hub was added without entries, so the final true is needed to create them. Listening
        // starts after the 90 frames, which keeps events raised while settling out of the counts.
        hub->StartListening("EndLevel", Callback<>::Bind(&events, &EventCount::End), true);
        hub->StartListening("GameOver", Callback<>::Bind(&events, &EventCount::Over), true);
    }

    // The index is not checked and must be below CrewSize().
    Korvane::PathFollower& Guy(size_t i) { return *crew->GetGuys()[i]; }
    size_t CrewSize() const { return crew->GetGuys().size(); }
    // Compares the ids held by the list's handles, so no crew entry is dereferenced during the
    // search.
    bool InCrew(const Korvane::PathFollower& guy) const {
        const auto& list = crew->GetGuys();
        return std::count_if(list.begin(), list.end(),
                             [&](const auto& g) { return g.Id() == guy.Id(); }) > 0;
    }
    static SceneObject& Model(const Korvane::PathFollower& guy) { return guy.guy->Owner(); }
    /// Centre of the model's capsule.
    static Vector3 Body(const Korvane::PathFollower& guy) {
        // The 0.5 repeats the capsule centre set in BuildTemplate. Change both together, or tests
        // will place obstacles beside the body.
        return guy.guy->Position() + Vector3(0, 0.5f, 0);
    }
    // Gives one of the state names from BuildAnimations, which is how a test sees that a trigger
    // was fired.
    static std::string State(const Korvane::PathFollower& guy) {
        return guy.guyAnimator->CurrentStateName();
    }

    /// A static trigger box with the given tag and layer.
    SceneObject& Volume(const char* name, const char* tag, int32_t layer, const Vector3& at,
                        const Vector3& size = {0.1f, 0.1f, 0.1f}) {
        SceneObject& v = world_.Create(name);
        v.Tag(tag);
        v.Layer(layer);
        v.GetTransform().Position(at);
        // No physics body is added, which is what makes the volume static.
        auto& box = v.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return v;
    }

    /// A character waiting on the track: a copy of the follower template with a "Pickup"
    /// child holding a trigger sphere and TakeScript. With `bodyOnModel` the physics body
    /// moves from the root to the model, which leaves the pick-up volume static.
    Korvane::PathFollower& Waiting(const Vector3& at, float pickupRadius,
                                   bool bodyOnModel = false) {
        // The template is inactive and so is its copy. All changes below are made before
        // SetActive(true), so the components wake up with the pick-up already in place.
        SceneObject& w = Instantiate(*prototype_, at, Quaternion::Identity());
        w.Name("Waiting");
        if (bodyOnModel) {
            // Removed immediately rather than at the end of the frame, so the root no longer has a
            // body when the model gets its own.
            world_.GetEngine().DestroyImmediate(*w.GetComponent<PhysicsBody>());
            // Child 0 is the model, as it is the template's one child. This has to come before
            // "Pickup" is added as a further child.
            w.Child(0).AddComponent<PhysicsBody>().isKinematic = true;
        }
        SceneObject& pickup = world_.Create("Pickup", &w);
        // The same height as the capsule centre of a crew member. With a pickupRadius of 0.5, a
        // capsule of radius 0.1 on level ground touches the sphere from 0.6 units away.
        pickup.GetTransform().LocalPosition({0, 0.5f, 0});
        auto& sphere = pickup.AddComponent<SphereCollider>();
        sphere.radius = pickupRadius;
        sphere.isTrigger = true;
        pickup.AddComponent<Korvane::TakeScript>();
        w.SetActive(true);
        return *w.GetComponent<Korvane::PathFollower>();
    }

    // The world owns the objects behind these three pointers; they are valid only while it lives.
    Korvane::SplineController* track = nullptr;
    Korvane::CrewController* crew = nullptr;
    Korvane::EventManager* hub = nullptr;
    EventCount events;

private:
    void BuildAnimations() {
        // "jumpOff" and "jumpCanvas" get no transition below, so firing them leaves State()
        // unchanged.
        for (const char* t : {"run", "idle", "hit", "frustrated", "jumpOff", "jumpCanvas", "dance1",
                              "dance2", "dance3", "dance4"}) {
            AnimatorParameter p;
            p.name = t;
            animations_.parameters.push_back(p);
        }
        for (const char* s : {"Idle", "Run", "Hit", "HitAgain", "Frustrated", "Dance"}) {
            AnimatorState state;
            state.name = s;
            animations_.states.push_back(state);
        }
        // An empty "from" marks a transition that is not tied to one state.
        auto to = [&](const char* from, const char* state, const char* trigger) {
            AnimatorTransition tr;
            tr.from = from;
            tr.to = state;
            tr.trigger = trigger;
            animations_.transitions.push_back(tr);
        };
        // Gives a second hit a state of its own, so a test can tell it from a single one: the
        // first leads to "Hit", the next to "HitAgain". The transition from "Hit" is listed ahead
        // of the general one for the same trigger.
        to("Hit", "HitAgain", "hit");
        to("", "Hit", "hit");
        to("", "Run", "run");
        to("", "Idle", "idle");
        to("", "Frustrated", "frustrated");
        // The four dances share one state, so a test need not know which of them was picked.
        for (const char* d : {"dance1", "dance2", "dance3", "dance4"})
            to("", "Dance", d);
        animations_.defaultState = "Idle";
    }

    void BuildTemplate() {
        // A scene object kept inactive serves as the template; its copies run.
        SceneObject& root = world_.Create("Follower");
        // Comes before the components are added, so their creation hooks do not run on the
        // template itself.
        root.SetActive(false);
        prototype_ = &root;
        auto& follower = root.AddComponent<Korvane::PathFollower>();
        // Kinematic, so the body follows the transform that the scripts move instead of falling or
        // being pushed.
        root.AddComponent<PhysicsBody>().isKinematic = true;
        auto& animator = root.AddComponent<Animator>();
        animator.controller = &animations_;
        auto& tint = root.AddComponent<Korvane::Colorize>();
        root.AddComponent<Korvane::GuyShoot>();
        auto& offset = root.AddComponent<Korvane::DynamicOffset>();
        offset.follower = &follower;

        SceneObject& model = world_.Create("Model", &root);
        model.Tag("Follower");
        model.Layer(LayerMask::NameToLayer("Guy"));
        auto& capsule = model.AddComponent<CapsuleCollider>();
        // With a height of 1 the capsule reaches from y = 0 to y = 1, so its lower end touches the
        // ground when the model stands at y = 0.
        capsule.center = {0, 0.5f, 0};
        capsule.radius = 0.1f;
        capsule.height = 1.0f;
        capsule.isTrigger = true;
        model.AddComponent<Korvane::ObstacleHit>();
        model.AddComponent<Korvane::Filter>();

        // Set last because these fields point at the model and the components made above.
        follower.guy = &model.GetTransform();
        follower.guyAnimator = &animator;
        follower.colorManager = &tint;
    }

    World& world_;
    // The template's animator points at this controller, so it is a member rather than a local of
    // BuildAnimations.
    AnimatorController animations_;
    SceneObject* prototype_ = nullptr;
};

}  // namespace crew_test
