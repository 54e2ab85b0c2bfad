#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/data/Json.h"
#include "platform/data/LoadChecks.h"
#include "platform/data/LoadContext.h"

namespace platform {

/// The load-time checks' view of one file (loader internals): which entry made or set each
/// object, so what they report points at the file's own JSON.
class FileReport final : public LoadReport {
public:
    explicit FileReport(const LoadContext& ctx) : ctx_(ctx) {}

    /// `object` was made or set at `path`; its fields, if given, are `fields` at `fieldsPath`.
    void Note(const Object& object, std::string path, const Json* fields = nullptr,
              std::string fieldsPath = {});
    /// Runs the object checks on everything noted, in the order noted.
    void CheckObjects();
    /// The JSON path for `field` of `object` (the nearest noted entry for objects the file
    /// did not make itself, such as parts of a template copy).
    std::string PathOf(const Object& object, std::string_view field) const;

    void Error(const Object& at, std::string_view field, std::string what) override;
    void Warning(const Object& at, std::string_view field, std::string what) override;

private:
    struct Entry {
        std::string path;
        const Json* fields = nullptr;
        std::string fieldsPath;
        size_t order = 0;
    };

    const LoadContext& ctx_;
    std::unordered_map<const Object*, Entry> entries_;
};

}  // namespace platform
