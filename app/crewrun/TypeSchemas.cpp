/*
 * Turns the platform's type registry into JSON Schema documents for scene, template and settings
 * files and writes them to disk. A Builder lays down the shared value forms, then adds a field
 * schema for a type when something first refers to it, all in one definitions table that each
 * document copies whole. Entries or the settings root must therefore be built before Document is
 * called, or their references would point at nothing. Scene and template share one Builder;
 * settings use a second, which keeps component and object definitions out of that file.
 */
#include "app/crewrun/TypeSchemas.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/core/Reflection.h"

namespace crewrun {
namespace {

using platform::FieldKind;
using platform::TypeCategory;
using platform::TypeInfo;
using Json = nlohmann::ordered_json;

// A bound given as a float constant, as that float reads (0.001, not 0.0010000000474974513).
double Tidy(double d) {
    // A double that survives the trip to float and back is taken for a float constant.
    // 0.0010000000474974513 does, prints as 0.001 in float's shortest form and is read back as the
    // double 0.001; a double 0.001 fails the test and returns unchanged.
    const float f = static_cast<float>(d);
    if (static_cast<double>(f) != d) return d;
    // to_chars writes no terminator and strtod needs one, so the last byte is held back for it.
    char text[32];
    *std::to_chars(text, text + sizeof text - 1, f).ptr = '\0';
    return std::strtod(text, nullptr);
}

// The name must be a key of Builder's definitions exactly as written; nothing here checks it.
Json Ref(const std::string& name) {
    return {{"$ref", "#/definitions/" + name}};
}

// Equal bounds fix the length: Numbers(2, 2) takes pairs only, while Numbers(3, 4) takes three or
// four numbers.
Json Numbers(size_t least, size_t most) {
    return {{"type", "array"},
            {"items", {{"type", "number"}}},
            {"minItems", least},
            {"maxItems", most}};
}

// An object form such as {"x": 1, "y": 2}: every key optional, no others.
Json Named(std::initializer_list<const char*> keys) {
    Json props = Json::object();
    for (const char* k : keys)
        props[k] = {{"type", "number"}};
    return {{"type", "object"}, {"properties", std::move(props)}, {"additionalProperties", false}};
}

// What every file kind shares: value forms, object entries, and one fields schema per type.
class Builder {
public:
    // Sorting by name makes the output independent of the registry's own order, which matters
    // because ordered_json keeps keys as they are inserted. The value forms go in here so that the
    // references Value hands out resolve in every document.
    Builder() {
        for (const TypeInfo* t : platform::TypeRegistry::All())
            types_.push_back(t);
        std::sort(types_.begin(), types_.end(),
                  [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
        defs_["vector2"] = {{"anyOf", {Numbers(2, 2), Named({"x", "y"})}}};
        defs_["vector3"] = {{"anyOf", {Numbers(3, 3), Named({"x", "y", "z"})}}};
        defs_["vector4"] = {{"anyOf", {Numbers(4, 4), Named({"x", "y", "z", "w"})}}};
        defs_["quaternion"] = {
            {"description", "Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
            {"anyOf", {Numbers(3, 4), Named({"x", "y", "z", "w"})}}};
        defs_["color"] = {
            {"description",
             "[r, g, b] or [r, g, b, a] from 0 to 1, or \"#RRGGBB\" / \"#RRGGBBAA\""},
            {"anyOf",
             {Numbers(3, 4),
              Named({"r", "g", "b", "a"}),
              {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}}}};
        defs_["rect"] = {{"anyOf", {Numbers(4, 4), Named({"x", "y", "width", "height"})}}};
        // Only the form is checked: a string naming an object that does not exist still passes.
        defs_["reference"] = {
            {"description",
             "null, \"#id\", \"#id/Type\", or an asset or template path relative to the asset "
             "root"},
            {"type", {"string", "null"}}};
        defs_["wiredEvent"] = {{"type", "array"},
                               {"items",
                                {{"type", "object"},
                                 {"properties",
                                  {{"target", Ref("reference")},
                                   {"component", {{"type", "string"}}},
                                   {"method", {{"type", "string"}}},
                                   {"arg", {{"type", {"boolean", "number", "string"}}}}}},
                                 {"required", {"method"}},
                                 {"additionalProperties", false}}}};
    }

    /// Definitions for every object entry form; called once the fields are known.
    void AddEntries() {
        Json componentNames = Json::array();
        Json componentRules = Json::array();
        for (const TypeInfo* t : types_) {
            // A type without a create function cannot be made from data, so its name is not
            // offered.
            if (t->category != TypeCategory::Component || !t->create) continue;
            Json names = Names(*t);
            for (const Json& n : names)
                componentNames.push_back(n);
            // One conditional rule per component ties the type name to its field schema: with
            // "type" set to an accepted name, "fields" must match that type's definition. An entry
            // without "type" satisfies every condition, as "properties" ignores absent keys, but
            // "required" turns it down anyway.
            componentRules.push_back({{"if", {{"properties", {{"type", {{"enum", names}}}}}}},
                                      {"then", {{"properties", {{"fields", Ref(FieldsOf(*t))}}}}}});
        }
        defs_["componentType"] = {
            {"description", "a component type, qualified or by a unique short name"},
            {"enum", componentNames}};
        // "fields" is declared as a bare object because additionalProperties looks only at the
        // properties beside it; without this the key itself would be refused, whatever the rules
        // in allOf say.
        defs_["component"] = {{"type", "object"},
                              {"properties",
                               {{"type", Ref("componentType")},
                                {"id", {{"type", "string"}}},
                                {"fields", {{"type", "object"}}}}},
                              {"required", {"type"}},
                              {"additionalProperties", false},
                              {"allOf", componentRules}};
        defs_["override"] = {{"type", "object"},
                             {"properties",
                              {{"object", {{"type", "string"}}},
                               {"type", Ref("componentType")},
                               {"fields", {{"type", "object"}}}}},
                             {"required", {"type"}},
                             {"additionalProperties", false},
                             {"allOf", componentRules}};
        defs_["transform"] = {{"type", "object"},
                              {"properties",
                               {{"position", Ref("vector3")},
                                {"rotation", Ref("quaternion")},
                                {"scale", Ref("vector3")}}},
                              {"additionalProperties", false}};
        // Children refer back to the object definition, so nesting has no depth limit.
        Json props = {
            {"template",
             {{"type", "string"}, {"description", "template path: this entry is a copy of it"}}},
            {"id", {{"type", "string"}, {"description", "unique in the file, named by \"#id\""}}},
            {"name", {{"type", "string"}}},
            {"tag", {{"type", "string"}}},
            {"layer",
             {{"anyOf",
               {{{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}, {{"type", "string"}}}}}},
            {"active", {{"type", "boolean"}}},
            {"transform", Ref("transform")},
            {"overrides", {{"type", "array"}, {"items", Ref("override")}}},
            {"components", {{"type", "array"}, {"items", Ref("component")}}},
            {"children", {{"type", "array"}, {"items", Ref("object")}}}};
        defs_["object"] = {{"type", "object"},
                           {"properties", std::move(props)},
                           {"additionalProperties", false},
                           // Overrides only make sense on a template copy.
                           {"if", {{"not", {{"required", {"template"}}}}}},
                           {"then", {{"not", {{"required", {"overrides"}}}}}}};
    }

    /// The settings file: {"type": T, "fields": {...}} for every asset type made from data.
    Json SettingsRoot() {
        Json names = Json::array();
        Json rules = Json::array();
        for (const TypeInfo* t : types_) {
            if (t->category != TypeCategory::Asset || !t->create) continue;
            // Object templates are assets too but have a document of their own, whose root holds
            // an "object" and no "fields".
            if (t->shortName == "ObjectTemplate") continue;
            Json own = Names(*t);
            for (const Json& n : own)
                names.push_back(n);
            // FieldsOf fills the definitions as a side effect, so Document has to run after this
            // method.
            rules.push_back({{"if", {{"properties", {{"type", {{"enum", own}}}}}}},
                             {"then", {{"properties", {{"fields", Ref(FieldsOf(*t))}}}}}});
        }
        return {{"type", "object"},
                {"properties",
                 {{"type", {{"description", "the asset's type"}, {"enum", names}}},
                  {"fields", {{"type", "object"}}}}},
                {"required", {"type"}},
                {"additionalProperties", false},
                {"allOf", rules}};
    }

    // Schema and title are set first so that they head the file. The definitions are copied as
    // they stand at this moment; types added to the Builder later do not appear in a document
    // already made.
    Json Document(const char* title, Json root) const {
        Json doc = {{"$schema", "http://json-schema.org/draft-07/schema#"}, {"title", title}};
        for (auto& [k, v] : root.items())
            doc[k] = v;
        doc["definitions"] = defs_;
        return doc;
    }

private:
    // The names a file may give the type: qualified, and short when unique.
    Json Names(const TypeInfo& t) const {
        // The short name is added only if the registry resolves it to this very type. A type whose
        // two names are equal is listed once, since the values of an enum should be unique.
        Json names = {t.name};
        if (t.shortName != t.name && platform::TypeRegistry::Find(t.shortName) == &t)
            names.push_back(t.shortName);
        return names;
    }

    // Returns the key of the type's field schema, building it on first use. The "fields." prefix
    // keeps it apart from shared keys such as "color" or "object". Nothing is marked required, so
    // a file may leave out any field.
    std::string FieldsOf(const TypeInfo& t) {
        const std::string key = "fields." + t.name;
        if (defs_.contains(key)) return key;
        defs_[key] = Json::object();  // placed first, so a struct containing itself ends
        // An object from the start, so a type without fields gets empty properties and not null.
        Json props = Json::object();
        t.ForEachField([&](const platform::FieldInfo& f) { props[f.name] = Field(f); });
        // Looked up again by key: nested calls may have grown defs_, and ordered_json keeps its
        // members in a vector, so a reference held since the placeholder could dangle. For a
        // struct Node with a list of Node, the inner call finds the placeholder and returns
        // "fields.Node", which this line then fills.
        defs_[key] = {
            {"type", "object"}, {"properties", std::move(props)}, {"additionalProperties", false}};
        return key;
    }

    Json Field(const platform::FieldInfo& f) {
        Json s = Value(*f.type);
        // The unit goes in brackets behind the description: "Top speed" with unit "m/s" reads "Top
        // speed (m/s)", and a unit alone reads "(m/s)".
        std::string text = f.description;
        if (!f.unit.empty())
            text.append(text.empty() ? "" : " ").append("(").append(f.unit).append(")");
        if (!text.empty()) s["description"] = text;
        // Ranges are written for plain numbers only, not for lists of them. A range of 0 to 100
        // with minExcluded gives exclusiveMinimum 0 and maximum 100; the upper end is always
        // inclusive.
        if (f.range && (f.type->kind == FieldKind::Int || f.type->kind == FieldKind::Float)) {
            s[f.range->minExcluded ? "exclusiveMinimum" : "minimum"] = Tidy(f.range->min);
            s["maximum"] = Tidy(f.range->max);
        }
        return s;
    }

    // Plain kinds are written inline, compound ones as references to the forms set up by the
    // constructor. Lists and structs recurse, and a struct may add its own definition to defs_, so
    // this method cannot be const.
    Json Value(const platform::FieldType& t) {
        switch (t.kind) {
            case FieldKind::Bool:
                return {{"type", "boolean"}};
            case FieldKind::Int:
                return {{"type", "integer"}};
            case FieldKind::Float:
                return {{"type", "number"}};
            case FieldKind::String:
                return {{"type", "string"}};
            case FieldKind::Vector2:
                return Ref("vector2");
            case FieldKind::Vector3:
                return Ref("vector3");
            case FieldKind::Vector4:
                return Ref("vector4");
            case FieldKind::Quaternion:
                return Ref("quaternion");
            case FieldKind::Color:
                return Ref("color");
            case FieldKind::Rect:
                return Ref("rect");
            case FieldKind::Enum: {
                const platform::EnumInfo* e = t.enumInfo ? t.enumInfo() : nullptr;
                // Without a table of names, any string or integer passes.
                if (!e) return {{"type", {"string", "integer"}}};
                Json names = Json::array();
                for (const auto& [name, value] : e->values)
                    names.push_back(name);
                // Integers are accepted beside the names, and nothing ties them to the
                // enumeration's values.
                return {{"anyOf", {{{"enum", names}}, {{"type", "integer"}}}}};
            }
            case FieldKind::List: {
                Json s = {{"type", "array"}, {"items", Value(*t.element())}};
                // A fixedCount of 0 means free length; a count of 4 sets both limits to 4, so
                // shorter and longer arrays are refused alike.
                if (t.fixedCount) {
                    s["minItems"] = t.fixedCount;
                    s["maxItems"] = t.fixedCount;
                }
                return s;
            }
            case FieldKind::Struct:
                return Ref(FieldsOf(*t.structType()));
            case FieldKind::ObjectRef:
                return Ref("reference");
            case FieldKind::WiredEvent:
                return Ref("wiredEvent");
        }
        // Reached for a kind the switch does not handle: an empty schema accepts everything.
        return Json::object();
    }

    std::vector<const TypeInfo*> types_;
    Json defs_ = Json::object();
};

}  // namespace

TypeSchemas TypeSchemas::Build() {
    TypeSchemas out;
    {
        Builder b;
        // Must come before both Document calls, since their roots refer to "object".
        b.AddEntries();
        out.scene = b.Document("Crew Runner scene",
                               {{"type", "object"},
                                {"properties",
                                 {{"name", {{"type", "string"}}},
                                  {"objects", {{"type", "array"}, {"items", Ref("object")}}}}},
                                {"additionalProperties", false}});
        // A template file needs its "object" but may leave out "type"; a scene requires neither of
        // its keys, so {} passes as a scene.
        out.objectTemplate =
            b.Document("Crew Runner object template",
                       {{"type", "object"},
                        {"properties",
                         {{"type", {{"enum", {"platform::ObjectTemplate", "ObjectTemplate"}}}},
                          {"object", Ref("object")}}},
                        {"required", {"object"}},
                        {"additionalProperties", false}});
    }
    Builder settings;
    Json root = settings.SettingsRoot();
    out.settings = settings.Document("Crew Runner settings asset", std::move(root));
    return out;
}

bool TypeSchemas::Write(const std::string& dir, std::string& error) const {
    std::error_code ec;
    // The error code is not looked at: a folder that could not be made shows up as a failed open
    // below.
    std::filesystem::create_directories(dir, ec);
    const std::pair<const char*, const Json*> files[] = {{"scene.schema.json", &scene},
                                                         {"template.schema.json", &objectTemplate},
                                                         {"settings.schema.json", &settings}};
    // Files are written one after another, so a failure leaves the earlier ones in place.
    for (const auto& [name, doc] : files) {
        const std::string path = (std::filesystem::path(dir) / name).string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // Invalid UTF-8 becomes replacement characters, where the default handler would throw.
        out << doc->dump(1, ' ', false, Json::error_handler_t::replace) << "\n";
        // Closing flushes the buffer, so a full disk is seen by the test that follows and not lost
        // in the destructor. A file that never opened fails the same test.
        out.close();
        if (!out) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace crewrun
