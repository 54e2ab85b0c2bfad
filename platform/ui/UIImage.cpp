/*
 * Keeps an image's fill settings within the ranges drawing expects. Code sets the amount through a
 * setter that clamps it, while reflection is bound to the raw field, so loaded data can hold
 * anything. OnCreate therefore repairs the stored values, and the getter guards its result on its
 * own.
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
    // NaN is handled apart because clamping by comparisons cannot be relied on to remove it.
    return std::isnan(fillAmount_) ? 0.0f : Math::Clamp01(fillAmount_);
}

void UIImage::FillAmount(float value) {
    if (std::isnan(value)) {
        // The message reports the getter's value, the amount that stays in effect.
        Console::Error("UIImage on '" + Owner().Name() + "': fill amount NaN refused; keeping " +
                       std::to_string(FillAmount()));
        return;
    }
    fillAmount_ = Math::Clamp01(value);
}

void UIImage::OnCreate() {
    const std::string where = "UIImage on '" + Owner().Name() + "': ";
    // Negated so that NaN, which fails both comparisons, enters the repair as well.
    if (!(fillAmount_ >= 0.0f && fillAmount_ <= 1.0f)) {
        Console::Error(where + "fillAmount " + std::to_string(fillAmount_) +
                       " is outside 0..1; clamped to " + std::to_string(FillAmount()));
        // Stored after the message, which still needs the raw value: 1.5 becomes 1, -0.2 and NaN
        // become 0.
        fillAmount_ = FillAmount();
    }
    // The valid origins depend on the method: 2 is the top for Radial360, but out of range for
    // Horizontal, where it falls back to 0.
    const int32_t maxOrigin = fillMethod == FillMethod::Radial360 ? 3 : 1;
    if (fillOrigin < 0 || fillOrigin > maxOrigin) {
        Console::Error(where + "fillOrigin " + std::to_string(fillOrigin) + " is outside 0.." +
                       std::to_string(maxOrigin) + "; using 0");
        fillOrigin = 0;
    }
}

void UIImage::Reflect(Reflector<UIImage>& r) {
    r.Field("sprite", &UIImage::sprite)
        .Field("type", &UIImage::type)
        .Field("fillMethod", &UIImage::fillMethod)
        .Field("fillOrigin", &UIImage::fillOrigin)
        .Field("fillClockwise", &UIImage::fillClockwise)
        .Field("fillAmount", &UIImage::fillAmount_)
        .Field("preserveAspect", &UIImage::preserveAspect);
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
