#pragma once

#include <cstdint>

namespace platform {

/// Easing curves of tweens and camera blends (Tweeny's curves). OutQuad is the default of
/// every tween.
enum class Ease : int32_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
};

/// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased progress for linear progress `t`: exactly 0 at t <= 0 and exactly 1 at t >= 1;
/// back and elastic curves overshoot in between. An unknown value acts as Linear.
float EaseValue(Ease ease, float t);

}  // namespace platform
