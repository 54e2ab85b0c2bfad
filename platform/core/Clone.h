#pragma once

#include <unordered_map>

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

/// Old object id -> its copy, for references that point inside a copied hierarchy.
using RefRemap = std::unordered_map<uint64_t, Object*>;
inline uint64_t RemapKey(ObjectId id) {
    return (uint64_t(id.index) << 32) | id.generation;
}

/// Copies one reflected value of type `type`; references found in `remap` are redirected.
void CopyFieldValue(const FieldType& type, void* dst, const void* src, const RefRemap* remap);
/// Copies every reflected field (inherited ones too) of `src` onto `dst`, which must be of
/// the same type.
void CopyFields(Object& dst, const Object& src, const RefRemap* remap = nullptr);
/// Copies only the fields declared by the exact type of `src` (inherited ones excluded).
/// False when the two objects are not of exactly the same type.
bool CopyOwnFields(Object& dst, const Object& src);

/// Copies `original` with its children and components into the active scene (or under
/// `parent`). Component fields are copied through reflection; references to objects and
/// components inside the copied hierarchy are redirected to the copies. The copy is named
/// after the original plus "(Clone)". Without a parent it takes the original's world pose;
/// under a parent it keeps the original's local pose unless `worldPositionStays`.
/// Creation hooks run before this returns when the copy is active.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                         bool worldPositionStays = false);
/// As above, placed at a world position and rotation.
SceneObject& Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, SceneObject* parent = nullptr);
/// Copies the hierarchy of `original`'s object and returns the copy's matching component.
template <class T>
T& Instantiate(const T& original, SceneObject* parent = nullptr) {
    const SceneObject& source = original.Owner();
    SceneObject& copy = Instantiate(source, parent);
    for (size_t i = 0; i < source.ComponentCount(); ++i) {
        if (&source.ComponentAt(i) == &original) return static_cast<T&>(copy.ComponentAt(i));
    }
    return *copy.GetComponent<T>();
}

struct Cloner {
    static std::unique_ptr<SceneObject> CloneTree(
        const SceneObject& src, RefRemap& remap,
        std::vector<std::pair<Component*, const Component*>>& pairs);
    static SceneObject& Place(std::unique_ptr<SceneObject> copy, SceneObject* parent);
    static SceneObject& PlaceAt(std::unique_ptr<SceneObject> copy, SceneObject* parent,
                                const Vector3& position, const Quaternion& rotation);
};

}  // namespace platform
