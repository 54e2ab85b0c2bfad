/*
 * Keeps an image's fill settings usable whichever way they arrive. Code goes through the setter,
 * while data is written straight into the field and is checked in OnCreate. The getter applies the
 * same limits, so a read before that check still gives a value in 0..1.
 */
#include "platform/ui/UIImage.h"

#include <cmath>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/math/MathFunctions.h"

namespace platform {

float UIImage::FillAmount() const {
    // NaN is handled apart because its comparisons are false, so a clamp built on them could let
    // it through; it reads as 0.
    return std::isnan(fillAmount_) ? 0.0f : Math::Clamp01(fillAmount_);
}

void UIImage::FillAmount(float value) {
    if (std::isnan(value)) {
        Console::Error("UIImage on '" + Owner().Name() + "': fill amount NaN refused; keeping " +
                       std::to_string(FillAmount()));
        return;
    }
    // Out-of-range numbers, infinities included, are clamped without a message: 1.5 stores 1 and
    // -0.2 stores 0.
    fillAmount_ = Math::Clamp01(value);
}

void UIImage::OnCreate() {
    const std::string where = "UIImage on '" + Owner().Name() + "': ";
    // Negated so that NaN, which fails both comparisons, is caught too. Loaded data of 1.4 becomes
    // 1, and NaN becomes 0.
    if (!(fillAmount_ >= 0.0f && fillAmount_ <= 1.0f)) {
        Console::Error(where + "fillAmount " + std::to_string(fillAmount_) +
                       " is outside 0..1; clamped to " + std::to_string(FillAmount()));
        // Comes after the message, which still needs the bad value from the field.
        fillAmount_ = FillAmount();
    }
    // The valid range depends on the method: a radial fill has four starting sides, a linear one
    // two. An origin of 3 is kept for Radial360 but falls back to 0 for Horizontal.
    const int32_t maxOrigin = fillMethod == FillMethod::Radial360 ? 3 : 1;
    if (fillOrigin < 0 || fillOrigin > maxOrigin) {
        Console::Error(where + "fillOrigin " + std::to_string(fillOrigin) + " is outside 0.." +
                       std::to_string(maxOrigin) + "; using 0");
        fillOrigin = 0;
    }
}

void UIImage::Reflect(Reflector<UIImage>& r) {
    r.Field("sprite", &UIImage::sprite,
            "atlas sprite name; empty draws a plain rectangle in `color`")
        .Field(
            "type", &UIImage::type,
            "simple stretches, Sliced keeps the sprite's borders, Filled shows FillAmount() of it")
        .Field("fillMethod", &UIImage::fillMethod, "how a Filled image reveals itself")
        .Field("fillOrigin", &UIImage::fillOrigin,
               "where filling starts: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; "
               "Radial360 0 bottom, 1 right, 2 top, 3 left")
        .Field("fillClockwise", &UIImage::fillClockwise, "direction of a radial fill")
        .Field("fillAmount", &UIImage::fillAmount_, "fraction of a Filled image shown, 0..1")
        .Field("preserveAspect", &UIImage::preserveAspect,
               "keeps the sprite's aspect ratio inside the rect (letterboxed, centred)");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::UIImage)
PLATFORM_REGISTER_ENUM(platform::UIImage::ImageType,
                       {"Simple", platform::UIImage::ImageType::Simple},
                       {"Sliced", platform::UIImage::ImageType::Sliced},
                       {"Filled", platform::UIImage::ImageType::Filled})
PLATFORM_REGISTER_ENUM(platform::UIImage::FillMethod,
                       {"Horizontal", platform::UIImage::FillMethod::Horizontal},
                       {"Vertical", platform::UIImage::FillMethod::Vertical},
                       {"Radial360", platform::UIImage::FillMethod::Radial360})
