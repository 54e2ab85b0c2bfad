#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

class Object;
class SceneObject;
struct TypeInfo;

/// Where a load-time check says what it found, pointing at the entry of the file that made
/// or set the object. An error stops the load like any other bad data (nothing loads); a
/// warning is logged with the file and JSON path and the load goes on.
class LoadReport {
public:
    /// `field`: one of the object's fields, or a path below it ("colors/1/name"); the
    /// message then points there when the file sets it, else at the object's entry.
    virtual void Error(const Object& at, std::string_view field, std::string what) = 0;
    virtual void Warning(const Object& at, std::string_view field, std::string what) = 0;

protected:
    ~LoadReport() = default;
};

/// Checks that data can work, run while loading instead of failing silently on the first
/// frame. Each layer registers the checks of its own types at start-up:
///   const bool kChecks = LoadChecks::Add(PhysicsBody::StaticType(), &CheckBody);
/// `value` as data files write it, shortest form that reads back the same ("255", "0.6").
std::string DataNumber(float value);

class LoadChecks {
public:
    LoadChecks() = delete;

    /// Runs on every object of `type` (or derived) a file makes or sets fields of (settings
    /// assets included), once all its fields are read.
    using ObjectCheck = void (*)(const Object& object, LoadReport& report);
    static bool Add(const TypeInfo& type, ObjectCheck check);
    /// Runs on the roots of every scene file once it is read; templates are left out, as
    /// they only make sense inside the scene that places them.
    using SceneCheck = void (*)(std::span<SceneObject* const> roots, LoadReport& report);
    static bool AddSceneCheck(SceneCheck check);

    /// Runs the object checks that apply to `object`.
    static void RunObject(const Object& object, LoadReport& report);
    /// Runs every scene check.
    static void RunScene(std::span<SceneObject* const> roots, LoadReport& report);
};

}  // namespace platform
