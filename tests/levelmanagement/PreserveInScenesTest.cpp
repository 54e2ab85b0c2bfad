/*
 * Checks that the first object carrying the marker component outlives scene loads and that later
 * carriers are removed together with their children. Weak references show which objects are gone,
 * since they turn false once their object is destroyed. Frames are stepped after each change,
 * because loads and removals are not complete at once.
 */
#include <gtest/gtest.h>

#include "levelmanagement/PreserveInScenes.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"
#include "support/TempFolder.h"

namespace {

using platform::Ref;
using platform::SceneObject;

TEST(PreserveInScenes, FirstCarrierSurvivesLoadsALaterOneGoesWithItsChildren) {
    platform::testing::World world;
    platform::testing::TempFolder root;
    root.Write("scenes/Level.json", R"({"objects": [
        {"name": "Plain"},
        {"name": "Second", "components": [{"type": "PreserveInScenes"}],
         "children": [{"name": "SecondChild", "children": [{"name": "Grandchild"}]}]}]})");
    platform::Assets::Root(root.Path());

    SceneObject& first = world.Create("First");
    // A child without a marker of its own has to survive through its parent.
    Ref<SceneObject> firstChild = &world.Create("FirstChild", &first);
    first.AddComponent<PreserveInScenes>();
    Ref<SceneObject> firstRef = &first;
    Ref<SceneObject> other = &world.Create("Other");
    world.Step();

    platform::SceneManager::Get().LoadSceneAsync("Level");
    world.Step(2);
    EXPECT_FALSE(other);  // replaced with its scene
    ASSERT_TRUE(firstRef);
    EXPECT_TRUE(firstChild);
    EXPECT_EQ(firstRef->GetScene(), &world.GetEngine().PersistentScene());

    std::vector<SceneObject*> roots;
    platform::SceneManager::Get().RootObjects(roots);
    // The loaded scene had two roots; "Second" was removed because a carrier already existed, and
    // its nested children went with it.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->Name(), "Plain");
    std::vector<PreserveInScenes*> markers;
    world.GetEngine().FindAll(markers, true);
    EXPECT_EQ(markers.size(), 1u);

    // Once the registered carrier is gone, the next one registers itself.
    world.GetEngine().Destroy(*firstRef);
    // The destruction needs this frame to finish; the next carrier must find no registered one.
    world.Step();
    SceneObject& next = world.Create("Next");
    next.AddComponent<PreserveInScenes>();
    Ref<SceneObject> nextRef = &next;
    world.Step();
    ASSERT_TRUE(nextRef);
    EXPECT_EQ(nextRef->GetScene(), &world.GetEngine().PersistentScene());
}

TEST(PreserveInScenes, AMarkerOnAnyObjectWinsOverARootMadeLater) {
    platform::testing::World world;
    // Who comes first decides, not the name: the later root loses its child along with itself.
    world.Create("Designer").AddComponent<PreserveInScenes>();
    SceneObject& kui = world.Create("KUI");
    kui.AddComponent<PreserveInScenes>();
    Ref<SceneObject> kuiRef = &kui;
    Ref<SceneObject> screen = &world.Create("Screen", &kui);
    world.Step();
    EXPECT_FALSE(kuiRef);
    EXPECT_FALSE(screen);
}

}  // namespace
