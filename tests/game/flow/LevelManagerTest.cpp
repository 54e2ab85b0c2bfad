/*
 * Runs a level manager inside small scenes built from JSON and checks the order and timing of what
 * it tells the UI kit, analytics and the progress store. Game writes three identical levels to a
 * temporary folder, loads one and steps past its first frame, while its Recorder turns action
 * calls and trace lines into one ordered list of strings. Tests then raise hub events, UI actions
 * or touches, step the world and compare what Take() returns. The actions are static and outlive a
 * Game, so a subscription left behind would reach into the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/crew/CrewController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimelineConnector.h"
#include "game/flow/events/EventManager.h"
#include "levelmanagement/LevelSetScene.h"
#include "levelmanagement/SceneLevelManager.h"
#include "platform/data/Assets.h"
#include "platform/input/Input.h"
#include "platform/log/Trace.h"
#include "platform/testing/World.h"
#include "services/analytics/KanalyticsManager.h"
#include "support/TempFolder.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUIPrefabManager.h"

namespace {

using Korvane::EventManager;
using Korvane::LevelManager;
using Korvane::Analytics::KanalyticsManager;
using KUI::KUIActions;
using platform::testing::TempFolder;
using platform::testing::World;

// A level as the game's level scenes hold it: hub entries wired to the level manager, a track,
// a crew without followers (so it never ends a level by itself), a win timeline.
const char* kLevel = R"({"objects": [
 {"name": "Events", "components": [{"type": "Korvane::EventManager", "fields": {"eventDictionary": [
   {"name": "StartLevel", "action": [{"target": "#level", "component": "Korvane::LevelManager", "method": "StartLevel"}]},
   {"name": "EndLevel", "action": [{"target": "#level", "component": "Korvane::LevelManager", "method": "EndLevel"}]}]}}]},
 {"id": "track", "name": "Track", "components": [{"type": "Korvane::SplineController", "fields": {
   "controlPoints": [{"pos": [0, 0, 0], "tan": [0, 0, 1]}, {"pos": [0, 0, 20], "tan": [0, 0, 1]}]}}]},
 {"id": "guy", "name": "FollowerTemplate", "active": false, "components": [{"type": "Korvane::PathFollower"}]},
 {"id": "crew", "name": "Crew", "components": [{"type": "Korvane::CrewController",
   "fields": {"spline": "#track", "followerPrefab": "#guy", "totGuys": 0}}]},
 {"id": "win", "name": "WinAnimation", "components": [{"type": "Korvane::TimelineConnector", "fields": {"director": "#player"}}],
  "children": [{"id": "player", "name": "WinTimeline", "components": [{"type": "platform::TimelinePlayer",
   "fields": {"timeline": "anim/Win"}}]}]},
 {"id": "level", "name": "Level", "components": [{"type": "Korvane::LevelManager", "fields": {
   "levelManager": "settings/Loader", "settings": "settings/GameSettings", "crew": "#crew", "winAnimation": "#win"}}]}
]})";

// What the level manager asks of the kit and of analytics, in order, with the stored progress
// (from the trace) in between. With `tutorialScreen` it also stands in for the tutorial hint.
struct Recorder {
    // Action calls and trace lines share this one list, so a comparison also proves the order
    // between them, such as the label being shown before the level is stored.
    std::vector<std::string> calls;
    // Remembered so that the destructor removes the hint subscription exactly when the constructor
    // made it.
    bool tutorialScreen;

    // Whether TutorialShowAction has a listener decides how the level starts: with one the manager
    // waits for the hint to hide, without one it waits for a touch.
    explicit Recorder(bool tutorial) : tutorialScreen(tutorial) {
        if (tutorialScreen) KUIActions::TutorialShowAction.Subscribe(this, &Recorder::Tutorial);
        KUIActions::ShowLevelLabelAction.Subscribe(this, &Recorder::Label);
        KUIActions::ShowLevelCompleteAction.Subscribe(this, &Recorder::Complete);
        KUIActions::UpgradeLevelLabelAction.Subscribe(this, &Recorder::Upgrade);
        KUIActions::ShowLevelLostAction.Subscribe(this, &Recorder::Lost);
        KanalyticsManager::onLevelStart.Subscribe(this, &Recorder::Started);
        KanalyticsManager::onLevelCompleted.Subscribe(this, &Recorder::Completed);
        KanalyticsManager::onLevelFaild.Subscribe(this, &Recorder::Failed);
        // Keeps the part of a store line from its "key" to the end, so the JSON object's closing
        // brace stays in the recorded text. That is why the expected strings end in "value":1}
        // with a brace. A store line without a "key" would make substr throw.
        platform::Trace::SetSink([this](std::string_view line) {
            if (line.find("\"kind\":\"store\"") != std::string_view::npos)
                calls.push_back("store " + std::string(line.substr(line.find("\"key\""))));
        });
    }
    // Mirrors the constructor: the static actions and the trace sink hold this object's address,
    // so a subscription added above needs its removal here too.
    ~Recorder() {
        platform::Trace::SetSink({});
        if (tutorialScreen) KUIActions::TutorialShowAction.Unsubscribe(this, &Recorder::Tutorial);
        KUIActions::ShowLevelLabelAction.Unsubscribe(this, &Recorder::Label);
        KUIActions::ShowLevelCompleteAction.Unsubscribe(this, &Recorder::Complete);
        KUIActions::UpgradeLevelLabelAction.Unsubscribe(this, &Recorder::Upgrade);
        KUIActions::ShowLevelLostAction.Unsubscribe(this, &Recorder::Lost);
        KanalyticsManager::onLevelStart.Unsubscribe(this, &Recorder::Started);
        KanalyticsManager::onLevelCompleted.Unsubscribe(this, &Recorder::Completed);
        KanalyticsManager::onLevelFaild.Unsubscribe(this, &Recorder::Failed);
    }
    void Tutorial() { calls.push_back("tutorial"); }
    void Label() { calls.push_back("label"); }
    void Complete(int32_t stars) { calls.push_back("complete " + std::to_string(stars)); }
    void Upgrade() { calls.push_back("upgrade"); }
    void Lost() { calls.push_back("lost"); }
    void Started(int32_t l) { calls.push_back("analytics start " + std::to_string(l)); }
    void Completed(int32_t l, int32_t score) {
        calls.push_back("analytics completed " + std::to_string(l) + " " + std::to_string(score));
    }
    void Failed(int32_t l) { calls.push_back("analytics failed " + std::to_string(l)); }
    /// Calls since the last look.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// Three level scenes on a scene loader, a facade that creates no screen, and level `first`
// loaded and through its first frame.
struct Game {
    // Members are destroyed in reverse order, so the recorder detaches first, then the folder
    // goes, and the world is torn down last. Calls made during scene teardown are therefore not
    // recorded.
    World world;
    TempFolder root;
    // Does not own the loader, which is moved into the asset cache during construction.
    SceneLevelManager* loader = nullptr;
    // Built before the constructor body runs, so it is already listening when the level is loaded
    // and its first frame makes its calls.
    Recorder recorder;

    // The index counts from 0 in the order L0, L1, L2. The default of 1 leaves one level after it,
    // so going on to the next can be told from reloading.
    explicit Game(bool tutorial, int first = 1) : recorder(tutorial) {
        for (const char* n : {"L0", "L1", "L2"})
            root.Write(std::string("scenes/") + n + ".json", kLevel);
        root.Write("anim/Win.json",
                   R"({"type": "platform::TimelineAsset", "fields": {"duration": 6}})");
        root.Write("settings/GameSettings.json",
                   R"({"type": "Korvane::GameSettings", "fields": {"starStep": [1, 2, 3]}})");
        // Has to come before LoadLevel, because the scene files and the settings they name were
        // written under this folder.
        platform::Assets::Root(root.Path());
        auto set = std::make_unique<LevelSetScene>();
        for (const char* n : {"L0", "L1", "L2"})
            set->levelScenes.push_back({{}, n});
        auto l = std::make_unique<SceneLevelManager>();
        // The raw pointers taken here and on the next line stay valid after the moves below, since
        // moving a unique_ptr hands over the object without relocating it.
        l->levelSet = set.get();
        loader = l.get();
        platform::Assets::Cache().Add("settings/Set", std::move(set));
        // The key equals the "levelManager" field in kLevel, which is how the manager in the scene
        // gets the same loader that the test inspects.
        platform::Assets::Cache().Add("settings/Loader", std::move(l));
        // A facade without settings builds no screen; the recorder stands in for them.
        world.Add<KUI::KUIPrefabManager>("Facade");
        // Drops whatever the setup logged, so the later checks for an empty log speak of the level
        // alone.
        world.Log().Clear();
        loader->LoadLevel(first);
        world.Step(2);
    }
    LevelManager* Manager() const { return platform::Engine::Current().FindFirst<LevelManager>(); }
    platform::TimelinePlayer* Timeline() const {
        return platform::Engine::Current().FindFirst<platform::TimelinePlayer>();
    }
};

// Counts the listeners of the first "GameOver" entry. The result is 0 both when the entry is
// missing and when it has no listeners. A hub must be registered, because instance() is
// dereferenced without a check.
size_t GameOverListeners() {
    for (const Korvane::EventObject& e : EventManager::instance()->eventDictionary)
        if (e.name == "GameOver") return e.action.Count();
    return 0;
}

// Looks at the actions that scene objects listen to and the recorder does not, so a count above 0
// means that a manager or hub left a subscription behind.
void ExpectHubsEmpty(const char* what) {
    EXPECT_EQ(KUIActions::HideLevelCompleteAction.Count(), 0u) << what;
    EXPECT_EQ(KUIActions::HideLevelLostAction.Count(), 0u) << what;
    EXPECT_EQ(KUIActions::ResetLevelLabelAction.Count(), 0u) << what;
    EXPECT_EQ(KUIActions::TutorialHideAction.Count(), 0u) << what;
}

TEST(LevelManager, FirstFrameShowsHintAndLabelThenStoresTheLevelAndListens) {
    {
        Game game(true);
        // The two steps in Game's constructor have already run the first frame, so its calls are
        // waiting here. The level is stored after the hint and the label are shown.
        EXPECT_EQ(game.recorder.Take(),
                  (std::vector<std::string>{"tutorial", "label",
                                            R"(store "key":"level_progress","value":1})"}));
        EXPECT_EQ(GameOverListeners(), 1u);  // the entry was created: the scene has none
        EXPECT_EQ(KUIActions::HideLevelCompleteAction.Count(), 1u);
        EXPECT_EQ(KUIActions::ResetLevelLabelAction.Count(), 1u);
        EXPECT_EQ(KUIActions::HideLevelLostAction.Count(), 1u);
        EXPECT_FALSE(game.Manager()->StartsOnTouch());
        EXPECT_TRUE(game.world.Log().Lines().empty());
    }
    // Needs the inner scope above: the counts drop when Game's destructor tears the world down.
    ExpectHubsEmpty("after teardown");
}

TEST(LevelManager, WinAndLossSequencesShowTheirScreensOnTime) {
    // One case: the hub events raised together in one frame, the calls expected around 2 s and
    // around 4 s, and whether the win timeline should be playing.
    struct Row {
        const char* name;
        std::vector<const char*> raised;
        // The steps below add up to 1.95, 2.05, 3.90 and 4.00 s. A call listed in by2s must fall
        // between the first two times, one in by4s between the last two.
        std::vector<std::string> by2s, by4s;
        bool timeline;
    };
    const std::vector<std::string> lost = {"analytics failed 1", "lost"};
    // Level 1 with a score of 0 and 0 stars. The vectors are compared in order, so analytics must
    // hear of the win before the screen is shown.
    const std::vector<std::string> won = {"analytics completed 1 0", "complete 0", "upgrade"};
    const Row rows[] = {
        {"win", {"EndLevel"}, {}, won, true},
        {"loss", {"GameOver"}, lost, {}, false},
        {"both in one frame", {"EndLevel", "GameOver"}, lost, won, true},
    };
    for (const Row& row : rows) {
        // A new Game for each row, so a sequence begun in one row cannot carry over into the next.
        Game game(true);
        game.recorder.Take();
        // In the last row both events come before any step. The expected calls show that a loss
        // does not cancel the win begun just before it, and both run to their screens.
        for (const char* name : row.raised)
            EventManager::instance()->Invoke(name);
        // No frame has passed since the events were raised, so the timeline must start within
        // Invoke itself.
        EXPECT_EQ(game.Timeline()->IsPlaying(), row.timeline) << row.name;
        game.world.StepSeconds(1.95);
        EXPECT_TRUE(game.recorder.Take().empty()) << row.name;
        game.world.StepSeconds(0.1);
        EXPECT_EQ(game.recorder.Take(), row.by2s) << row.name;
        game.world.StepSeconds(1.85);
        EXPECT_TRUE(game.recorder.Take().empty()) << row.name;
        game.world.StepSeconds(0.1);
        EXPECT_EQ(game.recorder.Take(), row.by4s) << row.name;
        // Runs on to about 9 s, past the end of the 6 s win timeline, to show that its finishing
        // does not bring up a screen a second time.
        game.world.StepSeconds(5.0);
        EXPECT_TRUE(game.recorder.Take().empty()) << row.name;
    }
}

TEST(LevelManager, StartsOnTheHintsHidingOrWithoutAHintOnTheFirstTouch) {
    for (const bool tutorial : {true, false}) {
        const char* what = tutorial ? "hint" : "no hint";
        // Without the hint the recorder leaves TutorialShowAction unheard, which is what puts the
        // manager into its start-on-touch state.
        Game game(tutorial);
        game.recorder.Take();
        Korvane::CrewController* crew =
            platform::Engine::Current().FindFirst<Korvane::CrewController>();
        EXPECT_EQ(game.Manager()->StartsOnTouch(), !tutorial) << what;
        // Press and release go into separate frames, so the level sees a full tap rather than both
        // changes in one step.
        platform::Input::PushPointer(platform::PointerAction::Down, {100, 100});
        game.world.Step(1);
        platform::Input::PushPointer(platform::PointerAction::Up, {100, 100});
        game.world.Step(1);
        if (tutorial) {
            // The hint's own touch handling is the kit's; here only its hiding starts the level.
            EXPECT_FALSE(crew->moving) << what;
            EXPECT_TRUE(game.recorder.Take().empty()) << what;
            // The hub answers this action by raising "StartLevel", which the scene data wires to
            // LevelManager::StartLevel. No step follows, so the crew must be moving as soon as
            // Invoke returns.
            KUIActions::TutorialHideAction.Invoke();
        }
        EXPECT_TRUE(crew->moving) << what;
        EXPECT_FALSE(game.Manager()->StartsOnTouch()) << what;
        // Exactly one start is expected, although the touch in the no-hint case was both pressed
        // and released.
        EXPECT_EQ(game.recorder.Take(), std::vector<std::string>{"analytics start 1"}) << what;
        // Later touches start nothing more.
        platform::Input::PushPointer(platform::PointerAction::Down, {100, 100});
        game.world.Step(1);
        EXPECT_TRUE(game.recorder.Take().empty()) << what;
    }
}

TEST(LevelManager, ContinueReloadsOrGoesOnAndEachNewManagerListensOnce) {
    {
        Game game(true);
        // Kept for comparing addresses; the reload below destroys this manager, so the pointer
        // must not be dereferenced after it.
        LevelManager* first = game.Manager();
        game.recorder.Take();
        // Retry: the lost screen's continue reloads the same level, which starts over.
        KUIActions::HideLevelLostAction.Invoke();
        // The reload takes effect while stepping, and the new level also needs its first frame
        // before it makes its calls.
        game.world.Step(2);
        ASSERT_NE(game.Manager(), first);
        EXPECT_EQ(game.loader->CurrentLevelIndex(), 1);
        EXPECT_EQ(game.recorder.Take(),
                  (std::vector<std::string>{"tutorial", "label",
                                            R"(store "key":"level_progress","value":1})"}));
        // The counts stay at 1 after a reload. A manager that failed to unsubscribe would raise
        // them to 2 and answer each action twice.
        EXPECT_EQ(GameOverListeners(), 1u);
        EXPECT_EQ(KUIActions::HideLevelCompleteAction.Count(), 1u);
        EXPECT_EQ(KUIActions::ResetLevelLabelAction.Count(), 1u);
        EXPECT_EQ(KUIActions::HideLevelLostAction.Count(), 1u);
        EXPECT_EQ(KUIActions::TutorialHideAction.Count(), 1u);  // the new hub's only

        // One loss raised in the new level reaches the new manager once.
        EventManager::instance()->Invoke("GameOver");
        // Just past the 2 s wait of the loss sequence, so both of its calls have arrived.
        game.world.StepSeconds(2.05);
        EXPECT_EQ(game.recorder.Take(), (std::vector<std::string>{"analytics failed 1", "lost"}));

        // The complete screen's continue goes on to the next level; the label's reset reloads.
        KUIActions::HideLevelCompleteAction.Invoke();
        game.world.Step(2);
        // From index 1 to index 2, although this level was never won: the action alone moves the
        // loader on.
        EXPECT_EQ(game.loader->CurrentLevelIndex(), 2);
        KUIActions::ResetLevelLabelAction.Invoke();
        game.world.Step(2);
        EXPECT_EQ(game.loader->CurrentLevelIndex(), 2);
        // Nothing was taken since the loss, so this covers two loads: going on to level 2, then
        // reloading it. Both store the value 2.
        EXPECT_EQ(game.recorder.Take(),
                  (std::vector<std::string>{
                      "tutorial", "label", R"(store "key":"level_progress","value":2})", "tutorial",
                      "label", R"(store "key":"level_progress","value":2})"}));
        EXPECT_EQ(GameOverListeners(), 1u);
        EXPECT_TRUE(game.world.Log().Lines().empty());
    }
    ExpectHubsEmpty("after teardown");
}

}  // namespace
