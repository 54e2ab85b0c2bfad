/*
 * Makes a transition condition's parameter, test and threshold known to the reflection system by
 * name, and registers both the struct and its Mode enum.
 */
#include "platform/anim/AnimatorCondition.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimatorCondition::Reflect(Reflector<AnimatorCondition>& r) {
    r.Field("parameter", &AnimatorCondition::parameter, "name of a float, bool or int parameter")
        .Field("mode", &AnimatorCondition::mode, "the test made")
        .Field("threshold", &AnimatorCondition::threshold,
               "compared with for Greater, Less and Equals");
}

// The enum's entries pair each name with its enumerator, so a mode added to the enum needs an
// entry here too.
PLATFORM_REGISTER_TYPE(platform::AnimatorCondition)
PLATFORM_REGISTER_ENUM(platform::AnimatorCondition::Mode,
                       {"IsTrue", platform::AnimatorCondition::Mode::IsTrue},
                       {"IsFalse", platform::AnimatorCondition::Mode::IsFalse},
                       {"Greater", platform::AnimatorCondition::Mode::Greater},
                       {"Less", platform::AnimatorCondition::Mode::Less},
                       {"Equals", platform::AnimatorCondition::Mode::Equals})
