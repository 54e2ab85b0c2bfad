/*
 * Reads and writes single fields of a live object through their reflected type and address. Each
 * call looks at the field's kind first and refuses the kinds it does not handle, which is what
 * makes the casts of the raw address valid. Writers bring the value into the permitted range
 * before storing it, so callers may pass on raw input.
 */
#include "app/crewrun/FieldEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace crewrun {

using platform::FieldInfo;
using platform::FieldKind;

// Enum is left out although Number reads it: enum fields are shown but not edited.
bool FieldEdit::Editable(const FieldInfo& field) {
    const FieldKind k = field.type->kind;
    return k == FieldKind::Int || k == FieldKind::Float || k == FieldKind::Color;
}

std::optional<double> FieldEdit::Number(platform::Object& object, const FieldInfo& field) {
    void* at = platform::FieldAddress(object, field);
    switch (field.type->kind) {
        case FieldKind::Int:
        case FieldKind::Enum:
            return double(field.type->getInt(at));
        case FieldKind::Float:
            return double(*static_cast<const float*>(at));
        default:
            return std::nullopt;
    }
}

bool FieldEdit::SetNumber(platform::Object& object, const FieldInfo& field, double value) {
    // Must come before the clamp, which would let NaN through.
    if (!std::isfinite(value)) return false;
    const FieldKind k = field.type->kind;
    if (k != FieldKind::Int && k != FieldKind::Float) return false;
    if (field.range) {
        const platform::FieldRange& r = *field.range;
        // Worked example for an excluded minimum of 0: an Int field starts at floor(0) + 1 = 1, a
        // Float field at the smallest float above 0. With 2.5 excluded, an Int field starts at 3.
        double low = r.min;
        // "Above min": the smallest step above it a field of this kind can hold.
        if (r.minExcluded)
            low = k == FieldKind::Int
                      ? std::floor(r.min) + 1
                      : std::nextafter(float(r.min), std::numeric_limits<float>::infinity());
        value = std::clamp(value, low, r.max);
    }
    void* at = platform::FieldAddress(object, field);
    if (k == FieldKind::Int) {
        // Just under the largest int64_t, about 9.22e18, so the rounding below cannot overflow.
        // Halves round away from zero: 2.5 is stored as 3.
        const double limit = 9.2e18;
        field.type->setInt(at, int64_t(std::llround(std::clamp(value, -limit, limit))));
    } else {
        *static_cast<float*>(at) = float(value);
    }
    return true;
}

std::optional<platform::Color> FieldEdit::GetColor(platform::Object& object,
                                                   const FieldInfo& field) {
    if (field.type->kind != FieldKind::Color) return std::nullopt;
    return *static_cast<const platform::Color*>(platform::FieldAddress(object, field));
}

bool FieldEdit::SetColor(platform::Object& object, const FieldInfo& field, platform::Color value) {
    if (field.type->kind != FieldKind::Color) return false;
    // Channels may go above 1 (bright, emissive colours); alpha is a fraction.
    const auto channel = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; };
    // Alpha that is not finite becomes 1, fully opaque, while a colour channel that is not finite
    // becomes 0.
    const float alpha = std::isfinite(value.a) ? std::clamp(value.a, 0.0f, 1.0f) : 1.0f;
    *static_cast<platform::Color*>(platform::FieldAddress(object, field)) = {
        channel(value.r), channel(value.g), channel(value.b), alpha};
    return true;
}

}  // namespace crewrun
