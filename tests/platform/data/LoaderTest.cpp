/*
 * Loads scenes, templates and assets from the test data and checks the live objects that come out:
 * field values, references, event calls, overrides, reloads and layer names. Several tests share
 * the scene "Full" and look at different sides of it. A test starts with a fresh world whose cache
 * reads tests/data; those that need other files copy that folder with ScratchRoot and move the
 * root before loading. References are compared by pointer, since what matters is which object was
 * reached: one in the scene, one in a template's prototype or the shared asset in the cache.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "platform/core/Transform.h"
#include "platform/data/Assets.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneWriter.h"

namespace datatest {
namespace {

bool Near(const Vector3& a, const Vector3& b) {
    return (a - b).SqrMagnitude() < 1e-8f;
}

class LoaderTest : public DataTest {};

TEST_F(LoaderTest, FillsEveryKindOfFieldFromData) {
    ASSERT_NE(Scenes().LoadScene("Full"), nullptr) << Scenes().LastError();
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
    EXPECT_EQ(Scenes().ActiveScene().Name(), "Full");

    SceneObject* crew = Root("Crew");
    ASSERT_NE(crew, nullptr);
    EXPECT_EQ(crew->Tag(), "Player");
    EXPECT_EQ(crew->Layer(), 3);
    EXPECT_TRUE(Near(crew->GetTransform().LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(crew->GetTransform().Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(crew->GetTransform().LocalScale(), {2, 2, 2}));
    ASSERT_EQ(crew->ChildCount(), 1u);
    SceneObject& child = crew->Child(0);
    EXPECT_FALSE(child.ActiveSelf());

    auto* m = crew->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->count, -7);
    EXPECT_EQ(m->small, 100);
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->label, "crew");
    EXPECT_EQ(m->v2, Vector2(1, 2));
    EXPECT_EQ(m->v3, Vector3(1, 2, 3));
    EXPECT_EQ(m->v4, Vector4(1, 2, 3, 4));
    // Measures the angle between the two rotations instead of comparing four components, so
    // rounding in the Euler conversion does not matter.
    EXPECT_NEAR(Quaternion::Angle(m->spin, Quaternion::Euler(0, 0, 90)), 0.0f, 1e-3f);
    EXPECT_EQ(m->color, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(m->area, Rect(0, 1, 10, 5));
    EXPECT_EQ(m->mode, Mode::SLOW);
    EXPECT_EQ(m->numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(m->pair, (std::array<float, 2>{0.5f, 1.5f}));
    EXPECT_EQ(m->point.at, Vector3(1, 0, 0));
    EXPECT_EQ(m->point.wait, 2.0f);
    ASSERT_EQ(m->route.size(), 2u);
    EXPECT_EQ(m->route[1].at, Vector3(0, 0, 2));
    EXPECT_EQ(m->route[0].wait, 0.0f);

    SceneObject* leader = Root("Leader");
    ASSERT_NE(leader, nullptr);
    // The pointers pin each reference to one particular object: `target` to the crew's own child,
    // `anchor` and `peer` to the Transform and the Mover of the other root, Leader.
    EXPECT_EQ(m->target.Get(), &child);
    EXPECT_EQ(m->anchor.Get(), &leader->GetTransform());
    EXPECT_EQ(m->peer.Get(), leader->GetComponent<Mover>());
    EXPECT_EQ(m->spawn.Get(), Cache().Find("templates/Follower"));
    auto* marker = crew->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->mover.Get(), m);  // "#crew" given to a Ref<Mover>: the object's Mover
}

TEST_F(LoaderTest, WiredEventEntriesCallTheirTargets) {
    ASSERT_NE(Scenes().LoadScene("Full"), nullptr) << Scenes().LastError();
    SceneObject* crew = Root("Crew");
    auto* m = crew->GetComponent<Mover>();
    ASSERT_EQ(m->onDone.calls.size(), 4u);
    // One Invoke runs all four calls. In this scene `count` starts at -7 and the child starts
    // inactive, as the test above checks, so 42 and an active child come from the calls; `pings`
    // at 1 shows that Ping ran once.
    m->onDone.Invoke();
    EXPECT_EQ(m->count, 42);
    EXPECT_TRUE(crew->Child(0).ActiveSelf());
    EXPECT_EQ(m->said, "done");
    EXPECT_EQ(m->pings, 1);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST_F(LoaderTest, TemplateInstancesTakeOverridesAndPointInsideTheirOwnCopy) {
    ASSERT_NE(Scenes().LoadScene("Full"), nullptr) << Scenes().LastError();
    SceneObject* crew = Root("Crew");
    SceneObject* leader = Root("Leader");
    SceneObject* plain = Root("Follower");
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(plain, nullptr);
    auto* tmpl = Cache().Get<ObjectTemplate>("templates/Follower");
    ASSERT_NE(tmpl, nullptr);
    const SceneObject& proto = *tmpl->Prototype();
    EXPECT_EQ(proto.GetScene(), nullptr);

    struct Row {
        SceneObject* instance;
        float speed;
        SceneObject* target;  // null: the instance's own hat
        const char* note;
    };
    // Leader overrides the speed, the target and the hat's note. Follower must show the template's
    // own values, 3 and "hat", with its target leading to its own hat.
    const Row rows[] = {{leader, 7.0f, crew, "overridden"}, {plain, 3.0f, nullptr, "hat"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.instance->Name());
        SceneObject& hat = row.instance->Child(0);
        auto* m = row.instance->GetComponent<Mover>();
        auto* marker = hat.GetComponent<Marker>();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(row.instance->Tag(), "Follower");
        EXPECT_EQ(row.instance->Layer(), 8);
        EXPECT_EQ(m->speed, row.speed);
        EXPECT_EQ(m->target.Get(), row.target ? row.target : &hat);
        // References inside the template lead to this copy, never to the prototype.
        EXPECT_EQ(m->anchor.Get(), &hat.GetTransform());
        // In the template the Mover is its own peer, so a copy's peer has to be that copy's Mover;
        // a pointer carried over unchanged would lead to the prototype.
        EXPECT_EQ(m->peer.Get(), m);
        EXPECT_EQ(marker->mover.Get(), m);
        EXPECT_EQ(marker->note, row.note);
        ASSERT_EQ(m->onDone.calls.size(), 1u);
        EXPECT_EQ(m->onDone.calls[0].target.Get(), &hat);
        // Assets are the exception to this remapping: the instances share the one in the cache.
        EXPECT_EQ(m->settings.Get(), Cache().Find("settings/Shared"));
    }
    EXPECT_TRUE(Near(leader->GetTransform().Position(), {5, 0, 0}));
    EXPECT_TRUE(Near(leader->Child(0).GetTransform().Position(), {5, 1.5f, 0}));
    // The prototype kept its own values.
    EXPECT_EQ(proto.GetComponent<Mover>()->speed, 3.0f);
    EXPECT_EQ(proto.Child(0).GetComponent<Marker>()->note, "hat");
    EXPECT_EQ(proto.GetComponent<Mover>()->target.Get(), &proto.Child(0));
}

TEST_F(LoaderTest, AssetsAreReadOnceAndShared) {
    ASSERT_NE(Scenes().LoadScene("Full"), nullptr) << Scenes().LastError();
    auto* shared = Assets::Load<Settings>("settings/Shared");
    auto* other = Assets::Load<Settings>("settings/Other.json");
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(shared->label, "shared");
    EXPECT_EQ(shared->tint, Color(1, 0.5f, 0, 1));
    // The two name each other; each was still read only once.
    EXPECT_EQ(shared->other.Get(), other);
    EXPECT_EQ(other->other.Get(), shared);
    // loadedCalls goes up in OnLoaded, so 1 means the cycle between the two assets was closed
    // without loading either a second time.
    EXPECT_EQ(shared->loadedCalls, 1);
    EXPECT_EQ(other->loadedCalls, 1);
    EXPECT_EQ(shared->AssetPath(), "settings/Shared");

    std::vector<Settings*> found;
    Object::FindAllOfType<Settings>(found);
    EXPECT_EQ(found.size(), 2u);
    // Both scene copies of the template and the crew use the one asset.
    EXPECT_EQ(Root("Crew")->GetComponent<Mover>()->settings.Get(), shared);
    EXPECT_EQ(Root("Leader")->GetComponent<Mover>()->settings.Get(), shared);
}

TEST_F(LoaderTest, AnAssetReadAgainKeepsEveryHandleToIt) {
    // This test rewrites settings/Shared.json, so it works on a copy and leaves the source tree
    // alone. The root has to move before the scene loads, or the assets would come from tests/data
    // and the edits would go unseen.
    ScratchRoot root("reload");
    Cache().Root(root.Path());
    ASSERT_NE(Scenes().LoadScene("Full"), nullptr) << Scenes().LastError();
    auto* other = Assets::Load<Settings>("settings/Other");
    ASSERT_NE(other, nullptr);
    // A Ref and not a raw pointer: it is expected to follow the reload, which is why the checks
    // below call held.Get() afresh.
    const Ref<Settings> held = other->other.Get();
    ASSERT_TRUE(held);

    root.Write(
        "settings/Shared.json",
        R"({"type": "datatest::Settings", "fields": {"label": "edited", "other": "settings/Other"}})");
    ASSERT_TRUE(Cache().Reload("settings/Shared"));
    // The asset naming it, the scene's components and a handle kept in code see the new one.
    EXPECT_EQ(held->label, "edited");
    EXPECT_EQ(other->other->label, "edited");
    EXPECT_EQ(Root("Crew")->GetComponent<Mover>()->settings.Get(), held.Get());
    EXPECT_EQ(Assets::Load<Settings>("settings/Shared"), held.Get());
    EXPECT_EQ(held->other.Get(), other);

    // What does not read, or reads as another type, leaves the old one in place.
    const size_t count = Cache().Count();
    // The two texts fail for different reasons: the first has the right type but a number in a
    // string field, the second holds a template where a Settings is in use.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"type": "datatest::Settings", "fields": {"label": 3}})",
         "settings/Shared.json: /fields/label: expected a string, got the number 3"},
        {R"({"type": "platform::ObjectTemplate", "object": {"name": "T"}})",
         "settings/Shared.json: holds a platform::ObjectTemplate, expected a datatest::Settings"},
    };
    for (const Case& c : cases) {
        root.Write("settings/Shared.json", c.text);
        EXPECT_FALSE(Cache().Reload("settings/Shared")) << c.text;
        EXPECT_EQ(held->label, "edited") << c.text;
        EXPECT_EQ(Cache().Count(), count) << c.text;
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, c.error)) << c.text;
    }
    // Reload replaces only what is already loaded; another path is refused, not read for the first
    // time.
    EXPECT_FALSE(Cache().Reload("settings/NeverLoaded"));
    EXPECT_TRUE(world.Log().Contains(
        LogLevel::Error, "settings/NeverLoaded.json: is not loaded, so it cannot be read again"));
}

TEST_F(LoaderTest, ResourcesAreTemplatesUnderTheResourcesFolder) {
    ObjectTemplate* panel = Resources::LoadTemplate("KUI/Test/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, Resources::LoadTemplate("KUI/Test/Panel"));
    EXPECT_EQ(panel->AssetPath(), "resources/KUI/Test/Panel");
    EXPECT_TRUE(Recorder::Log().empty());  // the prototype runs no hooks

    SceneObject& root = world.Create("KUI");
    root.GetTransform().LocalPosition({0, 1, 0});
    SceneObject* screen = panel->Instantiate(&root);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Name(), "Panel(Clone)");
    EXPECT_EQ(screen->Parent(), &root);
    // The template's position is kept relative to the new parent: still (0, 10, 0) under a root at
    // y = 1, so the parent's offset is not subtracted to hold a world position.
    EXPECT_TRUE(Near(screen->GetTransform().LocalPosition(), {0, 10, 0}));
    // Instantiate itself runs the create and enable hooks, in that order, and nothing more is
    // logged by the time it returns.
    EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"create panel", "enable panel"}));

    EXPECT_EQ(Resources::LoadTemplate("KUI/Test/Missing"), nullptr);
    EXPECT_TRUE(world.Log().Contains(
        LogLevel::Error, "resources/KUI/Test/Missing.json: file not found under the asset root"));
}

TEST_F(LoaderTest, TypedLoadRefusesAnAssetOfAnotherType) {
    EXPECT_EQ(Assets::Load<ObjectTemplate>("settings/Shared"), nullptr);
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(
        world.Log().Lines()[0].text,
        "settings/Shared.json: holds a datatest::Settings, expected a platform::ObjectTemplate");
    // A failed load keeps nothing it read.
    EXPECT_EQ(Cache().Count(), 0u);
    // The refusal is not remembered: the same path loads once the right type is asked for.
    EXPECT_NE(Assets::Load<Settings>("settings/Shared"), nullptr);
}

TEST_F(LoaderTest, LayerNamesGoThroughTheResolver) {
    ScratchRoot root("layers");
    root.Write("scenes/Layers.json",
               R"({"objects": [{"name": "A", "layer": "Guy"}, {"name": "B", "layer": "Default"},)"
               R"( {"name": "C", "layer": 13}]})");
    Cache().Root(root.Path());
    // Returning false turns a name down and leaves `layer` untouched. "Guy" becomes 8 here, while
    // "Default" is turned down and still ends up as 0; the number 13 needs no name at all.
    Cache().SetLayerResolver([](std::string_view name, int32_t& layer) {
        if (name != "Guy") return false;
        layer = 8;
        return true;
    });
    ASSERT_NE(Scenes().LoadScene("Layers"), nullptr) << Scenes().LastError();
    EXPECT_EQ(Root("A")->Layer(), 8);
    EXPECT_EQ(Root("B")->Layer(), 0);
    EXPECT_EQ(Root("C")->Layer(), 13);
}

TEST_F(LoaderTest, TemplatePathsPointIntoTheStoredHierarchyAndNest) {
    ScratchRoot root("nesting");
    // Both children are copies of one template. "#first" refers to the id given to the first of
    // them, so the override ties the second copy's peer to its sibling instead of to itself.
    root.Write("templates/Squad.json",
               R"({"object": {"name": "Squad", "children": [)"
               R"({"template": "templates/Follower", "id": "first", "name": "First"},)"
               R"({"template": "templates/Follower", "name": "Second",)"
               R"( "overrides": [{"type": "datatest::Mover", "fields": {"peer": "#first"}}]}]}})");
    root.Write("scenes/Squads.json",
               R"({"objects": [{"template": "templates/Squad"}, {"name": "Picker", "components": [)"
               R"({"type": "datatest::Marker", "fields": {"mover": "templates/Follower"}},)"
               R"({"type": "datatest::Mover", "fields": {"target": "templates/Squad"}}]}]})");
    Cache().Root(root.Path());
    ASSERT_NE(Scenes().LoadScene("Squads"), nullptr) << Scenes().LastError();

    SceneObject* squad = Root("Squad");
    ASSERT_NE(squad, nullptr);
    ASSERT_EQ(squad->ChildCount(), 2u);
    SceneObject& first = squad->Child(0);
    SceneObject& second = squad->Child(1);
    EXPECT_EQ(first.Name(), "First");
    // Only the overridden peer crosses to the sibling; the first copy's peer stays on itself and
    // the second's target stays on its own hat.
    EXPECT_EQ(second.GetComponent<Mover>()->peer.Get(), first.GetComponent<Mover>());
    EXPECT_EQ(first.GetComponent<Mover>()->peer.Get(), first.GetComponent<Mover>());
    EXPECT_EQ(second.GetComponent<Mover>()->target.Get(), &second.Child(0));

    // Object and component fields given a template path hold the template's root.
    auto* follower = Cache().Get<ObjectTemplate>("templates/Follower");
    auto* squadTemplate = Cache().Get<ObjectTemplate>("templates/Squad");
    SceneObject* picker = Root("Picker");
    // The field's type decides what a template path yields: Ref<Mover> receives the Mover on the
    // prototype's root, while Ref<SceneObject> below receives the root itself. Both lead to the
    // stored prototypes, not to instances in the scene.
    EXPECT_EQ(picker->GetComponent<Marker>()->mover.Get(),
              follower->Prototype()->GetComponent<Mover>());
    EXPECT_EQ(picker->GetComponent<Mover>()->target.Get(), squadTemplate->Prototype());
    // ...and are written back as the path.
    const std::string text = SceneWriter::ObjectsText("Picker", {picker});
    // The fields hold pointers and not the paths they came from, so the writer has to recognise an
    // object that belongs to a prototype.
    EXPECT_NE(text.find(R"("mover": "templates/Follower")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("target": "templates/Squad")"), std::string::npos) << text;
}

}  // namespace
}  // namespace datatest
