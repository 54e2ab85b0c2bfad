/*
 * Turns a settings asset into live screens in one pass: each creator is a temporary whose
 * constructor does the work, so only what it placed under the root remains.
 */
#include "ui/kui/KUIManager.h"

#include "levelmanagement/PreserveInScenes.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"

namespace KUI {

KUIManager::KUIManager(platform::Ref<KUISettings> settingsAsset) : settings(settingsAsset) {
    platform::SceneObject& root = platform::Engine::Current().CreateObject("KUI");
    root_ = &root;
    root.AddComponent<PreserveInScenes>();
    const KUISettings* v = settings.Get();
    // Checked after the root is made, so missing settings cost the screens but not the overlay
    // object.
    if (!v) {
        platform::Console::Error("KUIManager: no KUISettings given; the overlay 'KUI' stays empty");
        return;
    }
    platform::Transform& parent = root.GetTransform();
    Tutorial{v->tutorialType, parent};
    Pause{v->pauseColor, parent};
    LevelComplete{v->levelCompleteColor, v->levelCompleteCoins, v->levelCompleteStars, parent};
    LevelLost{v->LevelLostColor, parent};
    // The levelCompleteCoins setting is used twice, for the level-complete screen above and for
    // this counter.
    Coins{v->levelCompleteCoins, v->CoinsColorContainer, parent};
    Progressbar{v->ProgressBar_type, v->ProgressBar_colorBar, v->ProgressBar_colorBase,
                v->ProgressBar_colorDotted, parent};
    KUILevel{v->LevelLabel_color, parent};
    Gratifications{v->Gratifications_color, v->Gratifications_particlesON, parent};
}

}  // namespace KUI
