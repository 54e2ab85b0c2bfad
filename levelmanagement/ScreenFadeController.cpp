/*
 * Runs screen fades as alpha tweens and calls the caller back when one ends. Each fade stores its
 * callback in pending_ under a fresh id, and the tween's completion carries just that id and a
 * reference to the controller. Complete uses the id to find the callback, so overlapping fades do
 * not mix up their callbacks.
 */
#include "levelmanagement/ScreenFadeController.h"

#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/UITweens.h"

void ScreenFadeController::OnCreate() {
    platform::Engine& engine = platform::Engine::Current();
    engine.KeepAcrossLoads(Owner());
    if (Instance) {
        // Removes this component alone; returning here leaves Instance on the first controller.
        engine.Destroy(*this);
        return;
    }
    Instance = this;
}

void ScreenFadeController::Show(bool on) {
    if (canvas) canvas->Enabled(on);
    if (cam) cam->Owner().SetActive(on);
}

void ScreenFadeController::FadeIn(bool startBlack, FadeCallback callback) {
    Show(true);
    if (!fadeImg) return;
    // Without startBlack the fade begins at the alpha the image has now, for example 1 after a
    // finished FadeOut.
    if (startBlack) fadeImg->color = platform::Color(0, 0, 0, 1);
    const uint32_t id = nextId_++;
    pending_.push_back({id, std::move(callback)});
    const platform::Ref<ScreenFadeController> self = this;
    platform::UITweens::FadeTo(*fadeImg, 0.0f, fadeInDuration)
        .SetUpdate(true)
        .SetLink(self)
        .OnComplete([self, id] {
            // The controller may be gone by the time the tween ends; Get() is then null and the
            // callback is dropped.
            if (ScreenFadeController* c = self.Get()) c->Complete(id, true);
        });
}

void ScreenFadeController::FadeOut(FadeCallback callback) {
    Show(true);
    if (!fadeImg) return;
    const uint32_t id = nextId_++;
    pending_.push_back({id, std::move(callback)});
    const platform::Ref<ScreenFadeController> self = this;
    platform::UITweens::FadeTo(*fadeImg, 1.0f, fadeOutDuration)
        .SetUpdate(true)
        .SetLink(self)
        .OnComplete([self, id] {
            if (ScreenFadeController* c = self.Get()) c->Complete(id, false);
        });
}

void ScreenFadeController::Complete(uint32_t id, bool hide) {
    FadeCallback callback;
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->id == id) {
            // Moved out and erased before it is called: the callback may start another fade, whose
            // push_back can reallocate pending_ and invalidate the iterator and the entry.
            callback = std::move(it->callback);
            pending_.erase(it);
            break;
        }
    }
    if (callback) callback();
    // After a fade-in the image is transparent and can go; after a fade-out it has to stay, as it
    // is what covers the screen.
    if (hide) Show(false);
}

void ScreenFadeController::Reflect(platform::Reflector<ScreenFadeController>& r) {
    r.Field("fadeImg", &ScreenFadeController::fadeImg, "the full-screen image whose alpha is faded")
        .Field("canvas", &ScreenFadeController::canvas, "enabled only while a fade shows")
        .Field("cam", &ScreenFadeController::cam, "its object is active only while a fade shows")
        .Field("fadeInDuration", &ScreenFadeController::fadeInDuration,
               "duration of a fade from black to the game", "s")
        .Field("fadeOutDuration", &ScreenFadeController::fadeOutDuration,
               "duration of a fade from the game to black", "s")
        .Method("FadeIn", &ScreenFadeController::FadeInWired)
        .Method("FadeOut", &ScreenFadeController::FadeOutWired);
}

PLATFORM_REGISTER_TYPE(ScreenFadeController)
