/*
 * Links each object a file made or set to the JSON entry responsible, so that a finding about an
 * object can name a place in the file. Note fills the map while the file is read. CheckObjects
 * then runs the checks, whose calls to Error and Warning pass through PathOf to get their path.
 */
#include "platform/data/FileReport.h"

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace platform {

void FileReport::Note(const Object& object, std::string path, const Json* fields,
                      std::string fieldsPath) {
    // Noted again (an override after the entry that made it): the later entry is what the
    // file set last; the check still runs once, in the first place.
    auto [it, fresh] = entries_.try_emplace(&object);
    // The new entry is already counted, so orders start at 1 and a repeated Note keeps the first
    // one.
    if (fresh) it->second.order = entries_.size();
    it->second.path = std::move(path);
    it->second.fields = fields;
    it->second.fieldsPath = std::move(fieldsPath);
}

void FileReport::CheckObjects() {
    std::vector<std::pair<size_t, const Object*>> ordered;
    ordered.reserve(entries_.size());
    for (const auto& [object, entry] : entries_)
        ordered.emplace_back(entry.order, object);
    // Orders are unique, so the sort never falls back to comparing pointers.
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [order, object] : ordered)
        LoadChecks::RunObject(*object, *this);
}

std::string FileReport::PathOf(const Object& object, std::string_view field) const {
    const Object* o = &object;
    while (o) {
        if (auto it = entries_.find(o); it != entries_.end()) {
            const Entry& e = it->second;
            // Only the first segment is looked up: for "speed/x" the entry must have set "speed".
            const std::string_view first = field.substr(0, field.find('/'));
            if (!field.empty() && e.fields && e.fields->is_object() && e.fields->contains(first)) {
                std::string path = e.fieldsPath;
                path += '/';
                path += field;
                return path;
            }
            return e.path;
        }
        if (auto* c = dynamic_cast<const Component*>(o)) {
            o = &c->Owner();
        } else if (auto* so = dynamic_cast<const SceneObject*>(o)) {
            o = so->Parent();
        } else {
            o = nullptr;
        }
        // The field belongs to the object asked about, so an ancestor's entry gives just its own
        // path.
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
