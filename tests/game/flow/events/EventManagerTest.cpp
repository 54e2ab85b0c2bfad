/*
 * Checks the event hub, which keeps a list of named entries and calls an entry's listeners when
 * its name is raised. MakeHub builds a hub with its entries already in place, and Ear objects
 * write to a shared log, so a test can read who was called and in what order. The later tests
 * cover the link to the world around it: a scene's first hub registers as the instance, hubs
 * listen to the static TutorialHideAction, and both ties end with the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/events/EventManager.h"
#include "platform/log/Trace.h"
#include "platform/testing/World.h"
#include "ui/kui/KUIActions.h"

namespace {

using Korvane::EventManager;
using Korvane::EventObject;
using platform::Callback;
using platform::testing::World;

// A listener that logs its name. Callbacks hold its address, so it has to stay alive and in place
// for as long as the hub may raise its event.
struct Ear {
    std::vector<std::string>* log;
    std::string name;
    void Hear() { log->push_back(name); }
    // The "!" would give away a call to this method, which is used where a callback of the same
    // object but another method is needed.
    void Other() { log->push_back(name + "!"); }
    Callback<> Cb() { return Callback<>::Bind(this, &Ear::Hear); }
};

// A hub whose data entries are set before its creation hooks run, as a scene file would.
EventManager& MakeHub(World& world, std::vector<std::string> names = {}) {
    platform::SceneObject& o = world.Create("Events");
    // Components on an inactive object do not get their creation hooks yet, which leaves time to
    // fill the dictionary. SetActive(true) below then runs them.
    o.SetActive(false);
    auto& hub = o.AddComponent<EventManager>();
    for (auto& n : names)
        hub.eventDictionary.emplace_back().name = std::move(n);
    o.SetActive(true);
    return hub;
}

TEST(EventManager, LookupTakesTheFirstEntryOfAnExactName) {
    World world;
    std::vector<std::string> log;
    Ear first{&log, "first"}, second{&log, "second"}, late{&log, "late"};
    EventManager& hub = MakeHub(world, {"EndLevel", "EndLevel"});
    hub.eventDictionary[0].action.AddListener(first.Cb());
    hub.eventDictionary[1].action.AddListener(second.Cb());
    // The flag is false, so nothing may be created. The result is true because an entry was found,
    // and the listener joins the first of the two.
    EXPECT_TRUE(hub.StartListening("EndLevel", late.Cb(), false));

    hub.Invoke("EndLevel");
    hub.Invoke("endlevel");  // another name: nothing
    hub.Invoke("Unknown");
    // "second" is missing because lookup stops at the first match, even though both entries carry
    // the raised name.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    EXPECT_EQ(hub.eventDictionary[0].action.Count(), 2u);
    EXPECT_EQ(hub.eventDictionary[1].action.Count(), 1u);
    // Without the creation flag an unknown name gives false and adds no entry, which the size
    // check below confirms.
    EXPECT_FALSE(hub.StartListening("endlevel", late.Cb(), false));
    EXPECT_FALSE(hub.StopListening("endlevel", late.Cb()));
    EXPECT_EQ(hub.eventDictionary.size(), 2u);
    EXPECT_EQ(world.Log().Lines().size(), 0u);
}

TEST(EventManager, ForcedCreationAppendsOneEntryAndKeepsEarlierListeners) {
    World world;
    std::vector<std::string> log;
    Ear a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    EventManager& hub = MakeHub(world, {"StartLevel"});
    ASSERT_TRUE(hub.StartListening("StartLevel", c.Cb(), false));
    // Growing the list must not drop run-time listeners of entries already there.
    ASSERT_TRUE(hub.StartListening("GameOver", a.Cb(), true));
    // The entry now exists, so the flag has no further effect: "StartLevel" plus one "GameOver"
    // gives 2 entries.
    ASSERT_TRUE(hub.StartListening("GameOver", b.Cb(), true));
    ASSERT_EQ(hub.eventDictionary.size(), 2u);
    EXPECT_EQ(hub.eventDictionary[1].name, "GameOver");

    hub.Invoke("GameOver");
    hub.Invoke("StartLevel");
    // "a" and "b" come in the order they were added; "c" follows because StartLevel was raised
    // second.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

    // Unsubscribing with a callback built anew removes the earlier one; the entry stays.
    log.clear();
    EXPECT_TRUE(hub.StopListening("GameOver", Callback<>::Bind(&a, &Ear::Hear)));
    // The result tells whether the entry exists, not whether a listener was removed, so this gives
    // true as well.
    EXPECT_TRUE(hub.StopListening("GameOver", Callback<>::Bind(&a, &Ear::Other)));  // never added
    hub.Invoke("GameOver");
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    // Removes the last listener. The empty entry is kept, so the size stays 2.
    EXPECT_TRUE(hub.StopListening("GameOver", b.Cb()));
    EXPECT_EQ(hub.eventDictionary.size(), 2u);
}

TEST(EventManager, RaisedNamesAreTraced) {
    World world;
    std::vector<std::string> lines;
    platform::Trace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    EventManager& hub = MakeHub(world);
    // The hub has no entries here, so the trace line comes from raising the name, not from finding
    // a listener.
    hub.Invoke("EndLevel");
    // The sink refers to the local vector, and a failing ASSERT leaves the function at once, so it
    // is cleared before the checks.
    platform::Trace::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("kind":"event","name":"EndLevel")"), std::string::npos) << lines[0];
}

TEST(EventManager, EachSceneRegistersItsHubAndOneTutorialHideStartsTheLevelOnce) {
    World world;
    platform::Engine& engine = world.GetEngine();
    std::vector<std::string> log;
    Ear ear{&log, "start"};

    // Asking before a hub exists gives null and also logs the error checked on the next line.
    EXPECT_EQ(EventManager::instance(), nullptr);
    EXPECT_TRUE(world.Log().Contains(platform::LogLevel::Error, "Event Manager is missing."));

    EventManager& first = MakeHub(world);
    EventManager& extra = MakeHub(world);  // a second live hub stays unregistered
    EXPECT_EQ(EventManager::instance(), &first);
    world.Step();
    // Being unregistered does not stop the second hub from subscribing; registration and listening
    // are separate.
    EXPECT_EQ(KUI::KUIActions::TutorialHideAction.Count(), 2u);  // every hub listens
    (void)extra;

    // Destroys both hubs, so the references to them must not be used from here on.
    engine.UnloadScene(engine.ActiveScene());
    EXPECT_EQ(KUI::KUIActions::TutorialHideAction.Count(), 0u);
    EXPECT_EQ(EventManager::instance(), nullptr);

    EventManager& second = MakeHub(world);
    EXPECT_EQ(EventManager::instance(), &second);
    ASSERT_TRUE(second.StartListening("StartLevel", ear.Cb(), true));
    // The hub's subscription is checked after a frame, while StartListening above already works
    // before one.
    world.Step();
    ASSERT_EQ(KUI::KUIActions::TutorialHideAction.Count(), 1u);
    KUI::KUIActions::TutorialHideAction.Invoke();
    // One "start" shows that the hubs of the unloaded scene no longer answer the action.
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
}

TEST(EventManager, TornDownWorldLeavesTheActionHubEmpty) {
    {
        World world;
        MakeHub(world);
        world.Step();
        EXPECT_EQ(KUI::KUIActions::TutorialHideAction.Count(), 1u);
    }
    // The action is static and outlives the world, so a hub that kept its subscription would still
    // be counted here.
    EXPECT_FALSE(KUI::KUIActions::TutorialHideAction.HasListeners());
}

}  // namespace
