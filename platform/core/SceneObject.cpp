/*
 * Keeps the scene tree consistent: who owns each node, which scene it belongs to and whether it is
 * active. Ownership sits in the parent's children_ or the scene's roots_, while parent_ and scene_
 * are plain back pointers that must change along with it. Moving a node takes it out of one list,
 * puts it in another and then calls RefreshActive, which works out the effective active state and
 * passes changes to the frame loop and down the tree. Adding a component also updates the cached
 * answers that GetComponent reads.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

namespace platform {

// The transform is put in directly, not through AddComponent, which refuses transforms. transform_
// stays valid after the move because only ownership changes hands, not the object's address.
SceneObject::SceneObject(std::string name) {
    Name(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform->created_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first, so no child outlives the transform it hangs from.
    children_.clear();
    components_.clear();
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    return FrameLoop::Current().CreateObject(std::move(name), parent);
}

void SceneObject::Layer(int32_t value) {
    if (value < 0 || value > 31) {
        Console::Error("SceneObject '" + Name() + "': layer " + std::to_string(value) +
                       " is outside 0..31; kept layer " + std::to_string(layer_));
        return;
    }
    layer_ = value;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Under an inactive parent this changes nothing yet: the flag is stored, and takes effect when
    // the parent turns on and refreshes its children.
    RefreshActive();
}

// Recomputes the effective state and stops when it has not changed, so an unchanged branch is not
// walked. The new state is stored before any hook runs, since children and hooks read it.
void SceneObject::RefreshActive() {
    const bool now =
        activeSelf_ && scene_ && !destroying_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Taken from a pool or shown again: drawn where it is, not swept from where it was.
    if (now) transform_->Snap();
    FrameLoop* loop = FrameLoop::TryCurrent();
    if (!loop) return;

    // Hooks may add, remove or move things; work from handles taken before any hook runs.
    std::vector<Ref<Component>> comps;
    comps.reserve(components_.size());
    for (const auto& c : components_)
        comps.emplace_back(c.get());
    std::vector<Ref<SceneObject>> kids;
    kids.reserve(children_.size());
    for (const auto& k : children_)
        kids.emplace_back(k.get());

    for (const Ref<Component>& ref : comps) {
        Component* c = ref.Get();
        // An earlier hook may have destroyed this component, leaving the handle empty.
        if (!c || c->owner_ != this) continue;
        // A hook switched this object back; that nested call has already told the components about
        // the newer state, so carrying on would send them stale news.
        if (activeInHierarchy_ != now) break;
        if (now) {
            loop->ComponentActivated(*c);
        } else {
            loop->ComponentDeactivated(*c);
        }
    }
    for (const Ref<SceneObject>& ref : kids) {
        SceneObject* k = ref.Get();
        // A child that a hook moved elsewhere was refreshed by its own move. The rest compute from
        // the current parent state, so this is right even after the break above.
        if (k && k->parent_ == this) k->RefreshActive();
    }
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& k : children_)
        k->SetSceneRecursive(scene);
}

// Takes this object out of its owner's list and hands ownership to the caller; dropping the result
// destroys the object. scene_ is left as it was, and SetParent relies on that. For a detached
// root, children_ merely stands in as "no list", and null is returned.
std::unique_ptr<SceneObject> SceneObject::DetachSelf() {
    auto& siblings = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    if (&siblings == &children_) return nullptr;
    // From the end: teardown takes objects from there, so it stays linear.
    auto rit = std::find_if(siblings.rbegin(), siblings.rend(),
                            [this](const auto& p) { return p.get() == this; });
    PLATFORM_ASSERT(rit != siblings.rend(), "scene object missing from its parent");
    // A reverse iterator's base() points one past its element, so stepping once more first gives
    // the forward iterator to the same element.
    auto it = std::next(rit).base();
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

// With neither parent nor scene, nothing takes `self` and the object is destroyed on return. The
// subtree is walked only when the scene really changes.
void SceneObject::AttachTo(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> self) {
    parent_ = parent;
    if (scene_ != scene) SetSceneRecursive(scene);
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else if (scene) {
        scene->roots_.push_back(std::move(self));
    }
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starting at the new parent also catches an object being parented to itself. A cycle would
    // own itself and make upward walks such as Root() endless.
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Console::Error("SceneObject '" + Name() +
                           "': cannot become a child of its own descendant '" + parent->Name() +
                           "'");
            return;
        }
    }
    if (!parent_ && !scene_) {
        Console::Error("SceneObject '" + Name() + "': a detached root cannot be re-parented");
        return;
    }
    Transform& t = *transform_;
    // World values depend on the old parent chain, so they are read before detaching.
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();

    std::unique_ptr<SceneObject> self = DetachSelf();
    Scene* scene = parent ? parent->scene_ : scene_;
    AttachTo(parent, scene, std::move(self));

    t.ForceDirty();
    if (worldPositionStays) {
        t.SetPositionAndRotation(position, rotation);
        const Vector3 inherited = parent ? parent->transform_->LossyScale() : Vector3::One();
        // Per axis, a world scale of 6 under an inherited 2 becomes local 3. An inherited 0 cannot
        // be divided out, so the world value is used as the local one.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        t.LocalScale(Vector3(safeDiv(scale.x, inherited.x), safeDiv(scale.y, inherited.y),
                             safeDiv(scale.z, inherited.z)));
    }
    // Runs last so that hooks see the new parent and the final pose.
    RefreshActive();
}

size_t SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto& siblings = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    if (&siblings == &children_) return;
    const size_t from = SiblingIndex();
    // Any index past the end means last. The list holds at least this object, so size() - 1 cannot
    // wrap.
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts positions after removal: moving A from 0 to 2 in A B C D gives B C D, then
    // B C A D.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

void SceneObject::NoteAdded(Component& c) {
    // Components are added at the end, so only a lookup that found nothing can change.
    for (Lookup& l : lookups_) {
        // match gives null for a component of another type, so the entry stays open for later
        // additions.
        if (!l.first) l.first = l.match(c);
    }
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (type.category != TypeCategory::Component || !type.create) {
        Console::Error("SceneObject '" + Name() + "': cannot add '" + type.name +
                       "', which is not a concrete component type");
        return nullptr;
    }
    if (type.IsA(Transform::StaticType())) {
        Console::Error("SceneObject '" + Name() + "' already has its Transform");
        return nullptr;
    }
    std::unique_ptr<Object> made = type.create();
    auto* c = static_cast<Component*>(made.release());
    // Owner and hook mask must be set, and the lookups updated, before activation, because
    // OnCreate may already ask this object for its components. On an inactive object, activation
    // waits for RefreshActive.
    c->owner_ = this;
    c->hookMask_ = type.hookMask;
    components_.emplace_back(c);
    NoteAdded(*c);
    if (activeInHierarchy_) {
        if (FrameLoop* loop = FrameLoop::TryCurrent()) loop->ComponentActivated(*c);
    }
    return c;
}

// Searches the list each time without using lookups_; components being destroyed are passed over.
Component* SceneObject::FindComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        if (!c->destroying_ && c->Type().IsA(type)) return c.get();
    }
    return nullptr;
}

void SceneObject::Reflect(Reflector<SceneObject>& r) {
    // Lets wired events and delayed calls reach SetActive by name, with a bool argument.
    r.Method("SetActive", &SceneObject::SetActive);
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::SceneObject)
