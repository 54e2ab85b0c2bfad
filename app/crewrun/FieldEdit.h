#pragma once

#include <optional>

#include "platform/core/Reflection.h"

namespace crewrun {

/// Reading and writing a live object's reflected fields for the inspector, through the
/// reflection table only: numbers (int, float, enum values) and colours.
class FieldEdit {
public:
    /// Whether the inspector edits this field (else it only shows it).
    static bool Editable(const platform::FieldInfo& field);
    /// The number in an Int, Enum or Float field; empty for other kinds.
    static std::optional<double> Number(platform::Object& object, const platform::FieldInfo& field);
    /// Sets an Int or Float field, kept inside the field's range (what data may set); ints
    /// are rounded. False for other kinds or a value that is not finite.
    static bool SetNumber(platform::Object& object, const platform::FieldInfo& field, double value);
    /// The colour of a Color field; empty for other kinds.
    static std::optional<platform::Color> GetColor(platform::Object& object,
                                                   const platform::FieldInfo& field);
    /// Sets a Color field: channels at least 0, alpha 0..1. False for other kinds.
    static bool SetColor(platform::Object& object, const platform::FieldInfo& field,
                         platform::Color value);
};

}  // namespace crewrun
