#include "app/crewrun/StartScene.h"

#include "platform/log/Console.h"

namespace crewrun {

bool LoadStartScene(const std::string& nameOrPath, const std::string& assetRoot) {
    platform::Console::Error("crewrun: cannot load scene '" + nameOrPath + "' from '" + assetRoot +
                             "': scene loading is not part of this build yet");
    return false;
}

}  // namespace crewrun
