/*
 * Keeps the registered load-time checks and runs them. RunObject first walks the object's
 * reflected fields, going down into structs and lists of structs, and reports numbers outside
 * their declared range; then it calls the checks registered for the object's type. RunScene hands
 * the scene's roots to the scene checks. Findings go to the LoadReport passed in, with a path
 * below the object.
 */
#include "platform/data/LoadChecks.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/ObjectLabel.h"
#include "platform/core/Reflection.h"

namespace platform {
namespace {

struct Registry {
    std::vector<std::pair<const TypeInfo*, LoadChecks::ObjectCheck>> objects;
    std::vector<LoadChecks::SceneCheck> scenes;
};

// A local static is built on first use, so checks can register during static initialisation of
// other source files, whatever the order.
Registry& Checks() {
    static Registry r;
    return r;
}

// A bound as registered; one given as a float constant prints as that float (0.001, not
// 0.0010000000474974513).
std::string Shortest(double value) {
    // Whole numbers print without fraction or exponent, so 255.0 gives "255". The bound keeps the
    // cast within int64_t; infinities and NaN fail the test and go on below.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<int64_t>(value));
    if (static_cast<double>(static_cast<float>(value)) == value)
        return DataNumber(static_cast<float>(value));
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A number outside its field's range, in `value` (of `type`) at `path` below the object.
void CheckValue(const Object& object, const FieldInfo& field, const FieldType& type, const void* at,
                const std::string& path, LoadReport& report);

// Extends the path by the member's name, so radius in the second element of wheels is reported as
// "wheels/1/radius".
void CheckStruct(const Object& object, const TypeInfo& type, const void* at,
                 const std::string& path, LoadReport& report) {
    type.ForEachField([&](const FieldInfo& f) {
        const void* member = f.access(const_cast<void*>(at), f);
        CheckValue(object, f, *f.type, member, path + "/" + f.name, report);
    });
}

void CheckValue(const Object& object, const FieldInfo& field, const FieldType& type, const void* at,
                const std::string& path, LoadReport& report) {
    if (type.kind == FieldKind::Struct) {
        CheckStruct(object, *type.structType(), at, path, report);
        return;
    }
    if (type.kind == FieldKind::List) {
        const FieldType& element = *type.element();
        // Elements that are not structs are passed over, so a range on a list of plain numbers is
        // not applied to them.
        if (element.kind != FieldKind::Struct) return;
        const size_t n = type.count(at);
        for (size_t i = 0; i < n; ++i) {
            CheckValue(object, field, element, type.at(const_cast<void*>(at), i),
                       path + "/" + std::to_string(i), report);
        }
        return;
    }
    if (!field.range) return;
    double value = 0.0;
    std::string shown;
    if (type.kind == FieldKind::Int) {
        const int64_t v = type.getInt(at);
        // The range is tested as a double, while the text comes from the integer, so a large value
        // is shown with all its digits.
        value = static_cast<double>(v);
        shown = std::to_string(v);
    } else if (type.kind == FieldKind::Float) {
        const float v = *static_cast<const float*>(at);
        value = v;
        shown = DataNumber(v);
    } else {
        return;
    }
    // NaN fails every comparison, so it is refused too.
    const FieldRange& range = *field.range;
    if (range.Contains(value)) return;
    std::string what = ObjectLabel(object);
    what.append(": ").append(path).append(" ").append(shown).append(" is outside ");
    what.append(Shortest(range.min)).append("..").append(Shortest(range.max));
    // An excluded minimum is named separately: 0 in a range of 0 to 1 reads "0 is outside 0..1, 0
    // excluded".
    if (range.minExcluded) what.append(", ").append(Shortest(range.min)).append(" excluded");
    if (!field.unit.empty()) what.append(" (").append(field.unit).append(")");
    report.Error(object, path, std::move(what));
}

}  // namespace

std::string DataNumber(float value) {
    // The shortest form of a float or double takes at most 24 characters, so 32 are enough and the
    // error code needs no test.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Stores the address of the type, which must stay valid as long as checks run. The result lets a
// static constant do the registering.
bool LoadChecks::Add(const TypeInfo& type, ObjectCheck check) {
    Checks().objects.emplace_back(&type, check);
    return true;
}

bool LoadChecks::AddSceneCheck(SceneCheck check) {
    Checks().scenes.push_back(check);
    return true;
}

void LoadChecks::RunObject(const Object& object, LoadReport& report) {
    object.Type().ForEachField([&](const FieldInfo& f) {
        CheckValue(object, f, *f.type, FieldAddress(const_cast<Object&>(object), f), f.name,
                   report);
    });
    for (const auto& [type, check] : Checks().objects) {
        // Checks of base types match as well, so several may run on one object, in the order they
        // were registered.
        if (object.Type().IsA(*type)) check(object, report);
    }
}

void LoadChecks::RunScene(std::span<SceneObject* const> roots, LoadReport& report) {
    for (SceneCheck check : Checks().scenes)
        check(roots, report);
}

}  // namespace platform
