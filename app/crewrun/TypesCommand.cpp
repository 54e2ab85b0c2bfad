/*
 * Lists what data files may name, as JSON or Markdown, and holds the command that prints the list
 * or writes the schemas. Catalog walks the type registry and the shader, sprite and tag tables and
 * gathers the result in a single JSON value. The JSON output is that value dumped, and Markdown
 * reads nothing else, so both forms come from the same data. Keys that apply to some entries only,
 * such as "base" or "default", are left out elsewhere. TypesCommand takes one action per run: help
 * first, then schemas, then the listing.
 */
#include "app/crewrun/TypesCommand.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/crewrun/ArgParser.h"
#include "app/crewrun/Commands.h"
#include "app/crewrun/TypeSchemas.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Tags.h"
#include "platform/data/SceneWriter.h"
#include "platform/log/LogCapture.h"
#include "platform/render/ShaderCatalog.h"
#include "platform/render/SpriteTable.h"
#include "platform/runtime/Engine.h"

namespace crewrun {
namespace {

using platform::FieldKind;
using platform::TypeInfo;
using Json = nlohmann::ordered_json;

// Catalog passes only types that Listed accepts, so "object" and "other" do not turn up in its
// output.
const char* CategoryName(platform::TypeCategory c) {
    switch (c) {
        case platform::TypeCategory::Component:
            return "component";
        case platform::TypeCategory::Asset:
            return "asset";
        case platform::TypeCategory::Struct:
            return "struct";
        case platform::TypeCategory::SceneObject:
            return "object";
        case platform::TypeCategory::Object:
            break;
    }
    return "other";
}

// The word "none" is more than text: Markdown compares against it to leave out the bracketed
// argument, so a change here needs one there.
const char* ArgName(platform::ArgKind k) {
    switch (k) {
        case platform::ArgKind::None:
            return "none";
        case platform::ArgKind::Bool:
            return "bool";
        case platform::ArgKind::Int:
            return "int";
        case platform::ArgKind::Float:
            return "float";
        case platform::ArgKind::String:
            return "string";
    }
    return "none";
}

const char* ShaderKindName(platform::ShaderPropertyKind k) {
    switch (k) {
        case platform::ShaderPropertyKind::Color:
            return "colour";
        case platform::ShaderPropertyKind::Float:
            return "number";
        case platform::ShaderPropertyKind::Texture:
            return "texture";
    }
    return "other";
}

// How data writes a value of this field type: "float", "enum Easing", "list of Vector3",
// "reference to platform::Camera".
std::string KindText(const platform::FieldType& t, std::vector<const platform::EnumInfo*>& enums) {
    // Besides returning the text, this collects each enumeration it meets in `enums`, from which
    // Catalog builds its own section. An enumeration that no listed type's field uses is therefore
    // absent from the output.
    switch (t.kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vector2:
            return "Vector2 [x, y]";
        case FieldKind::Vector3:
            return "Vector3 [x, y, z]";
        case FieldKind::Vector4:
            return "Vector4 [x, y, z, w]";
        case FieldKind::Quaternion:
            return "Quaternion [x, y, z, w]";
        case FieldKind::Color:
            return "Color [r, g, b, a] (0..1)";
        case FieldKind::Rect:
            return "Rect [x, y, width, height]";
        case FieldKind::Enum: {
            const platform::EnumInfo* e = t.enumInfo ? t.enumInfo() : nullptr;
            if (!e) return "enum";
            // Compared by address, so an enumeration used by many fields is collected once.
            if (std::find(enums.begin(), enums.end(), e) == enums.end()) enums.push_back(e);
            return std::string("enum ").append(e->name);
        }
        case FieldKind::List: {
            // A fixed count of 4 over Float gives "array of 4 float"; without one it is "list of
            // float". The recursion carries `enums` along, so an enumeration found only inside a
            // list is still collected.
            std::string out =
                t.fixedCount
                    ? std::string("array of ").append(std::to_string(t.fixedCount)).append(" ")
                    : std::string("list of ");
            return out.append(KindText(*t.element(), enums));
        }
        case FieldKind::Struct:
            // Named but not expanded, since structs are listed as types in their own right.
            return std::string("struct ").append(t.structType()->name);
        case FieldKind::ObjectRef:
            return std::string("reference to ").append(t.refType()->name);
        case FieldKind::WiredEvent:
            return "wired event [{target, component, method, arg}]";
    }
    return "other";
}

// Decides both which types get an entry and which base types an entry may name.
bool Listed(const TypeInfo& t) {
    using platform::TypeCategory;
    return t.category == TypeCategory::Component || t.category == TypeCategory::Asset ||
           t.category == TypeCategory::Struct;
}

Json Catalog() {
    // Defaults are read from a fresh instance; building one may log (a settings asset's
    // checks), which is not what this listing is about.
    platform::LogCapture quiet;
    // Not used by name: it stays alive until the function returns, so every instance below is
    // created and destroyed while an engine exists. Declared after the capture, it is destroyed
    // before it, so the capture also spans its teardown.
    platform::Engine engine;
    std::vector<const TypeInfo*> types;
    for (const TypeInfo* t : platform::TypeRegistry::All()) {
        if (Listed(*t)) types.push_back(t);
    }
    // Sorted so that the text does not change with the registry's order and can be compared with a
    // stored copy.
    std::sort(types.begin(), types.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });

    std::vector<const platform::EnumInfo*> enums;
    Json list = Json::array();
    for (const TypeInfo* t : types) {
        Json defaults = Json::object();
        // A type that can be created writes the fields of a fresh instance; otherwise a type with
        // a default value hands that to a callback. A type with neither keeps the empty object, so
        // its fields show no default.
        if (t->create) {
            std::unique_ptr<platform::Object> instance = t->create();
            defaults = Json::parse(platform::SceneWriter::FieldsText(*instance));
        } else if (t->withDefaultValue) {
            // The callback captures nothing and gets its data through the void pointer, hence this
            // small struct. It turns the value into JSON on the spot and keeps no pointer to it.
            struct Out {
                const TypeInfo* type;
                Json* json;
            } out{t, &defaults};
            t->withDefaultValue(
                [](const void* value, void* context) {
                    auto& o = *static_cast<Out*>(context);
                    *o.json = Json::parse(platform::SceneWriter::StructFieldsText(*o.type, value));
                },
                &out);
        }
        Json fields = Json::array();
        t->ForEachField([&](const platform::FieldInfo& f) {
            Json field = {{"name", f.name}, {"kind", KindText(*f.type, enums)}};
            if (!f.description.empty()) field["description"] = f.description;
            if (!f.unit.empty()) field["unit"] = f.unit;
            // The bounds go in as they are: a float constant 0.001 appears in the JSON as
            // 0.0010000000474974513, and RangeText shortens it for Markdown.
            if (f.range) {
                field["range"] = {{"min", f.range->min},
                                  {"max", f.range->max},
                                  {"minExcluded", f.range->minExcluded}};
            }
            // Matched by name; a field that the writer left out of its text gets no "default" key.
            if (defaults.contains(f.name)) field["default"] = defaults[f.name];
            // Set for inherited fields only, naming the type that declares them.
            if (f.owner != t) field["from"] = f.owner->name;
            fields.push_back(std::move(field));
        });
        Json methods = Json::array();
        // Goes from the type itself up through its bases, so own methods come first. Nothing
        // removes duplicates: a name registered on two levels appears twice.
        for (const TypeInfo* o = t; o; o = o->base) {
            for (const platform::MethodInfo& m : o->methods)
                methods.push_back({{"name", m.name}, {"arg", ArgName(m.arg)}});
        }
        Json entry = {{"name", t->name}, {"category", CategoryName(t->category)}};
        if (t->base && Listed(*t->base)) entry["base"] = t->base->name;
        // Written only when true, because Markdown tests for the key and not for its value.
        // Structs are exempt, as lacking `create` does not make them abstract.
        if (!t->create && t->category != platform::TypeCategory::Struct) entry["abstract"] = true;
        entry["fields"] = std::move(fields);
        entry["methods"] = std::move(methods);
        list.push_back(std::move(entry));
    }
    // Collected in order of first use, which shifts when fields move, so they are sorted by name
    // too.
    std::sort(enums.begin(), enums.end(),
              [](const auto* a, const auto* b) { return a->name < b->name; });
    Json enumList = Json::array();
    for (const platform::EnumInfo* e : enums) {
        Json values = Json::array();
        for (const auto& [name, value] : e->values)
            values.push_back(name);
        enumList.push_back({{"name", e->name}, {"values", std::move(values)}});
    }
    Json shaders = Json::array();
    for (const platform::ShaderInfo& s : platform::ShaderCatalog::All()) {
        Json props = Json::array();
        for (const platform::ShaderProperty& p : s.properties)
            props.push_back({{"name", p.name}, {"kind", ShaderKindName(p.kind)}});
        shaders.push_back({{"name", s.name}, {"properties", std::move(props)}});
    }
    Json sprites = Json::array();
    std::vector<std::string_view> spriteNames = platform::SpriteTable::Names();
    std::sort(spriteNames.begin(), spriteNames.end());
    for (std::string_view n : spriteNames)
        sprites.push_back(std::string(n));
    // Tags stay in the order Tags::All gives, unlike the sprites above.
    Json tags = Json::array();
    for (std::string_view n : platform::Tags::All())
        tags.push_back(std::string(n));
    return {{"types", std::move(list)},
            {"enums", std::move(enumList)},
            {"shaders", std::move(shaders)},
            {"sprites", std::move(sprites)},
            {"tags", std::move(tags)}};
}

std::string Compact(const Json& j) {
    // Indent -1 keeps the value on one line, and line breaks inside strings come out as escapes,
    // so a table row is not broken. A default of "a|b" becomes "a\|b".
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // A table cell cannot hold a bare '|'.
    std::string out;
    for (char c : s) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// Text appended piece by piece: GCC 12 at -O3 warns falsely on "literal" + std::string.
void Add(std::string& out, std::initializer_list<std::string_view> parts) {
    // The views may point at temporaries such as the result of Str. Those live until the end of
    // the calling statement, and nothing here keeps a view longer.
    for (std::string_view p : parts)
        out.append(p);
}

std::string Str(const Json& j) {
    // Throws if the value is not a string, so it is meant for keys that Catalog writes as strings.
    return j.get<std::string>();
}

// "`a`, `b`, `c`" from the names in `list` (strings, or objects with "name").
void AddNames(std::string& md, const Json& list) {
    bool first = true;
    for (const Json& e : list) {
        // The separator goes before every name but the first, so none is left at the end and an
        // empty list adds nothing.
        Add(md, {first ? "" : ", ", "`", e.is_string() ? Str(e) : Str(e["name"]), "`"});
        first = false;
    }
}

// Text for a table cell: a bare '|' would end it.
std::string Cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// "0..1000", "above 0, up to 100": what loading accepts.
std::string RangeText(const Json& range) {
    auto number = [](const Json& v) {
        const double d = v.get<double>();
        if (d == static_cast<double>(static_cast<int64_t>(d)))
            return std::to_string(static_cast<int64_t>(d));
        // A bound given as a float constant prints as that float (0.001).
        char text[32];
        // to_chars picks the shortest text that reads back as the same value; its float form gives
        // 0.001 where the double form would give 0.0010000000474974513. It writes no terminator,
        // so the string is built up to the returned end.
        const float f = static_cast<float>(d);
        const char* end = static_cast<double>(f) == d
                              ? std::to_chars(text, text + sizeof text, f).ptr
                              : std::to_chars(text, text + sizeof text, d).ptr;
        return std::string(static_cast<const char*>(text), end);
    };
    // The upper bound is always inclusive, so only the lower one needs two wordings: 0 to 100
    // reads "0..100", or "above 0, up to 100" when 0 itself is refused.
    if (range["minExcluded"].get<bool>())
        return std::string("above ")
            .append(number(range["min"]))
            .append(", up to ")
            .append(number(range["max"]));
    return number(range["min"]).append("..").append(number(range["max"]));
}

// The text depends on the catalogue alone, so equal catalogues give equal output. The introduction
// and headings count as well: an edit to them makes the stored assets/TYPES.md stale until it is
// regenerated.
std::string Markdown(const Json& c) {
    std::string md =
        "# Types data may name\n\n"
        "Generated by `crewrun types` from the reflection tables; a test fails when this file "
        "is stale (regenerate with `build/bin/crewrun types > assets/TYPES.md`).\n"
        "A component or asset type is written by its full name (`platform::Camera`) or by its "
        "short name when that is unique (`Camera`). Defaults are what a field holds when a file "
        "leaves it out; a number outside its range is refused at load. `crewrun types --schema "
        "DIR` writes JSON Schemas of scenes, templates and settings files for editors.\n";
    for (const Json& t : c["types"]) {
        Add(md, {"\n## ", Str(t["name"]), "\n\n", Str(t["category"])});
        // On a const value, operator[] cannot insert and must not be given a missing key, so each
        // optional key is tested with contains first.
        if (t.contains("base")) Add(md, {", from ", Str(t["base"])});
        if (t.contains("abstract")) md += ", abstract (not made from data)";
        md += "\n";
        if (!t["fields"].empty()) {
            // Each row below has to fill the same six columns. A field without a unit, range,
            // default or description leaves an empty cell, which keeps the later ones in place.
            md +=
                "\n| field | kind | unit | range | default | meaning "
                "|\n|---|---|---|---|---|---|\n";
            for (const Json& f : t["fields"]) {
                Add(md, {"| ", Str(f["name"]), " | ", Str(f["kind"]), " | "});
                if (f.contains("unit")) md += Cell(Str(f["unit"]));
                md += " | ";
                if (f.contains("range")) md += RangeText(f["range"]);
                md += " | ";
                // The backticks stop characters such as * or _ in a default from being read as
                // Markdown.
                if (f.contains("default")) Add(md, {"`", Compact(f["default"]), "`"});
                md += " | ";
                if (f.contains("description")) md += Cell(Str(f["description"]));
                md += " |\n";
            }
        }
        if (!t["methods"].empty()) {
            md += "\nmethods: ";
            bool first = true;
            for (const Json& m : t["methods"]) {
                Add(md, {first ? "" : ", ", "`", Str(m["name"]), "`"});
                if (m["arg"] != "none") Add(md, {" (", Str(m["arg"]), ")"});
                first = false;
            }
            md += "\n";
        }
    }
    md += "\n# Enumerations\n\n";
    for (const Json& e : c["enums"]) {
        Add(md, {"- ", Str(e["name"]), ": "});
        AddNames(md, e["values"]);
        md += "\n";
    }
    md += "\n# Shaders and their material properties\n\n";
    for (const Json& s : c["shaders"]) {
        Add(md, {"- ", Str(s["name"]), ": "});
        bool first = true;
        for (const Json& p : s["properties"]) {
            Add(md, {first ? "" : ", ", "`", Str(p["name"]), "` (", Str(p["kind"]), ")"});
            first = false;
        }
        // Still true only if the loop above found no property.
        if (first) md += "no properties";
        md += "\n";
    }
    md += "\n# Sprites\n\nA UI image's `sprite`; a colour suffix tints it (`circle_blue`).\n\n";
    AddNames(md, c["sprites"]);
    md += "\n\n# Tags\n\n";
    AddNames(md, c["tags"]);
    md += "\n";
    return md;
}

}  // namespace

std::string TypesText(bool json) {
    const Json catalog = Catalog();
    // The replacement handler keeps a string with invalid UTF-8 from throwing here.
    if (json) return catalog.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    return Markdown(catalog);
}

int TypesCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    bool json = false, help = false;
    std::string schemaDir;
    ArgParser parser("crewrun types [--json | --schema DIR]");
    parser.Flag("--json", "one JSON document instead of Markdown", [&] { json = true; })
        .Option("--schema", "DIR",
                "write scene.schema.json, template.schema.json and settings.schema.json there",
                [&](std::string_view value, std::string& why) {
                    // An empty folder name has to be refused, because an empty schemaDir below
                    // means that the option was absent, and the listing would be printed instead.
                    if (value.empty()) {
                        why = "needs a folder";
                        return false;
                    }
                    schemaDir = std::string(value);
                    return true;
                })
        .Flag("--help", "show this text", [&] { help = true; });
    std::string error;
    // A parse error ends the command before any option is acted on, --help included.
    if (!parser.Parse(args, error)) {
        return UsageError(err, "types", error);
    }
    if (help) {
        out << "Lists every type, field, enumeration value, method, shader, sprite and tag data "
               "may name.\n\n"
            << parser.Usage();
        return 0;
    }
    // With --schema given, --json has no effect and the listing is not printed. A failed write
    // goes to `err` and ends with status 1.
    if (!schemaDir.empty()) {
        std::string why;
        if (!TypeSchemas::Build().Write(schemaDir, why)) {
            err << "error: " << why << "\n";
            return 1;
        }
        out << "wrote the schemas of scenes, templates and settings files to " << schemaDir << "\n";
        return 0;
    }
    out << TypesText(json);
    return 0;
}

}  // namespace crewrun
