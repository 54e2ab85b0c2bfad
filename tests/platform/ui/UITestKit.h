/*
 * Small builders and pointer helpers shared by the UI tests. A test makes a canvas in its World,
 * hangs elements or buttons below it, and drives them with simulated presses. Each pointer helper
 * queues an event and then steps the world, so a test can check the outcome as soon as the call
 * returns.
 */
#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/testing/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"

namespace uitest {

using platform::Vector2;

// The defaults describe a 100x100 element centred in its parent, so a test names just the values
// it cares about.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.0f, 0.0f};
    Vector2 size{100.0f, 100.0f};
};

inline platform::Canvas& MakeCanvas(platform::testing::World& world, const std::string& name,
                                    int sortingOrder = 0) {
    platform::Canvas& c = world.Add<platform::Canvas>(name);
    // Set after the canvas has been added, so draw order must depend on the current value and not
    // on the one at creation.
    c.sortingOrder = sortingOrder;
    return c;
}

inline platform::RectTransform& MakeElement(platform::testing::World& world,
                                            const std::string& name, platform::SceneObject& parent,
                                            const Layout& layout = {}) {
    platform::SceneObject& o = world.Create(name, &parent);
    auto& rt = o.AddComponent<platform::RectTransform>();
    rt.anchorMin = layout.anchorMin;
    rt.anchorMax = layout.anchorMax;
    rt.pivot = layout.pivot;
    rt.sizeDelta = layout.size;
    // The position goes last and through its setter, so it is applied with the anchors, pivot and
    // size already in place.
    rt.AnchoredPosition(layout.position);
    return rt;
}

// An image with a button on it, centred at `centre` (canvas units from the canvas centre).
inline platform::UIButton& MakeButton(platform::testing::World& world, const std::string& name,
                                      platform::SceneObject& parent, Vector2 centre,
                                      Vector2 size = {200.0f, 100.0f}) {
    // Anchors and pivot keep their centred defaults, which is what makes the position the button's
    // centre.
    auto& rt = MakeElement(world, name, parent, {.position = centre, .size = size});
    rt.Owner().AddComponent<platform::UIImage>();
    return rt.Owner().AddComponent<platform::UIButton>();
}

inline void Down(platform::testing::World& world, Vector2 at) {
    // The event is queued before the step so that the frame being run can pick it up.
    platform::Input::PushPointer(platform::PointerAction::Down, at);
    world.Step();
}

inline void Up(platform::testing::World& world, Vector2 at) {
    platform::Input::PushPointer(platform::PointerAction::Up, at);
    world.Step();
}

inline void Tap(platform::testing::World& world, Vector2 at) {
    // Press and release fall in separate frames, so a tap advances the world by two steps.
    Down(world, at);
    Up(world, at);
}

}  // namespace uitest
