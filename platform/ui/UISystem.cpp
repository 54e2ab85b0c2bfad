#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGraphic.h"

namespace platform {

namespace {

bool Before(const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->Serial() < b->Serial();
}

// A nested canvas that is switched off hides its part of the tree.
bool HiddenByCanvas(const SceneObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && !c->Enabled();
}

// Most objects of a UI tree hold no graphic; the object's cached lookup says so without
// looking at each component.
bool HasGraphic(const SceneObject& o) {
    return o.GetComponent<UIGraphic>() != nullptr;
}

void CollectTree(const SceneObject& o, const Canvas& root, std::vector<UIDrawItem>& out) {
    if (!o.ActiveInHierarchy() || HiddenByCanvas(o)) return;
    if (HasGraphic(o)) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            auto* g = detail::ComponentAs<UIGraphic>(&o.ComponentAt(i));
            if (g && g->IsActiveAndEnabled() && g->GetRectTransform()) out.push_back({g, &root});
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        CollectTree(o.Child(i), root, out);
}

bool Hits(const UIGraphic& g, Vector2 point, const Camera* cam) {
    if (!g.raycastTarget) return false;
    const RectTransform* rt = g.GetRectTransform();
    return rt && RectTransform::RectangleContainsScreenPoint(*rt, point, cam);
}

// The topmost target of the subtree under the point: CollectTree's order walked backwards
// (later children first, then the object's own graphics, last first), stopping at a hit.
UIGraphic* TopInTree(const SceneObject& o, const Canvas& root, Vector2 point) {
    if (!o.ActiveInHierarchy() || HiddenByCanvas(o)) return nullptr;
    for (size_t i = o.ChildCount(); i-- > 0;) {
        if (UIGraphic* g = TopInTree(o.Child(i), root, point)) return g;
    }
    if (!HasGraphic(o)) return nullptr;
    for (size_t i = o.ComponentCount(); i-- > 0;) {
        auto* g = detail::ComponentAs<UIGraphic>(&o.ComponentAt(i));
        if (g && g->raycastTarget && g->IsActiveAndEnabled() && g->GetRectTransform() &&
            Hits(*g, point, root.EventCamera()))
            return g;
    }
    return nullptr;
}

}  // namespace

UISystem& UISystem::Get() {
    return Engine::Current().System<UISystem>();
}

void UISystem::Register(Canvas& canvas) {
    if (canvas.serial_ == 0) canvas.serial_ = nextSerial_++;
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void UISystem::Unregister(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void UISystem::CollectCanvases(std::vector<const Canvas*>& out) const {
    out.clear();
    for (const Canvas* c : canvases_) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    }
    // Few canvases and unique keys: an insertion sort allocates nothing and is stable.
    for (size_t i = 1; i < out.size(); ++i) {
        const Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && Before(c, out[j - 1]); --j)
            out[j] = out[j - 1];
        out[j] = c;
    }
}

void UISystem::CollectDrawList(std::vector<UIDrawItem>& out) const {
    out.clear();
    CollectCanvases(sorted_);
    for (const Canvas* c : sorted_) {
        c->SyncLayout();
        CollectTree(c->Owner(), *c, out);
    }
}

void UISystem::CollectTargets(std::vector<UIDrawItem>& out) const {
    out.clear();
    CollectCanvases(sorted_);
    for (const Canvas* c : sorted_)
        CollectTree(c->Owner(), *c, out);
}

UIGraphic* UISystem::TopOf(const std::vector<UIDrawItem>& items, Vector2 screenPoint) {
    // Hit order is draw order reversed: the last drawn is on top.
    for (size_t i = items.size(); i-- > 0;) {
        if (Hits(*items[i].graphic, screenPoint, items[i].canvas->EventCamera()))
            return items[i].graphic;
    }
    return nullptr;
}

UIGraphic* UISystem::RaycastTop(Vector2 screenPoint) {
    CollectCanvases(sorted_);
    for (size_t i = sorted_.size(); i-- > 0;) {
        if (UIGraphic* g = TopInTree(sorted_[i]->Owner(), *sorted_[i], screenPoint)) return g;
    }
    return nullptr;
}

UIButton* UISystem::ButtonFor(const UIGraphic& graphic) {
    for (const SceneObject* o = &graphic.Owner(); o; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* b = dynamic_cast<UIButton*>(&o->ComponentAt(i));
            if (b && b->IsActiveAndEnabled()) return b;
        }
        // Buttons outside the canvas the graphic is drawn in are not part of this hit.
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) break;
    }
    return nullptr;
}

UIButton* UISystem::PressTarget() const {
    return pressTarget_.Get();
}

bool UISystem::IsPointerConsumed() const {
    return pressTarget_.IsAlive() || releasedConsumed_;
}

void UISystem::Press(Vector2 position) {
    if (UIButton* old = pressTarget_.Get()) old->SetPressed(false);
    pressTarget_.Reset();
    UIGraphic* top = TopOf(targets_, position);
    UIButton* button = top ? ButtonFor(*top) : nullptr;
    if (button && button->Interactable()) {
        pressTarget_ = button;
        button->SetPressed(true);
    }
}

void UISystem::Release(Vector2 position) {
    UIButton* pressed = pressTarget_.Get();
    pressTarget_.Reset();
    if (!pressed) return;
    releasedConsumed_ = true;
    pressed->SetPressed(false);
    UIGraphic* top = TopOf(targets_, position);
    if (top && ButtonFor(*top) == pressed) pendingClick_ = pressed;
}

void UISystem::CancelPressIfLost() {
    UIButton* b = pressTarget_.Get();
    if (!b) {
        pressTarget_.Reset();
        return;
    }
    if (!b->IsActiveAndEnabled() || !b->Interactable()) {
        b->SetPressed(false);
        pressTarget_.Reset();
    }
}

void UISystem::BeginFrame() {
    releasedConsumed_ = false;
    pendingClick_.Reset();
    CancelPressIfLost();
    const InputSystem& input = Engine::Current().System<InputSystem>();
    const Vector2 position = input.position;
    if (!input.pressed && !input.released) {
        // Nothing to route: only whether the pointer is over a target, which the first hit
        // in hit order answers.
        pointerOverUI_ = RaycastTop(position) != nullptr;
        return;
    }
    // One walk of the canvases serves every hit test of this routing.
    CollectTargets(targets_);
    if (input.pressed && input.released) {
        // Both edges in one frame: the final held state tells which came first.
        if (input.held) {
            Release(position);
            Press(position);
        } else {
            Press(position);
            Release(position);
        }
    } else if (input.pressed) {
        Press(position);
    } else if (input.released) {
        Release(position);
    }
    pointerOverUI_ = TopOf(targets_, position) != nullptr;
    targets_.clear();  // raw pointers: not kept past this frame's routing
}

void UISystem::Update() {
    UIButton* b = pendingClick_.Get();
    pendingClick_.Reset();
    if (b) b->Click();
}

void UISystem::LateUpdate() {
    CollectCanvases(sorted_);
    for (const Canvas* c : sorted_)
        c->SyncLayout();
}

void UISystem::Shutdown() {
    pressTarget_.Reset();
    pendingClick_.Reset();
    canvases_.clear();
    targets_.clear();
}

}  // namespace platform
