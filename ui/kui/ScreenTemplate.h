#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/Resources.h"
#include "platform/log/Console.h"

namespace KUI::detail {

/// Copies the template at `resourcePath` under `parent` and returns its screen component T
/// from the copy's root. A missing template is reported by the loader; a root without T is
/// reported here, and the copy stays (inert) so nothing half-built is torn down mid-frame.
template <class T>
T* InstantiateScreen(std::string_view resourcePath, platform::Transform& parent) {
    platform::ObjectTemplate* tpl = platform::Resources::LoadTemplate(resourcePath);
    if (!tpl) return nullptr;
    platform::SceneObject* copy = tpl->Instantiate(&parent.Owner());
    if (!copy) return nullptr;
    T* screen = copy->GetComponent<T>();
    if (!screen) {
        std::string line = "KUI: template '";
        line.append(resourcePath).append("' has no ").append(T::StaticType().name);
        line.append(" on its root");
        platform::Console::Error(line);
    }
    return screen;
}

}  // namespace KUI::detail
