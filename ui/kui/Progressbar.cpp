/*
 * Turns the bar settings into at most one screen under the parent: rounded and squared bars share
 * one manager and differ by template, while the remaining types take the dotted branch. The
 * constructor does all the work and the object keeps no link to the screen.
 */
#include "ui/kui/Progressbar.h"

#include "ui/kui/DotProgressbarManager.h"
#include "ui/kui/ProgressbarManager.h"
#include "ui/kui/ScreenTemplate.h"

namespace KUI {

Progressbar::Progressbar(TYPE type, COLOR_BAR colorBar, COLOR_BASE colorBase,
                         COLOR_DOTTED colorDotted, platform::Transform& parent) {
    if (type == TYPE::NONE) return;
    if (type == TYPE::ROUNDED || type == TYPE::SQUARED) {
        const char* path = type == TYPE::ROUNDED ? "KUI/ProgressBar/ProgressbarRounded"
                                                 : "KUI/ProgressBar/ProgressbarSquared";
        // Colours are applied only when the template loaded and carries the manager on its root.
        if (auto* screen = detail::InstantiateScreen<ProgressbarManager>(path, parent))
            screen->SetSettings(colorBar, colorBase);
        return;
    }
    if (auto* screen = detail::InstantiateScreen<DotProgressbarManager>(
            "KUI/ProgressBar/DotProgressbar", parent))
        screen->SetSettings(colorDotted);
}

}  // namespace KUI
