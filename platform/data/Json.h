#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// Parsed documents use the map-backed form: the insertion-ordered one searches linearly on
// every insert, which a hostile file with wide objects turns into minutes of parsing.
using Json = nlohmann::json;
// Written documents keep their members in the order the writer puts them.
using OrderedJson = nlohmann::ordered_json;

}  // namespace platform
