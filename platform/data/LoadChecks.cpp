/*
 * Keeps one process-wide list of load-time checks and runs those that apply, in the order they
 * were added. A check registered for a base type also runs on objects of derived types, and scene
 * checks get all roots at once.
 */
#include "platform/data/LoadChecks.h"

#include <charconv>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace platform {
namespace {

struct Registry {
    std::vector<std::pair<const TypeInfo*, LoadChecks::ObjectCheck>> objects;
    std::vector<LoadChecks::SceneCheck> scenes;
};

// Built on first use, so a file that registers its checks during static initialization finds the
// lists ready, whatever order files initialize in.
Registry& Checks() {
    static Registry r;
    return r;
}

}  // namespace

std::string DataNumber(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool LoadChecks::Add(const TypeInfo& type, ObjectCheck check) {
    Checks().objects.emplace_back(&type, check);
    return true;
}

bool LoadChecks::AddSceneCheck(SceneCheck check) {
    Checks().scenes.push_back(check);
    return true;
}

void LoadChecks::RunObject(const Object& object, LoadReport& report) {
    for (const auto& [type, check] : Checks().objects) {
        if (object.Type().IsA(*type)) check(object, report);
    }
}

void LoadChecks::RunScene(std::span<SceneObject* const> roots, LoadReport& report) {
    for (SceneCheck check : Checks().scenes)
        check(roots, report);
}

}  // namespace platform
