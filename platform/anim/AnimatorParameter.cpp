/*
 * Gives the reflection system text names for a parameter's fields and its four kinds.
 */
#include "platform/anim/AnimatorParameter.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimatorParameter::Reflect(Reflector<AnimatorParameter>& r) {
    // The three defaults are separate fields, not a union, so all of them are reflected whatever
    // the kind; a trigger has no default of its own.
    r.Field("name", &AnimatorParameter::name)
        .Field("kind", &AnimatorParameter::kind)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultBool", &AnimatorParameter::defaultBool)
        .Field("defaultInt", &AnimatorParameter::defaultInt);
}

PLATFORM_REGISTER_TYPE(platform::AnimatorParameter)
PLATFORM_REGISTER_ENUM(platform::AnimatorParameter::Kind,
                       {"Trigger", platform::AnimatorParameter::Kind::Trigger},
                       {"Float", platform::AnimatorParameter::Kind::Float},
                       {"Bool", platform::AnimatorParameter::Kind::Bool},
                       {"Int", platform::AnimatorParameter::Kind::Int})
