/*
 * Describes a controller parameter to the reflection system and registers the type and its kind
 * enum. The quoted field names are what reflection knows the members by, so changing one affects
 * lookups by name even if the C++ member stays as it is.
 */
#include "platform/anim/AnimatorParameter.h"

#include "platform/core/TypeBuilder.h"

void platform::AnimatorParameter::Reflect(Reflector<AnimatorParameter>& r) {
    r.Field("name", &AnimatorParameter::name, "unique within the controller")
        .Field("kind", &AnimatorParameter::kind, "what kind of value it holds")
        .Field("defaultFloat", &AnimatorParameter::defaultFloat,
               "starting value of a float parameter")
        .Field("defaultBool", &AnimatorParameter::defaultBool, "starting value of a bool parameter")
        .Field("defaultInt", &AnimatorParameter::defaultInt, "starting value of an int parameter");
}

// The enum is registered as explicit name and value pairs, so a kind added to the header gets a
// name here only through a pair of its own.
PLATFORM_REGISTER_TYPE(platform::AnimatorParameter)
PLATFORM_REGISTER_ENUM(platform::AnimatorParameter::Kind,
                       {"Trigger", platform::AnimatorParameter::Kind::Trigger},
                       {"Float", platform::AnimatorParameter::Kind::Float},
                       {"Bool", platform::AnimatorParameter::Kind::Bool},
                       {"Int", platform::AnimatorParameter::Kind::Int})
