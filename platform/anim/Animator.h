#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/PropertyBinding.h"
#include "platform/core/Component.h"

namespace platform {

class Transform;

/// Runs an AnimatorController on its scene object: keeps parameter values, takes
/// transitions, plays the current state's clip onto the object and its children and fires
/// the clip's events. Each frame (OnUpdate): transitions are checked, the clip advances and
/// its curves are applied, then the events passed are called in time order, then
/// transitions waiting for the clip's end are checked. Turning the animator on (enabling
/// it or activating its object) restarts it in the default state, with triggers cleared,
/// in its next update.
///
/// Names the controller does not define are logged as a warning once per name and per
/// animator, and change nothing.
class Animator : public Component {
    PLATFORM_OBJECT(Animator, Component)

    /// The state machine; replacing it rebinds at the next update.
    Ref<AnimatorController> controller;
    /// Playback rate of every state (negative values count as 0).
    float speed = 1.0f;
    /// Advances by real time (unaffected by the time scale) instead of game time.
    bool unscaledTime = false;

    /// Sets a trigger; it stays set until a transition uses it (or ResetTrigger).
    void SetTrigger(std::string_view name);
    /// Clears a trigger that no transition has used yet.
    void ResetTrigger(std::string_view name);
    /// Sets a float parameter; a non-finite value logs an error and is ignored.
    void SetFloat(std::string_view name, float value);
    /// The value of a float parameter; 0 for unknown names.
    float GetFloat(std::string_view name);
    /// Sets a bool parameter.
    void SetBool(std::string_view name, bool value);
    /// The value of a bool parameter; false for unknown names.
    bool GetBool(std::string_view name);
    /// Sets an int parameter.
    void SetInteger(std::string_view name, int value);
    /// The value of an int parameter; 0 for unknown names.
    int GetInteger(std::string_view name);
    /// Whether the controller defines a parameter of this name.
    bool HasParameter(std::string_view name);

    /// Switches to a state at once, at `normalizedTime` (0..1) of its clip: its curves are
    /// applied and its events at that time fire before this returns.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    /// Name of the current state; empty before the first update or without states.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    /// Seconds played in the current state (within the current cycle for a looping clip).
    float StateTime() const { return time_; }
    /// StateTime over the clip's length (0 without a clip).
    float NormalizedStateTime() const;
    /// Re-reads the controller and re-resolves every curve's target (after the hierarchy or
    /// the controller changed); parameter values restart from their defaults.
    void Rebind();

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    struct BoundCurve {
        uint32_t curve = 0;  // index into the clip's curves
        PropertyBinding binding;
        int32_t eulerGroup = -1;
    };
    struct BoundState {
        bool resolved = false;
        uint32_t firstCurve = 0;
        uint32_t curveCount = 0;
    };
    struct EulerGroup {
        Ref<Transform> transform;
        Vector3 angles;
        bool dirty = false;
    };
    struct Transition {
        int32_t from = -1;
        int32_t to = -1;
        int32_t trigger = -1;
        bool onClipEnd = false;
        uint32_t firstCondition = 0;
        uint32_t conditionCount = 0;
    };
    struct Condition {
        int32_t parameter = -1;
        AnimatorCondition::Mode mode = AnimatorCondition::Mode::IsTrue;
        float threshold = 0.0f;
    };

    bool EnsureBound();
    void Bind(const AnimatorController& c);
    int Parameter(std::string_view name, AnimatorParameter::Kind kind, const char* use);
    static bool FirstWarning(std::vector<std::string>& warned, std::string_view key);
    void PlayState(std::string_view state) { Play(state); }
    const AnimationClip* ClipOf(int state) const;
    void ResolveState(int state);
    void Enter(int state, float normalizedTime);
    void Tick(float dt);
    bool CheckTransitions();
    bool ConditionsHold(const Transition& t) const;
    bool Apply(float time);
    bool FireEvents(float from, float to, bool includeFrom);
    bool StillRunning(uint32_t serial) const;

    ObjectId boundController_;
    std::vector<float> values_;
    std::vector<Transition> transitions_;
    std::vector<Condition> conditions_;
    std::vector<BoundState> states_;
    std::vector<BoundCurve> curves_;
    std::vector<EulerGroup> eulerGroups_;
    std::vector<std::string> warnedNames_;
    std::vector<std::string> warnedEvents_;
    int32_t current_ = -1;
    float time_ = 0.0f;
    uint32_t serial_ = 0;  // bumped on every state entry, to notice re-entry from events
    bool pendingReset_ = true;
    bool clipEnded_ = false;
};

}  // namespace platform
