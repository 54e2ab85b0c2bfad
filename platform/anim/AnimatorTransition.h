#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorCondition.h"
#include "platform/core/Reflection.h"

namespace platform {

/// A switch from one state (or any state) to another. It is taken when its trigger is set
/// (the trigger is then used up), when the clip of the state has played to its end (with
/// `onClipEnd`; for a looping clip, at the end of each cycle) and when every condition
/// holds; those it names must all be true. A transition that names none is never taken.
struct AnimatorTransition {
    PLATFORM_STRUCT(AnimatorTransition)
    /// Name of the state it leaves; empty: any state.
    std::string from;
    /// Name of the state it enters.
    std::string to;
    /// Name of a trigger parameter; empty: none needed.
    std::string trigger;
    /// Needs the current clip to have reached its end.
    bool onClipEnd = false;
    /// Tests of float, bool or int parameters.
    std::vector<AnimatorCondition> conditions;
};

}  // namespace platform
