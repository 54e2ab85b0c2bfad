#pragma once

#include "platform/math/Color.h"
#include "platform/tween/Tween.h"

namespace platform {

class TextLabel;
class UIImage;

/// Tween shortcuts for UI elements, on the engine's tween scheduler. The element component is
/// the tween's target: `Tweens::Kill(element)` stops them, and a tween ends silently once its
/// element is destroyed. Settings chain on the returned Tween (ease, delay, loops, real time).
class UITweens {
public:
    /// The image's colour (all four channels) to `color` over `duration` seconds.
    static Tween ColorTo(UIImage& image, const Color& color, float duration);
    /// The image's alpha to `alpha`, leaving red, green and blue as they are meanwhile.
    static Tween FadeTo(UIImage& image, float alpha, float duration);
    /// The image's fill amount to `amount` (kept within 0..1 on every step).
    static Tween FillAmountTo(UIImage& image, float amount, float duration);
    /// The label's colour (all four channels) to `color` over `duration` seconds.
    static Tween ColorTo(TextLabel& label, const Color& color, float duration);
    /// The label's alpha to `alpha`, leaving red, green and blue as they are meanwhile.
    static Tween FadeTo(TextLabel& label, float alpha, float duration);
};

}  // namespace platform
