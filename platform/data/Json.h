#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// Ordered, so errors and saved files follow the order of the file.
using Json = nlohmann::ordered_json;

}  // namespace platform
