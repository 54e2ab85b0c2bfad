/*
 * Turns the stored progress into one level load when the component starts. A missing loader or
 * save manager ends the step with nothing loaded.
 */
#include "levelmanagement/LoadSavedLevel.h"

#include <string>

#include "levelmanagement/SaveManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

void LoadSavedLevel::OnStart() {
    if (!levelManager) {
        std::string text = "LoadSavedLevel on '";
        text.append(Owner().Name()).append("': no level loader set; nothing loaded");
        platform::Console::Error(text);
        return;
    }
    SaveManager* save = SaveManager::Instance();
    if (!save) return;  // shut down: Instance said so
    // With nothing stored the default 0 comes back, so a first run starts at level 0 without the
    // warning below.
    int32_t index = save->LoadLevelProgress(0);
    // Any other value is a level: the loader keeps it unreduced and picks by its remainder.
    if (index < 0) {
        // LoadLevel refuses negative values: with 5 levels, -1 % 5 is -1 in C++, so the index is
        // replaced before the call.
        std::string text = "LoadSavedLevel: stored \"";
        text.append(SaveManager::kLevelProgressKey).append("\" is ").append(std::to_string(index));
        text.append(", not a level index; starting at level 0");
        platform::Console::Warning(text);
        index = 0;
    }
    levelManager->LoadLevel(index);
}

void LoadSavedLevel::Reflect(platform::Reflector<LoadSavedLevel>& r) {
    r.Field("levelManager", &LoadSavedLevel::levelManager,
            "the loader that loads the stored level at start");
}

PLATFORM_REGISTER_TYPE(LoadSavedLevel)
