/*
 * Copies scene object trees and puts the copies into a scene. CloneTree first builds the whole
 * tree and records which new object stands for which old one; only then are component fields
 * copied, so that references inside the tree can be redirected to the copies. Place or PlaceAt
 * attaches the finished tree last, so activation comes after fields and names are set.
 */
#include "platform/core/Clone.h"

#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace platform {

// Recurses through lists and structs until it reaches plain values, references or wired events.
// With a null `remap` references are copied unchanged.
void CopyFieldValue(const FieldType& type, void* dst, const void* src, const RefRemap* remap) {
    switch (type.kind) {
        case FieldKind::ObjectRef: {
            const ObjectId id = type.getRef(src);
            if (remap) {
                // A target inside the cloned tree is replaced by its copy. A target outside it is
                // not in the map, so original and copy share it.
                if (auto it = remap->find(RemapKey(id)); it != remap->end()) {
                    type.setRef(dst, it->second->Id());
                    return;
                }
            }
            type.copy(dst, src);
            return;
        }
        case FieldKind::WiredEvent: {
            type.copy(dst, src);
            if (!remap) return;
            // The calls were copied whole above, so only targets that have a copy need changing
            // here.
            for (WiredCall& call : static_cast<WiredEvent*>(dst)->calls) {
                if (auto it = remap->find(RemapKey(call.target.Id())); it != remap->end())
                    call.target = Ref<Object>(it->second);
            }
            return;
        }
        case FieldKind::List: {
            const size_t n = type.count(src);
            // If the destination can't take `n` elements, no element is copied, since the loop
            // would index past what it holds.
            if (!type.resize(dst, n)) return;
            const FieldType& element = *type.element();
            for (size_t i = 0; i < n; ++i) {
                CopyFieldValue(element, type.at(dst, i), type.at(const_cast<void*>(src), i), remap);
            }
            return;
        }
        case FieldKind::Struct: {
            const TypeInfo& st = *type.structType();
            st.ForEachField([&](const FieldInfo& f) {
                CopyFieldValue(*f.type, f.access(dst, f), f.access(const_cast<void*>(src), f),
                               remap);
            });
            return;
        }
        default:
            type.copy(dst, src);
    }
}

// Fields are listed from the type of `dst` but read from `src` too, so both must be of the same
// type. Copy meets this because CloneTree creates each component from its source's type.
void CopyFields(Object& dst, const Object& src, const RefRemap* remap) {
    auto& from = const_cast<Object&>(src);
    dst.Type().ForEachField([&](const FieldInfo& f) {
        CopyFieldValue(*f.type, FieldAddress(dst, f), FieldAddress(from, f), remap);
    });
}

bool CopyOwnFields(Object& dst, const Object& src) {
    // Nothing is written to `dst` when the types differ.
    if (&dst.Type() != &src.Type()) return false;
    auto& from = const_cast<Object&>(src);
    for (const FieldInfo& f : src.Type().fields) {
        CopyFieldValue(*f.type, FieldAddress(dst, f), FieldAddress(from, f), nullptr);
    }
    return true;
}

std::unique_ptr<SceneObject> Cloner::CloneTree(
    const SceneObject& src, RefRemap& remap,
    std::vector<std::pair<Component*, const Component*>>& pairs) {
    auto copy = std::make_unique<SceneObject>(src.Name());
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    copy->activeSelf_ = src.activeSelf_;
    Transform& t = *copy->transform_;
    const Transform& st = *src.transform_;
    t.localPosition_ = st.localPosition_;
    t.localRotation_ = st.localRotation_;
    t.localScale_ = st.localScale_;
    t.interpolate_ = st.interpolate_;
    // Object and transform are separate reference targets, so each gets its own entry.
    remap[RemapKey(src.Id())] = copy.get();
    remap[RemapKey(st.Id())] = &t;
    // Starts at 1 because the transform came with the new object and was copied by hand above.
    for (size_t i = 1; i < src.components_.size(); ++i) {
        const Component& sc = *src.components_[i];
        // Skipped components get no map entry, so a reference to one still points at the original.
        if (sc.destroying_ || !sc.Type().create) continue;
        std::unique_ptr<Object> made = sc.Type().create();
        auto* c = static_cast<Component*>(made.release());
        c->owner_ = copy.get();
        c->hookMask_ = sc.hookMask_;
        copy->components_.emplace_back(c);
        copy->NoteAdded(*c);
        remap[RemapKey(sc.Id())] = c;
        // Fields wait until the tree is complete: a component on the root may refer to one on a
        // child that has not been created yet.
        pairs.emplace_back(c, &sc);
    }
    for (const auto& child : src.children_) {
        if (child->destroying_) continue;
        std::unique_ptr<SceneObject> k = CloneTree(*child, remap, pairs);
        k->parent_ = copy.get();
        copy->children_.push_back(std::move(k));
    }
    return copy;
}

SceneObject& Cloner::Place(std::unique_ptr<SceneObject> copy, SceneObject* parent) {
    SceneObject& object = *copy;
    FrameLoop& loop = FrameLoop::Current();
    Scene* scene = parent ? parent->scene_ : &loop.ActiveScene();
    // `object` was bound before the move and stays valid, because moving the pointer does not move
    // the object it points to.
    object.AttachTo(parent, scene, std::move(copy));
    object.transform_->ForceDirty();
    object.RefreshActive();
    return object;
}

SceneObject& Cloner::PlaceAt(std::unique_ptr<SceneObject> copy, SceneObject* parent,
                             const Vector3& position, const Quaternion& rotation) {
    // The world pose depends on the new parent, yet no hook may see the copy elsewhere:
    // place it inactive, pose it, then activate.
    const bool active = copy->activeSelf_;
    // Written directly rather than through SetActive, as the copy is not in a scene yet. An
    // original that was switched off stays off, since `active` is then false below.
    copy->activeSelf_ = false;
    SceneObject& placed = Place(std::move(copy), parent);
    placed.GetTransform().SetPositionAndRotation(position, rotation);
    placed.SetActive(active);
    return placed;
}

namespace {

std::unique_ptr<SceneObject> Copy(const SceneObject& original) {
    RefRemap remap;
    std::vector<std::pair<Component*, const Component*>> pairs;
    std::unique_ptr<SceneObject> copy = Cloner::CloneTree(original, remap, pairs);
    for (auto& [dst, src] : pairs)
        CopyFields(*dst, *src, &remap);
    // Only the root is renamed: "Door" becomes "Door(Clone)", while its children keep their names.
    copy->Name(original.Name() + "(Clone)");
    return copy;
}

}  // namespace

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent,
                         bool worldPositionStays) {
    const Vector3 position = original.GetTransform().Position();
    const Quaternion rotation = original.GetTransform().Rotation();
    std::unique_ptr<SceneObject> copy = Copy(original);
    Transform& t = copy->GetTransform();
    if (!parent) {
        // A root copy takes the original's world pose.
        t.SetLocalPositionAndRotation(position, rotation);
        return Cloner::Place(std::move(copy), nullptr);
    }
    // The copy keeps its local pose: at local (1,0,0) under an unrotated, unscaled parent at
    // (10,0,0) it lands at (11,0,0). Otherwise PlaceAt restores the original's world position and
    // rotation; the local scale is kept as copied.
    if (!worldPositionStays) return Cloner::Place(std::move(copy), parent);
    return Cloner::PlaceAt(std::move(copy), parent, position, rotation);
}

SceneObject& Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, SceneObject* parent) {
    std::unique_ptr<SceneObject> copy = Copy(original);
    if (!parent) {
        // Without a parent, local and world pose are the same, so the pose can be set before
        // placing.
        copy->GetTransform().SetLocalPositionAndRotation(position, rotation);
        return Cloner::Place(std::move(copy), nullptr);
    }
    // Place first so the world pose is computed against the new parent, but before any
    // hook can see the copy at the wrong place: hooks run in Place only when active, so
    // set the pose while it is still inactive.
    return Cloner::PlaceAt(std::move(copy), parent, position, rotation);
}

}  // namespace platform
