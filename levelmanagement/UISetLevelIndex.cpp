/*
 * Fills in the level label on enabling, reporting an error and leaving the text alone if the
 * loader or the label is missing.
 */
#include "levelmanagement/UISetLevelIndex.h"

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/ui/TextLabel.h"

void UISetLevelIndex::Complain(const char* what) const {
    std::string text = "UISetLevelIndex on '";
    text.append(Owner().Name()).append("': ").append(what);
    platform::Console::Error(text);
}

void UISetLevelIndex::OnEnable() {
    if (!levelLoadManager) levelLoadManager = LevelLoadManager::Instance();
    if (!levelLoadManager) {
        Complain("no level loader set and none loaded");
        return;
    }
    auto* label = GetComponent<platform::TextLabel>();
    if (!label) {
        Complain("no text label on the object");
        return;
    }
    label->text = "Level ";
    // Widened to 64 bits so that adding 1 to the largest int32_t cannot overflow. The index is not
    // reduced by the set size: index 7 shows "Level 8" even in a set of 5.
    label->text.append(std::to_string(int64_t(levelLoadManager->CurrentLevelIndex()) + 1));
}

void UISetLevelIndex::Reflect(platform::Reflector<UISetLevelIndex>& r) {
    r.Field("levelLoadManager", &UISetLevelIndex::levelLoadManager,
            "left empty: the first loaded loader asset of either kind, kept here once found");
}

PLATFORM_REGISTER_TYPE(UISetLevelIndex)
