#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/MethodArg.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/WiredEvent.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

// One table per type describes its fields and methods. It serves data files, copying a
// component onto another, cloning with reference remapping, wired events, delayed calls by
// name and the inspector. Nothing else lists fields by hand.

namespace platform {

class Component;
class SceneObject;
class Asset;
struct TypeInfo;
template <class T>
class Reflector;

enum class FieldKind : int32_t {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    Enum,
    List,
    Struct,
    ObjectRef,
    WiredEvent,
};

/// Names of an enumeration's values as data files spell them.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;

    const char* NameOf(int64_t value) const;
    bool ValueOf(std::string_view valueName, int64_t& out) const;
};

/// How to handle a value of one C++ type stored in a field.
struct FieldType {
    FieldKind kind{};
    const char* cppName = "";
    void (*copy)(void* dst, const void* src) = nullptr;
    bool (*equal)(const void* a, const void* b) = nullptr;
    // Int and Enum, whatever their width.
    int64_t (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, int64_t) = nullptr;
    const EnumInfo* (*enumInfo)() = nullptr;
    // List: std::vector<E> (growable) or std::array<E, N> (fixedCount N).
    const FieldType* (*element)() = nullptr;
    size_t (*count)(const void*) = nullptr;
    bool (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    size_t fixedCount = 0;
    // Struct.
    const TypeInfo* (*structType)() = nullptr;
    // ObjectRef: Ref<T>; refType is T.
    const TypeInfo* (*refType)() = nullptr;
    ObjectId (*getRef)(const void*) = nullptr;
    void (*setRef)(void*, ObjectId) = nullptr;
};

/// Values a number field may hold for the game to work; checked when data sets the field.
struct FieldRange {
    double min = 0.0;
    double max = 0.0;
    bool minExcluded = false;  // "above min" rather than "at least min"

    bool Contains(double v) const { return (minExcluded ? v > min : v >= min) && v <= max; }
};

struct FieldInfo {
    std::string name;
    /// One line saying what the field means, for the field reference and editors.
    std::string description;
    /// Unit of the value ("s", "world units", "degrees"), empty when it has none.
    std::string unit;
    /// Set for number fields where some values break the game or exhaust the machine.
    std::optional<FieldRange> range;
    const FieldType* type = nullptr;
    const TypeInfo* owner = nullptr;  // the type that declares the field
    void* (*access)(void* self, const FieldInfo& field) = nullptr;
    alignas(std::max_align_t) std::array<std::byte, 16> member{};
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    const TypeInfo* owner = nullptr;
    void (*invoke)(void* self, const MethodInfo& method, const MethodArg& arg) = nullptr;
    alignas(std::max_align_t) std::array<std::byte, 16> member{};
};

enum class TypeCategory : int32_t { Object, SceneObject, Component, Asset, Struct };

/// Everything the engine knows about a reflected type.
struct TypeInfo {
    std::string name;       // namespace-qualified, e.g. "Korvane::CrewController"
    std::string shortName;  // after the last "::"
    const TypeInfo* base = nullptr;
    TypeCategory category = TypeCategory::Object;
    std::vector<FieldInfo> fields;                  // declared by this type itself
    std::vector<MethodInfo> methods;                // declared by this type itself
    std::unique_ptr<Object> (*create)() = nullptr;  // null for abstract types and structs
    void* (*fromObject)(Object*) = nullptr;         // the T part of an object of this type
    // Structs: hands a default-constructed value to `use` (for listings of defaults).
    void (*withDefaultValue)(void (*use)(const void* value, void* context),
                             void* context) = nullptr;
    uint32_t hookMask = 0;  // hooks a component type overrides

    bool IsA(const TypeInfo& other) const;
    /// Looks in this type, then its bases.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    /// Calls fn(const FieldInfo&) for the fields of the bases first, then this type's own.
    template <class Fn>
    void ForEachField(Fn&& fn) const {
        if (base) base->ForEachField(fn);
        for (const FieldInfo& f : fields)
            fn(f);
    }
};

/// The address of `field` inside `object` (which must be of the field's owner type or derived).
void* FieldAddress(Object& object, const FieldInfo& field);
/// Calls `method` on `object` with `arg` (ignored for methods without an argument).
void InvokeMethod(Object& object, const MethodInfo& method, const MethodArg& arg = {});

/// Types by name. Lookup takes the qualified name, or a short name that is unique.
class TypeRegistry {
public:
    static void Add(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static const std::vector<const TypeInfo*>& All();
};

/// Registers names for the values of enumeration E (data files use the names).
template <class E>
const EnumInfo*& EnumSlot() {
    static const EnumInfo* info = nullptr;
    return info;
}
template <class E>
bool RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    auto* info = new EnumInfo{std::move(name), {}};  // lives for the process
    for (auto& [n, v] : values)
        info->values.emplace_back(n, static_cast<int64_t>(v));
    EnumSlot<E>() = info;
    return true;
}

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsArray : std::false_type {};
template <class E, size_t N>
struct IsArray<std::array<E, N>> : std::true_type {
    using Element = E;
    static constexpr size_t kCount = N;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
concept HasStaticType = requires {
    T::StaticType();
};

template <class F>
FieldType MakeFieldType();

// std::vector<E> declares == whatever E is; look through containers to the element.
template <class F>
constexpr bool Comparable() {
    if constexpr (IsVector<F>::value)
        return Comparable<typename IsVector<F>::Element>();
    else if constexpr (IsArray<F>::value)
        return Comparable<typename IsArray<F>::Element>();
    else
        return std::equality_comparable<F>;
}

}  // namespace detail

/// The field-type descriptor of C++ type F.
template <class F>
const FieldType& FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<F>();
    return type;
}

namespace detail {

template <class F>
FieldType MakeFieldType() {
    FieldType t;
    t.copy = [](void* d, const void* s) { *static_cast<F*>(d) = *static_cast<const F*>(s); };
    if constexpr (std::is_same_v<F, bool>) {
        t.kind = FieldKind::Bool;
        t.cppName = "bool";
    } else if constexpr (std::is_enum_v<F>) {
        t.kind = FieldKind::Enum;
        t.cppName = "enum";
        t.getInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const F*>(p)); };
        t.setInt = [](void* p, int64_t v) { *static_cast<F*>(p) = static_cast<F>(v); };
        t.enumInfo = [] { return EnumSlot<F>(); };
    } else if constexpr (std::is_integral_v<F>) {
        t.kind = FieldKind::Int;
        t.cppName = "int";
        t.getInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const F*>(p)); };
        t.setInt = [](void* p, int64_t v) { *static_cast<F*>(p) = static_cast<F>(v); };
    } else if constexpr (std::is_same_v<F, float>) {
        t.kind = FieldKind::Float;
        t.cppName = "float";
    } else if constexpr (std::is_same_v<F, std::string>) {
        t.kind = FieldKind::String;
        t.cppName = "string";
    } else if constexpr (std::is_same_v<F, Vector2>) {
        t.kind = FieldKind::Vector2;
        t.cppName = "Vector2";
    } else if constexpr (std::is_same_v<F, Vector3>) {
        t.kind = FieldKind::Vector3;
        t.cppName = "Vector3";
    } else if constexpr (std::is_same_v<F, Vector4>) {
        t.kind = FieldKind::Vector4;
        t.cppName = "Vector4";
    } else if constexpr (std::is_same_v<F, Quaternion>) {
        t.kind = FieldKind::Quaternion;
        t.cppName = "Quaternion";
    } else if constexpr (std::is_same_v<F, Color>) {
        t.kind = FieldKind::Color;
        t.cppName = "Color";
    } else if constexpr (std::is_same_v<F, Rect>) {
        t.kind = FieldKind::Rect;
        t.cppName = "Rect";
    } else if constexpr (std::is_same_v<F, WiredEvent>) {
        t.kind = FieldKind::WiredEvent;
        t.cppName = "WiredEvent";
    } else if constexpr (IsRef<F>::value) {
        using Target = typename IsRef<F>::Target;
        t.kind = FieldKind::ObjectRef;
        t.cppName = "Ref";
        t.refType = [] { return &Target::StaticType(); };
        t.getRef = [](const void* p) { return static_cast<const F*>(p)->Id(); };
        t.setRef = [](void* p, ObjectId id) { *static_cast<F*>(p) = F::FromId(id); };
    } else if constexpr (IsVector<F>::value || IsArray<F>::value) {
        using E = typename std::conditional_t<IsVector<F>::value, IsVector<F>, IsArray<F>>::Element;
        t.kind = FieldKind::List;
        t.cppName = IsVector<F>::value ? "vector" : "array";
        t.element = [] { return &FieldTypeOf<E>(); };
        t.count = [](const void* p) { return static_cast<const F*>(p)->size(); };
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<F*>(p))[i]; };
        if constexpr (IsVector<F>::value) {
            t.resize = [](void* p, size_t n) {
                static_cast<F*>(p)->resize(n);
                return true;
            };
        } else {
            t.fixedCount = IsArray<F>::kCount;
            t.resize = [](void*, size_t n) { return n == IsArray<F>::kCount; };
        }
    } else if constexpr (HasStaticType<F> && !std::is_base_of_v<Object, F>) {
        t.kind = FieldKind::Struct;
        t.cppName = "struct";
        t.structType = [] { return &F::StaticType(); };
    } else {
        static_assert(sizeof(F) == 0, "field type cannot be reflected");
    }
    if constexpr (Comparable<F>()) {
        t.equal = [](const void* a, const void* b) {
            return *static_cast<const F*>(a) == *static_cast<const F*>(b);
        };
    }
    return t;
}

template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else
        static_assert(sizeof(A) == 0, "method argument cannot be reflected");
}

template <class A>
decltype(auto) ArgValue(const MethodArg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return a.b;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return static_cast<D>(a.i);
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<D>(a.f);
    else
        return (a.s);
}

template <class T>
struct TypeBuilder;

}  // namespace detail

/// Handed to T::Reflect to describe T's own fields and methods.
template <class T>
class Reflector {
public:
    explicit Reflector(TypeInfo& type) : type_(type) {}

    /// A field of T, by member pointer. Order is declaration order for data and inspectors.
    /// `description`: one line saying what the value does; `unit`: what it is counted in.
    template <class F>
    Reflector& Field(std::string name, F T::*member, std::string description = {},
                     std::string unit = {}) {
        FieldInfo f;
        f.name = std::move(name);
        f.description = std::move(description);
        f.unit = std::move(unit);
        f.type = &FieldTypeOf<F>();
        f.owner = &type_;
        static_assert(sizeof(member) <= sizeof(f.member));
        std::memcpy(f.member.data(), &member, sizeof(member));
        f.access = [](void* self, const FieldInfo& fi) -> void* {
            F T::*m;
            std::memcpy(&m, fi.member.data(), sizeof(m));
            return &(static_cast<T*>(self)->*m);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }
    /// The last field added holds min..max (both included); data outside is refused at load.
    Reflector& Range(double min, double max) {
        type_.fields.back().range = FieldRange{min, max, false};
        return *this;
    }
    /// As Range, with min itself excluded (a pace or a size that must not be zero).
    Reflector& Above(double min, double max) {
        type_.fields.back().range = FieldRange{min, max, true};
        return *this;
    }

    /// A method without an argument (its result, if any, is dropped).
    template <class R>
    Reflector& Method(std::string name, R (T::*fn)()) {
        return AddMethod<decltype(fn)>(
            std::move(name), fn, ArgKind::None,
            [](T& self, decltype(fn) m, const MethodArg&) { (self.*m)(); });
    }
    /// A method with one bool, int, float or string argument.
    template <class R, class A>
    Reflector& Method(std::string name, R (T::*fn)(A)) {
        return AddMethod<decltype(fn)>(
            std::move(name), fn, detail::ArgKindOf<A>(),
            [](T& self, decltype(fn) m, const MethodArg& a) { (self.*m)(detail::ArgValue<A>(a)); });
    }

private:
    template <class M, class Call>
    Reflector& AddMethod(std::string name, M fn, ArgKind kind, Call) {
        static_assert(std::is_empty_v<Call>);
        MethodInfo m;
        m.name = std::move(name);
        m.arg = kind;
        m.owner = &type_;
        std::memcpy(m.member.data(), &fn, sizeof(fn));
        m.invoke = [](void* self, const MethodInfo& mi, const MethodArg& a) {
            M f;
            std::memcpy(&f, mi.member.data(), sizeof(f));
            Call{}(*static_cast<T*>(self), f, a);
        };
        type_.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& type_;
};

}  // namespace platform

#define PLATFORM_CONCAT_INNER(a, b) a##b
#define PLATFORM_CONCAT(a, b) PLATFORM_CONCAT_INNER(a, b)

/// In the body of a reflected engine object class (component, asset). Ends in `public:`.
#define PLATFORM_OBJECT(Class, Base)                      \
public:                                                   \
    using Super = Base;                                   \
    static const ::platform::TypeInfo& StaticType();      \
    const ::platform::TypeInfo& Type() const override {   \
        return StaticType();                              \
    }                                                     \
    static void Reflect(::platform::Reflector<Class>& r); \
    template <class>                                      \
    friend struct ::platform::detail::TypeBuilder;        \
                                                          \
public:

/// In the body of a plain reflected struct used as a field value. Ends in `public:`.
#define PLATFORM_STRUCT(Class)                            \
public:                                                   \
    static const ::platform::TypeInfo& StaticType();      \
    static void Reflect(::platform::Reflector<Class>& r); \
    template <class>                                      \
    friend struct ::platform::detail::TypeBuilder;        \
                                                          \
public:

/// In one source file, at global scope: defines StaticType and registers the type by name.
#define PLATFORM_REGISTER_TYPE(Class)                                                             \
    const ::platform::TypeInfo& Class::StaticType() {                                             \
        static const ::platform::TypeInfo& type =                                                 \
            ::platform::detail::TypeBuilder<Class>::Build(#Class);                                \
        return type;                                                                              \
    }                                                                                             \
    namespace {                                                                                   \
    [[maybe_unused]] const ::platform::TypeInfo& PLATFORM_CONCAT(platformTypeReg_, __COUNTER__) = \
        Class::StaticType();                                                                      \
    }

/// Registers names for an enumeration's values: PLATFORM_REGISTER_ENUM(Ns::T::TYPE,
/// {"NULL", Ns::T::TYPE::NONE}, ...). At global scope in one source file.
#define PLATFORM_REGISTER_ENUM(Enum, ...)                                        \
    namespace {                                                                  \
    [[maybe_unused]] const bool PLATFORM_CONCAT(platformEnumReg_, __COUNTER__) = \
        ::platform::RegisterEnum<Enum>(#Enum, {__VA_ARGS__});                    \
    }
