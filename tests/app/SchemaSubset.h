#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace crewtest {

/// Checks a document against a JSON Schema using only what `crewrun types --schema` emits:
/// $ref to "#/definitions/...", type, enum, const, properties, required,
/// additionalProperties (false), items, minItems, maxItems, minimum, maximum,
/// exclusiveMinimum, pattern, anyOf, allOf, if/then and not. Each problem is one line,
/// "/json/pointer: what".
std::vector<std::string> SchemaErrors(const nlohmann::ordered_json& schema,
                                      const nlohmann::ordered_json& document);

}  // namespace crewtest
