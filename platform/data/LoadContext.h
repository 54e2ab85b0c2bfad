#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/data/AssetCache.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace platform {

class LoadContext;

// Inside the loader a failure unwinds to the nearest point that can read on past it (the
// next field, component or object), or to the public entry point, which returns it as a
// value; it never leaves the data layer.
struct DataFailure {
    DataError error;
    /// Set once the file that named the failing one has been added to the message.
    bool referred = false;
    /// The file that stopped reading altogether: no recovery inside it.
    const LoadContext* stopping = nullptr;
    /// Follows from an error already reported (a template that failed to load, an object
    /// entry lost with it): abandons the value without a line of its own.
    bool consequence = false;
};

/// The file being read: where errors point and where the assets it needs come from.
class LoadContext {
public:
    LoadContext(AssetCache& cache, std::string file) : cache_(cache), file_(std::move(file)) {}

    AssetCache& Cache() const { return cache_; }
    const std::string& File() const { return file_; }

    /// Abandons the value being read with an error at `jsonPath` of this file; reading goes
    /// on at the next recovery point.
    [[noreturn]] void Fail(const std::string& jsonPath, std::string what) const {
        throw DataFailure{DataError{file_, jsonPath, std::move(what)}};
    }
    /// Abandons the value because of an error reported elsewhere; `what` is only shown if
    /// nothing else was (it should not happen).
    [[noreturn]] void FailAsConsequence(const std::string& jsonPath, std::string what) const {
        throw DataFailure{DataError{file_, jsonPath, std::move(what)}, false, nullptr, true};
    }
    /// Stops reading this file at once (a limit was passed: reading on would cost more).
    [[noreturn]] void Stop(const std::string& jsonPath, std::string what) const;
    /// Notes an error and reads on; the file stops at the limit of errors.
    void Record(const std::string& jsonPath, std::string what) const;
    /// Runs `read`; an error inside is noted and reading goes on after it.
    template <class Read>
    void Recover(Read&& read) const {
        try {
            read();
        } catch (DataFailure& failure) {
            if (failure.stopping == this) throw;
            if (!failure.consequence) Keep(std::move(failure.error));
        }
    }
    /// Logs "file: /json/path: what" as a warning; the load goes on.
    void Warn(const std::string& jsonPath, const std::string& what) const;
    /// Fails with every error noted so far, if there is one.
    void Finish() const;
    /// The asset at `path`, which this file names at `jsonPath`, read now if needed.
    /// `prototype`: the caller copies or points into a template's hierarchy, so the
    /// template must be complete (a template containing itself is an error).
    Asset& Need(std::string_view path, const std::string& jsonPath, bool prototype) const;
    /// Counts scene objects made for this file, failing past the limit.
    void CountObjects(size_t n, const std::string& jsonPath);

    /// Fails when `object` is not a JSON object.
    void RequireObject(const Json& value, const std::string& jsonPath, std::string_view what) const;
    /// Notes an error for each key of `object` outside `allowed` and reads on.
    void CheckKeys(const Json& object, const std::string& jsonPath,
                   std::initializer_list<std::string_view> allowed) const;
    /// The string at `key`, failing when it is there but not a string.
    const std::string* OptionalString(const Json& object, const char* key,
                                      const std::string& jsonPath) const;

private:
    void Keep(DataError error) const;
    [[noreturn]] void ThrowAll() const;

    AssetCache& cache_;
    std::string file_;
    size_t objects_ = 0;
    // Errors found so far, read on past: the file fails with all of them at the end.
    mutable std::vector<DataError> errors_;
    mutable bool full_ = false;
};

/// JSON pointer of a member or element below `path`.
std::string JsonChild(const std::string& path, std::string_view key);
std::string JsonChild(const std::string& path, size_t index);
/// A short description of a value for error messages: `a string "fast"`, `an array`.
std::string DescribeJson(const Json& value);

}  // namespace platform
