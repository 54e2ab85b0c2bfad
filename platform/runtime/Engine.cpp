/*
 * Runs the game loop and owns the scenes, systems, hook lists, sequences and delayed calls it
 * drives. Tick measures the clock and hands the difference to Frame, which moves game time, runs
 * the physics steps that are due, then update, late update, deferred destruction and end of frame.
 * Hooks may call back into the engine while a list is being walked, so lists are walked by index,
 * removed entries are blanked and cleared out later, and components are held through Ref across
 * calls. Destroyed objects wait in graveyard_ until the outermost destruction has finished.
 */
#include "platform/runtime/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/HookCaller.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"

namespace platform {
namespace {

// The default when the config brings no clock. A steady clock does not jump when the system time
// is set, so frame lengths cannot turn negative.
double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Waits compare clocks with a little slack so float frame lengths that add up to a wait
// do not miss it by a rounding error.
constexpr double kTimeSlack = 1e-6;

// These values index lists_, iterating_ and each component's listSlot_; kListBits below and kNames
// in RunList must keep the same order.
enum ListIndex { kUpdateList = 0, kPhysicsList = 1, kLateList = 2 };
constexpr uint32_t kListBits[3] = {hooks::kUpdate, hooks::kPhysicsStep, hooks::kLateUpdate};

// Reads the current engine, so it may run only while one exists: the constructor registers it
// after setting the current engine, and the destructor takes it away again.
TraceStamp EngineStamp() {
    const Engine& engine = Engine::Current();
    return {engine.FrameCount(), engine.GameTime(), engine.RealTime()};
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    PLATFORM_ASSERT(current_ == nullptr, "only one engine may run at a time");
    current_ = this;
    SetCurrent(this);
    TraceStamp::SetClock(&EngineStamp);
    if (!config_.clock) config_.clock = MonotonicSeconds;
    // Both start from one reading, so RealTime counts from zero and the first Tick measures from
    // construction.
    clockStart_ = lastClock_ = config_.clock();
    // Goes through the setter for its check: a bad configured value is reported and the member
    // keeps its initial one.
    FixedDeltaTime(config_.fixedDeltaTime);
    // With a limit below 1 the loop in Frame would never take a physics step.
    if (config_.maxPhysicsStepsPerFrame < 1) config_.maxPhysicsStepsPerFrame = 1;
    activeScene_ = &CreateScene("Untitled");
    Transform::EndStep();
    Transform::DrawFraction(1.0f);
}

Engine::~Engine() {
    // Set first, because RemoveSceneRecord otherwise replaces the last scene with a new "Untitled"
    // one and DestroyAllScenes would never run out of scenes.
    shuttingDown_ = true;
    // Systems shut down while scenes and objects still exist; the objects then go while the
    // systems are still there for their hooks to reach.
    ForEachSystem([&](EngineSystem& s) { s.Shutdown(); });
    DestroyAllScenes();
    // A coroutine handle does not free its frame, so any that are left are destroyed by hand.
    // KillSequence blanks the handle, which keeps a frame from being destroyed twice.
    for (SequenceRecord& r : sequences_) {
        if (r.handle) r.handle.destroy();
    }
    sequences_.clear();
    invokes_.clear();
    pendingStarts_.clear();
    pendingDestroy_.clear();
    graveyard_.clear();
    // Last created first; a system being destroyed is no longer found.
    while (!systems_.empty()) {
        std::unique_ptr<EngineSystem> last = std::move(systems_.back());
        systems_.pop_back();
        std::erase_if(phased_, [&](const PhasedSystem& p) { return p.system == last.get(); });
        std::replace(slots_.begin(), slots_.end(), last.get(), static_cast<EngineSystem*>(nullptr));
        last.reset();
    }
    current_ = nullptr;
    SetCurrent(nullptr);
    TraceStamp::SetClock(nullptr);
}

// Reads the clock on each call, so it moves on within a frame, while time_ stays put once the
// frame has begun.
double Engine::RealTime() const {
    return config_.clock() - clockStart_;
}

void Engine::FixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN fails it too. Zero must be refused, since Frame
    // divides by this value and its step loop would not advance.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Console::Error("Engine: physics step length must be a positive number of seconds");
        return;
    }
    fixedDelta_ = seconds;
}

void Engine::TimeScale(float scale) {
    // Zero is allowed and stops game time: no new physics step comes due, while OnUpdate and
    // OnLateUpdate still run with a delta of 0.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Console::Error("Engine: time scale must be a finite number >= 0");
        return;
    }
    timeScale_ = scale;
}

void Engine::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Console::Error("Engine: screen size " + std::to_string(width) + "x" +
                       std::to_string(height) + " is not positive; kept " +
                       std::to_string(screenWidth_) + "x" + std::to_string(screenHeight_));
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

void Engine::SetSafeAreaInsets(int top, int right, int bottom, int left) {
    // All four are checked before any is stored, so a refused call leaves the old set whole.
    if (top < 0 || right < 0 || bottom < 0 || left < 0) {
        const auto four = [](int a, int b, int c, int d) {
            std::string t = std::to_string(a);
            for (int v : {b, c, d})
                t.append(",").append(std::to_string(v));
            return t;
        };
        std::string message = "Engine: safe-area insets ";
        message.append(four(top, right, bottom, left))
            .append(" (top, right, bottom, left) must not be negative; kept ")
            .append(four(safeInsets_[0], safeInsets_[1], safeInsets_[2], safeInsets_[3]));
        Console::Error(message);
        return;
    }
    safeInsets_[0] = top;
    safeInsets_[1] = right;
    safeInsets_[2] = bottom;
    safeInsets_[3] = left;
}

namespace {

// Times the parts of a frame one after the other.
struct PhaseClock {
    explicit PhaseClock(FramePhaseTimes&) : last(std::chrono::steady_clock::now()) {}
    // Each call measures from the previous one and restarts the clock, so consecutive phases meet
    // without gaps. The calls must therefore follow the order of the phases.
    void End(double& milliseconds) {
        const auto now = std::chrono::steady_clock::now();
        milliseconds = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    }
    std::chrono::steady_clock::time_point last;
};

}  // namespace

void Engine::Tick() {
    const double now = config_.clock();
    const double dt = now - lastClock_;
    // Moved on before the frame runs, so the time spent inside Frame is part of the next
    // difference.
    lastClock_ = now;
    Frame(dt);
}

// Runs one frame for the given real time; Tick passes the measured value, and a caller may pass
// its own.
void Engine::Frame(double realDeltaSeconds) {
    ++frameCount_;
    // A negative, NaN or infinite length counts as a frame of no time, as it would otherwise spoil
    // time_ for good.
    if (!(realDeltaSeconds >= 0.0) || !std::isfinite(realDeltaSeconds)) realDeltaSeconds = 0.0;
    // The cap applies before scaling and to the unscaled delta as well: with a maximum of 0.1, a
    // stall of 2 seconds counts as 0.1.
    const double unscaled = std::min(realDeltaSeconds, double(config_.maximumDeltaTime));
    const double scaled = unscaled * timeScale_;
    unscaledDelta_ = float(unscaled);
    delta_ = float(scaled);

    // The clock moves first, so everything of this frame (starts included) reads its time.
    time_ += scaled;
    ForEachSystem([&](EngineSystem& s) { s.BeginFrame(); });
    RunPendingStarts();

    PhaseClock phase(phases_);
    int steps = 0;
    // With steps of 0.02 and time_ 0.05 ahead, two steps run and 0.01 is left over, so the draw
    // fraction below becomes 0.5. The step limit stops slow physics from asking for more and more
    // steps.
    while (fixedTime_ + fixedDelta_ <= time_ + kTimeSlack &&
           steps < config_.maxPhysicsStepsPerFrame) {
        fixedTime_ += fixedDelta_;
        inPhysics_ = true;
        // Starts place things (a spawn is drawn where it is put), so they run before the
        // step's writes begin to count as motion.
        RunPendingStarts();
        Transform::BeginStep();
        RunList(kPhysicsList, [](Component& c) { c.OnPhysicsStep(); });
        ForEachSystem([&](EngineSystem& s) { s.PhysicsStep(fixedDelta_); });
        Transform::EndStep();
        inPhysics_ = false;
        ++steps;
    }
    // A long stall drops the physics time it could not catch up on.
    if (fixedTime_ + fixedDelta_ <= time_) fixedTime_ = time_;
    stepsLastFrame_ = steps;
    // Drawing lags the simulation by one step and shows this frame's share of it.
    Transform::DrawFraction(float(std::clamp((time_ - fixedTime_) / fixedDelta_, 0.0, 1.0)));
    phase.End(phases_.physics);

    // Components turned on by the physics steps get OnStart here, before the update list runs, so
    // OnStart precedes their first OnUpdate.
    RunPendingStarts();
    RunList(kUpdateList, [](Component& c) { c.OnUpdate(); });
    ForEachSystem([&](EngineSystem& s) { s.Update(); });
    RunInvokes();
    // Wakes the timed and next-frame waits; those waiting for the end of the frame are left for
    // the second call, after late update.
    ResumeSequences(false);
    phase.End(phases_.update);
    RunList(kLateList, [](Component& c) { c.OnLateUpdate(); });
    ForEachSystem([&](EngineSystem& s) { s.LateUpdate(); });
    ResumeSequences(true);
    // Objects passed to Destroy earlier in the frame stay usable until here, and the systems'
    // EndFrame already runs without them.
    RunDeferredDestroys();
    phase.End(phases_.lateUpdate);
    ForEachSystem([&](EngineSystem& s) { s.EndFrame(); });
    phase.End(phases_.endFrame);
}

template <class Fn>
void Engine::ForEachSystem(Fn&& fn) {
    // By index: a system may be created while the others run (AddSystem moves the cursor
    // when it lands before it, so none runs twice or is skipped).
    size_t i = 0;
    size_t* outer = systemCursor_;
    systemCursor_ = &i;
    for (; i < phased_.size(); ++i)
        fn(*phased_[i].system);
    systemCursor_ = outer;
}

// Gives out a process-wide number that is not handed out again, for use as an index into slots_.
// The counter is atomic, so two threads asking at once still get different numbers.
size_t NextSystemSlot() {
    static std::atomic<size_t> next{0};
    const size_t slot = next.fetch_add(1, std::memory_order_relaxed);
    // Checked in every build: a slot past the array would be read unchecked.
    if (slot >= kMaxSystemClasses) {
        std::fprintf(stderr, "Engine: more than %zu system classes\n", kMaxSystemClasses);
        std::abort();
    }
    return slot;
}

EngineSystem& Engine::AddSystem(size_t slot, SystemPhase phase,
                                std::unique_ptr<EngineSystem> system) {
    EngineSystem& ref = *system;
    // A system's constructor may have created this one already through another system.
    if (slots_[slot]) return *slots_[slot];
    slots_[slot] = &ref;
    systems_.push_back(std::move(system));
    // upper_bound places the newcomer after the systems of the same phase, so within a phase they
    // run in the order they were added.
    auto at = std::upper_bound(phased_.begin(), phased_.end(), phase,
                               [](SystemPhase p, const PhasedSystem& s) { return p < s.phase; });
    const auto index = static_cast<size_t>(at - phased_.begin());
    phased_.insert(at, PhasedSystem{phase, &ref});
    // If the running system is at 2 and a new one goes in at 1 or 2, the running one shifts to 3,
    // and the cursor has to follow or it would run again.
    if (systemCursor_ && index <= *systemCursor_) ++*systemCursor_;
    return ref;
}

// ---------------------------------------------------------------------------------------
// Component states

void Engine::ComponentActivated(Component& c) {
    // OnCreate runs once, on first activation, even if the component is disabled; turning on also
    // needs enabled_.
    if (c.destroying_) return;
    Ref<Component> ref(&c);
    if (!c.created_) {
        // Set before the hook, so an activation caused by OnCreate itself does not run it a second
        // time.
        c.created_ = true;
        if (c.hookMask_ & hooks::kCreate) HookCaller::Guard(c, "OnCreate", [&] { c.OnCreate(); });
        // The hook may have destroyed the component or deactivated its object, so it is looked up
        // again through the Ref before c is used further.
        Component* again = ref.Get();
        if (!again || again->destroying_ || !again->owner_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.on_) TurnOn(c);
}

// Sequences are stopped here and not in TurnOff, so turning a component off does not by itself end
// them, while deactivating its object does.
void Engine::ComponentDeactivated(Component& c) {
    if (c.on_) TurnOff(c);
    if (c.sequenceCount_ > 0) StopSequencesOf(c);
}

void Engine::TurnOn(Component& c) {
    Ref<Component> ref(&c);
    c.on_ = true;
    if (c.hookMask_ & hooks::kEnable) HookCaller::Guard(c, "OnEnable", [&] { c.OnEnable(); });
    Component* again = ref.Get();
    if (!again || !again->on_ || again->destroying_) return;
    // A component that has not started yet only joins the queue; RunPendingStarts adds it to the
    // hook lists after OnStart. The startQueued_ flag keeps one that is switched off and on again
    // from being queued twice.
    if (!c.started_) {
        if (!c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(ref);
        }
    } else {
        AddToLists(c);
    }
}

// Leaves the lists before OnDisable runs, so a pass already under way no longer reaches this
// component, whatever the hook does.
void Engine::TurnOff(Component& c) {
    c.on_ = false;
    RemoveFromLists(c);
    if (c.hookMask_ & hooks::kDisable) HookCaller::Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::AddToLists(Component& c) {
    for (int l = 0; l < 3; ++l) {
        // A slot of 0 or more means the component is already in that list, so repeated calls add
        // nothing.
        if (!(c.hookMask_ & kListBits[l]) || c.listSlot_[l] >= 0) continue;
        HookList& list = lists_[l];
        c.listSlot_[l] = int32_t(list.items.size());
        list.items.push_back(&c);
    }
}

void Engine::RemoveFromLists(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.listSlot_[l] < 0) continue;
        HookList& list = lists_[l];
        // Blanked rather than erased: RunList may be walking this list, and erasing would shift
        // the entries behind it. The stored slot makes this constant time.
        list.items[size_t(c.listSlot_[l])] = nullptr;
        c.listSlot_[l] = -1;
        list.dirty = true;
    }
}

// Closes the gaps and keeps the order: [A, null, B] becomes [A, B], and B's slot changes from 2 to
// 1. It must not run during a pass over the same list, which RunList checks through iterating_.
void Engine::Compact(int l) {
    HookList& list = lists_[l];
    size_t j = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->listSlot_[l] = int32_t(j);
        list.items[j++] = c;
    }
    list.items.resize(j);
    list.dirty = false;
}

// Calls fn on the components present when the pass begins. Entries are read by index because a
// hook may append and move the vector's storage; those blanked during the pass are skipped.
template <class Fn>
void Engine::RunList(int l, Fn&& fn) {
    HookList& list = lists_[l];
    if (list.dirty && iterating_[l] == 0) Compact(l);
    ++iterating_[l];
    // Components that turn on during this pass wait for the next one.
    const size_t n = list.items.size();
    static constexpr const char* kNames[3] = {"OnUpdate", "OnPhysicsStep", "OnLateUpdate"};
    auto call = [&](Component* c) {
        if (c) HookCaller::Guard(*c, kNames[l], [&] { fn(*c); });
    };
    // Components live wherever they were allocated: in a list too long to stay cached, fetch
    // a few ahead so it costs its hooks, not a cache miss per component (the first two lines
    // hold the base and the first fields of the derived type).
    constexpr size_t kAhead = 8;
    constexpr size_t kCachedList = 2048;
    size_t i = 0;
    if (n > kCachedList) {
        // Looking ahead stays inside the n entries, so the last eight are left to the plain loop:
        // of 3000, this one handles 0 to 2991. Shorter lists go through the plain loop alone.
        for (; i + kAhead < n; ++i) {
            PrefetchLines(list.items[i + kAhead], 2);
            call(list.items[i]);
        }
    }
    for (; i < n; ++i)
        call(list.items[i]);
    --iterating_[l];
}

void Engine::RunPendingStarts() {
    // The size is read anew each time, so components turned on by an OnStart here are started in
    // the same call. The Ref is copied because the vector may grow meanwhile.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        const Ref<Component> ref = pendingStarts_[i];
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared even if the start is skipped, so a component that was turned off in the meantime
        // can queue again when it comes back on.
        c->startQueued_ = false;
        if (!c->on_ || c->started_ || c->destroying_) continue;
        c->started_ = true;
        if (c->hookMask_ & hooks::kStart) HookCaller::Guard(*c, "OnStart", [&] { c->OnStart(); });
        c = ref.Get();
        // Hook lists are joined only now, after OnStart, and only if that hook left the component
        // alive and on.
        if (c && c->on_ && !c->destroying_) AddToLists(*c);
    }
    pendingStarts_.clear();
}

// ---------------------------------------------------------------------------------------
// Objects and destruction

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject& object = *owned;
    // A child goes into its parent's scene, a root into the active one. AttachTo takes over
    // ownership; the object itself does not move, so the reference stays good.
    Scene* scene = parent ? parent->scene_ : activeScene_;
    object.AttachTo(parent, scene, std::move(owned));
    object.transform_->ForceDirty();
    object.RefreshActive();
    return object;
}

// Only records the request; RunDeferredDestroys carries it out late in the frame. The flag makes
// repeated calls a single entry.
void Engine::Destroy(Object& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingDestroy_.emplace_back(&object);
}

void Engine::DestroyImmediate(Object& object) {
    ++destroyDepth_;
    if (auto* so = dynamic_cast<SceneObject*>(&object)) {
        DestroyObjectNow(*so);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*c);
    } else {
        Console::Error("Destroy: '" + object.Name() + "' (" + object.Type().name +
                       ") is not a scene object or component; assets are unloaded by their cache");
    }
    // Memory is released only when the outermost destruction is over, so hooks that
    // destroy more things never pull an object out from under a caller.
    if (--destroyDepth_ == 0) graveyard_.clear();
}

// Visits a parent before its children. The child count is read again on each turn, as fn may
// change it.
template <class T, class Fn>
void Engine::VisitSubtree(T& root, Fn&& fn) {
    fn(root);
    for (size_t i = 0; i < root.children_.size(); ++i)
        VisitSubtree(*root.children_[i], fn);
}

void Engine::DestroyObjectNow(SceneObject& object) {
    if (object.destroying_) return;
    // The whole subtree is marked before any hook runs, so a hook that calls Destroy or
    // DestroyImmediate on one of these objects has no further effect.
    VisitSubtree(object, [](SceneObject& o) {
        o.destroying_ = true;
        o.destroyRequested_ = true;
    });
    // Deactivation runs OnDisable (and ends sequences) through the whole subtree.
    object.RefreshActive();

    // Collected as handles up front, since an OnDestroy may remove other components and change the
    // lists being walked.
    std::vector<Ref<Component>> all;
    VisitSubtree(object, [&](SceneObject& o) {
        for (const auto& c : o.components_)
            all.emplace_back(c.get());
        o.ForgetLookups();  // its components are on their way out
    });
    for (const Ref<Component>& ref : all) {
        Component* c = ref.Get();
        if (!c || c->destroying_) continue;
        c->destroying_ = true;
        // Components that were never activated had no OnCreate, so they get no OnDestroy either.
        if (c->created_ && (c->hookMask_ & hooks::kDestroy))
            HookCaller::Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        if (c->sequenceCount_ > 0) StopSequencesOf(*c);
        CancelInvokes(*c);
    }
    // The detached object keeps its children and components and moves to the graveyard whole, so
    // references held further up the call stack remain valid for now.
    if (std::unique_ptr<SceneObject> self = object.DetachSelf()) Bury(std::move(self));
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    if (&c == c.owner_->transform_) {
        Console::Error("Destroy: the Transform of '" + c.owner_->Name() +
                       "' cannot be removed; destroy the object instead");
        return;
    }
    c.destroying_ = true;
    c.destroyRequested_ = true;
    c.owner_->ForgetLookups();
    // OnDisable comes before OnDestroy, as it does when a whole object is destroyed.
    if (c.on_) TurnOff(c);
    if (c.created_ && (c.hookMask_ & hooks::kDestroy))
        HookCaller::Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    if (c.sequenceCount_ > 0) StopSequencesOf(c);
    CancelInvokes(c);
    auto& comps = c.owner_->components_;
    // Looked up only after the hooks, which may have added or removed components and so changed
    // its position.
    auto it =
        std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != comps.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        comps.erase(it);
        Bury(std::move(owned));
    }
}

void Engine::Bury(std::unique_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
}

// The loop reads the list's size on each turn, so a Destroy made by a hook in here is carried out
// in this same call. Objects already gone resolve to null and are skipped.
void Engine::RunDeferredDestroys() {
    // Destroying may request more destruction; those wait for their own pass.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        if (Object* o = pendingDestroy_[i].Get()) DestroyImmediate(*o);
    }
    pendingDestroy_.clear();
}

// ---------------------------------------------------------------------------------------
// Scenes

Scene& Engine::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>(std::move(name));
    scene->handle_ = nextSceneHandle_++;
    Scene& ref = *scene;
    // The persistent scene stays last, after every loaded level.
    auto pos = persistent_ ? scenes_.end() - 1 : scenes_.end();
    scenes_.insert(pos, std::move(scene));
    return ref;
}

void Engine::SetActiveScene(Scene& scene) {
    activeScene_ = &scene;
}

// Created on first use and added at the end; CreateScene then inserts new scenes in front of it.
Scene& Engine::PersistentScene() {
    if (!persistent_) {
        auto scene = std::make_unique<Scene>("KeptAcrossLoads");
        scene->handle_ = nextSceneHandle_++;
        persistent_ = scene.get();
        scenes_.push_back(std::move(scene));
    }
    return *persistent_;
}

void Engine::KeepAcrossLoads(SceneObject& object) {
    // The whole tree moves, not just the given object, because a child belongs to its parent's
    // scene.
    SceneObject& root = object.Root();
    if (!root.scene_) {
        Console::Error("KeepAcrossLoads: '" + root.Name() + "' is not in a scene");
        return;
    }
    Scene& persistent = PersistentScene();
    if (root.scene_ == &persistent) return;
    std::unique_ptr<SceneObject> self = root.DetachSelf();
    root.AttachTo(nullptr, &persistent, std::move(self));
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == persistent_) {
        Console::Error("UnloadScene: the scene of objects kept across loads cannot be unloaded");
        return;
    }
    // The roots go first, while the scene is still registered, so their hooks can still use it.
    // The reference is dangling after the next call.
    DestroyRoots(scene);
    RemoveSceneRecord(scene);
}

void Engine::DestroyRoots(Scene& scene) {
    // First root first, taken from the end of a reversed list: each leaves in constant time
    // (DetachSelf looks from the end), so a scene of many roots goes in linear time.
    std::reverse(scene.roots_.begin(), scene.roots_.end());
    while (!scene.roots_.empty()) {
        SceneObject& root = *scene.roots_.back();
        DestroyImmediate(root);
        // A root whose destruction was refused would loop forever.
        if (!scene.roots_.empty() && scene.roots_.back().get() == &root) {
            // DestroyObjectNow returns at once for a root already being destroyed, for example
            // when one of its hooks unloads this scene. It is taken out here so the loop can go
            // on, and its memory waits in the graveyard.
            auto self = root.DetachSelf();
            graveyard_.push_back(std::move(self));
        }
    }
}

void Engine::RemoveSceneRecord(Scene& scene) {
    const bool wasActive = activeScene_ == &scene;
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& p) { return p.get() == &scene; });
    if (it != scenes_.end()) scenes_.erase(it);
    if (wasActive) {
        activeScene_ = nullptr;
        // The first remaining scene apart from the persistent one takes over, and a new empty one
        // is made if there is none, so objects created without a parent still have a scene to go
        // to.
        for (const auto& s : scenes_) {
            if (s.get() != persistent_) {
                activeScene_ = s.get();
                break;
            }
        }
        if (!activeScene_ && !shuttingDown_) activeScene_ = &CreateScene("Untitled");
    }
}

void Engine::DestroyAllScenes() {
    while (!scenes_.empty()) {
        Scene& scene = *scenes_.front();
        if (&scene == persistent_) {
            if (scenes_.size() == 1) {
                DestroyRoots(scene);
                scenes_.clear();
                persistent_ = nullptr;
                break;
            }
            // Puts the persistent scene at the back, so objects kept across loads outlive those of
            // the other scenes.
            std::rotate(scenes_.begin(), scenes_.begin() + 1, scenes_.end());
            continue;
        }
        UnloadScene(scene);
    }
    activeScene_ = nullptr;
}

// ---------------------------------------------------------------------------------------
// Sequences

SequenceHandle Engine::StartSequence(Component& owner, Sequence sequence) {
    // Release hands the coroutine frame to the engine, so a refusal below has to destroy it or it
    // would leak.
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    if (owner.destroying_ || !owner.owner_ || !owner.owner_->activeInHierarchy_) {
        Console::Warning("StartSequence: " + owner.Type().name + " on '" +
                         (owner.owner_ ? owner.owner_->Name() : std::string("?")) +
                         "' is not on an active object; the sequence was not started");
        h.destroy();
        return {};
    }
    const uint32_t id = nextSequenceId_++;
    // An id of 0 stands for no sequence, so the counter skips it when it wraps around.
    if (nextSequenceId_ == 0) nextSequenceId_ = 1;
    h.promise().owner = owner.Id();
    h.promise().id = id;
    ++owner.sequenceCount_;
    SequenceRecord record;
    record.handle = h;
    record.owner = Ref<Component>(&owner);
    record.id = id;
    record.frame = frameCount_;
    sequences_.push_back(record);
    // Runs up to the first wait before returning. A sequence that ends without waiting still
    // yields a handle, for which IsSequenceRunning is false.
    ResumeAt(sequences_.size() - 1);
    return {id};
}

// Takes an index, as the resumed code may start sequences and move the vector's storage, leaving a
// reference dangling.
void Engine::ResumeAt(size_t index) {
    Sequence::Handle h = sequences_[index].handle;
    // Cleared first, so a suspension that names no wait reads as None and is resumed on the next
    // frame.
    h.promise().waitKind = WaitKind::None;
    sequences_[index].running = true;
    ++resumeDepth_;
    h.resume();
    --resumeDepth_;
    SequenceRecord& r = sequences_[index];  // the vector may have grown meanwhile
    r.running = false;
    // A stop asked for while the sequence was running is carried out now that it is suspended.
    if (h.done() || r.stopRequested) {
        KillSequence(index);
        return;
    }
    const Sequence::promise_type& p = h.promise();
    r.kind = p.waitKind;
    r.until = p.waitUntil;
    r.waitFor = p.waitFor;
    r.frame = frameCount_;
    // If the awaited sequence has already ended, KillSequence will not wake this one any more, so
    // it is marked ready at once.
    r.woken = r.kind == WaitKind::Sequence && !IsSequenceRunning({r.waitFor});
}

// Frees the coroutine but leaves its record in place with an empty handle, so indices held by
// callers stay valid; ResumeSequences erases such records later. Sequences waiting for this one
// are marked as woken.
void Engine::KillSequence(size_t index) {
    SequenceRecord& r = sequences_[index];
    if (!r.handle) return;
    r.handle.destroy();
    r.handle = {};
    if (Component* c = r.owner.Get()) --c->sequenceCount_;
    sequencesDirty_ = true;
    const uint32_t id = r.id;
    for (SequenceRecord& w : sequences_) {
        if (w.handle && w.kind == WaitKind::Sequence && w.waitFor == id) w.woken = true;
    }
}

void Engine::RequestStop(size_t index) {
    SequenceRecord& r = sequences_[index];
    if (!r.handle) return;
    // A sequence cannot be torn down while it runs; it ends at its next wait.
    if (r.running) {
        r.stopRequested = true;
    } else {
        KillSequence(index);
    }
}

void Engine::ResumeSequences(bool endOfFrame) {
    // Sequences started during the pass lie beyond n and are left out; they have already run to
    // their first wait.
    const size_t n = sequences_.size();
    const double now = time_ + kTimeSlack;
    const double real = RealTime() + kTimeSlack;
    for (size_t i = 0; i < n; ++i) {
        SequenceRecord& r = sequences_[i];
        if (!r.handle || r.running) continue;
        if (!r.owner) {
            KillSequence(i);
            continue;
        }
        bool ready = false;
        if (endOfFrame) {
            ready = r.kind == WaitKind::EndOfFrame;
        } else {
            // Demands a later frame than the one the wait began in, so even a wait of 0 seconds
            // lasts until the next frame.
            const bool later = r.frame < frameCount_;
            switch (r.kind) {
                case WaitKind::None:
                    ready = later;
                    break;
                case WaitKind::GameSeconds:
                    ready = later && now >= r.until;
                    break;
                case WaitKind::RealSeconds:
                    ready = later && real >= r.until;
                    break;
                case WaitKind::EndOfFrame:
                    ready = false;
                    break;
                case WaitKind::Sequence:
                    // Needs no later frame: if the awaited sequence ends earlier in this pass, a
                    // waiter further down the list goes on in the same frame.
                    ready = r.woken;
                    break;
            }
        }
        if (ready) ResumeAt(i);
    }
    // Erasing shifts indices, so it waits until no ResumeAt is on the stack.
    if (sequencesDirty_ && resumeDepth_ == 0) {
        std::erase_if(sequences_, [](const SequenceRecord& r) { return !r.handle; });
        sequencesDirty_ = false;
    }
}

void Engine::StopSequence(SequenceHandle handle) {
    if (handle.IsNone()) return;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].id == handle.id) {
            RequestStop(i);
            return;
        }
    }
}

void Engine::StopSequencesOf(const Component& owner) {
    const ObjectId id = owner.Id();
    for (size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].handle && sequences_[i].owner.Id() == id) RequestStop(i);
    }
}

bool Engine::IsSequenceRunning(SequenceHandle handle) const {
    if (handle.IsNone()) return false;
    for (const SequenceRecord& r : sequences_) {
        // A sequence asked to stop counts as ended, even while it still runs on to its next wait.
        if (r.id == handle.id) return r.handle && !r.stopRequested;
    }
    return false;
}

size_t Engine::RunningSequenceCount() const {
    size_t n = 0;
    for (const SequenceRecord& r : sequences_)
        n += r.handle && !r.stopRequested ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------
// Delayed calls

void Engine::InvokeLater(Component& target, const MethodInfo& method, float delay) {
    // A delay that is NaN, infinite or negative becomes 0. The due time is in game time, so a time
    // scale of 0 holds the call back; the method pointer is kept, so what it points to must
    // outlive the record.
    if (!std::isfinite(delay)) delay = 0.0f;
    invokes_.push_back(
        {Ref<Component>(&target), &method, time_ + std::max(0.0f, delay), frameCount_});
}

void Engine::CancelInvokes(const Component& target) {
    for (InvokeRecord& r : invokes_) {
        // Blanked rather than erased, because RunInvokes may be walking the vector and the called
        // method may cancel.
        if (r.target.Id() == target.Id()) r.method = nullptr;
    }
}

bool Engine::HasInvokes(const Component& target) const {
    for (const InvokeRecord& r : invokes_) {
        if (r.method && r.target.Id() == target.Id()) return true;
    }
    return false;
}

void Engine::RunInvokes() {
    // Calls added by the invoked methods wait for the next pass, even with no delay, so a method
    // that schedules itself again cannot loop here.
    const size_t n = invokes_.size();
    const double now = time_ + kTimeSlack;
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        if (!invokes_[i].method || now < invokes_[i].until) continue;
        const MethodInfo* m = invokes_[i].method;
        const Ref<Component> target = invokes_[i].target;
        // Cleared before the call, so the record cannot fire twice. Method and target were copied
        // out first, as the call may grow the vector.
        invokes_[i].method = nullptr;
        any = true;
        if (Component* c = target.Get()) {
            if (!c->destroying_) HookCaller::Guard(*c, "Invoke", [&] { InvokeMethod(*c, *m); });
        }
    }
    if (any) std::erase_if(invokes_, [](const InvokeRecord& r) { return r.method == nullptr; });
}

// ---------------------------------------------------------------------------------------
// App events

template <class Fn>
void Engine::BroadcastToOn(uint32_t hookBit, const char* hook, Fn&& fn) {
    // Handles first: a hook may destroy or create components while the others wait.
    std::vector<Ref<Component>> targets;
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            VisitSubtree(*root, [&](SceneObject& o) {
                for (const auto& c : o.components_) {
                    // Whether a component is on is decided here, once, before the first hook runs.
                    if (c->on_ && (c->hookMask_ & hookBit)) targets.emplace_back(c.get());
                }
            });
        }
    }
    for (const Ref<Component>& ref : targets) {
        if (Component* c = ref.Get()) HookCaller::Guard(*c, hook, [&] { fn(*c); });
    }
}

void Engine::AppPause(bool paused) {
    BroadcastToOn(hooks::kAppPause, "OnAppPause", [paused](Component& c) { c.OnAppPause(paused); });
}

void Engine::AppQuit() {
    // Set before the broadcast, so the OnAppQuit hooks already run with the engine marked as
    // quitting.
    quitting_ = true;
    BroadcastToOn(hooks::kAppQuit, "OnAppQuit", [](Component& c) { c.OnAppQuit(); });
}

}  // namespace platform
