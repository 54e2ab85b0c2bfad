#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/core/Assert.h"
#include "platform/core/Object.h"

namespace platform {

/// Weak, generation-checked handle to an engine object. Counts as none once the object is
/// destroyed; a reused slot never resolves to the newcomer. Eight bytes, cheap to copy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}
    Ref(T& object) : id_(object.Id()) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.Id()) {}

    /// Checked conversion from any object: none when `object` is not a T.
    static Ref FromObject(Object* object) { return Ref(dynamic_cast<T*>(object)); }
    /// Checked conversion from an id: none when dead or not a T.
    static Ref FromId(ObjectId id) { return FromObject(Object::Resolve(id)); }

    /// The object, or null when none or destroyed.
    T* Get() const {
        Object* o = Object::Resolve(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    /// Dereferencing a dead handle is a programming error.
    T* operator->() const {
        T* p = Get();
        PLATFORM_ASSERT(p != nullptr, "dereferenced a Ref whose object is gone");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Object::Resolve(id_) != nullptr; }
    bool IsAlive() const { return Object::Resolve(id_) != nullptr; }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.Id() == b.Id();
    }
    /// Equal to null when none or destroyed, matching how callers test references.
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    ObjectId id_;
};

}  // namespace platform

template <class T>
struct std::hash<platform::Ref<T>> {
    size_t operator()(const platform::Ref<T>& r) const noexcept {
        return (size_t(r.Id().index) << 32) ^ r.Id().generation;
    }
};
