/*
 * Owns a detached hierarchy and makes copies of it on request. SetPrototype must come first: until
 * then both Instantiate overloads log an error and return null.
 */
#include "platform/data/ObjectTemplate.h"

#include "platform/core/Clone.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

namespace platform {

ObjectTemplate::ObjectTemplate() = default;
ObjectTemplate::~ObjectTemplate() = default;

// Replaces hierarchy and ids together, since the ids refer to objects of that hierarchy; a
// previous prototype is destroyed here.
void ObjectTemplate::SetPrototype(std::unique_ptr<SceneObject> root,
                                  std::unordered_map<std::string, ObjectId> ids) {
    prototype_ = std::move(root);
    ids_ = std::move(ids);
}

Object* ObjectTemplate::FindById(std::string_view id) const {
    auto it = ids_.find(std::string(id));
    return it == ids_.end() ? nullptr : Object::Resolve(it->second);
}

SceneObject* ObjectTemplate::Instantiate(SceneObject* parent) const {
    if (!prototype_) {
        Console::Error("ObjectTemplate '" + AssetPath() + "' has no prototype to instantiate");
        return nullptr;
    }
    // The namespace is spelled out because the member functions of the same name hide the free
    // one.
    return &platform::Instantiate(*prototype_, parent);
}

SceneObject* ObjectTemplate::Instantiate(const Vector3& position, const Quaternion& rotation,
                                         SceneObject* parent) const {
    if (!prototype_) {
        Console::Error("ObjectTemplate '" + AssetPath() + "' has no prototype to instantiate");
        return nullptr;
    }
    return &platform::Instantiate(*prototype_, position, rotation, parent);
}

// No fields are reflected, so the stored hierarchy does not show up as one.
void ObjectTemplate::Reflect(Reflector<ObjectTemplate>&) {}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::ObjectTemplate)
