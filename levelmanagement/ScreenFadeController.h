#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"

/// Fades a full-screen image in and out on its own canvas and camera, on real time (a paused
/// game still fades). The first one created is the registered one; a later one loses only
/// its component, its object is kept across loads all the same.
class ScreenFadeController : public platform::Component {
    PLATFORM_OBJECT(ScreenFadeController, platform::Component)

    using FadeCallback = std::function<void()>;

    platform::Ref<platform::UIImage> fadeImg;
    /// Enabled only while a fade shows.
    platform::Ref<platform::Canvas> canvas;
    /// Its object is active only while a fade shows.
    platform::Ref<platform::Camera> cam;
    float fadeInDuration = 0.3f;
    float fadeOutDuration = 0.4f;

    static inline platform::Ref<ScreenFadeController> Instance;

    /// Shows the canvas (opaque black first with `startBlack`), fades the image's alpha to 0,
    /// then calls `callback` and hides canvas and camera.
    void FadeIn(bool startBlack, FadeCallback callback);
    /// Shows the canvas and fades the alpha to 1, then calls `callback`; the screen stays
    /// covered until a FadeIn.
    void FadeOut(FadeCallback callback);
    /// For wired events: the same without a callback.
    void FadeInWired(bool startBlack) { FadeIn(startBlack, {}); }
    void FadeOutWired() { FadeOut({}); }

protected:
    void OnCreate() override;

private:
    void Show(bool on);
    void Complete(uint32_t id, bool hide);

    struct Pending {
        uint32_t id;
        FadeCallback callback;
    };
    // Tween completions take only small plain callables; the caller's callback waits here.
    std::vector<Pending> pending_;
    uint32_t nextId_ = 1;
};
