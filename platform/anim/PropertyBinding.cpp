/*
 * Turns the textual address in an animation curve into a write target, then writes curve values
 * there. Resolve finds the object by path and tries the transform axes, then the active flag, then
 * a named component's enabled flag or a chain of reflected fields. It sets kind_ once the checks
 * have passed, so a failed resolve leaves Kind::None. Write looks the target up by id on each call
 * and follows the stored steps without parsing text again.
 */
#include "platform/anim/PropertyBinding.h"

#include <cmath>
#include <string_view>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/ObjectPath.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

// Write treats these kinds as consecutive floats and indexes them with element_, so a kind belongs
// here only if it is stored that way.
bool IsFloatPacked(FieldKind k) {
    return k == FieldKind::Vector2 || k == FieldKind::Vector3 || k == FieldKind::Vector4 ||
           k == FieldKind::Quaternion || k == FieldKind::Color || k == FieldKind::Rect;
}

// Asked about packed kinds only; those other than Vector2 and Vector3 count as four floats.
int FloatCount(FieldKind k) {
    switch (k) {
        case FieldKind::Vector2:
            return 2;
        case FieldKind::Vector3:
            return 3;
        default:
            return 4;
    }
}

// x y z w or r g b a (Rect: x y then w h for width and height).
int ElementIndex(std::string_view s, FieldKind k) {
    if (s.size() != 1) return -1;
    const char c = s[0];
    if (k == FieldKind::Color)
        return c == 'r' ? 0 : c == 'g' ? 1 : c == 'b' ? 2 : c == 'a' ? 3 : -1;
    if (k == FieldKind::Rect) return c == 'x' ? 0 : c == 'y' ? 1 : c == 'w' ? 2 : c == 'h' ? 3 : -1;
    const int i = c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : c == 'w' ? 3 : -1;
    // Refuses letters past the end of the field: z gives 2, which a Vector2 rejects and a Vector3
    // accepts.
    return i < FloatCount(k) ? i : -1;
}

int AxisIndex(std::string_view s) {
    return s == "x" ? 0 : s == "y" ? 1 : s == "z" ? 2 : -1;
}

}  // namespace

PropertyBinding PropertyBinding::Resolve(SceneObject& root, const AnimationCurve& curve,
                                         std::string& error) {
    PropertyBinding b;
    SceneObject* object = FindByPath(root, curve.path);
    if (!object) {
        error = "no object at path '" + curve.path + "' below '" + root.Name() + "'";
        return b;
    }
    const std::string_view prop = curve.property;
    const std::string_view comp = curve.component;
    const bool transform = comp.empty() || comp == "Transform" || comp == "platform::Transform";
    if (transform) {
        const size_t dot = prop.find('.');
        const std::string_view head = prop.substr(0, dot);
        // "localScale.y" gives the head localScale and axis 1; "localScale" alone or an unknown
        // axis gives -1 and fails below.
        const int axis = dot == std::string_view::npos ? -1 : AxisIndex(prop.substr(dot + 1));
        Kind kind = Kind::None;
        if (head == "localPosition") kind = Kind::LocalPosition;
        if (head == "localScale") kind = Kind::LocalScale;
        if (head == "localEulerAngles") kind = Kind::LocalEuler;
        if (kind != Kind::None) {
            if (axis < 0) {
                error = "property '" + curve.property + "' needs an axis (.x, .y or .z)";
                return b;
            }
            b.kind_ = kind;
            b.axis_ = int8_t(axis);
            b.target_ = object->GetTransform().Id();
            return b;
        }
    }
    // Handled before the registry lookup, which accepts component types only.
    if ((comp.empty() || comp == "SceneObject" || comp == "platform::SceneObject") &&
        prop == "active") {
        b.kind_ = Kind::Active;
        b.stepped_ = true;
        b.target_ = object->Id();
        return b;
    }
    if (comp.empty()) {
        error = "property '" + curve.property +
                "' is not a transform or active property and no component is named";
        return b;
    }
    const TypeInfo* type = TypeRegistry::Find(comp);
    if (!type || type->category != TypeCategory::Component) {
        error = "'" + curve.component + "' is not a registered component type";
        return b;
    }
    Component* component = object->FindComponent(*type);
    if (!component) {
        error = "'" + object->Name() + "' has no " + type->name;
        return b;
    }
    // Set before the field path is checked, so a later failure returns this id together with
    // Kind::None, for which Write does nothing.
    b.target_ = component->Id();
    if (prop == "enabled") {
        b.kind_ = Kind::Enabled;
        b.stepped_ = true;
        return b;
    }
    // Walk the field path: structs and references lead into other types; a vector or colour
    // field may end with one element letter.
    const TypeInfo* current = type;
    const FieldInfo* last = nullptr;
    std::string_view rest = prop;
    // Each pass takes one name up to the next dot. With "tint.a", where tint is a Color, the first
    // pass stores tint as a step and the second reads "a" as element 3 and stops.
    while (!rest.empty()) {
        const size_t dot = rest.find('.');
        const std::string_view name = rest.substr(0, dot);
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
        // Tested before the null check on current, because a packed field leaves current null. The
        // element has to be the last name of the path.
        if (last && IsFloatPacked(last->type->kind)) {
            const int e = ElementIndex(name, last->type->kind);
            if (e < 0 || !rest.empty()) {
                error = "'" + std::string(name) + "' is not an element of " + last->type->cppName +
                        " field '" + last->name + "'";
                return b;
            }
            b.element_ = int8_t(e);
            break;
        }
        if (!current) {
            error = "field '" + last->name + "' of property '" + curve.property +
                    "' has no fields to reach into";
            return b;
        }
        const FieldInfo* f = current->FindField(name);
        if (!f) {
            error = current->name + " has no field '" + std::string(name) + "'";
            return b;
        }
        // steps_ holds kMaxSteps (6) entries, so a seventh field is refused before it is stored. A
        // trailing element letter takes no entry.
        if (b.stepCount_ == kMaxSteps) {
            error = "property '" + curve.property + "' is nested too deeply";
            return b;
        }
        b.steps_[b.stepCount_++] = f;
        last = f;
        const FieldKind k = f->type->kind;
        // Only references and structs give a type in which to look up the next name.
        current = k == FieldKind::ObjectRef ? f->type->refType()
                  : k == FieldKind::Struct  ? f->type->structType()
                                            : nullptr;
    }
    if (!last) {
        error = "property is empty";
        return b;
    }
    const FieldKind k = last->type->kind;
    // A curve carries one float, so a packed field needs an element. Write depends on this: it
    // indexes with element_ for whatever is not a Float, Bool or Int.
    const bool ok = k == FieldKind::Float || k == FieldKind::Bool || k == FieldKind::Int ||
                    (IsFloatPacked(k) && b.element_ >= 0);
    if (!ok) {
        error =
            "field '" + last->name + "' (" + last->type->cppName + ") is not a float, bool or int" +
            (IsFloatPacked(k)
                 ? "; name an element such as ." + std::string(k == FieldKind::Color ? "a" : "x")
                 : std::string());
        return b;
    }
    b.kind_ = Kind::Field;
    b.stepped_ = k == FieldKind::Bool;
    return b;
}

bool PropertyBinding::Write(float value) const {
    Object* o = Object::Resolve(target_);
    if (!o) return false;
    switch (kind_) {
        case Kind::None:
            return true;
        case Kind::LocalPosition:
        case Kind::LocalScale: {
            auto& t = static_cast<Transform&>(*o);
            Vector3 v = kind_ == Kind::LocalPosition ? t.LocalPosition() : t.LocalScale();
            // The setter is skipped when the axis already holds the value. Otherwise the other two
            // axes go back as they were read.
            if (v[axis_] == value) return true;
            v[axis_] = value;
            if (kind_ == Kind::LocalPosition) {
                t.LocalPosition(v);
            } else {
                t.LocalScale(v);
            }
            return true;
        }
        case Kind::LocalEuler:
            return true;
        case Kind::Active: {
            auto& so = static_cast<SceneObject&>(*o);
            // Halfway counts as on: 0.5 gives true, 0.49 false. The setter is called only when the
            // flag changes.
            const bool on = value >= 0.5f;
            if (so.ActiveSelf() != on) so.SetActive(on);
            return true;
        }
        case Kind::Enabled: {
            auto& c = static_cast<Component&>(*o);
            const bool on = value >= 0.5f;
            if (c.Enabled() != on) c.Enabled(on);
            return true;
        }
        case Kind::Field:
            break;
    }
    // The first step is a field of the target itself; each later one starts from the address
    // before it, through the referenced object or the struct's accessor. References are read on
    // each write, so pointing one at another object redirects the curve.
    void* addr = FieldAddress(*o, *steps_[0]);
    for (uint8_t i = 1; i < stepCount_; ++i) {
        const FieldInfo& prev = *steps_[i - 1];
        if (prev.type->kind == FieldKind::ObjectRef) {
            Object* next = Object::Resolve(prev.type->getRef(addr));
            if (!next) return true;  // an unset reference: nothing to animate
            addr = FieldAddress(*next, *steps_[i]);
        } else {
            addr = steps_[i]->access(addr, *steps_[i]);
        }
    }
    const FieldType& type = *steps_[stepCount_ - 1]->type;
    switch (type.kind) {
        case FieldKind::Float:
            *static_cast<float*>(addr) = value;
            break;
        case FieldKind::Bool:
            *static_cast<bool*>(addr) = value >= 0.5f;
            break;
        case FieldKind::Int:
            // lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            type.setInt(addr, int64_t(std::lround(value)));
            break;
        default:
            static_cast<float*>(addr)[element_] = value;
            break;
    }
    return true;
}

}  // namespace platform
