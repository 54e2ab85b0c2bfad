/*
 * Plays a controller's state machine on a scene object. Bind turns the controller's names into
 * indices, and ResolveState finds a state's curve targets when it is first entered. Each update
 * then takes a transition or advances time_, which Apply turns into property writes and FireEvents
 * into method calls. Both can run outside code that enters another state, switches the animator
 * off or destroys it. Enter therefore raises serial_, and the code that continues afterwards
 * compares it and tests a Ref to itself before going on.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/HookCaller.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/runtime/Time.h"

namespace platform {
namespace {

// CurrentStateName returns a reference, so the empty name has to be an object that outlives the
// call.
const std::string kNoState;

const char* KindName(AnimatorParameter::Kind k) {
    switch (k) {
        case AnimatorParameter::Kind::Trigger:
            return "trigger";
        case AnimatorParameter::Kind::Float:
            return "float";
        case AnimatorParameter::Kind::Bool:
            return "bool";
        case AnimatorParameter::Kind::Int:
            return "int";
    }
    // Reached only by a value outside the four kinds above.
    return "parameter";
}

// Wraps of a looping clip whose events still fire within one frame; beyond that a very
// short clip skips whole cycles.
constexpr int kMaxEventCyclesPerFrame = 4;

}  // namespace

// ---------------------------------------------------------------------------------------
// Binding

bool Animator::EnsureBound() {
    AnimatorController* c = controller.Get();
    if (!c) {
        // Forgetting the id here means that the same controller, assigned again later, is bound
        // afresh.
        if (!boundController_.IsNone()) {
            boundController_ = {};
            current_ = -1;
        }
        return false;
    }
    // Binding happens on demand, from updates as well as from the parameter calls, so values set
    // before the first update are kept. Only a different id triggers it; edits to the same
    // controller need Rebind.
    if (c->Id() != boundController_) Bind(*c);
    return true;
}

// Copies the controller into flat arrays that refer to each other by index, so testing a
// transition needs no name lookup. No state is current afterwards; pendingReset_ makes the next
// update enter the default one.
void Animator::Bind(const AnimatorController& c) {
    boundController_ = c.Id();
    // Every kind shares one float per parameter, in the controller's order. Triggers and bools are
    // 0 or 1, and ints are converted, which is exact up to 16777216.
    values_.assign(c.parameters.size(), 0.0f);
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        const AnimatorParameter& p = c.parameters[i];
        switch (p.kind) {
            case AnimatorParameter::Kind::Trigger:
                break;
            case AnimatorParameter::Kind::Float:
                values_[i] = p.defaultFloat;
                break;
            case AnimatorParameter::Kind::Bool:
                values_[i] = p.defaultBool ? 1.0f : 0.0f;
                break;
            case AnimatorParameter::Kind::Int:
                values_[i] = float(p.defaultInt);
                break;
        }
    }
    // Broken transitions (reported by the controller's own check) are left out.
    transitions_.clear();
    conditions_.clear();
    for (const AnimatorTransition& t : c.transitions) {
        Transition out;
        // An empty name becomes -1, meaning any state. An unknown name gives -1 too, which is why
        // the test below looks at the name again.
        out.from = t.from.empty() ? -1 : c.FindState(t.from);
        out.to = c.FindState(t.to);
        out.onClipEnd = t.onClipEnd;
        // Without a trigger, clip end or condition a transition would pass at every check, so it
        // is dropped.
        bool ok = out.to >= 0 && (t.from.empty() || out.from >= 0) &&
                  (!t.trigger.empty() || t.onClipEnd || !t.conditions.empty());
        if (!t.trigger.empty()) {
            out.trigger = c.FindParameter(t.trigger);
            ok = ok && out.trigger >= 0 &&
                 c.parameters[size_t(out.trigger)].kind == AnimatorParameter::Kind::Trigger;
        }
        // The conditions of all transitions share one array, and each transition owns a run of it.
        // With two stored already, a transition with three gets firstCondition 2 and
        // conditionCount 3.
        out.firstCondition = uint32_t(conditions_.size());
        for (const AnimatorCondition& cond : t.conditions) {
            const int p = c.FindParameter(cond.parameter);
            ok = ok && p >= 0 && c.parameters[size_t(p)].kind != AnimatorParameter::Kind::Trigger;
            conditions_.push_back({p, cond.mode, cond.threshold});
        }
        out.conditionCount = uint32_t(conditions_.size()) - out.firstCondition;
        if (ok) {
            transitions_.push_back(out);
        } else {
            // Removes the run just added, which may hold a parameter index of -1 that
            // ConditionsHold must not meet.
            conditions_.resize(out.firstCondition);
        }
    }
    // Marks every state unresolved. Curves and Euler groups are cleared together because curves
    // hold indices into the groups.
    states_.assign(c.states.size(), BoundState{});
    curves_.clear();
    eulerGroups_.clear();
    current_ = -1;
    time_ = 0.0f;
    clipEnded_ = false;
    pendingReset_ = true;
}

void Animator::Rebind() {
    // An empty id makes EnsureBound run Bind in full even though the same controller is still
    // assigned.
    boundController_ = {};
    EnsureBound();
}

// Returns true the first time a key is seen and records it, so a call repeated every frame logs
// one line. Bind does not clear the lists, so a name stays silent after a change of controller.
bool Animator::FirstWarning(std::vector<std::string>& warned, std::string_view key) {
    for (const std::string& w : warned) {
        if (w == key) return false;
    }
    warned.emplace_back(key);
    return true;
}

// Gives the index into values_, or -1 after a warning. A parameter of another kind counts as
// unknown, so SetBool on a float parameter changes nothing.
int Animator::Parameter(std::string_view name, AnimatorParameter::Kind kind, const char* use) {
    if (!EnsureBound()) {
        if (FirstWarning(warnedNames_, name))
            Console::Warning("Animator on '" + Owner().Name() + "' has no controller; " + use +
                             " '" + std::string(name) + "' ignored");
        return -1;
    }
    const AnimatorController& c = *controller;
    const int p = c.FindParameter(name);
    if (p < 0 || c.parameters[size_t(p)].kind != kind) {
        if (FirstWarning(warnedNames_, name))
            Console::Warning("Animator on '" + Owner().Name() + "': '" + std::string(name) +
                             "' is not a " + KindName(kind) + " parameter of " + c.Describe() +
                             "; " + use + " ignored");
        return -1;
    }
    return p;
}

// Null stands alike for no controller, no such state and no clip, so callers need a single test.
const AnimationClip* Animator::ClipOf(int state) const {
    const AnimatorController* c = controller.Get();
    if (!c || state < 0 || size_t(state) >= c->states.size()) return nullptr;
    return c->states[size_t(state)].clip.Get();
}

void Animator::ResolveState(int state) {
    BoundState& bs = states_[size_t(state)];
    if (bs.resolved) return;
    // Set before the clip is looked at, so a state without one is not tried again until the next
    // Bind.
    bs.resolved = true;
    AnimationClip* clip = controller->states[size_t(state)].clip.Get();
    if (!clip) return;
    // Has to come before the events are used, since FireEvents relies on the time order it leaves.
    clip->Prepare();
    bs.firstCurve = uint32_t(curves_.size());
    for (size_t i = 0; i < clip->curves.size(); ++i) {
        std::string error;
        PropertyBinding binding = PropertyBinding::Resolve(Owner(), clip->curves[i], error);
        // A skipped curve leaves no entry, so positions in curves_ differ from those in the clip.
        // If curve 1 of three fails, the run holds clip curves 0 and 2.
        if (binding.GetKind() == PropertyBinding::Kind::None) {
            Console::Error("Animator on '" + Owner().Name() + "': " + clip->Describe() + " curve " +
                           std::to_string(i) + ": " + error + "; the curve is skipped");
            continue;
        }
        BoundCurve bc{uint32_t(i), binding, -1};
        if (binding.GetKind() == PropertyBinding::Kind::LocalEuler) {
            // Euler axes are gathered per transform and written whole, so that one angle
            // never reads back the others through a quaternion.
            for (size_t g = 0; g < eulerGroups_.size(); ++g) {
                // Groups are shared by all states, so a transform animated by two states has one
                // set of angles.
                if (eulerGroups_[g].transform.Id() == binding.Target()) bc.eulerGroup = int32_t(g);
            }
            if (bc.eulerGroup < 0) {
                auto* t = static_cast<Transform*>(Object::Resolve(binding.Target()));
                // Starting from the present angles gives axes without a curve a sensible value
                // when the whole vector is written.
                eulerGroups_.push_back({Ref<Transform>(t), t->LocalEulerAngles(), false});
                bc.eulerGroup = int32_t(eulerGroups_.size() - 1);
            }
        }
        curves_.push_back(bc);
    }
    bs.curveCount = uint32_t(curves_.size()) - bs.firstCurve;
}

// ---------------------------------------------------------------------------------------
// Parameters

void Animator::SetTrigger(std::string_view name) {
    const int p = Parameter(name, AnimatorParameter::Kind::Trigger, "trigger");
    if (p >= 0) values_[size_t(p)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    const int p = Parameter(name, AnimatorParameter::Kind::Trigger, "trigger reset");
    if (p >= 0) values_[size_t(p)] = 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    // A NaN would fail Greater, Less and Equals alike, and as a cycle offset it would pass through
    // the clamp in Enter into time_.
    if (!std::isfinite(value)) {
        Console::Error("Animator on '" + Owner().Name() + "': float '" + std::string(name) +
                       "' set to a non-finite value; ignored");
        return;
    }
    const int p = Parameter(name, AnimatorParameter::Kind::Float, "float");
    if (p >= 0) values_[size_t(p)] = value;
}

float Animator::GetFloat(std::string_view name) {
    const int p = Parameter(name, AnimatorParameter::Kind::Float, "float");
    return p >= 0 ? values_[size_t(p)] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int p = Parameter(name, AnimatorParameter::Kind::Bool, "bool");
    if (p >= 0) values_[size_t(p)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) {
    const int p = Parameter(name, AnimatorParameter::Kind::Bool, "bool");
    return p >= 0 && values_[size_t(p)] != 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int p = Parameter(name, AnimatorParameter::Kind::Int, "int");
    if (p >= 0) values_[size_t(p)] = float(value);
}

int Animator::GetInteger(std::string_view name) {
    const int p = Parameter(name, AnimatorParameter::Kind::Int, "int");
    return p >= 0 ? int(values_[size_t(p)]) : 0;
}

// Accepts a parameter of any kind and logs nothing, unlike the setters and getters.
bool Animator::HasParameter(std::string_view name) {
    return EnsureBound() && controller->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------------------------------
// Playback

const std::string& Animator::CurrentStateName() const {
    const AnimatorController* c = controller.Get();
    if (!c || current_ < 0 || size_t(current_) >= c->states.size()) return kNoState;
    return c->states[size_t(current_)].name;
}

float Animator::NormalizedStateTime() const {
    const AnimationClip* clip = ClipOf(current_);
    const float len = clip ? clip->Length() : 0.0f;
    // Half a second into a clip of 2 seconds gives 0.25. A clip that does not loop stops at its
    // length, so the result ends at 1.
    return len > 0.0f ? time_ / len : 0.0f;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!EnsureBound()) {
        if (FirstWarning(warnedNames_, state))
            Console::Warning("Animator on '" + Owner().Name() + "' has no controller; state '" +
                             std::string(state) + "' not played");
        return;
    }
    const int s = controller->FindState(state);
    if (s < 0) {
        if (FirstWarning(warnedNames_, state))
            Console::Warning("Animator on '" + Owner().Name() + "': '" + std::string(state) +
                             "' is not a state of " + controller->Describe() + "; not played");
        return;
    }
    // An explicit start replaces the pending one; otherwise the next update would jump back to the
    // default state.
    pendingReset_ = false;
    Enter(s, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

void Animator::OnEnable() {
    pendingReset_ = true;
    // Before the first binding there are no values to clear. Floats, bools and ints keep their
    // values while the animator is off; only triggers are reset.
    if (boundController_.IsNone() || !controller) return;
    const AnimatorController& c = *controller;
    for (size_t i = 0; i < values_.size() && i < c.parameters.size(); ++i) {
        if (c.parameters[i].kind == AnimatorParameter::Kind::Trigger) values_[i] = 0.0f;
    }
}

void Animator::OnUpdate() {
    if (!EnsureBound()) return;
    if (pendingReset_) {
        pendingReset_ = false;
        const int s = controller->DefaultStateIndex();
        // Happens only for a controller without states; current_ stays as it is and nothing is
        // entered.
        if (s < 0) return;
        float offset = 0.0f;
        const std::string& param = controller->states[size_t(s)].cycleOffsetParameter;
        // The parameter holds a normalized start time: 0.5 starts the state halfway through its
        // clip.
        if (!param.empty()) {
            const int p = controller->FindParameter(param);
            if (p >= 0) offset = values_[size_t(p)];
        }
        // Enter raises serial_ by exactly one, so any other value afterwards means that an event
        // has entered a further state.
        const uint32_t serial = serial_ + 1;
        const Ref<Animator> self(this);
        Enter(s, offset);
        // Checking at once lets a trigger set since the animator was enabled take effect in this
        // same update.
        if (self && StillRunning(serial)) CheckTransitions();
        return;
    }
    Tick(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// Comparing serials instead of states also notices the same state being entered again. It reads
// members, so where outside code may have destroyed the animator, the Ref has to be tested first.
bool Animator::StillRunning(uint32_t serial) const {
    return serial_ == serial && IsActiveAndEnabled() && !IsDestroyRequested();
}

void Animator::Enter(int state, float normalizedTime) {
    // State, serial and time are all in place before Apply and FireEvents run outside code, so a
    // called method sees the new state and may itself call Play.
    current_ = state;
    ++serial_;
    clipEnded_ = false;
    ResolveState(state);
    const AnimationClip* clip = ClipOf(state);
    const float len = clip ? clip->Length() : 0.0f;
    // On a clip of 2 seconds, 0.25 starts at 0.5 seconds. Larger values are clamped, not wrapped,
    // so 1.3 starts at the end.
    time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * len;
    if (!clip) return;
    const Ref<Animator> self(this);
    if (!Apply(time_) || !self) return;
    // An empty range with its start included fires just the events at this very time. The next
    // Tick excludes its start, so they do not fire twice.
    FireEvents(time_, time_, true);
}

// All conditions have to hold, and a transition without any passes. IsTrue and IsFalse test for
// nonzero and zero, whatever the parameter's kind.
bool Animator::ConditionsHold(const Transition& t) const {
    for (uint32_t i = 0; i < t.conditionCount; ++i) {
        const Condition& c = conditions_[t.firstCondition + i];
        const float v = values_[size_t(c.parameter)];
        switch (c.mode) {
            case AnimatorCondition::Mode::IsTrue:
                if (v == 0.0f) return false;
                break;
            case AnimatorCondition::Mode::IsFalse:
                if (v != 0.0f) return false;
                break;
            case AnimatorCondition::Mode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorCondition::Mode::Less:
                if (!(v < c.threshold)) return false;
                break;
            case AnimatorCondition::Mode::Equals:
                if (v != c.threshold) return false;
                break;
        }
    }
    return true;
}

// The first transition that passes wins, in the controller's order. One from any state also
// matches while its own target is playing and then restarts it.
bool Animator::CheckTransitions() {
    for (const Transition& t : transitions_) {
        if (t.from >= 0 && t.from != current_) continue;
        if (t.trigger >= 0 && values_[size_t(t.trigger)] == 0.0f) continue;
        if (t.onClipEnd && !clipEnded_) continue;
        if (!ConditionsHold(t)) continue;
        // Used up only after every other test has passed, so a trigger whose conditions fail stays
        // set. Clearing it before Enter keeps a new set made by an entry event.
        if (t.trigger >= 0) values_[size_t(t.trigger)] = 0.0f;
        float offset = 0.0f;
        const std::string& param = controller->states[size_t(t.to)].cycleOffsetParameter;
        if (!param.empty()) {
            const int p = controller->FindParameter(param);
            if (p >= 0) offset = values_[size_t(p)];
        }
        Enter(t.to, offset);
        // The loop must not go on, since an event fired by Enter may have rebound the animator and
        // replaced transitions_.
        return true;
    }
    return false;
}

void Animator::Tick(float dt) {
    if (current_ < 0 || size_t(current_) >= states_.size()) return;
    // A state entered by a transition shows its first pose this frame.
    if (CheckTransitions()) return;
    const uint32_t serial = serial_;
    const Ref<Animator> self(this);
    const AnimationClip* clip = ClipOf(current_);
    // Both factors are limited separately, so speeds of -1 and -2 give 0 and not 2.
    const float rate =
        std::max(0.0f, controller->states[size_t(current_)].speed) * std::max(0.0f, speed);
    const float prev = time_;
    const float next = prev + std::max(0.0f, dt) * rate;
    // Time still counts without a clip, but clipEnded_ stays false, so transitions that wait for
    // the clip's end do not leave such a state.
    if (!clip) {
        time_ = next;
        return;
    }
    const float len = clip->Length();
    // A looping clip of length 0 is handled here too, which avoids dividing by zero below.
    if (!clip->loop || len <= 0.0f) {
        const float end = std::min(next, len);
        time_ = end;
        // Once the end is reached, prev equals end and the start is excluded, so the last events
        // do not repeat in later frames.
        if (!Apply(end) || !self || !FireEvents(prev, end, false)) return;
        if (next >= len) clipEnded_ = true;
    } else {
        // A wrap is seen by the check at the end of its own frame and by the one opening the next,
        // then it is forgotten here. A clip that does not loop stays ended.
        clipEnded_ = false;
        if (next < len) {
            time_ = next;
            if (!Apply(next) || !self) return;
            if (!FireEvents(prev, next, false)) return;
        } else {
            // With len 1, prev 0.8 and next 2.3, cycles is 2 and wrapped 0.3. The pose at 0.3 is
            // applied once, then events fire for the rest of the first cycle, one full cycle and
            // the piece up to 0.3.
            const float cycles = std::floor(next / len);
            const float wrapped = next - cycles * len;
            time_ = wrapped;
            if (!Apply(wrapped) || !self) return;
            if (!FireEvents(prev, len, false)) return;
            // The wrap that finishes the current cycle is already covered, hence the minus one.
            // Ten cycles in a frame are cut to four, which leaves three full passes.
            const int full = int(std::min(cycles, float(kMaxEventCyclesPerFrame))) - 1;
            for (int k = 0; k < full; ++k) {
                if (!FireEvents(0.0f, len, true)) return;
            }
            if (!FireEvents(0.0f, wrapped, true)) return;
            clipEnded_ = true;
        }
    }
    if (clipEnded_ && StillRunning(serial)) CheckTransitions();
}

bool Animator::Apply(float time) {
    const AnimationClip* clip = ClipOf(current_);
    if (!clip) return true;
    // The state and each curve are copied, because a hook run by Write may rebind and refill the
    // arrays.
    const BoundState bs = states_[size_t(current_)];
    const uint32_t serial = serial_;
    const Ref<Animator> self(this);
    for (uint32_t k = bs.firstCurve; k < bs.firstCurve + bs.curveCount; ++k) {
        const BoundCurve bc = curves_[k];
        if (bc.curve >= clip->curves.size()) continue;
        const AnimationCurve& curve = clip->curves[bc.curve];
        // Between keys of 0 at 0 seconds and 1 at 1 second, time 0.5 gives 0 when stepping and 0.5
        // otherwise.
        const float v = bc.binding.Steps() ? curve.EvaluateStep(time) : curve.Evaluate(time);
        if (bc.eulerGroup >= 0) {
            EulerGroup& g = eulerGroups_[size_t(bc.eulerGroup)];
            g.angles[bc.binding.Axis()] = v;
            g.dirty = true;
            continue;
        }
        bc.binding.Write(v);
        const PropertyBinding::Kind kind = bc.binding.GetKind();
        // Switching objects or components on and off runs hooks, which may stop us.
        if (kind == PropertyBinding::Kind::Active || kind == PropertyBinding::Kind::Enabled) {
            if (!self || !StillRunning(serial)) return false;
            clip = ClipOf(current_);
        }
    }
    // This waits until the curve loop is done, so the axes of a transform reach it in a single
    // write.
    for (EulerGroup& g : eulerGroups_) {
        if (!g.dirty) continue;
        g.dirty = false;
        if (Transform* t = g.transform.Get()) t->LocalEulerAngles(g.angles);
    }
    return true;
}

// Calls the events after from, up to and including to. Ranges that meet at 0.5 thus fire an event
// at 0.5 once. Returns false as soon as a called method has destroyed or switched off the animator
// or entered a state, and the caller must then stop.
bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const uint32_t serial = serial_;
    const Ref<Animator> self(this);
    const AnimationClip* clip = ClipOf(current_);
    for (size_t i = 0; clip && i < clip->events.size(); ++i) {
        const AnimationEvent& e = clip->events[i];
        if (e.time > to) break;  // in time order after Prepare
        if (e.time < from || (!includeFrom && e.time == from)) continue;
        const TypeInfo* only = nullptr;
        if (!e.component.empty()) {
            only = TypeRegistry::Find(e.component);
            if (!only) {
                if (FirstWarning(warnedEvents_, e.function))
                    Console::Warning("Animator on '" + Owner().Name() + "': event '" + e.function +
                                     "' of " + clip->Describe() +
                                     " names unknown component type '" + e.component +
                                     "'; not called");
                continue;
            }
        }
        MethodArg arg;
        arg.b = e.boolParameter;
        arg.i = e.intParameter;
        arg.f = e.floatParameter;
        bool received = false;
        SceneObject& owner = Owner();
        // The count is read again each round, since a called method may add or remove components.
        for (size_t c = 0; c < owner.ComponentCount(); ++c) {
            Component& target = owner.ComponentAt(c);
            if (target.IsDestroyRequested()) continue;
            if (only && !target.Type().IsA(*only)) continue;
            const MethodInfo* m = target.Type().FindMethod(e.function);
            if (!m) continue;
            received = true;
            if (m->arg == ArgKind::String) arg.s = e.stringParameter;
            HookCaller::Guard(target, "animation event", [&] { InvokeMethod(target, *m, arg); });
            if (!self || !StillRunning(serial)) return false;
            // With a component type given, the first match that has the method ends the search;
            // matches without it were passed over, and derived types count.
            if (only) break;
        }
        if (!received && FirstWarning(warnedEvents_, e.function)) {
            Console::Warning("Animator on '" + Owner().Name() + "': event '" + e.function +
                             "' of " + clip->Describe() + " has no receiver on the object");
        }
        // A called method may have replaced the controller or clip, so it is fetched again, and
        // the loop ends if there is none.
        clip = ClipOf(current_);
    }
    return true;
}

}  // namespace platform

// Play is offered through PlayState, which takes only the state name, because an event passes a
// single argument; the state then starts at time 0.
void platform::Animator::Reflect(Reflector<Animator>& r) {
    r.Field("controller", &Animator::controller,
            "the state machine; replacing it rebinds at the next update")
        .Field("speed", &Animator::speed,
               "playback rate of every state (negative values count as 0)")
        .Field("unscaledTime", &Animator::unscaledTime,
               "advances by real time (unaffected by the time scale) instead of game time")
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::PlayState)
        .Method("Rebind", &Animator::Rebind);
}

PLATFORM_REGISTER_TYPE(platform::Animator)
