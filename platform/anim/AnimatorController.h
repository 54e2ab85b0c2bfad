#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorParameter.h"
#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/core/Asset.h"

namespace platform {

/// The state machine an animator runs: parameters, states with their clips, transitions and
/// the state it starts in. Data only; every animator keeps its own parameter values and
/// current state, so one controller serves many animators.
class AnimatorController : public Asset {
    PLATFORM_OBJECT(AnimatorController, Asset)

    /// Triggers, floats, bools and ints, by unique name.
    std::vector<AnimatorParameter> parameters;
    /// States by unique name.
    std::vector<AnimatorState> states;
    /// Checked in order; the first that can be taken is.
    std::vector<AnimatorTransition> transitions;
    /// Name of the starting state; empty: the first state.
    std::string defaultState;

    /// Index of the state with this name, or -1.
    int FindState(std::string_view name) const;
    /// Index of the parameter with this name, or -1.
    int FindParameter(std::string_view name) const;
    /// Index of the starting state, or -1 when there are no states.
    int DefaultStateIndex() const;
    /// Logs an error naming the controller for each duplicate name, unknown state or
    /// parameter and transition without a condition; returns whether all was well. Animators
    /// skip what is broken and play the rest.
    bool Validate() const;

    void OnLoaded() override { Validate(); }
    /// "AnimatorController 'path'" for messages.
    std::string Describe() const;
};

}  // namespace platform
