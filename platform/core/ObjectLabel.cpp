/*
 * Joins an object's short type name with a quoted name picked by kind: the owner's for a
 * component, the path for an asset, otherwise its own.
 */
#include "platform/core/ObjectLabel.h"

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace platform {

std::string ObjectLabel(const Object& object) {
    std::string out = object.Type().shortName;
    const std::string* name = &object.Name();
    if (auto* c = dynamic_cast<const Component*>(&object)) {
        name = &c->Owner().Name();
    } else if (auto* a = dynamic_cast<const Asset*>(&object)) {
        name = &a->AssetPath();
    }
    // An empty name leaves the type alone, without quotes.
    if (!name->empty()) out.append(" '").append(*name).append("'");
    return out;
}

}  // namespace platform
