#pragma once

#include <string>

namespace platform {

class Object;

/// How messages name an object: its type's short name and the name data knows it by
/// ("CrewController 'Crew'" for a component on object Crew, "ColorSettings
/// 'settings/Colors'" for an asset).
std::string ObjectLabel(const Object& object);

}  // namespace platform
