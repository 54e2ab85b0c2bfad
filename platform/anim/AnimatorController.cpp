/*
 * Looks up a state machine's states and parameters by name and checks that its data fit together.
 * The lookups return an index or -1; Validate builds on them, and so does the animator when it
 * binds. Validate only reports problems and changes nothing, while the animator leaves out broken
 * transitions by tests of its own.
 */
#include "platform/anim/AnimatorController.h"

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

namespace platform {

// Scans in order, so the first of two states with the same name is the one found.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return int(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return int(i);
    }
    return -1;
}

// An empty or unknown default name falls back to the first state; -1 is returned only when there
// are no states.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    const int i = FindState(defaultState);
    return i >= 0 ? i : 0;
}

std::string AnimatorController::Describe() const {
    return "AnimatorController '" + (AssetPath().empty() ? Name() : AssetPath()) + "'";
}

// Goes through everything instead of stopping at the first problem, so one call logs them all.
bool AnimatorController::Validate() const {
    bool ok = true;
    auto error = [&](const std::string& what) {
        Console::Error(Describe() + ": " + what);
        ok = false;
    };
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) error("parameter " + std::to_string(i) + " has no name");
        // The lookup finds the first of equal names. With parameters A, B, A it gives 0 for index
        // 2, so the second A is reported.
        if (FindParameter(parameters[i].name) != int(i))
            error("parameter '" + parameters[i].name + "' is defined twice");
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (FindState(s.name) != int(i)) error("state '" + s.name + "' is defined twice");
        if (!s.cycleOffsetParameter.empty()) {
            const int p = FindParameter(s.cycleOffsetParameter);
            if (p < 0 || parameters[size_t(p)].kind != AnimatorParameter::Kind::Float)
                error("state '" + s.name + "': cycle offset parameter '" + s.cycleOffsetParameter +
                      "' is not a float parameter");
        }
    }
    if (!defaultState.empty() && FindState(defaultState) < 0)
        error("default state '" + defaultState + "' is not a state; the first state is used");
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string where = "transition " + std::to_string(i);
        // An empty from is valid and means any state, while to has no such meaning and has to name
        // a state.
        if (!t.from.empty() && FindState(t.from) < 0)
            error(where + " leaves unknown state '" + t.from + "'; it is ignored");
        if (FindState(t.to) < 0)
            error(where + " goes to unknown state '" + t.to + "'; it is ignored");
        if (!t.trigger.empty()) {
            const int p = FindParameter(t.trigger);
            if (p < 0 || parameters[size_t(p)].kind != AnimatorParameter::Kind::Trigger)
                error(where + ": '" + t.trigger + "' is not a trigger parameter; it is ignored");
        }
        for (const AnimatorCondition& c : t.conditions) {
            const int p = FindParameter(c.parameter);
            if (p < 0 || parameters[size_t(p)].kind == AnimatorParameter::Kind::Trigger)
                error(where + ": condition on '" + c.parameter +
                      "' needs a float, bool or int parameter; it is ignored");
        }
        // The tests on transitions match those in Animator::Bind, which drops what is reported
        // here; a change to one needs the same change in the other.
        if (t.trigger.empty() && !t.onClipEnd && t.conditions.empty())
            error(where + " has no trigger, clip end or condition; it is never taken");
    }
    return ok;
}

}  // namespace platform

void platform::AnimatorController::Reflect(Reflector<AnimatorController>& r) {
    r.Field("parameters", &AnimatorController::parameters,
            "triggers, floats, bools and ints, by unique name")
        .Field("states", &AnimatorController::states, "states by unique name")
        .Field("transitions", &AnimatorController::transitions,
               "checked in order; the first that can be taken is")
        .Field("defaultState", &AnimatorController::defaultState,
               "name of the starting state; empty: the first state");
}

PLATFORM_REGISTER_TYPE(platform::AnimatorController)
