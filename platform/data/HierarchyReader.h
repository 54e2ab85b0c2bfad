#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Clone.h"
#include "platform/core/SceneObject.h"
#include "platform/data/FileReport.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"
#include "platform/data/ValueReader.h"

namespace platform {

class ObjectTemplate;

/// Builds detached object hierarchies from a scene's or template's object entries (loader
/// internals). First every object and component is made, so references may point forward;
/// then ReadFields fills component fields, overrides and wired events.
class HierarchyReader {
public:
    explicit HierarchyReader(LoadContext& ctx) : ctx_(ctx), report_(ctx) {}

    /// A detached object (with its children) from the entry at `path`.
    std::unique_ptr<SceneObject> ReadObject(const Json& entry, const std::string& path);
    /// Second pass over everything ReadObject made.
    void ReadFields();
    /// The load-time checks of everything the file made or set; `roots` of a scene file
    /// also get the scene checks.
    void Check(std::span<SceneObject* const> sceneRoots = {});
    /// The ids of the file, as handles.
    std::unordered_map<std::string, ObjectId> IdMap() const;

private:
    struct Deferred {
        Object* target;
        const Json* fields;
        std::string path;
    };

    void Register(const Json& entry, const std::string& path, Object& object);
    /// Notes the ids of an entry that could not be made, so references to them say nothing
    /// more than the entry's own error.
    void LoseIds(const Json& entry);
    std::unique_ptr<SceneObject> MakeInstance(const Json& entry, const std::string& path,
                                              RefRemap& remap, const ObjectTemplate*& tmpl);
    void ReadTransform(SceneObject& object, const Json& value, const std::string& path);
    void ReadLayer(SceneObject& object, const Json& value, const std::string& path);
    void ReadComponents(SceneObject& object, const Json& list, const std::string& path);
    void ReadOverrides(SceneObject& instance, const ObjectTemplate& tmpl, const RefRemap& remap,
                       const Json& list, const std::string& path);

    LoadContext& ctx_;
    IdTable ids_;
    std::vector<Deferred> deferred_;
    FileReport report_;
};

}  // namespace platform
