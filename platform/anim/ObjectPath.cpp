/*
 * Walks down from the root one path segment at a time, scanning the direct children of the current
 * object for each name and giving up at the first one not found.
 */
#include "platform/anim/ObjectPath.h"

#include "platform/core/SceneObject.h"

namespace platform {

SceneObject* FindByPath(SceneObject& root, std::string_view path) {
    SceneObject* current = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // Without a slash the rest becomes empty, which ends the loop after this name.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;  // tolerate "a//b" and a leading or trailing '/'
        SceneObject* next = nullptr;
        for (size_t i = 0; i < current->ChildCount(); ++i) {
            if (current->Child(i).Name() == name) {
                next = &current->Child(i);
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current;
}

}  // namespace platform
