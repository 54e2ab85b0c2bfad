#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace platform {

class Scene;
class Transform;

namespace detail {
// T declares its own reflected type, so the type's base chain answers "is it a T" without
// the name compares of dynamic_cast.
template <class T>
concept OwnReflectedType = requires {
    { &T::Type } -> std::same_as<const TypeInfo& (T::*)() const>;
};

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (OwnReflectedType<T>)
        return c->Type().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

/// A node of a scene: name, tag, layer, active flag, a transform, ordered children and
/// components. Owned by its parent (or by its scene when it is a root). An object in no scene
/// (a template's prototype) never runs hooks.
class SceneObject final : public Object {
    PLATFORM_OBJECT(SceneObject, Object)

    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    /// A new active root object in the active scene of the running engine (or under `parent`).
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);

    const std::string& Tag() const { return tag_; }
    void Tag(std::string value) { tag_ = std::move(value); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int32_t Layer() const { return layer_; }
    /// Layers run 0..31; anything else logs an error and keeps the old layer.
    void Layer(int32_t value);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs OnCreate/OnEnable of the components that turn on, parents first;
    /// deactivating runs OnDisable and ends the sequences of every component below.
    void SetActive(bool value);

    Transform& GetTransform() const { return *transform_; }
    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t index) const { return *children_[index]; }
    /// Moves this object under `parent` (null: a root of its scene) as the last child.
    /// With `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    SceneObject& Root();
    /// The scene this object lives in, or null for a detached prototype.
    Scene* GetScene() const { return scene_; }

    /// Attaches a new component; when the object is active its OnCreate and OnEnable run now.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(*AddComponent(T::StaticType()));
    }
    /// Attaches a component of a reflected type; null (and an error) for abstract types.
    Component* AddComponent(const TypeInfo& type);

    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t index) const { return *components_[index]; }
    /// The first component that is a T (by C++ type: works for interfaces too).
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    /// The first component of a reflected type (or derived).
    Component* FindComponent(const TypeInfo& type) const;
    /// This object, then its ancestors; inactive objects only with `includeInactive`.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// This object, then its descendants depth-first; inactive ones only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

private:
    friend class Engine;
    friend class Component;
    friend class Scene;
    friend class Transform;
    friend struct Cloner;

    // What GetComponent<T> found, per T asked for: an object of many components would
    // otherwise be searched again each time one of them asks after a sibling.
    struct Lookup {
        const std::type_info* type;
        void* (*match)(Component&);  // the component as a T, or null
        void* first;                 // the first match, or null
    };
    static constexpr size_t kMaxLookups = 8;
    void NoteAdded(Component& c);
    void ForgetLookups() { lookups_.clear(); }

    void RefreshActive();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> DetachSelf();
    void AttachTo(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> self);

    std::string tag_ = "Untagged";
    int32_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    std::vector<std::unique_ptr<SceneObject>> children_;
    mutable std::vector<Lookup> lookups_;
};

template <class T>
T* SceneObject::GetComponent() const {
    // One type_info object per type in a single program; a miss only costs a second entry.
    for (const Lookup& l : lookups_) {
        if (l.type == &typeid(T)) return static_cast<T*>(l.first);
    }
    T* found = nullptr;
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) {
            found = t;
            break;
        }
    }
    if (lookups_.size() < kMaxLookups) {
        lookups_.push_back(
            {&typeid(T),
             [](Component& c) -> void* { return static_cast<void*>(detail::ComponentAs<T>(&c)); },
             static_cast<void*>(found)});
    }
    return found;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (const auto& child : children_)
        child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace platform
