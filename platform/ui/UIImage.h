#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/UIGraphic.h"

namespace platform {

/// A sprite from the UI atlas stretched over the element's rect, optionally sliced (nine
/// patch) or partly filled. Sprite names come from the SpriteTable, tints from SpriteNames.
class UIImage final : public UIGraphic {
    PLATFORM_OBJECT(UIImage, UIGraphic)

    /// How the sprite covers the rect.
    enum class ImageType : int32_t { Simple, Sliced, Filled };
    /// The direction a Filled image grows in.
    enum class FillMethod : int32_t { Horizontal, Vertical, Radial360 };

    /// Atlas sprite name; empty draws a plain rectangle in `color`.
    std::string sprite;
    /// Simple stretches, Sliced keeps the sprite's borders, Filled shows FillAmount() of it.
    ImageType type = ImageType::Simple;
    /// How a Filled image reveals itself.
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where filling starts: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
    /// Radial360 0 bottom, 1 right, 2 top, 3 left.
    int32_t fillOrigin = 0;
    /// Direction of a radial fill.
    bool fillClockwise = true;
    /// Keeps the sprite's aspect ratio inside the rect (letterboxed, centred).
    bool preserveAspect = false;

    /// Fraction shown by a Filled image, 0..1.
    float FillAmount() const;
    /// Clamped to 0..1; a NaN is refused with an error and the old amount kept.
    void FillAmount(float value);

    /// White, unsliced, fully filled, no sprite.
    UIImage() = default;

protected:
    /// Reports and repairs out-of-range data values.
    void OnCreate() override;

private:
    friend class UIPainter;
    /// The painter's lookup of `sprite` (tint split off, atlas entry), redone only when the
    /// name or the atlas changes.
    struct SpriteLookup {
        std::string name;
        uint64_t atlas = 0;  // SpriteAtlas::Serial(); 0: not looked up
        const void* sprite = nullptr;
        Color tint;
    };

    float fillAmount_ = 1.0f;
    mutable SpriteLookup lookup_;
};

}  // namespace platform
