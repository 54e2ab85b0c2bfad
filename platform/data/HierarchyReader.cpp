/*
 * Turns the object entries of a JSON document into detached object trees in two passes. ReadObject
 * makes an object, empty or as a copy of a template, reads its parts and recurses into its
 * children; component fields and overrides are queued in deferred_ with their target. Ids go into
 * ids_ as objects are made, so ReadFields, run after the last ReadObject, can resolve references
 * in either direction. Check belongs after ReadFields, as it judges finished values. The queue and
 * the id table hold plain pointers, so the document and the built objects must outlive these later
 * calls.
 */
#include "platform/data/HierarchyReader.h"

#include "platform/core/NearestName.h"
#include "platform/core/Tags.h"
#include "platform/core/Transform.h"
#include "platform/data/NameHints.h"
#include "platform/data/ObjectTemplate.h"

namespace platform {
namespace {

// Counts the root itself plus its whole subtree: a root with two children, one of which has a
// child of its own, gives 4.
size_t CountTree(const SceneObject& root) {
    size_t n = 1;
    for (size_t i = 0; i < root.ChildCount(); ++i)
        n += CountTree(root.Child(i));
    return n;
}

// Resolves a type name for both "components" and "overrides". Fail leaves by exception, so the
// lines after a check may rely on it: the string is read only once the value is known to be one,
// and type is non-null when its category is tested.
const TypeInfo& ComponentType(const LoadContext& ctx, const Json& value, const std::string& path) {
    if (!value.is_string())
        ctx.Fail(path, "expected a component type name, got " + DescribeJson(value));
    const std::string& name = value.get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type) {
        ctx.Fail(path,
                 "unknown component type '" + name + "'" + TypeHint(name, TypeCategory::Component));
    }
    // The registry knows types of other categories too, so a name that is found may still be no
    // component.
    if (type->category != TypeCategory::Component) {
        ctx.Fail(path, "'" + name + "' is not a component type");
    }
    return *type;
}

// A tag no code registered is most likely a typo; still kept, as tags are free text.
void CheckTag(const LoadContext& ctx, const std::string& tag, const std::string& path) {
    if (Tags::IsKnown(tag)) return;
    NearestName nearest(tag);
    // The full list is collected in the same pass as the nearest name, but is shown only when no
    // registered tag comes close enough to suggest.
    std::string known;
    for (std::string_view t : Tags::All()) {
        nearest.Offer(t);
        if (!known.empty()) known += ", ";
        known += t;
    }
    ctx.Warn(path, "unknown tag '" + tag + "'" +
                       (nearest.Best().empty() ? " (known tags: " + known + ")" : nearest.Hint()));
}

}  // namespace

// Walks an entry that is being given up, with its components and children, because the rethrow in
// ReadObject skips all of them and their ids would otherwise be unknown to the second pass.
void HierarchyReader::LoseIds(const Json& entry) {
    if (!entry.is_object()) return;
    // A null object marks an id as lost. try_emplace leaves an existing entry alone, so an id that
    // already belongs to a built object keeps it.
    if (auto it = entry.find("id"); it != entry.end() && it->is_string())
        ids_.try_emplace(it->get<std::string>(), nullptr);
    for (const char* list : {"components", "children"}) {
        auto it = entry.find(list);
        if (it == entry.end() || !it->is_array()) continue;
        for (const Json& e : *it)
            LoseIds(e);
    }
}

// Failures before the object exists (no JSON object, a template that cannot be copied) leave this
// method, and the parent goes on without the child. Once it exists, the parts are read under
// Recover, so a faulty part costs that part and the object is still returned.
std::unique_ptr<SceneObject> HierarchyReader::ReadObject(const Json& entry,
                                                         const std::string& path) {
    ctx_.RequireObject(entry, path, "an object entry");
    std::unique_ptr<SceneObject> object;
    RefRemap remap;
    const ObjectTemplate* tmpl = nullptr;
    if (entry.contains("template")) {
        ctx_.CheckKeys(entry, path,
                       {"template", "id", "name", "tag", "layer", "active", "transform",
                        "overrides", "components", "children"});
        // The failure is passed on after the ids are noted; the caller's Recover deals with the
        // error itself.
        try {
            object = MakeInstance(entry, path, remap, tmpl);
        } catch (DataFailure&) {
            LoseIds(entry);
            throw;
        }
    } else {
        ctx_.CheckKeys(
            entry, path,
            {"id", "name", "tag", "layer", "active", "transform", "components", "children"});
        // Counted before the object is made, so the limit stops the load ahead of the allocation.
        // The template branch does the same in MakeInstance, for the whole copy at once.
        ctx_.CountObjects(1, path);
        object = std::make_unique<SceneObject>();
    }
    report_.Note(*object, path);
    // Each part on its own, so one mistake does not hide the next.
    ctx_.Recover([&] { Register(entry, path, *object); });
    ctx_.Recover([&] {
        if (const std::string* name = ctx_.OptionalString(entry, "name", path)) object->Name(*name);
    });
    ctx_.Recover([&] {
        if (const std::string* tag = ctx_.OptionalString(entry, "tag", path)) {
            object->Tag(*tag);
            // The tag is set before it is checked, since an unknown one brings a warning and not
            // an error.
            CheckTag(ctx_, *tag, JsonChild(path, "tag"));
        }
    });
    if (auto it = entry.find("layer"); it != entry.end()) {
        ctx_.Recover([&] { ReadLayer(*object, *it, JsonChild(path, "layer")); });
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        ctx_.Recover([&] {
            if (!it->is_boolean()) {
                ctx_.Fail(JsonChild(path, "active"),
                          "expected true or false, got " + DescribeJson(*it));
            }
            // Detached, so this runs no hook.
            object->SetActive(it->get<bool>());
        });
    }
    if (auto it = entry.find("transform"); it != entry.end()) {
        ctx_.Recover([&] { ReadTransform(*object, *it, JsonChild(path, "transform")); });
    }
    if (auto it = entry.find("components"); it != entry.end()) {
        ctx_.Recover([&] { ReadComponents(*object, *it, JsonChild(path, "components")); });
    }
    // Without a template "overrides" is an unknown key, reported above.
    if (auto it = entry.find("overrides"); tmpl && it != entry.end()) {
        ctx_.Recover(
            [&] { ReadOverrides(*object, *tmpl, remap, *it, JsonChild(path, "overrides")); });
    }
    if (auto it = entry.find("children"); it != entry.end()) {
        const std::string childrenPath = JsonChild(path, "children");
        ctx_.Recover([&] {
            if (!it->is_array()) {
                ctx_.Fail(childrenPath,
                          "expected an array of object entries, got " + DescribeJson(*it));
            }
        });
        // The array test is repeated because Recover above takes the failure and control comes on
        // to here; for any other kind of value the loop must not run.
        for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
            // One Recover per child, so a child that cannot be made is left out while its siblings
            // are still read.
            ctx_.Recover([&] {
                std::unique_ptr<SceneObject> child =
                    ReadObject((*it)[i], JsonChild(childrenPath, i));
                // Under a detached parent the child stays detached: no scene, no hooks.
                Cloner::Place(std::move(child), object.get());
            });
        }
    }
    return object;
}

// Copies a template's prototype and hands back two things the caller needs later: tmpl, to look up
// ids of the template's file, and remap, to get from an original object to its copy.
std::unique_ptr<SceneObject> HierarchyReader::MakeInstance(const Json& entry,
                                                           const std::string& path, RefRemap& remap,
                                                           const ObjectTemplate*& tmpl) {
    const std::string templatePath = JsonChild(path, "template");
    const Json& name = entry["template"];
    if (!name.is_string()) {
        ctx_.Fail(templatePath, "expected an object template path, got " + DescribeJson(name));
    }
    // The last argument demands a template whose prototype is complete, which is what allows
    // Prototype() to be dereferenced below. An asset of another type passes Need and is refused by
    // the cast.
    Asset& asset = ctx_.Need(name.get_ref<const std::string&>(), templatePath, true);
    tmpl = dynamic_cast<const ObjectTemplate*>(&asset);
    if (!tmpl) {
        ctx_.Fail(templatePath, "'" + asset.AssetPath() + "' is a " + asset.Type().name +
                                    ", not an object template");
    }
    const SceneObject& prototype = *tmpl->Prototype();
    // The prototype's size is charged before cloning, so a small file that places a large template
    // many times runs into the limit before the copy is built.
    ctx_.CountObjects(CountTree(prototype), path);
    // A detached copy: references inside the template are redirected to the copies.
    std::vector<std::pair<Component*, const Component*>> pairs;
    std::unique_ptr<SceneObject> copy = Cloner::CloneTree(prototype, remap, pairs);
    // Fields are copied once the whole tree is cloned. By then remap covers the tree, so a
    // reference to an object further down finds its copy as well.
    for (auto& [dst, src] : pairs)
        CopyFields(*dst, *src, &remap);
    return copy;
}

// Enters an object or component under its optional "id". Both kinds share one table, so a
// component may not reuse the id of an object in the same document.
void HierarchyReader::Register(const Json& entry, const std::string& path, Object& object) {
    const std::string* id = ctx_.OptionalString(entry, "id", path);
    if (!id) return;
    const std::string idPath = JsonChild(path, "id");
    // '#' and '/' are kept out of ids because '#' introduces a reference, as in the "#id" form
    // that overrides use.
    if (id->empty() || id->find_first_of("#/") != std::string::npos) {
        ctx_.Fail(idPath, "an id must be non-empty and contain no '#' or '/', got \"" + *id + "\"");
    }
    // emplace does not replace, so the first holder of an id keeps it and the second use is the
    // one reported. An id noted as lost counts as used too.
    if (!ids_.emplace(*id, &object).second) {
        ctx_.Fail(idPath, "the id \"" + *id + "\" is already used in this file");
    }
}

void HierarchyReader::ReadLayer(SceneObject& object, const Json& value, const std::string& path) {
    int32_t layer = 0;
    if (value.is_number_integer()) {
        // Large unsigned numbers are turned into 32 before the signed conversion, which could not
        // hold them all: 18446744073709551615 becomes 32 and is refused, while -1 is not unsigned,
        // is read as it is and fails v < 0. The message prints the number as written.
        const bool inRange = !value.is_number_unsigned() || value.get<uint64_t>() <= 31;
        const int64_t v = inRange ? value.get<int64_t>() : 32;
        if (v < 0 || v > 31) ctx_.Fail(path, "layer " + value.dump() + " is outside 0..31");
        layer = int32_t(v);
    } else if (value.is_string()) {
        // A name is looked up through the cache, which fills layer on success. A number with a
        // fraction part such as 3.0 is neither integer nor string and ends in the error below.
        if (!ctx_.Cache().ResolveLayer(value.get_ref<const std::string&>(), layer)) {
            ctx_.Fail(path, "unknown layer name " + value.dump());
        }
    } else {
        ctx_.Fail(path, "expected a layer number (0..31) or name, got " + DescribeJson(value));
    }
    object.Layer(layer);
}

// Applies just the keys that are present; the others leave the transform as it was, which for an
// instance means as the template copy has it. Values are read into a local first and set through
// the transform's own setters.
void HierarchyReader::ReadTransform(SceneObject& object, const Json& value,
                                    const std::string& path) {
    ctx_.RequireObject(value, path, "a transform {\"position\", \"rotation\", \"scale\"}");
    ctx_.CheckKeys(value, path, {"position", "rotation", "scale", "interpolate"});
    // No id table is given: these values hold no references, and the table is still incomplete
    // during this pass.
    ValueReader reader(ctx_, nullptr);
    Transform& t = object.GetTransform();
    if (auto it = value.find("position"); it != value.end()) {
        Vector3 v;
        reader.ReadValue(FieldTypeOf<Vector3>(), &v, *it, JsonChild(path, "position"));
        t.LocalPosition(v);
    }
    if (auto it = value.find("rotation"); it != value.end()) {
        Quaternion q;
        reader.ReadValue(FieldTypeOf<Quaternion>(), &q, *it, JsonChild(path, "rotation"));
        t.LocalRotation(q);
    }
    if (auto it = value.find("scale"); it != value.end()) {
        Vector3 v;
        reader.ReadValue(FieldTypeOf<Vector3>(), &v, *it, JsonChild(path, "scale"));
        t.LocalScale(v);
    }
    if (auto it = value.find("interpolate"); it != value.end()) {
        bool on = true;
        reader.ReadValue(FieldTypeOf<bool>(), &on, *it, JsonChild(path, "interpolate"));
        t.Interpolation(on);
    }
}

void HierarchyReader::ReadComponents(SceneObject& object, const Json& list,
                                     const std::string& path) {
    if (!list.is_array()) {
        ctx_.Fail(path, "expected an array of component entries, got " + DescribeJson(list));
    }
    // An entry that fails is skipped on its own, so later components are still added and their
    // mistakes reported in the same run.
    for (size_t i = 0; i < list.size(); ++i)
        ctx_.Recover([&] {
            const Json& entry = list[i];
            const std::string p = JsonChild(path, i);
            ctx_.RequireObject(entry, p, "a component entry {\"type\", \"id\", \"fields\"}");
            ctx_.CheckKeys(entry, p, {"type", "id", "fields"});
            auto typeIt = entry.find("type");
            if (typeIt == entry.end()) ctx_.Fail(p, "missing \"type\" (the component's type name)");
            const std::string typePath = JsonChild(p, "type");
            const TypeInfo& type = ComponentType(ctx_, *typeIt, typePath);
            if (type.IsA(Transform::StaticType())) {
                ctx_.Fail(typePath, "every object has its Transform; set it with \"transform\"");
            }
            // A type without a create function cannot be instantiated, so this must be tested
            // before AddComponent.
            if (!type.create)
                ctx_.Fail(typePath, "'" + type.name + "' is abstract and cannot be added");
            // The object owns the new component; the reference is what the report, the queue and
            // the id table keep pointing to.
            Component& c = *object.AddComponent(type);
            const auto f = entry.find("fields");
            const bool hasFields = f != entry.end();
            // Noted even without "fields", so that the object checks also run on a component left
            // at its defaults.
            report_.Note(c, p, hasFields ? &*f : nullptr, JsonChild(p, "fields"));
            // Stores a pointer into the document, not a copy of the fields. Reading waits for
            // ReadFields because a field may refer to an object that comes later in the document.
            if (hasFields) deferred_.push_back({&c, &*f, JsonChild(p, "fields")});
            // Done last, so a rejected id does not cost the component its queued fields.
            Register(entry, p, c);
        });
}

// Finds the component in the copy that an override is meant for and queues its fields. The target
// starts as the instance's root, may move to another part of the copy by "object", and then to a
// component by "type".
void HierarchyReader::ReadOverrides(SceneObject& instance, const ObjectTemplate& tmpl,
                                    const RefRemap& remap, const Json& list,
                                    const std::string& path) {
    if (!list.is_array()) {
        ctx_.Fail(path, "expected an array of overrides {\"object\", \"type\", \"fields\"}, got " +
                            DescribeJson(list));
    }
    for (size_t i = 0; i < list.size(); ++i)
        ctx_.Recover([&] {
            const Json& entry = list[i];
            const std::string p = JsonChild(path, i);
            ctx_.RequireObject(entry, p, "an override {\"object\", \"type\", \"fields\"}");
            ctx_.CheckKeys(entry, p, {"object", "type", "fields"});
            Object* target = &instance;
            if (const std::string* id = ctx_.OptionalString(entry, "object", p)) {
                const std::string objectPath = JsonChild(p, "object");
                // The '#' is cut off before the lookup: "#wheel" searches the template for
                // "wheel". A lone "#" or a name without it gives null and the error below.
                Object* original =
                    id->size() > 1 && (*id)[0] == '#' ? tmpl.FindById(id->substr(1)) : nullptr;
                if (!original) {
                    ctx_.Fail(objectPath, "template '" + tmpl.AssetPath() +
                                              "' has no object or component with the id \"" + *id +
                                              "\" (expected \"#id\" of the template's file)");
                }
                // FindById yields the template's own object, which must stay untouched as other
                // instances are copied from it. The remap table leads from its id to the
                // counterpart in this copy.
                auto it = remap.find(RemapKey(original->Id()));
                if (it == remap.end())
                    ctx_.Fail(objectPath, "\"" + *id + "\" is not part of the copy");
                target = it->second;
            }
            if (auto typeIt = entry.find("type"); typeIt != entry.end()) {
                const std::string typePath = JsonChild(p, "type");
                const TypeInfo& type = ComponentType(ctx_, *typeIt, typePath);
                // For an object, "type" picks the component. For a target that already is a
                // component, it merely has to agree with the component's type or one of its bases.
                if (auto* so = dynamic_cast<SceneObject*>(target)) {
                    Component* c = so->FindComponent(type);
                    if (!c) {
                        ctx_.Fail(typePath, "'" + so->Name() + "' of template '" +
                                                tmpl.AssetPath() + "' has no " + type.name +
                                                " component");
                    }
                    target = c;
                } else if (!target->Type().IsA(type)) {
                    ctx_.Fail(typePath, "the overridden component is a " + target->Type().name +
                                            ", not a " + type.name);
                }
            } else if (dynamic_cast<SceneObject*>(target)) {
                ctx_.Fail(p, "missing \"type\" (the component whose fields are overridden)");
            }
            // An entry without "fields" is still validated up to here, but changes nothing and is
            // not queued.
            if (auto f = entry.find("fields"); f != entry.end()) {
                report_.Note(*target, p, &*f, JsonChild(p, "fields"));
                deferred_.push_back({target, &*f, JsonChild(p, "fields")});
            }
        });
}

// Runs after all objects are made, with the complete id table, in the order the entries were
// queued. An entry that fails does not keep the others from being read.
void HierarchyReader::ReadFields() {
    ValueReader reader(ctx_, &ids_);
    for (const Deferred& d : deferred_)
        ctx_.Recover([&] { reader.ReadFields(*d.target, *d.fields, d.path); });
}

// Object checks go first, over what was noted while reading. With no roots, as in the default
// argument, the scene checks are left out.
void HierarchyReader::Check(std::span<SceneObject* const> sceneRoots) {
    report_.CheckObjects();
    if (!sceneRoots.empty()) LoadChecks::RunScene(sceneRoots, report_);
}

std::unordered_map<std::string, ObjectId> HierarchyReader::IdMap() const {
    std::unordered_map<std::string, ObjectId> out;
    // Lost ids have no object and therefore no handle, so they are left out of the result.
    for (const auto& [id, object] : ids_)
        if (object) out.emplace(id, object->Id());
    return out;
}

}  // namespace platform
