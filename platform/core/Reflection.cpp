/*
 * Answers run-time queries on reflected types: enum names, ancestry, fields and methods by name,
 * and types by name. Lookups walk plain tables that other code fills, and a found FieldInfo or
 * MethodInfo can then be applied to a live object. A process-wide registry holds pointers to the
 * types, so each registered TypeInfo must outlive its use.
 */
#include "platform/core/Reflection.h"

#include <map>

namespace platform {

const char* EnumInfo::NameOf(int64_t value) const {
    for (const auto& [n, v] : values) {
        if (v == value) return n.c_str();
    }
    return nullptr;
}

bool EnumInfo::ValueOf(std::string_view valueName, int64_t& out) const {
    for (const auto& [n, v] : values) {
        if (n == valueName) {
            out = v;
            return true;
        }
    }
    return false;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // Starts at the most derived type, so a field redeclared there hides the base's field of the
    // same name.
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.name == methodName) return &m;
        }
    }
    return nullptr;
}

void* FieldAddress(Object& object, const FieldInfo& field) {
    // The accessor casts its void pointer straight to the declaring type, so the object must first
    // be converted to that type, not to its most derived one.
    return field.access(field.owner->fromObject(&object), field);
}

void InvokeMethod(Object& object, const MethodInfo& method, const MethodArg& arg) {
    method.invoke(method.owner->fromObject(&object), method, arg);
}

namespace {

struct Registry {
    std::vector<const TypeInfo*> all;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::multimap<std::string, const TypeInfo*, std::less<>> byShortName;
};

Registry& GetRegistry() {
    // Built on first use, because types register from static initialisers whose order across
    // source files is not fixed.
    static Registry registry;
    return registry;
}

}  // namespace

void TypeRegistry::Add(const TypeInfo& type) {
    Registry& r = GetRegistry();
    if (r.byName.count(type.name)) return;
    r.all.push_back(&type);
    r.byName.emplace(type.name, &type);
    r.byShortName.emplace(type.shortName, &type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = GetRegistry();
    if (auto it = r.byName.find(name); it != r.byName.end()) return it->second;
    auto [lo, hi] = r.byShortName.equal_range(name);
    // A short name must match exactly one type: with A::Door and B::Door registered, "Door" gives
    // null while "A::Door" is found above.
    if (lo != hi && std::next(lo) == hi) return lo->second;
    return nullptr;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() {
    return GetRegistry().all;
}

}  // namespace platform
