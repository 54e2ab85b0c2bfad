/*
 * Checks that a reference to an object or component turns empty once its target is destroyed,
 * stays empty when storage is used again, and converts only to a type the target really has.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Ref.h"
#include "platform/testing/World.h"

namespace platform::testing {
namespace {

TEST(Ref, DestroyedObjectCountsAsNone) {
    World world;
    SceneObject& o = world.Create("o");
    Recorder& r = o.AddComponent<Recorder>();
    Ref<SceneObject> object(o);
    Ref<Recorder> component(r);
    // Converting to the base type keeps the same target, so this reference empties along with the
    // others.
    Ref<Component> base = component;
    EXPECT_TRUE(object);
    EXPECT_EQ(base.Get(), &r);

    world.GetEngine().Destroy(o);
    EXPECT_TRUE(object) << "deferred destruction keeps the object alive until the frame ends";
    world.Step(1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_TRUE(component == nullptr);
    EXPECT_EQ(base.Get(), nullptr);
    Recorder::Journal().clear();
}

TEST(Ref, ReusedSlotNeverResolvesToTheNewcomer) {
    World world;
    std::vector<Ref<SceneObject>> old;
    for (int i = 0; i < 64; ++i)
        old.emplace_back(world.Create("old"));
    for (auto& r : old)
        world.GetEngine().DestroyImmediate(*r);
    std::vector<Ref<SceneObject>> fresh;
    // As many new objects as were destroyed, to give freed slots a chance of being used again. An
    // old reference must neither resolve nor equal a new one.
    for (int i = 0; i < 64; ++i)
        fresh.emplace_back(world.Create("new"));
    for (size_t i = 0; i < old.size(); ++i) {
        EXPECT_FALSE(old[i]);
        for (auto& f : fresh)
            EXPECT_FALSE(old[i] == f);
    }
    for (auto& f : fresh)
        EXPECT_EQ(f->Name(), "new");
}

TEST(Ref, CheckedConversion) {
    World world;
    SceneObject& o = world.Create("o");
    Recorder& r = o.AddComponent<Recorder>();
    EXPECT_EQ(Ref<Recorder>::FromObject(&r).Get(), &r);
    // A mismatched type gives an empty reference instead of an error, and so does the id of a
    // scene object below.
    EXPECT_FALSE(Ref<Silent>::FromObject(&r));
    EXPECT_FALSE(Ref<Recorder>::FromId(o.Id()));
    Recorder::Journal().clear();
}

}  // namespace
}  // namespace platform::testing
