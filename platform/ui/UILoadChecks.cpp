#include <string>

#include "platform/core/NearestName.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LoadChecks.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteNames.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIImage.h"

// UI mistakes that would otherwise show only as a missing or plain rectangle on screen.
namespace platform {
namespace {

void CheckSprite(const Object& object, LoadReport& report) {
    const auto& image = static_cast<const UIImage&>(object);
    std::string_view base;
    Color tint;
    if (image.sprite.empty() || SpriteNames::Resolve(image.sprite, base, tint)) return;
    NearestName nearest(image.sprite);
    for (std::string_view n : SpriteNames::Base())
        nearest.Offer(n);
    const std::string hint = nearest.Hint();
    report.Error(image, "sprite",
                 "unknown sprite '" + image.sprite + "'" +
                     (hint.empty() ? " ('crewrun types' lists the sprites)" : hint));
}

const Component* FindGraphic(const SceneObject& o) {
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        const Component& c = o.ComponentAt(i);
        if (dynamic_cast<const UIGraphic*>(&c) || dynamic_cast<const UIButton*>(&c)) return &c;
    }
    return nullptr;
}

// Inside a canvas an element without a rect has no place and can never be drawn or touched.
// Outside every canvas, an element with a rect was plainly meant for the screen (warned once
// per branch); one without a rect is read as a plain holder of its values (a label's text).
void Walk(const SceneObject& o, bool inCanvas, LoadReport& report) {
    inCanvas = inCanvas || o.GetComponent<Canvas>();
    if (const Component* graphic = FindGraphic(o)) {
        const bool rect = o.GetComponent<RectTransform>() != nullptr;
        if (inCanvas && !rect) {
            report.Error(*graphic, "",
                         "'" + o.Name() + "' has a " + graphic->Type().name +
                             " but no platform::RectTransform, so it has no place on screen");
        } else if (!inCanvas && rect) {
            report.Warning(o, "",
                           "UI element '" + o.Name() +
                               "' is under no platform::Canvas, so it is neither drawn nor "
                               "touched");
            return;
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        Walk(o.Child(i), inCanvas, report);
}

void CheckCanvases(std::span<SceneObject* const> roots, LoadReport& report) {
    for (const SceneObject* r : roots)
        Walk(*r, false, report);
}

[[maybe_unused]] const bool kChecks = LoadChecks::Add(UIImage::StaticType(), &CheckSprite) &&
                                      LoadChecks::AddSceneCheck(&CheckCanvases);

}  // namespace
}  // namespace platform
