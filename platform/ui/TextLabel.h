#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/UIGraphic.h"

namespace platform {

/// A line (or wrapped lines) of text in the element's rect, drawn with the UI font. Not a
/// raycast target unless asked, so labels never steal clicks from what lies below.
class TextLabel final : public UIGraphic {
    PLATFORM_OBJECT(TextLabel, UIGraphic)

    /// Where the text block sits in the rect (vertical, then horizontal).
    enum class Alignment : int32_t {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    /// The text, UTF-8; '\n' breaks lines. No rich-text tags.
    std::string text;
    /// Glyph height in canvas units.
    float fontSize = 48.0f;
    /// Placement of the text block inside the rect.
    Alignment alignment = Alignment::MiddleCenter;
    /// Draws with the bold face.
    bool bold = false;
    /// Breaks lines at spaces to fit the rect width; otherwise lines overflow it.
    bool wrap = true;

    /// Horizontal placement of the alignment: 0 left, 0.5 centre, 1 right.
    float HorizontalAnchor() const;
    /// Vertical placement of the alignment: 0 bottom, 0.5 middle, 1 top.
    float VerticalAnchor() const;
    /// fontSize in screen pixels through the canvas scale and the element's own scale.
    float PixelFontSize() const;

    /// Black text, not a raycast target.
    TextLabel();
};

}  // namespace platform
