#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Ref.h"

namespace platform {

class SceneObject;
struct AnimationCurve;
struct FieldInfo;

/// Where one animation curve writes: a transform axis, an active flag, a component's enabled
/// flag or a float, bool or int reached through reflected fields. Resolved once from a
/// curve's path, component and property; writing goes through handles, so a destroyed target
/// is skipped, and allocates nothing.
class PropertyBinding {
public:
    enum class Kind : uint8_t {
        None,
        LocalPosition,
        LocalScale,
        LocalEuler,
        Active,
        Enabled,
        Field,
    };

    /// Resolves `curve` below `root`; on failure returns a binding of Kind::None and sets
    /// `error` to what is missing.
    static PropertyBinding Resolve(SceneObject& root, const AnimationCurve& curve,
                                   std::string& error);

    Kind GetKind() const { return kind_; }
    /// 0 x, 1 y, 2 z for transform axes.
    int Axis() const { return axis_; }
    /// The scene object, transform or component written to.
    ObjectId Target() const { return target_; }
    /// True for on/off targets (active and enabled flags, bool fields), whose curves step.
    bool Steps() const { return stepped_; }
    /// Writes `value`; false when the target is gone. Not for LocalEuler, which the animator
    /// gathers per transform and writes whole.
    bool Write(float value) const;

private:
    static constexpr int kMaxSteps = 6;

    Kind kind_ = Kind::None;
    int8_t axis_ = 0;
    int8_t element_ = -1;  // float index inside a vector or colour field, or -1
    uint8_t stepCount_ = 0;
    bool stepped_ = false;
    ObjectId target_;
    std::array<const FieldInfo*, kMaxSteps> steps_{};
};

}  // namespace platform
