#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Reflection.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"

namespace platform {

/// Ids a file gave its objects and components ("crew" for "#crew").
using IdTable = std::unordered_map<std::string, Object*>;

/// Fills reflected values from JSON, driven only by the reflection tables (loader internals).
class ValueReader {
public:
    /// `ids`: the objects "#id" references may name; null where there are none (settings
    /// assets), which makes such references an error.
    ValueReader(const LoadContext& ctx, const IdTable* ids) : ctx_(ctx), ids_(ids) {}

    /// Sets the fields of `target` named by the members of `fields` (a JSON object).
    void ReadFields(Object& target, const Json& fields, const std::string& path) const;
    /// Sets one value of reflected type `type` at `dst`.
    void ReadValue(const FieldType& type, void* dst, const Json& value,
                   const std::string& path) const;

private:
    void ReadStruct(const TypeInfo& type, void* dst, const Json& value,
                    const std::string& path) const;
    void ReadList(const FieldType& type, void* dst, const Json& value,
                  const std::string& path) const;
    void ReadEnum(const FieldType& type, void* dst, const Json& value,
                  const std::string& path) const;
    void ReadRef(const FieldType& type, void* dst, const Json& value,
                 const std::string& path) const;
    void ReadWiredEvent(void* dst, const Json& value, const std::string& path) const;
    float ReadFloat(const Json& value, const std::string& path) const;
    void ReadFloats(const Json& value, const std::string& path, std::string_view expected,
                    const char* const* names, size_t minCount, size_t maxCount, float* out) const;
    void WarnAboveOne(const float* rgba, const std::string& path) const;
    Object& Local(std::string_view id, const std::string& path) const;
    Object& ResolveText(const std::string& text, const TypeInfo& refType,
                        const std::string& path) const;

    const LoadContext& ctx_;
    const IdTable* ids_;
};

}  // namespace platform
