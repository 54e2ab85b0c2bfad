#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

/// Writes hierarchies and assets back to the data file format, so that loading the text
/// again gives the same objects and field values. References inside the written hierarchy
/// become "#id" (ids are made up for referenced objects only), loaded assets and template
/// hierarchies become their paths; a reference to anything else cannot be written: it is
/// written as null with a warning. Template instances are written out in full.
class SceneWriter {
public:
    /// A scene file: {"name", "objects"} with the scene's root objects.
    static std::string SceneText(const Scene& scene);
    /// A scene file holding `roots` (with their children) under the scene name `name`.
    static std::string ObjectsText(std::string_view name,
                                   const std::vector<const SceneObject*>& roots);
    /// A template file holding `root` and its children.
    static std::string TemplateText(const SceneObject& root);
    /// A settings asset file: {"type", "fields"}.
    static std::string AssetText(const Asset& asset);
    /// The "fields" object data would give `object` (every reflected field, as written).
    static std::string FieldsText(const Object& object);
    /// The same for a plain reflected struct's `value` (of `type`).
    static std::string StructFieldsText(const TypeInfo& type, const void* value);
    /// Writes `text` to `file` through a temporary file and a rename, so a failed write
    /// leaves any older file whole. False, with an error logged, on failure.
    static bool WriteFile(const std::string& file, const std::string& text);
};

}  // namespace platform
