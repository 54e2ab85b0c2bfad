/*
 * Picks the template for a gesture and creates the hint under the parent. The constructor does all
 * the work and keeps no link to the screen, which from then on is driven through the hub.
 */
#include "ui/kui/Tutorial.h"

#include "ui/kui/ScreenTemplate.h"
#include "ui/kui/TutorialManager.h"

namespace KUI {

Tutorial::Tutorial(TYPE type, platform::Transform& parent) {
    // Stays null for NONE and for a number outside the enumeration, and then nothing is created. A
    // new gesture needs its own case here.
    const char* path = nullptr;
    switch (type) {
        case TYPE::MOVE:
            path = "KUI/Tutorials/TutorialMove";
            break;
        case TYPE::TAP:
            path = "KUI/Tutorials/TutorialTap";
            break;
        case TYPE::SLIDE_HORIZONTAL:
            path = "KUI/Tutorials/TutorialSlideHorizontal";
            break;
        case TYPE::SLIDE_VERTICAL:
            path = "KUI/Tutorials/TutorialSlideVertical";
            break;
        case TYPE::HOLD_RELEASE:
            path = "KUI/Tutorials/TutorialHoldAndRelease";
            break;
        case TYPE::SWIPE:
            path = "KUI/Tutorials/TutorialSwipe";
            break;
        case TYPE::NONE:
            break;
    }
    // The gesture lives in the template: nothing to configure.
    if (path) detail::InstantiateScreen<TutorialManager>(path, parent);
}

}  // namespace KUI
