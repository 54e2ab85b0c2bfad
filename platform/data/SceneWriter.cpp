/*
 * Turns scene objects, assets and reflected structs into JSON text and puts such text on disk. The
 * public functions set up a Writer over a list of roots, let it walk objects, components and
 * fields, and pass the finished document to Dump. Hierarchies are walked twice: the first walk
 * finds out which objects are referenced, ids are made for those, and the second walk writes them.
 * Both walks run the same code and share the id tables and a flag that marks the first. Assets,
 * single objects and structs have no roots and take one walk.
 */
#include "platform/data/SceneWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Clone.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/AssetCache.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"

namespace platform {
namespace {

// The double nearest the shortest decimal that reads back as `f`, so files say 0.1, not
// 0.10000000149011612, and still round-trip exactly.
OrderedJson FloatJson(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
    // Called without a precision, to_chars gives the shortest digits that parse back to the same
    // float. 0.1f gives "0.1", which is then parsed as the double 0.1; the plain widening in `d`
    // is kept if to_chars reports an error.
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), f);
    double d = f;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

uint64_t Key(ObjectId id) {
    return RemapKey(id);
}

// An object waiting to be destroyed counts as gone: it gets no entry, and its children are left
// out with it.
bool Live(const Object& o) {
    return !o.IsDestroyRequested();
}

// Holds the state of one write. The root list is kept by reference, so the caller's vector has to
// outlive the Writer. Unless Objects is called, the collecting flag stays false and no ids exist,
// which suits single assets and structs.
class Writer {
public:
    explicit Writer(const std::vector<const SceneObject*>& roots) : roots_(roots) {
        for (const SceneObject* r : roots_)
            Collect(*r);
    }

    // Writing twice: the first pass only learns which objects are referenced, so ids can
    // lead their entries in the second.
    OrderedJson Objects() {
        // The order matters: the first WriteAll fills referenced_ and its JSON is thrown away,
        // then NameReferenced makes the ids the second WriteAll looks up. With the flag still on,
        // that second pass would write bare "#" references and hold back its warnings.
        collecting_ = true;
        WriteAll();
        collecting_ = false;
        NameReferenced();
        return WriteAll();
    }

    OrderedJson Fields(const Object& object, const std::string& path) {
        OrderedJson fields = OrderedJson::object();
        auto& o = const_cast<Object&>(object);
        object.Type().ForEachField([&](const FieldInfo& f) {
            const std::string p = JsonChild(path, f.name);
            fields[f.name] = Value(*f.type, FieldAddress(o, f), p);
        });
        return fields;
    }

    OrderedJson StructFields(const TypeInfo& type, const void* value, const std::string& path) {
        OrderedJson fields = OrderedJson::object();
        void* src = const_cast<void*>(value);
        type.ForEachField([&](const FieldInfo& f) {
            fields[f.name] = Value(*f.type, f.access(src, f), JsonChild(path, f.name));
        });
        return fields;
    }

private:
    void Collect(const SceneObject& o) {
        // RefText asks inside_ whether an object can be named by id, so this walk has to skip the
        // same objects as WriteAll. Otherwise an id could point at an object without an entry.
        if (!Live(o)) return;
        inside_.insert(Key(o.Id()));
        for (size_t i = 0; i < o.ComponentCount(); ++i)
            inside_.insert(Key(o.ComponentAt(i).Id()));
        for (size_t i = 0; i < o.ChildCount(); ++i)
            Collect(o.Child(i));
    }

    OrderedJson WriteAll() {
        OrderedJson list = OrderedJson::array();
        for (const SceneObject* r : roots_) {
            // The index is that of the output list, not of roots_, so paths match the written
            // file: if the first of three roots is dying, the second becomes /objects/0.
            if (Live(*r)) list.push_back(ObjectEntry(*r, JsonChild("/objects", list.size())));
        }
        return list;
    }

    OrderedJson ObjectEntry(const SceneObject& o, const std::string& path) {
        OrderedJson e = OrderedJson::object();
        if (auto it = ids_.find(Key(o.Id())); it != ids_.end()) e["id"] = it->second;
        e["name"] = o.Name();
        // A key is left out when its value equals the default tested here, so a missing key stands
        // for "Untagged", layer 0 and active. The transform parts below follow the same rule.
        if (o.Tag() != "Untagged") e["tag"] = o.Tag();
        if (o.Layer() != 0) e["layer"] = o.Layer();
        if (!o.ActiveSelf()) e["active"] = false;
        const Transform& t = o.GetTransform();
        OrderedJson transform = OrderedJson::object();
        const Vector3 p = t.LocalPosition(), s = t.LocalScale();
        const Quaternion q = t.LocalRotation();
        if (!(p.x == 0.0f && p.y == 0.0f && p.z == 0.0f))
            transform["position"] = {FloatJson(p.x), FloatJson(p.y), FloatJson(p.z)};
        // As a quaternion: Euler angles would not read back bit for bit.
        if (!(q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f)) {
            transform["rotation"] = {FloatJson(q.x), FloatJson(q.y), FloatJson(q.z),
                                     FloatJson(q.w)};
        }
        if (!(s.x == 1.0f && s.y == 1.0f && s.z == 1.0f))
            transform["scale"] = {FloatJson(s.x), FloatJson(s.y), FloatJson(s.z)};
        if (!t.Interpolation()) transform["interpolate"] = false;
        if (!transform.empty()) e["transform"] = std::move(transform);

        OrderedJson components = OrderedJson::array();
        for (size_t i = 1; i < o.ComponentCount(); ++i) {
            const Component& c = o.ComponentAt(i);
            if (!Live(c)) continue;
            const std::string cp = JsonChild(JsonChild(path, "components"), components.size());
            // Without a create function the type cannot be built again from the file, so it gets
            // no entry. The index in `cp` is then reused by the next component.
            if (!c.Type().create) {
                if (!collecting_) {
                    Console::Warning("SceneWriter: " + cp + ": " + c.Type().name +
                                     " cannot be made from data; left out");
                }
                continue;
            }
            OrderedJson ce = OrderedJson::object();
            ce["type"] = c.Type().name;
            if (auto it = ids_.find(Key(c.Id())); it != ids_.end()) ce["id"] = it->second;
            ce["fields"] = Fields(c, JsonChild(cp, "fields"));
            components.push_back(std::move(ce));
        }
        if (!components.empty()) e["components"] = std::move(components);

        OrderedJson children = OrderedJson::array();
        for (size_t i = 0; i < o.ChildCount(); ++i) {
            const SceneObject& child = o.Child(i);
            if (!Live(child)) continue;
            children.push_back(
                ObjectEntry(child, JsonChild(JsonChild(path, "children"), children.size())));
        }
        if (!children.empty()) e["children"] = std::move(children);
        return e;
    }

    void Warn(const std::string& path, const std::string& what) {
        if (!collecting_)
            Console::Warning("SceneWriter: " + path + ": " + what + "; written as null");
    }

    // The id an entry of the written hierarchy goes by (marked while collecting).
    std::string IdOf(const Object& o) {
        // No ids exist in this pass, so the object is noted and a placeholder returned. The same
        // object may be noted many times.
        if (collecting_) {
            referenced_.push_back(&o);
            return "#";
        }
        auto it = ids_.find(Key(o.Id()));
        return it == ids_.end() ? std::string("#") : "#" + it->second;
    }

    OrderedJson RefText(ObjectId id, const TypeInfo& refType, const std::string& path) {
        Object* o = Object::Resolve(id);
        // An id that resolves to nothing becomes null without a warning.
        if (!o) return nullptr;
        if (auto* asset = dynamic_cast<Asset*>(o)) {
            if (!asset->AssetPath().empty()) return asset->AssetPath();
            Warn(path, "the asset '" + asset->Name() + "' was made in code and has no path");
            return nullptr;
        }
        auto* so = dynamic_cast<SceneObject*>(o);
        auto* comp = dynamic_cast<Component*>(o);
        if (!so && !comp) {
            Warn(path, "a " + o->Type().name + " cannot be named in data");
            return nullptr;
        }
        SceneObject& owner = so ? *so : comp->Owner();
        if (inside_.count(Key(owner.Id()))) {
            // The Transform has no entry under "components" that could carry an id, so it goes by
            // its object's id.
            if (so || &o->Type() == &Transform::StaticType()) return IdOf(owner);
            // "#Door" is enough when the field's type leads to this very component:
            // ValueReader::ResolveText calls FindComponent with the same field type and lands on
            // the same one. If that lookup finds another component first, a more exact form is
            // needed.
            if (refType.category == TypeCategory::Component &&
                owner.FindComponent(refType) == comp) {
                return IdOf(owner);
            }
            // "#Door/Type" works when the owner's lookup by the component's own type returns this
            // one. While collecting, the text does not matter, just that IdOf noted the owner.
            if (owner.FindComponent(comp->Type()) == comp) {
                const std::string text = IdOf(owner);
                return collecting_ ? text : text + "/" + comp->Type().name;
            }
            // A second component of the same type cannot be reached through its owner, so it gets
            // an id of its own, written in its component entry.
            return IdOf(*comp);
        }
        // The stored hierarchy of a loaded template, named by the template's path.
        if (!owner.GetScene() && !owner.Parent()) {
            std::vector<ObjectTemplate*> templates;
            if (Engine* engine = Engine::TryCurrent()) {
                if (auto* cache = engine->FindSystem<AssetCache>()) cache->FindAll(templates);
            }
            // A template's path stands for the root of its prototype, so a child object in a
            // template cannot be named and ends in the warning below. A component passes if the
            // field's type finds it on that root, which is the choice the reader makes too.
            for (ObjectTemplate* t : templates) {
                if (t->Prototype() != &owner) continue;
                if (so || owner.FindComponent(refType) == comp) return t->AssetPath();
            }
        }
        Warn(path, "'" + owner.Name() + "' is outside the written hierarchy");
        return nullptr;
    }

    OrderedJson Value(const FieldType& type, void* src, const std::string& path) {
        switch (type.kind) {
            case FieldKind::Bool:
                return *static_cast<const bool*>(src);
            case FieldKind::Int:
                return type.getInt(src);
            case FieldKind::Float: {
                const float f = *static_cast<const float*>(src);
                if (!std::isfinite(f)) Warn(path, "the float is not finite");
                return FloatJson(f);
            }
            case FieldKind::String:
                return *static_cast<const std::string*>(src);
            case FieldKind::Vector2: {
                const auto& v = *static_cast<const Vector2*>(src);
                return {FloatJson(v.x), FloatJson(v.y)};
            }
            case FieldKind::Vector3: {
                const auto& v = *static_cast<const Vector3*>(src);
                return {FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)};
            }
            case FieldKind::Vector4: {
                const auto& v = *static_cast<const Vector4*>(src);
                return {FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)};
            }
            case FieldKind::Quaternion: {
                const auto& q = *static_cast<const Quaternion*>(src);
                return {FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)};
            }
            case FieldKind::Color: {
                const auto& c = *static_cast<const Color*>(src);
                return {FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)};
            }
            case FieldKind::Rect: {
                const auto& r = *static_cast<const Rect*>(src);
                return {FloatJson(r.x), FloatJson(r.y), FloatJson(r.width), FloatJson(r.height)};
            }
            case FieldKind::Enum: {
                const int64_t v = type.getInt(src);
                const EnumInfo* info = type.enumInfo ? type.enumInfo() : nullptr;
                if (const char* name = info ? info->NameOf(v) : nullptr) return name;
                return v;
            }
            case FieldKind::List: {
                OrderedJson list = OrderedJson::array();
                const FieldType& element = *type.element();
                const size_t n = type.count(src);
                for (size_t i = 0; i < n; ++i) {
                    list.push_back(Value(element, type.at(src, i), JsonChild(path, i)));
                }
                return list;
            }
            case FieldKind::Struct: {
                OrderedJson fields = OrderedJson::object();
                type.structType()->ForEachField([&](const FieldInfo& f) {
                    fields[f.name] = Value(*f.type, f.access(src, f), JsonChild(path, f.name));
                });
                return fields;
            }
            case FieldKind::ObjectRef:
                return RefText(type.getRef(src), *type.refType(), path);
            case FieldKind::WiredEvent: {
                OrderedJson calls = OrderedJson::array();
                const auto& event = *static_cast<const WiredEvent*>(src);
                for (const WiredCall& call : event.calls) {
                    // Counts the calls written so far, so a dropped call leaves no gap in the
                    // paths.
                    const std::string p = JsonChild(path, calls.size());
                    OrderedJson target =
                        RefText(call.target.Id(), Object::StaticType(), JsonChild(p, "target"));
                    if (target.is_null()) continue;  // an entry without a target does nothing
                    OrderedJson entry = OrderedJson::object();
                    entry["target"] = std::move(target);
                    if (!call.component.empty()) entry["component"] = call.component;
                    entry["method"] = call.method;
                    switch (call.arg.kind) {
                        case ArgKind::Bool:
                            entry["arg"] = call.arg.b;
                            break;
                        case ArgKind::Int:
                            entry["arg"] = call.arg.i;
                            break;
                        case ArgKind::Float:
                            entry["arg"] = FloatJson(call.arg.f);
                            break;
                        case ArgKind::String:
                            entry["arg"] = call.arg.s;
                            break;
                        // The key is left out because ReadWiredEvent refuses a value for a method
                        // that takes none.
                        case ArgKind::None:
                            break;
                    }
                    calls.push_back(std::move(entry));
                }
                return calls;
            }
        }
        return nullptr;
    }

    void NameReferenced() {
        // Starts empty because the ids made here are the only ones in the file. Objects noted more
        // than once keep the id from their first turn.
        std::unordered_set<std::string> used;
        for (const Object* o : referenced_) {
            if (ids_.count(Key(o->Id()))) continue;
            std::string base = o->Name();
            if (auto* c = dynamic_cast<const Component*>(o))
                base = c->Owner().Name() + "." + c->Type().shortName;
            // On reading, '#' starts a reference and the first '/' ends the id, so neither may be
            // part of one: "A/B" becomes "A_B".
            for (char& ch : base) {
                if (ch == '#' || ch == '/') ch = '_';
            }
            if (base.empty()) base = "object";
            std::string id = base;
            // Equal names are numbered from 2: three objects named "Door" become Door, Door_2 and
            // Door_3. The loop also steps past an id already taken by an object really named
            // "Door_2".
            for (int n = 2; used.count(id); ++n)
                id = base + "_" + std::to_string(n);
            used.insert(id);
            ids_[Key(o->Id())] = id;
        }
    }

    const std::vector<const SceneObject*>& roots_;
    std::unordered_set<uint64_t> inside_;
    std::vector<const Object*> referenced_;
    std::unordered_map<uint64_t, std::string> ids_;
    bool collecting_ = false;
};

std::string Dump(const OrderedJson& j) {
    // With the replace handler, bytes that are not valid UTF-8 become the Unicode replacement
    // character; the default handler would throw and lose the whole text.
    return j.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace

std::string SceneWriter::SceneText(const Scene& scene) {
    std::vector<const SceneObject*> roots;
    for (size_t i = 0; i < scene.RootCount(); ++i)
        roots.push_back(&scene.Root(i));
    return ObjectsText(scene.Name(), roots);
}

std::string SceneWriter::ObjectsText(std::string_view name,
                                     const std::vector<const SceneObject*>& roots) {
    OrderedJson doc = OrderedJson::object();
    doc["name"] = std::string(name);
    doc["objects"] = Writer(roots).Objects();
    return Dump(doc);
}

std::string SceneWriter::TemplateText(const SceneObject& root) {
    const std::vector<const SceneObject*> roots{&root};
    OrderedJson objects = Writer(roots).Objects();
    OrderedJson doc = OrderedJson::object();
    // The list is empty when the root itself is waiting to be destroyed; the file then holds an
    // empty object.
    doc["object"] = objects.empty() ? OrderedJson::object() : objects[0];
    return Dump(doc);
}

std::string SceneWriter::AssetText(const Asset& asset) {
    const std::vector<const SceneObject*> none;
    OrderedJson doc = OrderedJson::object();
    doc["type"] = asset.Type().name;
    // With no roots, no scene object counts as inside: a reference to one becomes null with a
    // warning, while loaded assets are still written as paths.
    doc["fields"] = Writer(none).Fields(asset, "/fields");
    return Dump(doc);
}

std::string SceneWriter::FieldsText(const Object& object) {
    const std::vector<const SceneObject*> none;
    return Dump(Writer(none).Fields(object, "/fields"));
}

std::string SceneWriter::StructFieldsText(const TypeInfo& type, const void* value) {
    const std::vector<const SceneObject*> none;
    return Dump(Writer(none).StructFields(type, value, ""));
}

bool SceneWriter::WriteFile(const std::string& file, const std::string& text) {
    // Placed next to the target, so the rename stays on one file system and can replace the old
    // file in one step.
    const std::string temp = file + ".tmp";
    {
        // Binary mode keeps line ends as given. The inner scope closes the stream before the
        // rename, which Windows may refuse for an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        // A failed open leaves the stream in a failed state, so this one test covers opening,
        // writing and flushing. Without the flush, an error in the last buffered bytes would show
        // up in the destructor, where nobody sees it.
        if (!out) {
            Console::Error("SceneWriter: cannot write '" + temp + "'");
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Console::Error("SceneWriter: cannot replace '" + file + "': " + ec.message());
        // The message is already built, so ec can be reused; a failure to remove the temporary
        // file is ignored.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
