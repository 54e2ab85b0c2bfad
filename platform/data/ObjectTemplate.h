#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Asset.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

/// A stored scene-object hierarchy copied into scenes at run time. The prototype is
/// detached: it is in no scene and never runs hooks.
class ObjectTemplate final : public Asset {
    PLATFORM_OBJECT(ObjectTemplate, Asset)

    ObjectTemplate();
    /// Destroys the prototype; copies already made stay.
    ~ObjectTemplate() override;

    /// The root of the stored hierarchy; null until one is set.
    const SceneObject* Prototype() const { return prototype_.get(); }
    /// The root of the stored hierarchy, to change what later copies get.
    SceneObject* Prototype() { return prototype_.get(); }
    /// Takes a detached hierarchy as the prototype, with the ids its file gave objects
    /// and components (for overrides of objects inside instances).
    void SetPrototype(std::unique_ptr<SceneObject> root,
                      std::unordered_map<std::string, ObjectId> ids = {});
    /// The prototype object or component the template's file called `id`, or null.
    Object* FindById(std::string_view id) const;

    /// A copy in the active scene (or under `parent`, keeping the template's local pose),
    /// named after the prototype plus "(Clone)". Creation hooks run before this returns.
    /// Null (and an error) when there is no prototype.
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;
    /// As above, placed at a world position and rotation.
    SceneObject* Instantiate(const Vector3& position, const Quaternion& rotation,
                             SceneObject* parent = nullptr) const;

private:
    std::unique_ptr<SceneObject> prototype_;
    std::unordered_map<std::string, ObjectId> ids_;
};

}  // namespace platform
