#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct TypeInfo;
template <class T>
class Reflector;
class Object;
namespace detail {
template <class T>
struct TypeBuilder;
struct ObjectTableSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
}  // namespace detail

/// Identity of an engine object: a slot index plus the generation the slot had when the
/// object took it. Index 0 is never used, so a default id means "none".
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool IsNone() const { return index == 0; }
    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

/// Base of everything the engine can address by handle: scene objects, components, assets.
/// Registers itself in the process-wide object table on construction and leaves it on
/// destruction, which invalidates every handle to it.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The handle identity; stays the same for the object's whole life.
    ObjectId Id() const { return id_; }
    /// Where the object stands in the order of creation, process-wide; never reused. Order
    /// by this, not by the id: ids reuse freed slots, so their order depends on everything
    /// made and destroyed before, and a scene would play differently after another.
    uint64_t Serial() const { return serial_; }
    const std::string& Name() const { return name_; }
    void Name(std::string value) { name_ = std::move(value); }

    /// The reflected type of the most derived class.
    virtual const TypeInfo& Type() const = 0;
    static const TypeInfo& StaticType();
    static void Reflect(Reflector<Object>& r);

    /// Handles to `old` lead to this object from now on, and handles to this one to `old`
    /// (an asset read again in place keeps every reference to it).
    void TakeHandlesOf(Object& old);

    /// The live object behind an id, or null when it has been destroyed.
    static Object* Resolve(ObjectId id) {
        if (id.index >= slotCount_) return nullptr;
        const detail::ObjectTableSlot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    /// Number of live objects (for leak checks in tests).
    static size_t LiveCount();
    /// Calls fn(Object&) for every live object in slot order; fn must not create or destroy
    /// objects.
    template <class Fn>
    static void ForEachLive(Fn&& fn);

    /// The first live object of type T in slot order (assets included), or null.
    template <class T>
    static T* FindFirstOfType();
    /// Every live object of type T (assets, scene objects and components alike).
    template <class T, class Out>
    static void FindAllOfType(Out& out);

    /// True once destruction was requested (deferred) or is under way.
    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    // Mirrors of the process-wide object table, so resolving a handle is inline.
    static inline const detail::ObjectTableSlot* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;

    template <class>
    friend struct detail::TypeBuilder;
    friend class Engine;
    friend class SceneObject;
    friend class Component;
    static size_t SlotCount();
    static Object* SlotObject(size_t index);

    ObjectId id_;
    uint64_t serial_ = 0;
    std::string name_;

protected:
    bool destroyRequested_ = false;
};

template <class Fn>
void Object::ForEachLive(Fn&& fn) {
    const size_t n = SlotCount();
    for (size_t i = 1; i < n; ++i) {
        if (Object* o = SlotObject(i)) fn(*o);
    }
}

template <class T>
T* Object::FindFirstOfType() {
    const size_t n = SlotCount();
    for (size_t i = 1; i < n; ++i) {
        if (auto* t = dynamic_cast<T*>(SlotObject(i))) return t;
    }
    return nullptr;
}

template <class T, class Out>
void Object::FindAllOfType(Out& out) {
    ForEachLive([&](Object& o) {
        if (auto* t = dynamic_cast<T*>(&o)) out.push_back(t);
    });
}

}  // namespace platform
