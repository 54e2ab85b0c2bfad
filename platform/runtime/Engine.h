#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/runtime/EngineSystem.h"
#include "platform/runtime/FramePhaseTimes.h"

namespace platform {

class Component;
class SceneObject;
struct MethodInfo;
struct TypeInfo;

struct EngineConfig {
    /// Seconds of one physics step.
    float fixedDeltaTime = 0.02f;
    /// Longest frame the game sees; longer stalls are cut to this.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Physics steps allowed in one frame; leftover time beyond them is dropped.
    int maxPhysicsStepsPerFrame = 8;
    /// Real-time clock in seconds; default: a monotonic clock.
    std::function<double()> clock;
};

/// The frame loop and owner of scenes, schedulers and systems. One engine runs at a time
/// per process; the static façades (Time, SceneObject::Create, ...) reach it.
///
/// A frame: pending starts -> due physics steps (each: pending starts, OnPhysicsStep,
/// systems' PhysicsStep) -> pending starts -> OnUpdate, systems' Update -> delayed calls and
/// sequences whose waits elapsed -> OnLateUpdate, systems' LateUpdate -> end-of-frame waits
/// -> deferred destruction -> systems' EndFrame. After the steps the frame's share of the
/// next step is set, from which everything after reads drawn poses (Transform::DrawnPosition).
class Engine final : public FrameLoop {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; a programming error when there is none. Inline: every service
    /// façade call of every hook goes through it.
    static Engine& Current() {
        PLATFORM_ASSERT(current_ != nullptr, "no engine is running");
        return *current_;
    }
    static Engine* TryCurrent() { return current_; }
    /// Which engine of the process this is (1, 2, ...): class-wide game state that lasts "for
    /// the run" compares it to know when a new run began.
    uint64_t RunNumber() const { return runNumber_; }

    /// Runs one frame of `realDeltaSeconds` (scaled by the time scale for game time).
    void Frame(double realDeltaSeconds);
    /// Runs one frame whose length is read from the clock.
    void Tick();

    // Time
    double RealTime() const override;
    float DeltaTime() const { return inPhysics_ ? fixedDelta_ : delta_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    float FixedDeltaTime() const { return fixedDelta_; }
    void FixedDeltaTime(float seconds);
    float TimeScale() const { return timeScale_; }
    void TimeScale(float scale);
    uint64_t FrameCount() const { return frameCount_; }
    bool InPhysicsStep() const { return inPhysics_; }
    int PhysicsStepsLastFrame() const { return stepsLastFrame_; }
    /// Where the last frame's time went (wall clock, for the profiler).
    const FramePhaseTimes& LastPhaseTimes() const { return phases_; }

    // Scenes
    Scene& ActiveScene() const override { return *activeScene_; }
    void SetActiveScene(Scene& scene);
    /// Creates an empty loaded scene.
    Scene& CreateScene(std::string name);
    /// The scene of objects kept across scene loads (created on first use).
    Scene& PersistentScene();
    bool HasPersistentScene() const { return persistent_ != nullptr; }
    size_t SceneCount() const { return scenes_.size(); }
    Scene& SceneAt(size_t index) const { return *scenes_[index]; }
    /// Destroys every object of `scene` (hooks run) and removes it; a new empty scene
    /// becomes active if it was the active one. The persistent scene cannot be unloaded.
    void UnloadScene(Scene& scene);
    /// Moves the root of `object` into the persistent scene.
    void KeepAcrossLoads(SceneObject& object);

    // Objects
    /// A new root object of the active scene, or a child of `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) override;
    /// Destroys at the end of the frame (an object: with its children and components).
    void Destroy(Object& object);
    /// Destroys now: OnDisable then OnDestroy run before this returns.
    void DestroyImmediate(Object& object);
    /// The first component of type T on an active object of the loaded scenes
    /// (scenes in load order, roots in order, depth first).
    template <class T>
    T* FindFirst() const;
    /// Every component of type T in the loaded scenes.
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const;

    // Sequences and delayed calls (normally reached through Component).
    SequenceHandle StartSequence(Component& owner, Sequence sequence) override;
    void StopSequence(SequenceHandle handle) override;
    void StopSequencesOf(const Component& owner) override;
    bool IsSequenceRunning(SequenceHandle handle) const override;
    size_t RunningSequenceCount() const;
    void InvokeLater(Component& target, const MethodInfo& method, float delay) override;
    void CancelInvokes(const Component& target) override;
    bool HasInvokes(const Component& target) const override;

    // Screen (pixels); 1080x1920 until a host says otherwise.
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);
    /// Pixels along each edge that a notch, rounded corners or system bars cover; 0 until a
    /// host says otherwise. Negative values are refused with an error.
    void SetSafeAreaInsets(int top, int right, int bottom, int left);
    int SafeInsetTop() const { return safeInsets_[0]; }
    int SafeInsetRight() const { return safeInsets_[1]; }
    int SafeInsetBottom() const { return safeInsets_[2]; }
    int SafeInsetLeft() const { return safeInsets_[3]; }

    // App events
    /// Focus loss / minimise (true) and return (false): OnAppPause on every live component.
    void AppPause(bool paused);
    /// OnAppQuit on every live component; IsQuitting() becomes true.
    void AppQuit();
    bool IsQuitting() const { return quitting_; }

    // Systems
    /// The system of type T, created on first use; its frame hooks run in the place its
    /// class's `kPhase` gives it. Constant time: an array indexed by the class's slot.
    template <class T>
    T& System();
    /// The system of type T when it exists, else null (constant time).
    template <class T>
    T* FindSystem() const;

private:
    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
    };
    struct SequenceRecord {
        Sequence::Handle handle;
        Ref<Component> owner;
        uint32_t id = 0;
        WaitKind kind = WaitKind::None;
        bool woken = false;
        bool running = false;
        bool stopRequested = false;
        uint64_t frame = 0;
        double until = 0.0;
        uint32_t waitFor = 0;
    };
    struct InvokeRecord {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
        double until = 0.0;
        uint64_t frame = 0;
    };

    void ComponentActivated(Component& c) override;
    void ComponentDeactivated(Component& c) override;
    void TurnOn(Component& c) override;
    void TurnOff(Component& c) override;
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void RunPendingStarts();
    template <class Fn>
    void RunList(int list, Fn&& fn);
    template <class Fn>
    void ForEachSystem(Fn&& fn);
    template <class Fn>
    void BroadcastToOn(uint32_t hookBit, const char* hook, Fn&& fn);
    void Compact(int list);
    void ResumeSequences(bool endOfFrame);
    void ResumeAt(size_t index);
    void RunInvokes();
    void RunDeferredDestroys();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void Bury(std::unique_ptr<Object> object);
    void DestroyAllScenes();
    void RemoveSceneRecord(Scene& scene);
    void DestroyRoots(Scene& scene);
    template <class T, class Fn>
    static void VisitSubtree(T& root, Fn&& fn);

    static inline Engine* current_ = nullptr;
    EngineConfig config_;
    static inline uint64_t runsStarted_ = 0;
    uint64_t runNumber_ = ++runsStarted_;
    FramePhaseTimes phases_;
    double clockStart_ = 0.0;
    double lastClock_ = 0.0;
    float delta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    float fixedDelta_ = 0.02f;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
    int stepsLastFrame_ = 0;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    int safeInsets_[4] = {0, 0, 0, 0};  // top, right, bottom, left
    bool quitting_ = false;
    bool shuttingDown_ = false;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    int nextSceneHandle_ = 1;

    HookList lists_[3];  // update, physics step, late update
    int iterating_[3] = {0, 0, 0};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroy_;
    int destroyDepth_ = 0;
    std::vector<std::unique_ptr<Object>> graveyard_;

    std::vector<SequenceRecord> sequences_;
    uint32_t nextSequenceId_ = 1;
    bool sequencesDirty_ = false;
    int resumeDepth_ = 0;
    void KillSequence(size_t index);
    void RequestStop(size_t index);
    std::vector<InvokeRecord> invokes_;

    struct PhasedSystem {
        SystemPhase phase;
        EngineSystem* system;
    };
    EngineSystem& AddSystem(size_t slot, SystemPhase phase, std::unique_ptr<EngineSystem> system);
    template <class T>
    T& CreateSystem();

    std::vector<std::unique_ptr<EngineSystem>> systems_;    // creation order
    std::vector<PhasedSystem> phased_;                      // the order hooks run in
    std::array<EngineSystem*, kMaxSystemClasses> slots_{};  // by kSystemSlot<T>
    size_t* systemCursor_ = nullptr;                        // of the ForEachSystem running
};

template <class T>
T& Engine::System() {
    if (EngineSystem* s = slots_[kSystemSlot<T>]) [[likely]]
        return *static_cast<T*>(s);
    return CreateSystem<T>();
}

// Out of line and cold: the first use only, so the lookup inlined into every hook stays a
// load and a test.
template <class T>
[[gnu::noinline, gnu::cold]] T& Engine::CreateSystem() {
    return static_cast<T&>(AddSystem(kSystemSlot<T>, T::kPhase, std::make_unique<T>()));
}

template <class T>
T* Engine::FindSystem() const {
    return static_cast<T*>(slots_[kSystemSlot<T>]);
}

}  // namespace platform

#include "platform/core/SceneObject.h"

template <class T>
T* platform::Engine::FindFirst() const {
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            if (T* t = root->template GetComponentInChildren<T>(false)) return t;
        }
    }
    return nullptr;
}

template <class T>
void platform::Engine::FindAll(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_)
            root->GetComponentsInChildren(out, includeInactive);
    }
}
