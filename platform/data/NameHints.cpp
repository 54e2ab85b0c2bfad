/*
 * Each function offers the names that would have been valid to a NearestName built on the wrong
 * one, and returns its hint text.
 */
#include "platform/data/NameHints.h"

#include "platform/core/NearestName.h"

namespace platform {

std::string TypeHint(std::string_view given, TypeCategory category) {
    NearestName nearest(given);
    const bool qualified = given.find("::") != std::string_view::npos;
    for (const TypeInfo* t : TypeRegistry::All()) {
        if (category != TypeCategory::Object && t->category != category) continue;
        if (qualified) {
            nearest.Offer(t->name);
        } else if (TypeRegistry::Find(t->shortName) == t) {
            nearest.Offer(t->shortName);
        }
    }
    return nearest.Hint();
}

std::string FieldHint(const TypeInfo& type, std::string_view given) {
    NearestName nearest(given);
    type.ForEachField([&](const FieldInfo& f) { nearest.Offer(f.name); });
    return nearest.Hint();
}

std::string MethodHint(const TypeInfo& type, std::string_view given) {
    NearestName nearest(given);
    // Walks from the type up through its bases, since each TypeInfo's own list is searched
    // separately.
    for (const TypeInfo* t = &type; t; t = t->base) {
        for (const MethodInfo& m : t->methods)
            nearest.Offer(m.name);
    }
    return nearest.Hint();
}

std::string ListHint(std::string_view given, std::initializer_list<std::string_view> names) {
    NearestName nearest(given);
    for (std::string_view n : names)
        nearest.Offer(n);
    return nearest.Hint();
}

}  // namespace platform
