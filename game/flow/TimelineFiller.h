#pragma once

#include <string>

#include "platform/anim/VirtualCamera.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace Korvane {

/// One role of a TimelineConnector: the tracks named `name` drive a component of
/// `boundObject`; shot tracks among them also get `virtualCamera` for every shot.
struct TimelineFiller {
    PLATFORM_STRUCT(TimelineFiller)

    /// Role name, matched exactly against the timeline's track names.
    std::string name;
    /// The object providing the component a matching track drives.
    platform::Ref<platform::SceneObject> boundObject;
    /// The camera given to every shot of a matching virtual-camera track.
    platform::Ref<platform::VirtualCamera> virtualCamera;
};

}  // namespace Korvane
