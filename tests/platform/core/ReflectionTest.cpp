/*
 * Describes a struct, an enum and a component through Reflect tables, then checks that lookup,
 * invocation by name and cloning work from those tables. The registration macros make the types
 * known to the registry, which the tests query by name. The main clone test fills a two-object
 * hierarchy, instantiates it and compares the copy with the source, chiefly to see which
 * references move to the copy and which keep their old target.
 */
#include <gtest/gtest.h>

#include "platform/core/Clone.h"
#include "platform/core/TypeBuilder.h"
#include "platform/testing/World.h"

namespace reflect_test {

// NONE is registered under the text "NULL", so the name in the table comes from the registration
// and not from the C++ identifier.
enum class Mode : int32_t { NONE, SLIDE, TAP };

// Holds a reference inside a struct inside a list, so cloning has to remap references below the
// top level of a component.
struct Slot {
    PLATFORM_STRUCT(Slot)
    std::string label;
    platform::Ref<platform::SceneObject> target;
};

// Hit and Say leave their traces in hits and lastArg, which Reflect does not list; the table
// therefore has 15 own fields.
class Everything : public platform::Component {
    PLATFORM_OBJECT(Everything, platform::Component)

    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string text;
    platform::Vector3 offset;
    platform::Quaternion turn;
    platform::Color tint;
    Mode mode = Mode::NONE;
    std::vector<int> numbers;
    std::array<float, 3> weights{};
    // The clone test points this at a child of the copied root and the next one at an object
    // beside that root: the first must be remapped, the second kept.
    platform::Ref<platform::SceneObject> inside;
    platform::Ref<platform::SceneObject> outside;
    platform::Ref<Everything> sibling;
    std::vector<Slot> slots;
    platform::WiredEvent onDone;

    int hits = 0;
    std::string lastArg;
    void Hit() { ++hits; }
    void Say(std::string s) { lastArg = std::move(s); }
};

void Slot::Reflect(platform::Reflector<Slot>& r) {
    r.Field("label", &Slot::label).Field("target", &Slot::target);
}

// A new field added here also changes the field count that RegistryAndTable expects.
void Everything::Reflect(platform::Reflector<Everything>& r) {
    r.Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("speed", &Everything::speed)
        .Field("text", &Everything::text)
        .Field("offset", &Everything::offset)
        .Field("turn", &Everything::turn)
        .Field("tint", &Everything::tint)
        .Field("mode", &Everything::mode)
        .Field("numbers", &Everything::numbers)
        .Field("weights", &Everything::weights)
        .Field("inside", &Everything::inside)
        .Field("outside", &Everything::outside)
        .Field("sibling", &Everything::sibling)
        .Field("slots", &Everything::slots)
        .Field("onDone", &Everything::onDone)
        .Method("Hit", &Everything::Hit)
        .Method("Say", &Everything::Say);
}

}  // namespace reflect_test

PLATFORM_REGISTER_TYPE(reflect_test::Slot)
PLATFORM_REGISTER_TYPE(reflect_test::Everything)
PLATFORM_REGISTER_ENUM(reflect_test::Mode, {"NULL", reflect_test::Mode::NONE},
                       {"SLIDE", reflect_test::Mode::SLIDE}, {"TAP", reflect_test::Mode::TAP})

namespace platform::testing {
namespace {

using reflect_test::Everything;

TEST(Reflection, RegistryAndTable) {
    const TypeInfo* byName = TypeRegistry::Find("reflect_test::Everything");
    ASSERT_NE(byName, nullptr);
    // The short name must give the very same TypeInfo, not an equal one, since types are compared
    // by address.
    EXPECT_EQ(TypeRegistry::Find("Everything"), byName);
    EXPECT_EQ(TypeRegistry::Find("Nope"), nullptr);
    EXPECT_TRUE(byName->IsA(Component::StaticType()));
    EXPECT_EQ(byName->category, TypeCategory::Component);
    // Counts own fields only: "enabled" is found by the next check but is owned by Component and
    // not part of the 15.
    EXPECT_EQ(byName->fields.size(), 15u);
    EXPECT_EQ(byName->FindField("enabled")->owner, &Component::StaticType());
    EXPECT_EQ(byName->FindField("mode")->type->kind, FieldKind::Enum);
    const EnumInfo* modes = byName->FindField("mode")->type->enumInfo();
    ASSERT_NE(modes, nullptr);
    EXPECT_STREQ(modes->NameOf(0), "NULL");
    // The length comes from std::array<float, 3>; a list such as numbers has no length in its
    // type.
    EXPECT_EQ(byName->FindField("weights")->type->fixedCount, 3u);
    EXPECT_EQ(byName->FindField("slots")->type->element()->kind, FieldKind::Struct);
    EXPECT_EQ(byName->FindMethod("Say")->arg, ArgKind::String);
}

TEST(Reflection, MethodsInvokeByName) {
    World world;
    Everything& e = world.Add<Everything>("e");
    InvokeMethod(e, *e.Type().FindMethod("Hit"));
    InvokeMethod(e, *e.Type().FindMethod("Say"), MethodArg::String("hello"));
    EXPECT_EQ(e.hits, 1);
    EXPECT_EQ(e.lastArg, "hello");
}

TEST(Clone, CopiesFieldsAndRemapsReferencesInsideTheHierarchy) {
    World world;
    SceneObject& elsewhere = world.Create("elsewhere");
    SceneObject& root = world.Create("root");
    SceneObject& child = world.Create("child", &root);
    child.GetTransform().LocalPosition({1, 2, 3});
    child.Tag("Follower");
    child.Layer(8);
    Everything& a = root.AddComponent<Everything>();
    Everything& b = child.AddComponent<Everything>();
    a.flag = true;
    a.count = 7;
    a.speed = 2.5f;
    a.text = "hi";
    a.offset = {1, 0, -1};
    a.turn = Quaternion::Euler(0, 90, 0);
    a.tint = Color(1, 0, 0, 0.5f);
    a.mode = reflect_test::Mode::TAP;
    a.numbers = {1, 2, 3};
    a.weights = {0.1f, 0.2f, 0.3f};
    a.inside = &child;
    a.outside = &elsewhere;
    a.sibling = &b;
    a.slots = {{"in", &child}, {"out", &elsewhere}};
    // The call names the child object plus a component type, not a component pointer, so the copy
    // has to retarget the object for Hit to reach the copied component.
    a.onDone.calls.push_back({Ref<Object>(&child), "reflect_test::Everything", "Hit", {}});
    // Switched off so that the clone's state differs from the default and a missed copy of the
    // inherited field shows.
    a.Enabled(false);

    SceneObject& copy = Instantiate(root);
    // Only the root gets the "(Clone)" suffix; the child below keeps its plain name.
    EXPECT_EQ(copy.Name(), "root(Clone)");
    ASSERT_EQ(copy.ChildCount(), 1u);
    SceneObject& copiedChild = copy.Child(0);
    EXPECT_EQ(copiedChild.Name(), "child");
    EXPECT_EQ(copiedChild.Tag(), "Follower");
    EXPECT_EQ(copiedChild.Layer(), 8);
    EXPECT_EQ(copiedChild.GetTransform().LocalPosition(), Vector3(1, 2, 3));

    auto* ca = copy.GetComponent<Everything>();
    auto* cb = copiedChild.GetComponent<Everything>();
    ASSERT_TRUE(ca && cb);
    EXPECT_FALSE(ca->Enabled());
    EXPECT_TRUE(ca->flag);
    EXPECT_EQ(ca->count, 7);
    EXPECT_EQ(ca->speed, 2.5f);
    EXPECT_EQ(ca->text, "hi");
    EXPECT_EQ(ca->offset, Vector3(1, 0, -1));
    EXPECT_EQ(ca->turn, a.turn);
    EXPECT_EQ(ca->tint, a.tint);
    EXPECT_EQ(ca->mode, reflect_test::Mode::TAP);
    EXPECT_EQ(ca->numbers, a.numbers);
    EXPECT_EQ(ca->weights, a.weights);
    EXPECT_EQ(ca->inside.Get(), &copiedChild);
    EXPECT_EQ(ca->outside.Get(), &elsewhere);
    EXPECT_EQ(ca->sibling.Get(), cb);
    ASSERT_EQ(ca->slots.size(), 2u);
    EXPECT_EQ(ca->slots[0].target.Get(), &copiedChild);
    EXPECT_EQ(ca->slots[1].target.Get(), &elsewhere);

    // Invoking the copy's event must raise hits on the copied child from 0 to 1 and leave the
    // source child at 0.
    ca->onDone.Invoke();
    EXPECT_EQ(cb->hits, 1);
    EXPECT_EQ(b.hits, 0);
}

TEST(Clone, CopyOwnFieldsNeedsTheExactSameType) {
    World world;
    Everything& a = world.Add<Everything>("a");
    Everything& b = world.Add<Everything>("b");
    a.count = 3;
    a.Enabled(false);
    // The destination comes first. Count is declared by Everything and goes across as 3, while the
    // disabled state belongs to Component and stays behind.
    EXPECT_TRUE(CopyOwnFields(b, a));
    EXPECT_EQ(b.count, 3);
    EXPECT_TRUE(b.Enabled()) << "inherited fields are not copied";
    EXPECT_FALSE(CopyOwnFields(b.GetTransform(), a));
}

}  // namespace
}  // namespace platform::testing
