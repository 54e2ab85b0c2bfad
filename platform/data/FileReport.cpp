/*
 * Remembers where in a data file each object was described, so a problem found later on the object
 * is reported at the JSON value behind it. Note records the places, CheckObjects then runs the
 * checks over the noted objects, and Error and Warning turn an object and field into a JSON
 * pointer through PathOf.
 */
#include "platform/data/FileReport.h"

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace platform {

// The Json is kept by address, so it must stay alive and in place until the last PathOf.
void FileReport::Note(const Object& object, std::string path, const Json* fields,
                      std::string fieldsPath) {
    // Noted again (an override after the entry that made it): the later entry is what the
    // file set last; the check still runs once, in the first place.
    auto [it, fresh] = entries_.try_emplace(&object);
    if (fresh) it->second.order = entries_.size();
    it->second.path = std::move(path);
    it->second.fields = fields;
    it->second.fieldsPath = std::move(fieldsPath);
}

void FileReport::CheckObjects() {
    // The map is keyed by object address, so the entries are sorted back into the order of their
    // first Note.
    std::vector<std::pair<size_t, const Object*>> ordered;
    ordered.reserve(entries_.size());
    for (const auto& [object, entry] : entries_)
        ordered.emplace_back(entry.order, object);
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [order, object] : ordered)
        LoadChecks::RunObject(*object, *this);
}

std::string FileReport::PathOf(const Object& object, std::string_view field) const {
    const Object* o = &object;
    while (o) {
        if (auto it = entries_.find(o); it != entries_.end()) {
            const Entry& e = it->second;
            if (field.empty() || !e.fields) return e.path;
            // As deep as the file goes: a part the file leaves out (a missing "name") is
            // reported at the entry that should hold it.
            const Json* at = e.fields;
            std::string path = e.fieldsPath;
            bool any = false;
            // With "items/3/name" and a list of two items, the walk stops after "items" and the
            // result points to that list.
            for (size_t start = 0; start <= field.size();) {
                size_t end = field.find('/', start);
                if (end == std::string_view::npos) end = field.size();
                const std::string key(field.substr(start, end - start));
                const Json* next = nullptr;
                // An index has at most nine digits, so stoul cannot overflow.
                if (at->is_object()) {
                    if (auto it = at->find(key); it != at->end()) next = &*it;
                } else if (at->is_array() && !key.empty() &&
                           key.find_first_not_of("0123456789") == std::string::npos &&
                           key.size() < 10 && std::stoul(key) < at->size()) {
                    next = &(*at)[std::stoul(key)];
                }
                if (!next) break;
                at = next;
                path = JsonChild(path, key);
                any = true;
                start = end + 1;
            }
            // When not even the first part exists, the object's own entry is named, not its
            // fields.
            return any ? path : e.path;
        }
        if (auto* c = dynamic_cast<const Component*>(o)) {
            o = &c->Owner();
        } else if (auto* so = dynamic_cast<const SceneObject*>(o)) {
            o = so->Parent();
        } else {
            o = nullptr;
        }
        // The field belongs to the object first asked about, so an ancestor answers only with its
        // own path.
        field = {};
    }
    return {};
}

void FileReport::Error(const Object& at, std::string_view field, std::string what) {
    ctx_.Record(PathOf(at, field), std::move(what));
}

void FileReport::Warning(const Object& at, std::string_view field, std::string what) {
    ctx_.Warn(PathOf(at, field), what);
}

}  // namespace platform
