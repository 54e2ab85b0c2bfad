#pragma once

#include <string>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

/// The shortest text that reads back as the same number: "0.1", "-2", "1e+20", "inf", "nan".
std::string ToText(float value);
std::string ToText(double value);
/// "(x, y)" with each component as above.
std::string ToText(const Vector2& v);
/// "(x, y, z)" with each component as above.
std::string ToText(const Vector3& v);

}  // namespace platform
