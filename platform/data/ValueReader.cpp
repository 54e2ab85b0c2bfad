/*
 * Fills reflected C++ fields from JSON, checking each value against the field's type before it is
 * accepted. ReadFields looks up each key on the target's type and hands the value to ReadValue,
 * which switches on the field kind and comes back to itself for list elements and struct members.
 * References go through ResolveText, which finds objects of the same file in the id table and gets
 * assets from the load context. Errors leave as exceptions thrown by the context with the JSON
 * path of the bad value, and ReadFields catches them field by field. The id table must therefore
 * be filled before fields that refer to it are read.
 */
#include "platform/data/ValueReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/NearestName.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/LoadChecks.h"
#include "platform/data/NameHints.h"
#include "platform/data/ObjectTemplate.h"

namespace platform {
namespace {

constexpr const char* kRefForms = "null, \"#id\", \"#id/Type\" or an asset path";

// The words fit the sentence "takes ... argument" in ReadWiredEvent, so they bring their own
// article: "takes an int argument", and "no" for a kind without a value.
const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
        default:
            return "no";
    }
}

// "(did you mean 'speed'? fields: count, speed)"
std::string FieldList(const TypeInfo& type, std::string_view given) {
    NearestName nearest(given);
    std::string list;
    type.ForEachField([&](const FieldInfo& f) {
        nearest.Offer(f.name);
        if (!list.empty()) list += ", ";
        list += f.name;
    });
    std::string out = "(";
    if (!nearest.Best().empty()) {
        out += "did you mean '";
        out += nearest.Best();
        out += "'? ";
    }
    // With no close name the hint starts at the list, "(fields: count, speed)", and a type without
    // fields gives "(it has no fields)".
    out += list.empty() ? "it has no fields" : "fields: " + list;
    out += ')';
    return out;
}

// Compares identity, so types derived from Object do not count. A field of exactly this type can
// hold an asset as well as a scene object, which ResolveText has to tell apart.
bool IsObjectType(const TypeInfo& t) {
    return &t == &Object::StaticType();
}

}  // namespace

void ValueReader::ReadFields(Object& target, const Json& fields, const std::string& path) const {
    ctx_.RequireObject(fields, path, "field values");
    const TypeInfo& type = target.Type();
    // Each key is its own recovery point. With {"speed": "fast", "count": 3} and a float speed,
    // the first is noted as an error and count is still set. Fields the JSON does not name keep
    // the value they had.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        ctx_.Recover([&] {
            const std::string fieldPath = JsonChild(path, it.key());
            const FieldInfo* f = type.FindField(it.key());
            if (!f) {
                ctx_.Fail(fieldPath, type.name + " has no field '" + it.key() + "' " +
                                         FieldList(type, it.key()));
            }
            ReadValue(*f->type, FieldAddress(target, *f), it.value(), fieldPath);
        });
}

float ValueReader::ReadFloat(const Json& v, const std::string& path) const {
    if (!v.is_number()) ctx_.Fail(path, "expected a number, got " + DescribeJson(v));
    const double d = v.get<double>();
    // The test runs on the double because converting one beyond the float range is undefined
    // behaviour. 1e39 is refused, as the largest float is about 3.4e38; digits a float cannot hold
    // are simply rounded away.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) {
        ctx_.Fail(path, "the number " + v.dump() + " is out of range for a float");
    }
    return float(d);
}

// Reads a group of floats given by position or by name. `names` and `out` need maxCount entries,
// and `out` has to hold the defaults already, since optional entries left out of the data are not
// touched. A failure can leave `out` half filled, so the callers pass a local array and copy it to
// the field afterwards.
void ValueReader::ReadFloats(const Json& value, const std::string& path, std::string_view expected,
                             const char* const* names, size_t minCount, size_t maxCount,
                             float* out) const {
    auto number = [&](const Json& v, const std::string& p) { return ReadFloat(v, p); };
    if (value.is_array()) {
        if (value.size() < minCount || value.size() > maxCount) {
            ctx_.Fail(path, "expected " + std::string(expected) + ", got an array of " +
                                std::to_string(value.size()) + " elements");
        }
        for (size_t i = 0; i < value.size(); ++i)
            out[i] = number(value[i], JsonChild(path, i));
        return;
    }
    if (value.is_object()) {
        // Unknown keys are looked for first, so a misspelt optional one is reported and not
        // replaced by its default: {"r", "g", "b", "alpha"} fails at "alpha" where it would
        // otherwise give an opaque colour.
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (size_t i = 0; i < maxCount; ++i)
                known = known || it.key() == names[i];
            if (!known) {
                ctx_.Fail(JsonChild(path, it.key()), "unknown key '" + it.key() + "' (expected " +
                                                         std::string(expected) + ")");
            }
        }
        // Goes by `names`, so the order of keys in the file does not matter. The first minCount
        // names are required: a colour without "b" fails, one without "a" keeps the caller's 1.
        for (size_t i = 0; i < maxCount; ++i) {
            auto it = value.find(names[i]);
            if (it == value.end()) {
                if (i < minCount) {
                    ctx_.Fail(path, "missing \"" + std::string(names[i]) + "\" (expected " +
                                        std::string(expected) + ")");
                }
                continue;
            }
            out[i] = number(*it, JsonChild(path, names[i]));
        }
        return;
    }
    ctx_.Fail(path, "expected " + std::string(expected) + ", got " + DescribeJson(value));
}

// `dst` must point to the C++ type that belongs to type.kind, because the casts below are
// unchecked. Plain kinds are assigned after their checks; integers, lists and structs write as
// they go, so a failure there can leave the field partly changed.
void ValueReader::ReadValue(const FieldType& type, void* dst, const Json& value,
                            const std::string& path) const {
    static constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
    static constexpr const char* kRgba[] = {"r", "g", "b", "a"};
    static constexpr const char* kRect[] = {"x", "y", "width", "height"};
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean())
                ctx_.Fail(path, "expected true or false, got " + DescribeJson(value));
            *static_cast<bool*>(dst) = value.get<bool>();
            return;
        case FieldKind::Int: {
            if (!value.is_number_integer()) {
                ctx_.Fail(path, "expected an integer, got " + DescribeJson(value));
            }
            // This must come before the conversion to int64_t: 18446744073709551615 would turn
            // into -1, which a signed field stores and reads back unchanged, so the test after
            // setInt would let it pass.
            if (value.is_number_unsigned() &&
                value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
                ctx_.Fail(path, "the number " + value.dump() + " is out of range for this field");
            }
            const int64_t v = value.get<int64_t>();
            // The field's width is only known to its own setter: a value that does not read
            // back the same did not fit.
            type.setInt(dst, v);
            // If an unsigned 8-bit field gets 300, it reads back 44 and the value is refused. The
            // field has been overwritten by then.
            if (type.getInt(dst) != v) {
                ctx_.Fail(path, "the number " + value.dump() + " is out of range for this field");
            }
            return;
        }
        case FieldKind::Float: {
            *static_cast<float*>(dst) = ReadFloat(value, path);
            return;
        }
        case FieldKind::String:
            if (!value.is_string())
                ctx_.Fail(path, "expected a string, got " + DescribeJson(value));
            *static_cast<std::string*>(dst) = value.get<std::string>();
            return;
        case FieldKind::Vector2: {
            float v[2] = {};
            ReadFloats(value, path, "[x, y] or {\"x\", \"y\"}", kXyzw, 2, 2, v);
            *static_cast<Vector2*>(dst) = Vector2(v[0], v[1]);
            return;
        }
        case FieldKind::Vector3: {
            float v[3] = {};
            ReadFloats(value, path, "[x, y, z] or {\"x\", \"y\", \"z\"}", kXyzw, 3, 3, v);
            *static_cast<Vector3*>(dst) = Vector3(v[0], v[1], v[2]);
            return;
        }
        case FieldKind::Vector4: {
            float v[4] = {};
            ReadFloats(value, path, "[x, y, z, w] or {\"x\", \"y\", \"z\", \"w\"}", kXyzw, 4, 4, v);
            *static_cast<Vector4*>(dst) = Vector4(v[0], v[1], v[2], v[3]);
            return;
        }
        case FieldKind::Quaternion: {
            constexpr const char* kExpected =
                "Euler degrees [x, y, z], or [x, y, z, w] or {\"x\", \"y\", \"z\", \"w\"}";
            float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            // An array of three is Euler degrees, an array of four the raw components: [0, 90, 0]
            // is a turn about y, [0, 0, 0, 1] the identity. The object form requires all four
            // keys, so leaving out "w" is an error and not read as angles.
            const bool euler = value.is_array() && value.size() == 3;
            ReadFloats(value, path, kExpected, kXyzw, value.is_array() ? 3 : 4, 4, v);
            *static_cast<Quaternion*>(dst) =
                euler ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion(v[0], v[1], v[2], v[3]);
            return;
        }
        case FieldKind::Color: {
            float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            if (value.is_string()) {
                const std::string& s = value.get_ref<const std::string&>();
                // Checking length, '#' and hex digits here means std::stoi below gets two valid
                // digits each time and cannot throw.
                const bool shaped =
                    (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
                if (!shaped) {
                    ctx_.Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " +
                                        DescribeJson(value));
                }
                // Two digits per component, starting after the '#'. "#FF8000" has size 7, so i
                // runs from 0 to 2 and gives 1, 128/255 (about 0.502) and 0, while alpha keeps its
                // 1. Size 9 adds a fourth round for alpha.
                for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                    c[i] = float(std::stoi(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
                }
            } else {
                ReadFloats(value, path,
                           "[r, g, b], [r, g, b, a], {\"r\", \"g\", \"b\", \"a\"} or \"#RRGGBBAA\"",
                           kRgba, 3, 4, c);
            }
            *static_cast<Color*>(dst) = Color(c[0], c[1], c[2], c[3]);
            // The colour is stored before this check, and a large component leads to a warning,
            // not to a failed field. Hex colours cannot trigger it, as they end at 255/255.
            WarnAboveOne(c, path);
            return;
        }
        case FieldKind::Rect: {
            float r[4] = {};
            ReadFloats(value, path,
                       "[x, y, width, height] or {\"x\", \"y\", \"width\", \"height\"}", kRect, 4,
                       4, r);
            *static_cast<Rect*>(dst) = Rect(r[0], r[1], r[2], r[3]);
            return;
        }
        case FieldKind::Enum:
            ReadEnum(type, dst, value, path);
            return;
        case FieldKind::List:
            ReadList(type, dst, value, path);
            return;
        case FieldKind::Struct:
            ReadStruct(*type.structType(), dst, value, path);
            return;
        case FieldKind::ObjectRef:
            ReadRef(type, dst, value, path);
            return;
        case FieldKind::WiredEvent:
            ReadWiredEvent(dst, value, path);
            return;
    }
    ctx_.Fail(path, "this field's type cannot be read from data");
}

void ValueReader::ReadEnum(const FieldType& type, void* dst, const Json& value,
                           const std::string& path) const {
    const EnumInfo* info = type.enumInfo ? type.enumInfo() : nullptr;
    const std::string enumName = info ? info->name : std::string("this enumeration");
    // Reads through `info`, so it may be called only where `info` is known to be set; each use
    // below comes after such a test.
    auto names = [info] {
        std::string list;
        for (const auto& [n, v] : info->values)
            list += (list.empty() ? "" : ", ") + n;
        return list;
    };
    int64_t v = 0;
    if (value.is_string()) {
        if (!info) ctx_.Fail(path, enumName + " has no value names; use its number");
        if (!info->ValueOf(value.get_ref<const std::string&>(), v)) {
            NearestName nearest(value.get_ref<const std::string&>());
            for (const auto& [n, number] : info->values)
                nearest.Offer(n);
            const std::string meant = nearest.Best().empty()
                                          ? ""
                                          : "did you mean '" + std::string(nearest.Best()) + "'? ";
            ctx_.Fail(path, "unknown value " + value.dump() + " of " + enumName + " (" + meant +
                                "expected " + names() + ")");
        }
    } else if (value.is_number_integer() && !value.is_number_unsigned()) {
        // The JSON parser stores negative integers as signed and the others as unsigned, hence two
        // branches. The unsigned one is limited to what int64_t can hold; a larger number falls
        // through to the last error. Without a name table, an integer is accepted here whatever
        // its value.
        v = value.get<int64_t>();
        if (info && !info->NameOf(v)) {
            ctx_.Fail(path, value.dump() + " is not a value of " + enumName + " (expected " +
                                names() + " or their numbers)");
        }
    } else if (value.is_number_unsigned() &&
               value.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max())) {
        v = value.get<int64_t>();
        if (info && !info->NameOf(v)) {
            ctx_.Fail(path, value.dump() + " is not a value of " + enumName + " (expected " +
                                names() + " or their numbers)");
        }
    } else {
        ctx_.Fail(path, "expected a value name of " + enumName + " or its number, got " +
                            DescribeJson(value));
    }
    type.setInt(dst, v);
    // Same test as for integer fields: a value the enumeration's storage cannot hold does not read
    // back the same.
    if (type.getInt(dst) != v) {
        ctx_.Fail(path, "the number " + std::to_string(v) + " is out of range for " + enumName);
    }
}

void ValueReader::ReadList(const FieldType& type, void* dst, const Json& value,
                           const std::string& path) const {
    if (!value.is_array()) ctx_.Fail(path, "expected an array, got " + DescribeJson(value));
    const size_t n = value.size();
    // A fixedCount of 0 means the length is free. Otherwise the count has to match exactly, so a
    // short array does not leave old elements at the end.
    if (type.fixedCount != 0 && n != type.fixedCount) {
        ctx_.Fail(path, "expected an array of exactly " + std::to_string(type.fixedCount) +
                            " elements, got " + std::to_string(n));
    }
    if (!type.resize(dst, n)) {
        ctx_.Fail(path, "this list cannot hold " + std::to_string(n) + " elements");
    }
    const FieldType& element = *type.element();
    // Elements are read in place after the resize. There is no recovery point here, so the first
    // bad element ends the list: it already has its new length, with the elements before the bad
    // one filled in.
    for (size_t i = 0; i < n; ++i)
        ReadValue(element, type.at(dst, i), value[i], JsonChild(path, i));
}

void ValueReader::ReadStruct(const TypeInfo& type, void* dst, const Json& value,
                             const std::string& path) const {
    ctx_.RequireObject(value, path, "the fields of " + type.name);
    // Unlike ReadFields, this loop does not recover: the first bad member abandons the whole
    // struct, and reading goes on at the field of the object that contains it. Members read before
    // it stay set, and members not named keep their value.
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string fieldPath = JsonChild(path, it.key());
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            ctx_.Fail(fieldPath,
                      type.name + " has no field '" + it.key() + "' " + FieldList(type, it.key()));
        }
        ReadValue(*f->type, f->access(dst, *f), it.value(), fieldPath);
    }
}

void ValueReader::WarnAboveOne(const float* rgba, const std::string& path) const {
    // Brighter than white may be meant (a glow); 0..255 values never are.
    const float top = std::max(std::max(rgba[0], rgba[1]), std::max(rgba[2], rgba[3]));
    // Exactly 1 is still in range. For [255, 128, 0] the largest component is 255, so a single
    // warning covers the whole colour.
    if (top <= 1.0f) return;
    std::string what = "a colour component is ";
    what += DataNumber(top);
    what += " (components run from 0 to 1; divide 0..255 values by 255)";
    ctx_.Warn(path, what);
}

// Finds an object of this file by its id, given without the '#'. A null table means the reader
// works on a file without objects. A key that is present but null stands for an object that was
// declared and then failed, which is why it is told apart from an unknown id and adds no second
// error.
Object& ValueReader::Local(std::string_view id, const std::string& path) const {
    if (!ids_) {
        ctx_.Fail(path, "references to objects (\"#" + std::string(id) +
                            "\") exist only in scene and template files");
    }
    auto it = ids_->find(std::string(id));
    if (it == ids_->end()) {
        ctx_.Fail(path, "\"#" + std::string(id) + "\" names no object or component in this file");
    }
    // Lost with an entry that failed to load: that failure is the one to report.
    if (!it->second) ctx_.FailAsConsequence(path, "\"#" + std::string(id) + "\" was not loaded");
    return *it->second;
}

// Understands three forms: "#id", "#id/Type" and an asset path. The field's type decides what a
// path means: the asset itself, or the root of a template's stored hierarchy. Either way the
// result is an instance of refType, or the call fails.
Object& ValueReader::ResolveText(const std::string& text, const TypeInfo& refType,
                                 const std::string& path) const {
    // Turns what was named into what the field holds: an object's component, a
    // component's object, or the thing itself.
    auto coerce = [&](Object& found) -> Object& {
        // Tested first, so a field of type Object takes the thing exactly as named, without moving
        // to an owner or a component.
        if (found.Type().IsA(refType)) return found;
        if (refType.IsA(SceneObject::StaticType())) {
            if (auto* c = dynamic_cast<Component*>(&found)) return c->Owner();
        }
        if (auto* so = dynamic_cast<SceneObject*>(&found);
            so && refType.category == TypeCategory::Component) {
            // A component field may name just the object: "#Door" then means the component
            // FindComponent returns for the field's type. SceneWriter relies on this when it
            // writes the short form.
            if (Component* c = so->FindComponent(refType)) return *c;
            ctx_.Fail(path, "\"" + text + "\" has no " + refType.name + " component");
        }
        ctx_.Fail(path,
                  "\"" + text + "\" is a " + found.Type().name + ", expected a " + refType.name);
    };

    if (!text.empty() && text[0] == '#') {
        // Refused before the lookup, so the message speaks of the missing asset path and not of an
        // unknown id.
        if (refType.category == TypeCategory::Asset) {
            ctx_.Fail(path, "a reference to a " + refType.name + " takes an asset path, got \"" +
                                text + "\"");
        }
        // The first slash ends the id, so an id cannot contain one. In "#Door/Light" it is at
        // index 5, the id is the 4 characters from index 1, and the type name is what follows the
        // slash.
        const size_t slash = text.find('/');
        Object& found = Local(std::string_view(text).substr(
                                  1, slash == std::string::npos ? std::string::npos : slash - 1),
                              path);
        if (slash == std::string::npos) return coerce(found);
        const std::string typeName = text.substr(slash + 1);
        auto* so = dynamic_cast<SceneObject*>(&found);
        if (!so) {
            ctx_.Fail(path, "\"" + text.substr(0, slash) +
                                "\" names a component; \"#id/Type\" needs an object");
        }
        const TypeInfo* ct = TypeRegistry::Find(typeName);
        if (!ct || ct->category != TypeCategory::Component) {
            ctx_.Fail(path, "unknown component type '" + typeName + "' in \"" + text + "\"" +
                                TypeHint(typeName, TypeCategory::Component));
        }
        Component* c = so->FindComponent(*ct);
        if (!c)
            ctx_.Fail(path, "\"" + text.substr(0, slash) + "\" has no " + ct->name + " component");
        // The component still has to suit the field: in a SceneObject field it turns into its
        // owner, and in a field of an unrelated component type coerce looks for that type on the
        // owner only if an object was named, so here it fails.
        return coerce(*c);
    }

    if (text.empty())
        ctx_.Fail(path, std::string("expected ") + kRefForms + ", got an empty string");
    if (refType.category == TypeCategory::Asset || IsObjectType(refType)) {
        // Passing false is enough because just the identity of the asset is kept, so a template
        // that is still being read can be referred to. An Object field given a template's path
        // gets the template, not its root object.
        Asset& asset = ctx_.Need(text, path, false);
        if (!asset.Type().IsA(refType)) {
            ctx_.Fail(path, "'" + asset.AssetPath() + "' is a " + asset.Type().name +
                                ", expected a " + refType.name);
        }
        return asset;
    }
    // An object or component of a template's stored hierarchy.
    Asset& asset = ctx_.Need(text, path, true);
    // The asset was asked for as a prototype, since the reference will point into the template's
    // hierarchy and its root must exist. Other asset types have no objects to point at.
    auto* tmpl = dynamic_cast<ObjectTemplate*>(&asset);
    if (!tmpl) {
        ctx_.Fail(path, "a reference to a " + refType.name +
                            " takes \"#id\" or an object template path; '" + asset.AssetPath() +
                            "' is a " + asset.Type().name);
    }
    return coerce(*tmpl->Prototype());
}

void ValueReader::ReadRef(const FieldType& type, void* dst, const Json& value,
                          const std::string& path) const {
    // An explicit null clears the reference; leaving the key out keeps the old one.
    if (value.is_null()) {
        type.setRef(dst, ObjectId{});
        return;
    }
    if (!value.is_string()) {
        ctx_.Fail(path, std::string("expected ") + kRefForms + ", got " + DescribeJson(value));
    }
    Object& target = ResolveText(value.get_ref<const std::string&>(), *type.refType(), path);
    type.setRef(dst, target.Id());
}

void ValueReader::ReadWiredEvent(void* dst, const Json& value, const std::string& path) const {
    if (!value.is_array()) {
        ctx_.Fail(
            path,
            "expected an array of calls {\"target\", \"component\", \"method\", \"arg\"}, got " +
                DescribeJson(value));
    }
    // Calls are gathered here and moved into the event at the end, so a failure in one of them
    // leaves the event's earlier calls as they were. An unknown key is noted by CheckKeys but does
    // not stop the call from being read.
    std::vector<WiredCall> calls;
    for (size_t i = 0; i < value.size(); ++i) {
        const Json& entry = value[i];
        const std::string p = JsonChild(path, i);
        ctx_.RequireObject(entry, p, "a call {\"target\", \"component\", \"method\", \"arg\"}");
        ctx_.CheckKeys(entry, p, {"target", "component", "method", "arg"});
        const std::string* targetText = ctx_.OptionalString(entry, "target", p);
        const std::string* method = ctx_.OptionalString(entry, "method", p);
        const std::string* component = ctx_.OptionalString(entry, "component", p);
        if (!targetText) ctx_.Fail(p, "missing \"target\" (\"#id\" or an asset path)");
        if (!method) ctx_.Fail(p, "missing \"method\"");
        const std::string targetPath = JsonChild(p, "target");
        // Asking for a plain Object turns off the conversions in ResolveText: "#Door" gives the
        // object itself and "#Door/Light" the component.
        Object& target = ResolveText(*targetText, Object::StaticType(), targetPath);

        const std::string componentName = component ? *component : std::string();
        // The type whose methods are searched. It stays the target's own type unless the target is
        // a scene object and "component" names one of its components; an empty name or
        // "SceneObject" means the object itself.
        const TypeInfo* receiver = &target.Type();
        const TypeInfo* componentType = nullptr;
        if (auto* so = dynamic_cast<SceneObject*>(&target);
            so && !componentName.empty() && componentName != "SceneObject") {
            const TypeInfo* ct = TypeRegistry::Find(componentName);
            if (!ct || ct->category != TypeCategory::Component) {
                ctx_.Fail(JsonChild(p, "component"),
                          "unknown component type '" + componentName + "'" +
                              TypeHint(componentName, TypeCategory::Component));
            }
            if (!so->FindComponent(*ct)) {
                ctx_.Fail(targetPath, "\"" + *targetText + "\" has no " + ct->name + " component");
            }
            // The target stays the scene object and the call carries the component type beside it.
            // The method has to exist on the named type, even if the component found is of a
            // derived one.
            receiver = ct;
            componentType = ct;
        } else if (!componentName.empty() && !dynamic_cast<SceneObject*>(&target)) {
            // The target is already a component or an asset, so "component" selects nothing here
            // and is just checked: it must name the target's type or one of its bases.
            const TypeInfo* ct = TypeRegistry::Find(componentName);
            if (!ct || !target.Type().IsA(*ct)) {
                ctx_.Fail(JsonChild(p, "component"), "\"" + *targetText + "\" is a " +
                                                         target.Type().name + ", not a " +
                                                         componentName);
            }
        }
        const MethodInfo* m = receiver->FindMethod(*method);
        if (!m)
            ctx_.Fail(JsonChild(p, "method"), receiver->name + " has no method '" + *method + "'" +
                                                  MethodHint(*receiver, *method));

        MethodArg arg;
        const std::string signature = receiver->name + "." + *method;
        auto a = entry.find("arg");
        // An explicit null counts as no argument: fine for a method that takes none, an error for
        // one that needs a value.
        const bool given = a != entry.end() && !a->is_null();
        if (m->arg == ArgKind::None) {
            if (given) ctx_.Fail(JsonChild(p, "arg"), signature + " takes no argument");
        } else {
            if (!given) {
                ctx_.Fail(
                    p, signature + " takes " + ArgKindName(m->arg) + " argument; expected \"arg\"");
            }
            const std::string argPath = JsonChild(p, "arg");
            // Ends in Fail, which throws, so the lines after each call can rely on the JSON type
            // having been checked.
            auto mismatch = [&] {
                ctx_.Fail(argPath, signature + " takes " + ArgKindName(m->arg) + " argument, got " +
                                       DescribeJson(*a));
            };
            switch (m->arg) {
                case ArgKind::Bool:
                    if (!a->is_boolean()) mismatch();
                    arg = MethodArg::Bool(a->get<bool>());
                    break;
                case ArgKind::Int: {
                    if (!a->is_number_integer()) mismatch();
                    int32_t v = 0;
                    // Going through ReadValue applies the range check of an int32_t field, so
                    // 3000000000 is refused and not wrapped. The type test before it exists for
                    // its message, which names the method.
                    ReadValue(FieldTypeOf<int32_t>(), &v, *a, argPath);
                    arg = MethodArg::Int(v);
                    break;
                }
                case ArgKind::Float: {
                    float v = 0.0f;
                    // Whole numbers are accepted too: 5 is passed on as 5.0f.
                    if (!a->is_number()) mismatch();
                    ReadValue(FieldTypeOf<float>(), &v, *a, argPath);
                    arg = MethodArg::Float(v);
                    break;
                }
                case ArgKind::String:
                    if (!a->is_string()) mismatch();
                    arg = MethodArg::String(a->get<std::string>());
                    break;
                case ArgKind::None:
                    break;
            }
        }
        calls.push_back(
            WiredCall{Ref<Object>(&target), componentName, *method, arg, componentType, m});
    }
    static_cast<WiredEvent*>(dst)->calls = std::move(calls);
}

}  // namespace platform
