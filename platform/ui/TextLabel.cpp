/*
 * Turns a label's alignment and font size into plain numbers: the alignment becomes two fractions
 * of the rect, the size in canvas units becomes screen pixels. Both anchors go through one index
 * helper, so they agree on what an out-of-range value means. The pixel size is measured from the
 * element's transform on each call, so it follows the current layout.
 */
#include "platform/ui/TextLabel.h"

#include <array>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform {

TextLabel::TextLabel() {
    color = Color::Black();
    raycastTarget = false;
}

namespace {

// Data may carry any number; an unknown alignment centres.
int32_t AlignmentIndex(TextLabel::Alignment a) {
    const auto v = static_cast<int32_t>(a);
    // Outside 0..8 the index becomes 4, MiddleCenter, which keeps the remainder and quotient taken
    // from it within 0..2.
    return v >= 0 && v <= 8 ? v : 4;
}

}  // namespace

float TextLabel::HorizontalAnchor() const {
    // The enum runs row by row in threes, so the remainder is the column: MiddleRight is 5, 5 % 3
    // = 2, anchor 1. Reordering the enumerators would break both anchors.
    switch (AlignmentIndex(alignment) % 3) {
        case 0:
            return 0.0f;
        case 1:
            return 0.5f;
        default:
            return 1.0f;
    }
}

float TextLabel::VerticalAnchor() const {
    // The quotient is the row, counted from the top while the anchor counts from the bottom:
    // LowerLeft is 6, 6 / 3 = 2, anchor 0.
    switch (AlignmentIndex(alignment) / 3) {
        case 0:
            return 1.0f;
        case 1:
            return 0.5f;
        default:
            return 0.0f;
    }
}

float TextLabel::PixelFontSize() const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return fontSize;
    const Rect local = rt->LocalRect();
    // Negated so that a NaN height also lands here instead of reaching the division.
    if (!(local.height > 0.0f)) {
        // No height to measure against: fall back to the transform's own vertical scale.
        const Vector3 a = rt->GetTransform().TransformPoint({0.0f, 0.0f, 0.0f});
        const Vector3 b = rt->GetTransform().TransformPoint({0.0f, 1.0f, 0.0f});
        return fontSize * (b - a).Magnitude();
    }
    std::array<Vector2, 4> corners;
    rt->ScreenCorners(corners);
    // Measuring the edge's length, not its y extent, keeps the size right when the element is
    // rotated. A local height of 100 covering 150 pixels turns size 48 into 72.
    return fontSize * (corners[1] - corners[0]).Magnitude() / local.height;
}

void TextLabel::Reflect(Reflector<TextLabel>& r) {
    r.Field("text", &TextLabel::text, "the text, UTF-8; '\\n' breaks lines. No rich-text tags")
        .Field("fontSize", &TextLabel::fontSize, "glyph height in canvas units", "canvas units")
        .Field("alignment", &TextLabel::alignment, "placement of the text block inside the rect")
        .Field("bold", &TextLabel::bold, "draws with the bold face")
        .Field("wrap", &TextLabel::wrap,
               "breaks lines at spaces to fit the rect width; otherwise lines overflow it");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::TextLabel)
PLATFORM_REGISTER_ENUM(platform::TextLabel::Alignment,
                       {"UpperLeft", platform::TextLabel::Alignment::UpperLeft},
                       {"UpperCenter", platform::TextLabel::Alignment::UpperCenter},
                       {"UpperRight", platform::TextLabel::Alignment::UpperRight},
                       {"MiddleLeft", platform::TextLabel::Alignment::MiddleLeft},
                       {"MiddleCenter", platform::TextLabel::Alignment::MiddleCenter},
                       {"MiddleRight", platform::TextLabel::Alignment::MiddleRight},
                       {"LowerLeft", platform::TextLabel::Alignment::LowerLeft},
                       {"LowerCenter", platform::TextLabel::Alignment::LowerCenter},
                       {"LowerRight", platform::TextLabel::Alignment::LowerRight})
