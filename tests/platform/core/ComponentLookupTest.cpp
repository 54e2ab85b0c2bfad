/*
 * Checks that component lookups stay right while an object's components change, and that unloading
 * a scene runs hooks in a fixed order. The small component types give the lookups something to
 * find: one by its own type, one also through a base that is no component, and one that looks for
 * a sibling from inside its enable hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/core/Clone.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Engine.h"
#include "platform/testing/World.h"

namespace lookup_test {

// Not a component, so a lookup by this type has to find it as a second base of WithTag. Such a
// pointer may differ in address from the component, hence the static_cast in the expectations.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 0;
};

class Plain : public platform::Component {
    PLATFORM_OBJECT(Plain, platform::Component)
};

class WithTag : public platform::Component, public Tagged {
    PLATFORM_OBJECT(WithTag, platform::Component)
};

// Asks after a sibling as it turns on, as UI elements do.
class Asker : public platform::Component {
    PLATFORM_OBJECT(Asker, platform::Component)
    WithTag* seen = nullptr;

protected:
    void OnEnable() override { seen = GetComponent<WithTag>(); }
};

void Plain::Reflect(platform::Reflector<Plain>&) {}
void WithTag::Reflect(platform::Reflector<WithTag>&) {}
// The field seen is not reflected; a copy fills it in its own OnEnable.
void Asker::Reflect(platform::Reflector<Asker>&) {}

}  // namespace lookup_test

PLATFORM_REGISTER_TYPE(lookup_test::Plain)
PLATFORM_REGISTER_TYPE(lookup_test::WithTag)
PLATFORM_REGISTER_TYPE(lookup_test::Asker)

namespace {

using namespace platform;
using namespace lookup_test;
using platform::testing::World;

// GetComponent remembers its answers per object; adding, destroying and copying must keep
// them true.
TEST(ComponentLookup, AnswersFollowAddsDestroysAndCopies) {
    World world;
    SceneObject& o = world.Create("o");
    // Asking before anything is added makes the object remember an answer of none, which the later
    // adds must discard.
    EXPECT_EQ(o.GetComponent<WithTag>(), nullptr);
    EXPECT_EQ(o.GetComponent<Tagged>(), nullptr);
    o.AddComponent<Plain>();
    auto& first = o.AddComponent<WithTag>();
    auto& second = o.AddComponent<WithTag>();
    EXPECT_EQ(o.GetComponent<WithTag>(), &first);
    EXPECT_EQ(o.GetComponent<Tagged>(), static_cast<Tagged*>(&first));
    EXPECT_EQ(o.GetComponent<Component>(), &o.ComponentAt(0));

    // The remembered answer points at the component destroyed here, so the lookup has to move on
    // to the second one.
    Engine::Current().DestroyImmediate(first);
    EXPECT_EQ(o.GetComponent<WithTag>(), &second);
    EXPECT_EQ(o.GetComponent<Tagged>(), static_cast<Tagged*>(&second));
    Engine::Current().DestroyImmediate(second);
    EXPECT_EQ(o.GetComponent<WithTag>(), nullptr);

    auto& asker = o.AddComponent<Asker>();
    // The lookup inside OnEnable found nothing, and that answer too must give way once the third
    // component is added.
    EXPECT_EQ(asker.seen, nullptr);
    auto& third = o.AddComponent<WithTag>();
    EXPECT_EQ(o.GetComponent<WithTag>(), &third);

    SceneObject& copy = Instantiate(o);
    ASSERT_NE(copy.GetComponent<WithTag>(), nullptr);
    EXPECT_EQ(&copy.GetComponent<WithTag>()->Owner(), &copy);
    // In the copy, Asker comes before WithTag and still finds it, so all components are in place
    // before the enable hooks run.
    EXPECT_EQ(copy.GetComponent<Asker>()->seen, copy.GetComponent<WithTag>());
}

// Linear teardown takes roots from the end of the list; hooks still run first root first.
TEST(ComponentLookup, UnloadingManyRootsRunsHooksInSceneOrder) {
    using platform::testing::Recorder;
    Recorder::Journal().clear();
    World world;
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
        const std::string name = std::string("r").append(std::to_string(i));
        world.Add<Recorder>(name);
        expected.push_back(name + ":Disable");
        expected.push_back(name + ":Destroy");
    }
    // These roots sit behind the recorders, so a teardown from the end reaches the recorders last,
    // though their hooks are expected first root first.
    for (int i = 0; i < 20000; ++i)
        world.Create("plain");
    world.Step(1);
    // Drops the start-up entries, so that only what unloading causes is compared.
    Recorder::Journal().clear();
    Scene& scene = world.GetEngine().ActiveScene();
    world.GetEngine().UnloadScene(scene);
    EXPECT_EQ(Recorder::Journal(), expected);
    Recorder::Journal().clear();
}

}  // namespace
