#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace platform {

// " (did you mean '...'?)" for names data got wrong, or empty when nothing is close.

/// A type of `category` (any category for Object): qualified names for a qualified
/// `given`, short names (when unique) otherwise.
std::string TypeHint(std::string_view given, TypeCategory category);
/// A field of `type` or its bases.
std::string FieldHint(const TypeInfo& type, std::string_view given);
/// A method of `type` or its bases.
std::string MethodHint(const TypeInfo& type, std::string_view given);
/// One of `names`.
std::string ListHint(std::string_view given, std::initializer_list<std::string_view> names);

}  // namespace platform
