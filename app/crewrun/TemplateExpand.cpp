/*
 * Rewrites scene JSON in place so that an entry naming a template becomes a full object: the
 * template file's `object` with the entry's own changes laid over it. ExpandTemplates walks the
 * scene's objects, Expand goes down through children, and Instance merges the entry with what
 * Template loads. Template expands the loaded object in turn, so templates can build on others. A
 * failure sets `error` and stops the walk.
 */
#include "app/crewrun/TemplateExpand.h"

#include <fstream>
#include <map>

namespace crewrun {

using Json = nlohmann::json;

namespace {

// As deep as the loader lets files need each other.
constexpr int kMaxDepth = 32;

struct Expander {
    const std::string& root;
    std::string& error;
    std::map<std::string, Json> templates;

    const Json* Template(const std::string& path, int depth) {
        if (auto it = templates.find(path); it != templates.end()) return &it->second;
        std::ifstream in(root + "/" + path + ".json");
        // With exceptions off, a missing file and broken JSON both give a discarded value, hence
        // one message for both.
        Json file = Json::parse(in, nullptr, false);
        if (file.is_discarded() || !file.is_object() || !file.contains("object")) {
            error = "cannot read the template '" + path + "'";
            return nullptr;
        }
        Json object = std::move(file["object"]);
        // The template is cached only after this succeeds, so one that contains itself is loaded
        // again at each level until depth 33 ends it with an error.
        if (!Expand(object, depth + 1)) return nullptr;
        // Map nodes do not move, so the pointer stays valid as more templates are added.
        return &templates.emplace(path, std::move(object)).first->second;
    }

    static Json* FindById(Json& entry, const std::string& id) {
        if (entry.value("id", std::string()) == id) return &entry;
        if (auto it = entry.find("children"); it != entry.end() && it->is_array())
            for (Json& child : *it)
                if (Json* found = FindById(child, id)) return found;
        return nullptr;
    }

    // A short type name matches the qualified one, as in the loader.
    static Json* FindComponent(Json& entry, const std::string& type) {
        auto it = entry.find("components");
        if (it == entry.end() || !it->is_array()) return nullptr;
        for (Json& c : *it) {
            const std::string t = c.value("type", std::string());
            // "Light" matches "game::Light" but not "MoonLight", where the character before the
            // suffix is not a colon.
            if (t == type || (t.size() > type.size() &&
                              t.compare(t.size() - type.size(), type.size(), type) == 0 &&
                              t[t.size() - type.size() - 1] == ':'))
                return &c;
        }
        return nullptr;
    }

    static void Override(Json& copy, const Json& entry) {
        if (!entry.is_object()) return;
        Json* target = &copy;
        if (entry.contains("object") && entry["object"].is_string()) {
            const std::string id = entry["object"].get<std::string>();
            // The first character is dropped unchecked: "#door" looks up "door". An id with
            // nothing after it, or one not found, makes the override a silent no-op.
            target = id.size() > 1 ? FindById(copy, id.substr(1)) : nullptr;
        }
        if (!target || !entry.contains("type") || !entry["type"].is_string()) return;
        Json* component = FindComponent(*target, entry["type"].get<std::string>());
        if (!component || !entry.contains("fields") || !entry["fields"].is_object()) return;
        if (!component->contains("fields")) (*component)["fields"] = Json::object();
        for (const auto& [key, value] : entry["fields"].items())
            (*component)["fields"][key] = value;
    }

    // Overrides are applied before the entry's own components and children are appended, so they
    // reach only what came from the template. `entry` is read throughout and replaced last.
    bool Instance(Json& entry, int depth) {
        const Json* tmpl = Template(entry["template"].get<std::string>(), depth);
        if (!tmpl) return false;
        Json copy = *tmpl;
        // Otherwise every instance without an id of its own would share the template's.
        copy.erase("id");
        for (const char* key : {"template", "id", "name", "tag", "layer", "active"})
            if (entry.contains(key)) copy[key] = entry[key];
        if (auto t = entry.find("transform"); t != entry.end() && t->is_object()) {
            if (!copy.contains("transform")) copy["transform"] = Json::object();
            for (const auto& [key, value] : t->items())
                copy["transform"][key] = value;
        }
        if (auto o = entry.find("overrides"); o != entry.end() && o->is_array())
            for (const Json& e : *o)
                Override(copy, e);
        for (const char* key : {"components", "children"})
            if (auto added = entry.find(key); added != entry.end() && added->is_array()) {
                if (!copy.contains(key)) copy[key] = Json::array();
                for (const Json& e : *added)
                    copy[key].push_back(e);
            }
        entry = std::move(copy);
        return true;
    }

    // `depth` counts templates within templates, not children within objects: children keep their
    // parent's depth, and only Template adds one.
    bool Expand(Json& entry, int depth) {
        if (depth > kMaxDepth) {
            error = "templates nested deeper than " + std::to_string(kMaxDepth);
            return false;
        }
        if (!entry.is_object()) return true;
        if (entry.contains("template") && entry["template"].is_string() && !Instance(entry, depth))
            return false;
        if (auto it = entry.find("children"); it != entry.end() && it->is_array())
            for (Json& child : *it)
                if (!Expand(child, depth)) return false;
        return true;
    }
};

}  // namespace

// On failure the entries already expanded stay changed in `scene`.
bool ExpandTemplates(Json& scene, const std::string& assetRoot, std::string& error) {
    Expander x{assetRoot, error, {}};
    if (auto it = scene.find("objects"); it != scene.end() && it->is_array())
        for (Json& entry : *it)
            if (!x.Expand(entry, 0)) return false;
    return true;
}

}  // namespace crewrun
