#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace crewrun {

/// JSON Schemas (draft-07) of the three kinds of data file, built from the reflection
/// tables, so an editor can complete type and field names and check values (kinds, enum
/// names, registered ranges) as the loader reads them. Each schema is self-contained.
struct TypeSchemas {
    nlohmann::ordered_json scene;
    nlohmann::ordered_json objectTemplate;
    nlohmann::ordered_json settings;

    static TypeSchemas Build();
    /// Writes scene.schema.json, template.schema.json and settings.schema.json into `dir`
    /// (made if missing); false with `error` naming the file that could not be written.
    bool Write(const std::string& dir, std::string& error) const;
};

}  // namespace crewrun
