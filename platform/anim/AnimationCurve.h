#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimationKey.h"
#include "platform/core/Reflection.h"

namespace platform {

/// One animated float of a clip: which object (a child path below the animator's object),
/// which component and which property, and its keys in time order.
///
/// Properties: with `component` empty (or "Transform"), "localPosition.x|y|z",
/// "localScale.x|y|z" and "localEulerAngles.x|y|z"; with `component` empty (or
/// "SceneObject"), "active" (on at values >= 0.5). Otherwise a reflected field path on the
/// first component of type `component`: a float, bool or int field, an element of a vector
/// or colour field ("color.a", "offset.y"), reaching through structs and references
/// ("material.color.r"). Active flags, enabled flags and bool fields step from key to key.
struct AnimationCurve {
    PLATFORM_STRUCT(AnimationCurve)
    /// Child names below the animator's object separated by '/', empty for the object itself.
    std::string path;
    /// Registered type name of the component ("platform::UIImage" or a unique short name).
    std::string component;
    /// Property or field path, see above.
    std::string property;
    /// Keys in ascending time order.
    std::vector<AnimationKey> keys;

    /// The value at `time`: the first key's before it, the last key's after it, linear in
    /// between; 0 without keys.
    float Evaluate(float time) const;
    /// The value of the last key at or before `time` (the first key's before it), for on/off
    /// properties, which hold each key's value until the next; 0 without keys.
    float EvaluateStep(float time) const;
};

}  // namespace platform
