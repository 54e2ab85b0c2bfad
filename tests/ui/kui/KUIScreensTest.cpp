/*
 * Drives the KUI screens as a game would and checks what the player sees and what the store keeps:
 * texts, sprites, alpha, positions, animator states and saved numbers. A case builds a KuiRig from
 * a few settings, picks the screen under test, calls the kit or a hub action, steps the world by
 * frames or seconds, then compares. Table cases build a new rig per row, so a row starts from
 * fresh screens. Hub actions, time scale and pointer input are reached through static calls shared
 * by the whole process, which is why spies unsubscribe before they go out of scope and a changed
 * time scale is set back to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "KuiRig.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ObjectPath.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/log/LogLine.h"
#include "platform/render/ParticleEffect.h"
#include "platform/runtime/Time.h"
#include "platform/storage/Store.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "ui/kui/CoinsFlight.h"
#include "ui/kui/CoinsManager.h"
#include "ui/kui/DotProgressbarManager.h"
#include "ui/kui/GratificationsManger.h"
#include "ui/kui/KUIActions.h"
#include "ui/kui/KUILevelManager.h"
#include "ui/kui/LevelCompleteManager.h"
#include "ui/kui/LevelLostManager.h"
#include "ui/kui/PauseManager.h"
#include "ui/kui/ProgressbarManager.h"
#include "ui/kui/TutorialManager.h"

namespace {

using KUI::KUIActions;
using kuitest::Everything;
using kuitest::Fields;
using kuitest::KuiRig;
using kuitest::With;

// Counts invocations of a no-argument hub callback and when (real time) they happened;
// subscribed after the screens, as the level scene's listeners are.
struct HubSpy {
    // One entry per invocation, so the size is the call count and the entries are the moments, in
    // order.
    std::vector<float> at;
    // Real time rather than game time, so a row that slows the game can still measure how long the
    // overlay truly stayed.
    void Hit() { at.push_back(platform::Time::RealtimeSinceStartup()); }
};

// ---- tutorial overlay ------------------------------------------------------------------

struct TouchRow {
    const char* what;
    float touchAfter;   // seconds (real) after Show
    float timeScale;    // the hint's minimum time runs in real time whatever this is
    float hiddenAfter;  // expected real seconds after Show at which the hub hears the hide
};

// A touch is remembered, not lost, when it comes before the minimum time is over. With a minimum
// of 1 s, a touch at 0.2 s is heard as a hide at 1.0 s, while one at 1.5 s is past the minimum and
// hides in that frame. In the slowed row one game second lasts four real ones, so a timer running
// on game time would not fire before the checks and the count would be 0.
TEST(TutorialManager, StaysItsMinimumRealTimeAndTakesOneTouch) {
    const TouchRow rows[] = {
        {"early touch waits for the rest of the time", 0.2f, 1.0f, 1.0f},
        {"early touch, slowed game time", 0.2f, 0.25f, 1.0f},
        {"late touch hides in its own frame", 1.5f, 1.0f, 1.5f},
    };
    for (const TouchRow& row : rows) {
        SCOPED_TRACE(row.what);
        KuiRig rig(Fields{{"tutorialType", "TAP"}, {"levelCompleteCoins", "NO"}});
        auto* t = rig.Screen<KUI::TutorialManager>();
        ASSERT_NE(t, nullptr);
        // Pinned so that the expected times in the table hold whatever default the screen has.
        t->timeNotInteractable = 1.0f;
        rig.world.Step();
        HubSpy spy;
        KUIActions::TutorialHideAction.Subscribe(&spy, &HubSpy::Hit);
        platform::Time::TimeScale(row.timeScale);
        rig.Kit().ShowTutorial();
        const float shownAt = platform::Time::RealtimeSinceStartup();
        EXPECT_TRUE(t->tutorialContainer->ActiveSelf());
        EXPECT_TRUE(t->buttonBackGround->Owner().ActiveSelf());

        // The small slack absorbs float rounding: an elapsed time a hair under touchAfter would
        // otherwise cost one more frame and deliver the touch late.
        while (platform::Time::RealtimeSinceStartup() - shownAt < row.touchAfter - 1e-4f)
            rig.world.Step();
        platform::Input::PushPointer(platform::PointerAction::Down, {500, 900});
        rig.world.Step();
        // Held for a second and a half: later frames see the interaction already taken.
        for (int i = 0; i < 90; ++i)
            rig.world.Step();
        // The release comes only after the hide is due in all three rows, so the hide can't depend
        // on the finger being lifted.
        platform::Input::PushPointer(platform::PointerAction::Up, {500, 900});
        rig.world.Step();
        KUIActions::TutorialHideAction.Unsubscribe(&spy, &HubSpy::Hit);

        // Exactly one, although the pointer was held for 90 frames. It is an ASSERT because the
        // next check reads the first entry.
        ASSERT_EQ(spy.at.size(), 1u);
        // A hide can only happen on a frame boundary, so the tolerance is one and a half frames at
        // 60 per second, 0.025 s.
        EXPECT_NEAR(spy.at[0] - shownAt, row.hiddenAfter, 1.5 / 60.0);
        EXPECT_FALSE(t->IsShowing());
        EXPECT_FALSE(t->tutorialContainer->ActiveSelf());
        EXPECT_TRUE(t->TriggeredHide());
        // The time scale outlives the rig; left at 0.25 it would slow the next row.
        platform::Time::TimeScale(1.0f);
    }
}

TEST(TutorialManager, AFreshOverlayTakesTheFirstTouchAndANewShowWaitsForItsOwn) {
    KuiRig rig(Fields{{"tutorialType", "SWIPE"}, {"levelCompleteCoins", "NO"}});
    auto* t = rig.Screen<KUI::TutorialManager>();
    t->timeNotInteractable = 1.0f;
    // Two seconds of idle frames, longer than the 1 s minimum, go by before the first touch.
    rig.world.Step(120);
    HubSpy spy;
    KUIActions::TutorialHideAction.Subscribe(&spy, &HubSpy::Hit);
    // Idle (never shown): the first touch still announces the hide.
    platform::Input::PushPointer(platform::PointerAction::Down, {10, 10});
    rig.world.Step();
    platform::Input::PushPointer(platform::PointerAction::Up, {10, 10});
    rig.world.Step();
    EXPECT_EQ(spy.at.size(), 1u);

    // A touch right after Show schedules the hide; a new Show before it fires drops it.
    rig.Kit().ShowTutorial();
    // This hide would be due about 1 s after the Show above, but the next Show comes after only 11
    // frames, roughly 0.18 s.
    platform::Input::PushPointer(platform::PointerAction::Down, {10, 10});
    rig.world.Step();
    platform::Input::PushPointer(platform::PointerAction::Up, {10, 10});
    rig.world.Step(10);
    rig.Kit().ShowTutorial();
    // Two seconds run past the moment the dropped hide was due. The new Show has had no touch of
    // its own, so the count stays at 1 and the overlay stays up.
    rig.world.StepSeconds(2.0);
    EXPECT_EQ(spy.at.size(), 1u);
    EXPECT_TRUE(t->IsShowing());
    // The spy has to leave before the checks below: it would itself count as a listener of the
    // hide action.
    KUIActions::TutorialHideAction.Unsubscribe(&spy, &HubSpy::Hit);

    // Disabled: no handler left on the hub, and no pending hide survives.
    t->Enabled(false);
    EXPECT_FALSE(KUIActions::TutorialShowAction.HasListeners());
    EXPECT_FALSE(KUIActions::TutorialHideAction.HasListeners());
}

// ---- level label -----------------------------------------------------------------------

// Warning lines of the kit's log, in order.
std::vector<std::string> Warnings(KuiRig& rig) {
    std::vector<std::string> out;
    // Callers compare the whole returned list, so an unexpected extra warning fails a row just as
    // a missing one does.
    for (const auto& line : rig.world.Log().Lines())
        if (line.level == platform::LogLevel::Warning) out.push_back(line.text);
    return out;
}

// Each row is a short story: steps, texts and store run in parallel, one entry per step. With 4
// stored, "up" writes 5 at once while the label still reads 4; the next "show" brings the 5 on
// screen. A reset differs in that it changes label and store together.
TEST(KUILevelManager, StoredCounterAcrossShowUpgradeAndReset) {
    const std::string low =
        "KUILevelManager: stored \"KUILevel\" is -3, below its least value 1; read as 1";
    const std::string top = "KUILevelManager: \"KUILevel\" stops at its largest value 2147483647";
    struct Row {
        const char* what;
        // nullopt leaves the key unset, which is how a first run looks.
        std::optional<int> stored;
        std::vector<const char*> steps;
        std::vector<const char*> texts;  // label text after each step
        std::vector<int> store;          // stored "KUILevel" after each step (-1: absent)
        // Left out in a row, this expects that no warning is logged at all.
        std::vector<std::string> warnings = {};
    };
    // The edge rows guard both ends of the range. A stored -3 is shown as 1 but stays -3 until
    // "up" writes 2, counting from 1 and not from -3. At INT_MAX "up" must not add one, since that
    // would overflow a signed int, so the number stays and a single warning says so.
    const Row rows[] = {
        {"first run shows 1", std::nullopt, {"show"}, {"1"}, {-1}},
        {"a win stores the next number, shown from the next Show",
         4,
         {"show", "up", "show"},
         {"4", "4", "5"},
         {4, 5, 5}},
        {"reset shows and stores 1 at once",
         7,
         {"show", "reset", "up"},
         {"7", "1", "1"},
         {7, 1, 2}},
        {"upgrade before any Show keeps the stored number", 3, {"up", "show"}, {"", "4"}, {4, 4}},
        {"a number below 1 in the store reads as 1",
         -3,
         {"show", "up"},
         {"1", "1"},
         {-3, 2},
         {low}},
        {"the largest number stays where it is",
         INT_MAX,
         {"show", "up", "show"},
         {"2147483647", "2147483647", "2147483647"},
         {INT_MAX, INT_MAX, INT_MAX},
         {top}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KuiRig rig(Fields{{"LevelLabel_color", "BLUE"}, {"levelCompleteCoins", "NO"}});
        if (row.stored) platform::Store::SetInt("KUILevel", *row.stored);  // read on Show
        auto* l = rig.Screen<KUI::KUILevelManager>();
        ASSERT_NE(l, nullptr);
        // Blanked so the row that upgrades before any Show can prove that "up" leaves the label
        // untouched.
        l->textLevel->text = "";
        // Drops lines logged while the rig was built; only warnings from the steps below are
        // compared.
        rig.world.Log().Clear();
        for (size_t i = 0; i < row.steps.size(); ++i) {
            const std::string s = row.steps[i];
            if (s == "show") rig.Kit().ShowLevelLabel();
            if (s == "up") rig.Kit().AddUpgradeLevelLabel();
            if (s == "reset") rig.Kit().ResetLevelLabel();
            EXPECT_EQ(l->textLevel->text, row.texts[i]) << "step " << i;
            // -1 is the fallback for an absent key. No row stores -1 itself, so the two can't be
            // confused.
            EXPECT_EQ(platform::Store::GetInt("KUILevel", -1), row.store[i]) << "step " << i;
        }
        EXPECT_EQ(Warnings(rig), row.warnings);
    }
}

// The label starts fully transparent, is stopped halfway through its fade-in, and must then fade
// out from the alpha it had reached instead of jumping to full first.
TEST(KUILevelManager, FadesInAndAHideMidwayFadesOutFromWhereItIs) {
    KuiRig rig(Fields{{"LevelLabel_color", "WHITE"}, {"levelCompleteCoins", "NO"}});
    auto* l = rig.Screen<KUI::KUILevelManager>();
    const float speed = l->speedAnimation;
    // Half of a shorter fade would be three frames or fewer, too coarse to catch a clear middle
    // value.
    ASSERT_GT(speed, 0.1f);
    EXPECT_EQ(l->textLevel->color.a, 0.0f);
    rig.Kit().ShowLevelLabel();
    rig.world.StepSeconds(speed / 2);
    const float mid = l->textLevel->color.a;
    EXPECT_GT(mid, 0.05f);
    EXPECT_LT(mid, 0.95f);
    platform::SceneObject* caption = KuiRig::Find(l->Owner(), "Caption");
    ASSERT_NE(caption, nullptr);
    // The caption keeps its own alpha of 0.9 as a factor: with the number at 0.5 it stands at
    // 0.45.
    EXPECT_NEAR(caption->GetComponent<platform::TextLabel>()->color.a, 0.9f * mid, 1e-5)
        << "the caption fades with the number";
    rig.Kit().HideLevelLabel();
    rig.world.Step();
    EXPECT_LT(l->textLevel->color.a, mid);
    // The extra 0.05 s, three frames, lets the fade reach its end, so the alpha can be compared
    // with exactly 0.
    rig.world.StepSeconds(speed + 0.05);
    EXPECT_EQ(l->textLevel->color.a, 0.0f);
    EXPECT_EQ(caption->GetComponent<platform::TextLabel>()->color.a, 0.0f);
    rig.Kit().ResetLevelLabel();
    EXPECT_EQ(l->textLevel->color.a, 0.0f) << "reset leaves the alpha alone";
}

// ---- coins counter ---------------------------------------------------------------------

TEST(CoinsManager, BalanceNeverBelowZeroNorPastTheTopStoredAndPulsed) {
    const std::string low =
        "CoinsManager: stored \"coins\" is -40, below its least value 0; read as 0";
    const std::string top = "CoinsManager: \"coins\" stops at its largest value 2147483647";
    // A row is one stored balance, one change and the result. Text and stored balance are separate
    // columns because showing a bad number only corrects the label: -40 reads "0" while the store
    // keeps -40 until something is added.
    struct Row {
        int stored;
        const char* change;  // "add", "remove" or "show"
        int amount;
        const char* text;
        int balance;  // stored afterwards
        std::vector<std::string> warnings = {};
    };
    // Negative amounts turn the operation round: adding -10 to 3 stops at 0, and removing INT_MIN
    // is a gain. That last amount has no positive counterpart in int, so negating it there would
    // overflow; the sum must be formed in a way that ends at INT_MAX. Adding 25 to a stored -40
    // gives 25, not -15, because the bad balance counts as 0 first.
    const Row rows[] = {
        {0, "add", 5, "5", 5},
        {3, "remove", 2, "1", 1},
        {3, "remove", 10, "0", 0},
        {0, "remove", 1, "0", 0},
        {3, "add", -10, "0", 0},
        {-40, "show", 0, "0", -40, {low}},
        {-40, "add", 25, "25", 25, {low}},
        {INT_MAX - 5, "add", 10, "2147483647", INT_MAX, {top}},
        {INT_MAX - 5, "remove", INT_MIN, "2147483647", INT_MAX, {top}},
        {7, "remove", INT_MAX, "0", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.stored) + " " + row.change + " " +
                     std::to_string(row.amount));
        // The balance goes in through the rig's constructor, not through a later store call, and
        // no step is run before the change is made.
        KuiRig rig(Fields{}, false, {{"coins", row.stored}});
        auto* c = rig.Screen<KUI::CoinsManager>();
        const std::string change = row.change;
        if (change == "add") rig.Kit().AddCoins(row.amount);
        if (change == "remove") rig.Kit().RemoveCoins(row.amount);
        if (change == "show") rig.Kit().ShowCoinsLabel();
        EXPECT_EQ(c->coinsText->text, row.text);
        EXPECT_EQ(platform::Store::GetInt("coins", -1), row.balance);
        EXPECT_EQ(Warnings(rig), row.warnings);
    }
}

// Follows one counter through showing, a pulse interrupted by a second one, and coins added while
// it is hidden. The balance runs 0, 3, 4, 10.
TEST(CoinsManager, ShowsTheStoredBalanceAtOnceAndRestartsThePulse) {
    // The lobby shows the counter in the step that creates it, with the stored balance.
    KuiRig rig(Fields{{"levelCompleteCoins", "YES"}}, true, {{"coins", 0}});
    auto* c = rig.Screen<KUI::CoinsManager>();
    EXPECT_TRUE(c->container->Owner().ActiveSelf());
    EXPECT_EQ(c->coinsText->text, "0");

    c->AddCoins(3);
    // The pulse scales the text's own transform, and that transform is also the key by which its
    // tween is looked up below.
    platform::Transform& t = c->coinsText->GetTransform();
    rig.world.StepSeconds(0.05);
    EXPECT_GT(t.LocalScale().x, 1.02f);
    rig.world.StepSeconds(0.2);
    c->AddCoins(1);  // within the first pulse: it starts over from scale 1
    // No frame runs between the second AddCoins and this check, so the scale must be put back to 1
    // inside the call. Without that, the new pulse would grow from an already enlarged text.
    EXPECT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_EQ(t.LocalScale().z, 1.0f);
    // By now the restarted pulse must have ended: the scale is back at 1 and no tween is left on
    // the transform.
    rig.world.StepSeconds(0.42);
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-4);
    EXPECT_FALSE(platform::Tweens::IsTweening(&t));
    EXPECT_EQ(c->coinsText->text, "4");

    // Hiding only plays "hide": coins added meanwhile are counted and shown next time.
    rig.Kit().ShowCoinsLabel();
    rig.world.Step();
    rig.Kit().HideCoinsLabel();
    rig.Kit().AddCoins(6);
    rig.world.StepSeconds(1.0);
    EXPECT_TRUE(c->Enabled());
    rig.Kit().ShowCoinsLabel();
    // 4 from before plus the 6 added after the hide, readable without a further step.
    EXPECT_EQ(c->coinsText->text, "10");
    EXPECT_EQ(platform::Store::GetInt("coins", -1), 10);
}

TEST(CoinsManager, TheLobbyShowsTheStoredBalanceInTheCreatingStep) {
    KuiRig rig(Fields{}, true, {{"coins", 12}});
    // No step is run in this case, so the text has to be in place as soon as the rig is built.
    EXPECT_EQ(rig.Screen<KUI::CoinsManager>()->coinsText->text, "12");
}

// ---- progress bar ----------------------------------------------------------------------

struct BarRow {
    const char* what;
    // 0 means that ShowProgressBar is never called for the row.
    int target;
    std::vector<int> adds;
    std::vector<int> scores;  // after each add
};

// Fill and marker share one fraction, score divided by target. With a target of 3 the first point
// gives a fill of 1/3 and moves the marker a third of the span; adding 5 stops at 3 and fills the
// bar. Without a target the score must stay 0.
TEST(ProgressbarManager, FillAndMarkerMoveOneStepPerPoint) {
    const BarRow rows[] = {
        {"three single points", 3, {1, 1, 1}, {1, 2, 3}},
        {"more than the target fills at once", 3, {5, 1}, {3, 3}},
        {"no target yet: nothing moves", 0, {1}, {0}},
    };
    for (const BarRow& row : rows) {
        SCOPED_TRACE(row.what);
        KuiRig rig(Fields{{"ProgressBar_type", "ROUNDED"}, {"levelCompleteCoins", "NO"}});
        auto* b = rig.Screen<KUI::ProgressbarManager>();
        ASSERT_NE(b, nullptr);
        // Set before the Show, and given a value of its own so that a marker resting on the start
        // point itself would fail.
        b->offsetStartXSpike = 12.0f;  // the marker rests that far left of the start point
        if (row.target > 0) rig.Kit().ShowProgressBar(row.target);
        rig.world.Step();
        const float startX = b->startPointSpike->LocalPosition().x - 12.0f;
        // The span is the distance between the two points without the offset. The marker therefore
        // keeps its 12 units to the left all the way and ends 12 short of the end point.
        const float span =
            std::fabs(b->endPointSpike->LocalPosition().x - b->startPointSpike->LocalPosition().x);
        if (row.target > 0) {
            EXPECT_FLOAT_EQ(b->particleTransform->LocalPosition().x, startX);
        }
        for (size_t i = 0; i < row.adds.size(); ++i) {
            // Compares with the previous score, or 0 for the first add. In the row {5, 1} the
            // second add leaves the score at 3, so no movement and no sparkle are expected.
            const bool moves = row.scores[i] != (i ? row.scores[i - 1] : 0);
            rig.Kit().AddPoints(row.adds[i]);
            EXPECT_EQ(b->CurrentScore(), row.scores[i]);
            // Without a target the fraction below would divide by zero; the score is all there is
            // to check.
            if (row.target == 0) continue;
            // A single frame puts the check in the middle of the move, while the particles should
            // still be playing.
            rig.world.Step();
            EXPECT_EQ(b->particles[0]->IsPlaying(), moves) << "the marker sparkles while it moves";
            rig.world.StepSeconds(b->speedPointsAnimation + 0.05);
            EXPECT_FALSE(b->particles[0]->IsPlaying());
            const float k = float(row.scores[i]) / float(row.target);
            EXPECT_NEAR(b->progressImageFill->FillAmount(), k, 1e-4);
            EXPECT_NEAR(b->particleTransform->LocalPosition().x, startX + span * k, 1e-3);
        }
    }
}

TEST(ProgressbarManager, LatePointsContinueFromWhereTheyStandAndResetEmpties) {
    KuiRig rig(Fields{{"ProgressBar_type", "SQUARED"}, {"levelCompleteCoins", "NO"}});
    auto* b = rig.Screen<KUI::ProgressbarManager>();
    rig.Kit().ShowProgressBar(4);
    rig.world.Step();
    rig.Kit().AddPoints(1);
    // The first of four points aims at a fill of 0.25, so halfway through its time the fill lies
    // strictly between 0 and 0.25.
    rig.world.StepSeconds(b->speedPointsAnimation / 2);
    const float midFill = b->progressImageFill->FillAmount();
    const float midX = b->particleTransform->LocalPosition().x;
    EXPECT_GT(midFill, 0.0f);
    EXPECT_LT(midFill, 0.25f);
    // The second point arrives while the first is still moving. The new move has to start from the
    // current fill and position and end at 2 of 4, which is 0.5.
    rig.Kit().AddPoints(1);
    rig.world.Step();
    EXPECT_GE(b->progressImageFill->FillAmount(), midFill) << "no jump back to empty";
    EXPECT_GE(b->particleTransform->LocalPosition().x, midX);
    rig.world.StepSeconds(b->speedPointsAnimation + 0.05);
    EXPECT_NEAR(b->progressImageFill->FillAmount(), 0.5f, 1e-4);

    // Hide: "out", then the fill drains and the marker is back at rest.
    rig.Kit().HideProgressBar();
    // Score and marker go back within the call itself, with no frame in between; only the fill
    // takes time to drain.
    EXPECT_EQ(b->CurrentScore(), 0);
    EXPECT_FLOAT_EQ(b->particleTransform->LocalPosition().x, b->PosStart().x);
    rig.world.StepSeconds(b->speedPointsAnimation + 0.05);
    EXPECT_EQ(b->progressImageFill->FillAmount(), 0.0f);

    // Reset on an empty bar starts no fill tween.
    rig.Kit().ResetProgressBar();
    EXPECT_FALSE(platform::Tweens::IsTweening(b->progressImageFill));
}

// ---- dotted progress bar ---------------------------------------------------------------

TEST(DotProgressbarManager, LightsOneDotPerCallAndCyclesAfterTheFifth) {
    KuiRig rig(Fields{{"ProgressBar_type", "DOTTED"}, {"levelCompleteCoins", "NO"}});
    auto* d = rig.Screen<KUI::DotProgressbarManager>();
    ASSERT_NE(d, nullptr);
    // An ASSERT, as the scale helper below indexes dots 0 to 4 unchecked.
    ASSERT_EQ(d->dots.size(), 5u);
    const float pop = d->speedPointsAnimation;
    auto scale = [&](int i) { return d->dots[size_t(i)]->GetTransform().LocalScale().x; };

    rig.Kit().ShowProgressBar(25);  // any target behaves as 4
    EXPECT_EQ(d->DotsToReach(), 4);
    EXPECT_TRUE(d->container->ActiveSelf());
    EXPECT_EQ(scale(0), 0.0f);
    // Half a second of delay, the pop itself, and three frames of margin so the tween has
    // finished.
    rig.world.StepSeconds(0.5 + pop + 0.05);
    EXPECT_NEAR(scale(0), 1.0f, 1e-4) << "the first dot pops in after 0.5 s";
    for (int i = 1; i <= 4; ++i) {
        rig.Kit().AddPoints(10);  // ten points still light one dot
        rig.world.StepSeconds(pop + 0.05);
        // After call i the dots 0 to i are full and the rest are still 0: for i = 2, dots 0, 1 and
        // 2 are at 1 and dots 3 and 4 at 0.
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(scale(k), k <= i ? 1.0f : 0.0f, 1e-4) << i << k;
    }

    // The fifth: the dots shrink last first, 0.1 s apart, 0.3 s each; dot 0 regrows at 0.8 s.
    rig.Kit().AddPoints(1);
    // The counter returns to 0 inside the call, well before the shrinking can be seen.
    EXPECT_EQ(d->CurrentDot(), 0);
    struct Probe {
        double at;
        float dot4, dot1, dot0;
    };
    // Dot n begins to shrink (4 - n) * 0.1 s after the call and takes 0.3 s: dot 4 at 0, dot 1 at
    // 0.3, dot 0 at 0.4. At 0.45 s dot 0 has done 0.05 of its 0.3 s, which leaves 0.83.
    const Probe probes[] = {
        {0.15, 0.5f, 1.0f, 1.0f},   // dot 4 halfway (0 to 0.3), dot 1 waits till 0.3
        {0.45, 0.0f, 0.5f, 0.83f},  // dot 1 halfway (0.3 to 0.6), dot 0 from 0.4
        {0.75, 0.0f, 0.0f, 0.0f},   // all gone at 0.7
    };
    double now = 0.0;
    for (const Probe& p : probes) {
        // Probe times count from the fifth call, so only the difference to the previous probe is
        // stepped.
        rig.world.StepSeconds(p.at - now);
        now = p.at;
        // One frame changes a shrinking dot by about 0.056 (1/60 s out of 0.3 s), so the tolerance
        // allows for one frame of shift.
        EXPECT_NEAR(scale(4), p.dot4, 0.06) << p.at;
        EXPECT_NEAR(scale(1), p.dot1, 0.06) << p.at;
        EXPECT_NEAR(scale(0), p.dot0, 0.06) << p.at;
    }
    // The last probe was at 0.75 s: 0.05 s remain until dot 0 starts to regrow, then come its pop
    // and a margin.
    rig.world.StepSeconds(0.05 + pop + 0.05);
    EXPECT_NEAR(scale(0), 1.0f, 1e-4) << "dot 0 is back";
    EXPECT_EQ(scale(1), 0.0f);
}

TEST(DotProgressbarManager, PointsBeforeShowResetAtOnce) {
    KuiRig rig(Fields{{"ProgressBar_type", "DOTTED"}, {"levelCompleteCoins", "NO"}});
    auto* d = rig.Screen<KUI::DotProgressbarManager>();
    // Listens to the reset action to show that a single AddPoints without a Show before it raises
    // the reset exactly once and leaves the counter at dot 0.
    HubSpy spy;
    KUIActions::ResetProgressBarAction.Subscribe(&spy, &HubSpy::Hit);
    rig.Kit().AddPoints(1);
    KUIActions::ResetProgressBarAction.Unsubscribe(&spy, &HubSpy::Hit);
    EXPECT_EQ(spy.at.size(), 1u);
    EXPECT_EQ(d->CurrentDot(), 0);
}

// ---- level complete --------------------------------------------------------------------

TEST(LevelCompleteManager, StarsAndTitleFollowTheCount) {
    struct Row {
        const char* stars;  // setting
        int shown;          // Show's argument
        int lit;            // star objects lit; -1: container hidden
        int title;          // -1: any of 0..2
    };
    // Counts 1 to 3 light as many stars and pick title count - 1. Values outside that range, here
    // 0, 4 and 5, fall back to one star and title 0. With the stars switched off the title isn't
    // tied to the count, so only its range is checked.
    const Row rows[] = {
        {"YES", 0, 1, 0}, {"YES", 1, 1, 0}, {"YES", 2, 2, 1},  {"YES", 3, 3, 2},
        {"YES", 4, 1, 0}, {"YES", 5, 1, 0}, {"NO", 3, -1, -1}, {"NO", 0, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stars) + " " + std::to_string(row.shown));
        KuiRig rig(Fields{{"levelCompleteStars", row.stars}, {"levelCompleteCoins", "NO"}});
        auto* lc = rig.Screen<KUI::LevelCompleteManager>();
        lc->Show(row.shown);
        rig.world.StepSeconds(0.6);
        if (row.lit < 0) {
            EXPECT_FALSE(lc->starsContainer->ActiveSelf());
            EXPECT_GE(lc->TitleIndex(), 0);
            EXPECT_LE(lc->TitleIndex(), 2);
        } else {
            EXPECT_TRUE(lc->starsContainer->ActiveSelf());
            int lit = 0;
            for (const auto& s : lc->stars)
                lit += s->ActiveSelf() ? 1 : 0;
            EXPECT_EQ(lit, row.lit);
            // The total alone would accept any two stars for a count of 2; this requires them to
            // be the first two.
            for (int k = 0; k < row.lit; ++k)
                EXPECT_TRUE(lc->stars[size_t(k)]->ActiveSelf());
            EXPECT_EQ(lc->TitleIndex(), row.title);
        }
        // A negative title index would turn into a huge size_t here and be stopped by the ASSERTs
        // before it is used to index the lists.
        const auto i = size_t(lc->TitleIndex());
        ASSERT_LT(i, lc->titleTexts.size());
        ASSERT_LT(i, lc->emoticons.size());
        EXPECT_EQ(lc->titleText->text, lc->titleTexts[i]);
        EXPECT_EQ(lc->emoticonImage->sprite, lc->emoticons[i]);
    }
}

// The credit and the continue button are due at the same moment, 3.5 s of game time with rewards
// on. With rewards off the button comes at 0.5 s and nothing is credited.
TEST(LevelCompleteManager, RewardCreditedOncePerShowWhenTheButtonAppears) {
    struct Row {
        const char* coins;
        float timeScale;
        double buttonAt;  // game seconds after Show
        int credited;     // coins added by one Show
    };
    const Row rows[] = {{"YES", 1.0f, 3.5, 1}, {"YES", 2.0f, 3.5, 1}, {"NO", 1.0f, 0.5, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.coins) + " x" + std::to_string(row.timeScale));
        KuiRig rig(Fields{{"levelCompleteCoins", row.coins}});
        auto* lc = rig.Screen<KUI::LevelCompleteManager>();
        // FindScreen, because the counter is absent when the reward setting is NO; the checks on
        // coins below are guarded for that null.
        auto* coins = rig.FindScreen<KUI::CoinsManager>();
        EXPECT_EQ(coins != nullptr, row.credited > 0);
        platform::Time::TimeScale(row.timeScale);
        const float t0 = platform::Time::GameTime();
        rig.Kit().ShowLevelCompleted(0);
        EXPECT_TRUE(lc->container->ActiveSelf());
        EXPECT_FALSE(lc->ButtonContinue->Owner().ActiveSelf());
        // Waits by game time, not by frames, since at scale 2 a frame is worth 1/30 s. The 0.05 s
        // margin is larger than such a frame, so the loop can't run past the moment the button
        // appears.
        while (platform::Time::GameTime() - t0 < row.buttonAt - 0.05)
            rig.world.Step();
        EXPECT_FALSE(lc->ButtonContinue->Owner().ActiveSelf());
        if (coins) {
            EXPECT_EQ(coins->Balance(), 0);
        }
        // The second condition holds just for the 3.5 s rows: there the reward is already on show
        // before the button, while the balance is still 0.
        EXPECT_EQ(lc->reward->ActiveSelf(), row.credited > 0 && row.buttonAt > 0.6);
        while (platform::Time::GameTime() - t0 < row.buttonAt + 0.02)
            rig.world.Step();
        EXPECT_TRUE(lc->ButtonContinue->Owner().ActiveSelf());
        if (coins) {
            EXPECT_EQ(coins->Balance(), lc->coinsRewardAtLevelCompletes);
            EXPECT_EQ(platform::Store::GetInt("coins", -1), lc->coinsRewardAtLevelCompletes);
        }
        // Long enough for a repeated credit to show up; the balance must still be a single reward.
        rig.world.StepSeconds(5.0);
        if (coins) {
            EXPECT_EQ(coins->Balance(), lc->coinsRewardAtLevelCompletes) << "once";
        }
        platform::Time::TimeScale(1.0f);
    }
}

// The reward is seen to land: coins leave the popup's coin when it is credited and reach the
// counter's coin, then are gone. A credit with the popup hidden sends none.
TEST(CoinsFlight, TheCreditedRewardFliesFromThePopupToTheCounter) {
    KuiRig rig(Everything());
    auto* lc = rig.Screen<KUI::LevelCompleteManager>();
    auto* counter = rig.FindScreen<KUI::CoinsManager>();
    ASSERT_NE(counter, nullptr);
    auto* flight = counter->GetComponent<KUI::CoinsFlight>();
    ASSERT_NE(flight, nullptr);
    rig.Kit().ShowLobby();
    // Raised straight on the hub while no popup is up. The 5 coins count towards the balance,
    // which is why 5 is added to the reward further down, but none of them fly.
    KUIActions::AddCoinsAction.Invoke(5);
    rig.world.Step();
    EXPECT_EQ(flight->InFlight(), 0u) << "no popup up";

    rig.Kit().ShowLevelCompleted(0);
    const float t0 = platform::Time::GameTime();
    // Stops just after the credit at 3.5 s, when the coins have been sent but have hardly moved.
    while (platform::Time::GameTime() - t0 < 3.52f)
        rig.world.Step();
    ASSERT_EQ(flight->InFlight(), 8u);
    EXPECT_EQ(counter->Balance(), 5 + lc->coinsRewardAtLevelCompletes) << "credited at once";
    // Picks the flying coins by object name and leaves out inactive ones, because coins that have
    // landed are kept for reuse and not destroyed.
    const auto flying = [&] {
        std::vector<platform::RectTransform*> rects;
        rig.world.GetEngine().FindAll(rects);
        std::erase_if(rects, [](auto* r) {
            return r->Owner().Name() != "FlyingCoin" || !r->Owner().ActiveSelf();
        });
        return rects;
    };
    const std::vector<platform::RectTransform*> coins = flying();
    ASSERT_EQ(coins.size(), 8u);
    const auto centre = [](const platform::RectTransform& r) {
        const platform::Rect s = r.ScreenRect();
        return platform::Vector2(s.x + s.width * 0.5f, s.y + s.height * 0.5f);
    };
    // The start point is looked up the way the flight is configured, by its path below the popup's
    // reward object.
    const platform::SceneObject* start = platform::FindByPath(*lc->reward, flight->fromPath);
    ASSERT_NE(start, nullptr);
    const platform::Vector2 from = centre(*start->GetComponent<platform::RectTransform>());
    const platform::Vector2 to = centre(*flight->to);
    // Makes sure that the two ends are far apart; otherwise the fractions of the way measured
    // below would mean little.
    EXPECT_GT((to - from).Magnitude(), 200.0f);
    EXPECT_LT((centre(*coins.back()) - from).Magnitude(), 2.0f) << "the last waits its turn";
    rig.world.StepSeconds(0.5);
    // Share of the way covered by the first coin, 0 at the popup and 1 at the counter. After half
    // a second it must be clearly under way but not yet there.
    const float done = (centre(*coins.front()) - from).Magnitude() / (to - from).Magnitude();
    EXPECT_GT(done, 0.3f);
    EXPECT_LT(done, 1.0f);
    rig.world.StepSeconds(1.0);
    EXPECT_EQ(flight->InFlight(), 0u);
    EXPECT_TRUE(flying().empty());
    // A second reward reuses the same coins.
    lc->reward->SetActive(true);
    // The reward object was switched on by hand, which is enough for the credit to have a starting
    // place. A credit of 3 sends three coins, and they are active within the call, without a step.
    KUIActions::AddCoinsAction.Invoke(3);
    EXPECT_EQ(flying().size(), 3u);
}

// A second Show doesn't cancel the credit already pending from the first. Shows at 0 and 1.0 s
// make credits due at 3.5 and 4.5 s, so the balance is one reward at 3.6 s and two at 4.6 s.
TEST(LevelCompleteManager, ASecondShowBeforeTheButtonCreditsAgain) {
    KuiRig rig(Fields{{"levelCompleteCoins", "YES"}});
    auto* lc = rig.Screen<KUI::LevelCompleteManager>();
    auto* coins = rig.Screen<KUI::CoinsManager>();
    const int reward = lc->coinsRewardAtLevelCompletes;
    rig.Kit().ShowLevelCompleted(1);
    rig.world.StepSeconds(1.0);
    rig.Kit().ShowLevelCompleted(2);
    rig.world.StepSeconds(2.6);  // 3.6 s after the first Show
    EXPECT_EQ(coins->Balance(), reward);
    rig.world.StepSeconds(1.0);
    EXPECT_EQ(coins->Balance(), 2 * reward);
}

TEST(LevelCompleteManager, ContinueHidesThenTheGameMovesOnAndAHideMidFadeJumps) {
    KuiRig rig(Fields{{"levelCompleteCoins", "NO"}});
    auto* lc = rig.Screen<KUI::LevelCompleteManager>();
    rig.world.Step();
    rig.Kit().ShowLevelCompleted(3);
    rig.world.StepSeconds(0.3);
    const float alpha = lc->panelBackGround->color.a;
    // The panel fades to 0.7 over one second, so 0.3 s in it stands at 0.21. The tolerance covers
    // about two and a half frames.
    EXPECT_NEAR(alpha, 0.3f * 0.7f, 0.03f);

    // Records the panel's alpha at the moment the hide action reaches a listener subscribed after
    // the screen. At 0.6 s the fade-in would stand near 0.42, so an exact 0.7 proves that the
    // screen's own Hide has already run and jumped to the full value.
    struct Order {
        std::vector<std::string> seen;
        KUI::LevelCompleteManager* lc;
        void Next() { seen.push_back(lc->panelBackGround->color.a == 0.7f ? "hidden" : "?"); }
    } order{{}, lc};
    KUIActions::HideLevelCompleteAction.Subscribe(&order, &Order::Next);
    rig.world.StepSeconds(0.3);  // the button is there from 0.5 s with coins off
    ASSERT_TRUE(lc->ButtonContinue->Click());
    KUIActions::HideLevelCompleteAction.Unsubscribe(&order, &Order::Next);
    EXPECT_EQ(order.seen, std::vector<std::string>{"hidden"}) << "the screen's Hide runs first";
    rig.world.StepSeconds(0.5);
    // The fade-out also takes one second, from 0.7 down to 0: half of it leaves 0.35.
    EXPECT_NEAR(lc->panelBackGround->color.a, 0.35f, 0.03f);
    rig.world.StepSeconds(0.55);
    EXPECT_EQ(lc->panelBackGround->color.a, 0.0f);
    EXPECT_EQ(lc->animator->CurrentStateName(), "Hide");
}

// ---- level lost ------------------------------------------------------------------------

TEST(LevelLostManager, ButtonAfterHalfASecondAndASecondShowStartsOver) {
    // Checks that a second Show behaves like a first one: button hidden, panel at 0, and the half
    // second counted anew.
    KuiRig rig(Fields{{"LevelLostColor", "PINK"}, {"levelCompleteCoins", "NO"}});
    auto* ll = rig.Screen<KUI::LevelLostManager>();
    ASSERT_NE(ll, nullptr);
    rig.world.Step();
    HubSpy spy;
    KUIActions::HideLevelLostAction.Subscribe(&spy, &HubSpy::Hit);
    rig.Kit().ShowGameLost();
    EXPECT_TRUE(ll->container->ActiveSelf());
    rig.world.StepSeconds(0.45);
    // The refused click must not raise the hide action either; the spy's count of 1 at the end
    // covers both clicks.
    EXPECT_FALSE(ll->ButtonContinue->Click()) << "not pressable in the first 0.5 s";
    rig.world.StepSeconds(0.1);
    EXPECT_TRUE(ll->ButtonContinue->Owner().ActiveSelf());
    const float before = ll->panelBackGround->color.a;
    // After 0.55 s a one-second fade to 0.7 is at about 0.385.
    EXPECT_GT(before, 0.3f);

    rig.Kit().ShowGameLost();
    EXPECT_FALSE(ll->ButtonContinue->Owner().ActiveSelf());
    EXPECT_EQ(ll->panelBackGround->color.a, 0.0f) << "fades in again from 0";
    // Which of the three emoticons comes up isn't fixed, so it only has to be one of them.
    bool known = false;
    for (size_t i = 0; i < 3; ++i)
        known |= ll->emoticonImage->sprite == ll->emoticons[i];
    EXPECT_TRUE(known);
    rig.world.StepSeconds(0.55);
    EXPECT_TRUE(ll->ButtonContinue->Click());
    EXPECT_EQ(spy.at.size(), 1u);
    KUIActions::HideLevelLostAction.Unsubscribe(&spy, &HubSpy::Hit);
    // The fade-in was at about 0.385 when the button was clicked; hiding jumps it to its full 0.7
    // before fading out.
    EXPECT_EQ(ll->panelBackGround->color.a, 0.7f);
}

// ---- pause menu ------------------------------------------------------------------------

TEST(PauseManager, FoldsOnLevelEndAndItsButtonsWorkOnlyUnfolded) {
    struct Row {
        const char* what;
        bool open;
        bool won;  // else lost
        // "Close" is the folding animation, expected when the menu was open. A menu that was never
        // opened has to stay in its resting state "Closed" and not play the folding again.
        const char* state;
    };
    const Row rows[] = {{"won while open", true, true, "Close"},
                        {"won while folded", false, true, "Closed"},
                        {"lost while open", true, false, "Close"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KuiRig rig(Fields{{"pauseColor", "GREEN"}, {"LevelLostColor", "BLUE"}});
        auto* p = rig.Screen<KUI::PauseManager>();
        rig.Kit().ShowPause();
        rig.world.Step(2);
        // Sprite 0 belongs to the folded menu and sprite 1 to the open one.
        const std::string closedIcon = p->buttonPauseSprites[0];
        EXPECT_EQ(p->buttonPause->GetComponent<platform::UIImage>()->sprite, closedIcon);
        if (row.open) {
            ASSERT_TRUE(p->buttonPause->Click());
            rig.world.StepSeconds(1.0);
            EXPECT_TRUE(p->opened);
            EXPECT_EQ(p->buttonPause->GetComponent<platform::UIImage>()->sprite,
                      p->buttonPauseSprites[1]);
        }
        if (row.won)
            rig.Kit().ShowLevelCompleted(0);
        else
            rig.Kit().ShowGameLost();
        rig.world.Step();
        EXPECT_FALSE(p->opened);
        EXPECT_EQ(p->buttonPause->GetComponent<platform::UIImage>()->sprite, closedIcon);
        EXPECT_EQ(p->animator->CurrentStateName(), row.state);
    }
}

TEST(PauseManager, VibrationSwitchIsStoredAndShown) {
    // -1 leaves the key unset. 2 stands for a number the switch never writes itself.
    for (int stored : {-1, 0, 1, 2}) {
        SCOPED_TRACE(stored);
        KuiRig rig(Fields{{"pauseColor", "PINK"}, {"levelCompleteCoins", "NO"}});
        // Has to come before the first step, or the screen would start with the value missing.
        if (stored >= 0) platform::Store::SetInt("vibrationIsON", stored);  // read in OnStart
        auto* p = rig.Screen<KUI::PauseManager>();
        rig.Kit().ShowPause();
        rig.world.Step();
        // Only a missing key or exactly 1 means on; 0 and 2 both read as off.
        const bool on = stored == -1 || stored == 1;
        auto icon = [&] { return p->buttonVibration->GetComponent<platform::UIImage>()->sprite; };
        EXPECT_EQ(icon(), p->buttonVibrationSprites[on ? 0 : 1]);

        p->buttonVibration->Click();  // folded: nothing
        p->buttonRefresh->Click();
        rig.world.StepSeconds(0.3);
        // For the row without a key the fallback -1 equals the row's own value, so this also
        // proves that the folded clicks didn't create the key.
        EXPECT_EQ(platform::Store::GetInt("vibrationIsON", -1), stored);
        EXPECT_FALSE(p->opened);

        p->buttonPause->Click();
        p->buttonVibration->Click();
        // The switch writes plain 0 or 1. Starting from 2, which reads as off, the first click
        // stores 1 and the second stores 0, not the 2 it began with.
        EXPECT_EQ(platform::Store::GetInt("vibrationIsON", -1), on ? 0 : 1);
        EXPECT_EQ(icon(), p->buttonVibrationSprites[on ? 1 : 0]);
        p->buttonVibration->Click();
        EXPECT_EQ(platform::Store::GetInt("vibrationIsON", -1), on ? 1 : 0);
        EXPECT_EQ(icon(), p->buttonVibrationSprites[on ? 0 : 1]);
    }
}

// Restart folds the menu at once and reloads the level in play 0.15 s later (game time).
TEST(PauseManager, RestartFoldsAtOnceAndReloadsTheLevelAfterAPause) {
    for (bool withLevel : {true, false}) {
        SCOPED_TRACE(withLevel ? "level scene" : "no level loader");
        KuiRig rig(Fields{{"pauseColor", "GREY"}, {"levelCompleteCoins", "NO"}});
        // The files form a chain: the level's component names the loader, the loader names the
        // level set, and the set lists the scenes. The variant without a level keeps the first two
        // files but has no component that leads to them.
        rig.root.Write("settings/Set.json",
                       R"({"type": "LevelSetScene", "fields": {"levelScenes": [
            {"sceneName": "L0"}, {"sceneName": "L1"}]}})");
        rig.root.Write("settings/Loader.json",
                       R"({"type": "SceneLevelManager", "fields": {"levelSet": "settings/Set"}})");
        rig.root.Write("scenes/L0.json",
                       withLevel ? R"({"objects": [{"name": "Level", "components": [
            {"type": "Korvane::LevelManager", "fields": {"levelManager": "settings/Loader"}}]}]})"
                                 : R"({"objects": [{"name": "Nothing", "components": []}]})");
        ASSERT_NE(platform::SceneManager::Get().LoadScene("L0"), nullptr);
        rig.Kit().ShowPause();
        rig.world.Step(2);
        auto* p = rig.Screen<KUI::PauseManager>();
        std::vector<platform::SceneObject*> roots;
        platform::SceneManager::Get().RootObjects(roots);
        ASSERT_EQ(roots.size(), 1u);
        // Held as a Ref because it can be tested after the object is gone; the raw pointer in
        // roots would dangle once the scene is replaced.
        platform::Ref<platform::SceneObject> level = roots[0];
        rig.world.Log().Clear();

        p->buttonPause->Click();
        rig.world.Step();
        ASSERT_TRUE(p->opened);
        // At half speed 0.15 s of game time takes 0.3 s of real time, which separates a game-time
        // pause from a real-time one.
        platform::Time::TimeScale(0.5f);
        ASSERT_TRUE(p->buttonRefresh->Click());
        EXPECT_FALSE(p->opened) << "folded at once";
        rig.world.Step();
        EXPECT_EQ(p->animator->CurrentStateName(), "Close");
        rig.world.StepSeconds(0.25);  // 0.125 s of game time
        EXPECT_TRUE(level) << "not before 0.15 s of game time";
        // Together with the frame and the 0.25 s before, about 0.37 s of real time or 0.18 s of
        // game time have passed, beyond the pause of 0.15 s.
        rig.world.StepSeconds(0.1);
        rig.world.Step();
        platform::Time::TimeScale(1.0f);
        if (withLevel) {
            EXPECT_FALSE(level) << "the level scene was replaced by a new copy";
            roots.clear();
            platform::SceneManager::Get().RootObjects(roots);
            ASSERT_EQ(roots.size(), 1u);
            EXPECT_EQ(roots[0]->Name(), "Level");
            EXPECT_TRUE(p->Enabled()) << "the menu lives on, folded";
            EXPECT_FALSE(p->opened);
        } else {
            EXPECT_TRUE(level);
            EXPECT_TRUE(rig.world.Log().Contains(
                platform::LogLevel::Warning,
                "PauseManager: restart found no level loader; nothing reloaded"));
        }
    }
}

// ---- gratifications --------------------------------------------------------------------

TEST(GratificationsManger, CycleRandomPoolAndParticles) {
    using S = KUI::GratificationsManger::SENTENCE;
    // In cycle mode only the size of the pool matters, not its entries: three times BRAVO still
    // shows Great, Fantastic, Awesome and then starts over. Positions past the fifth message show
    // Great, as the last two calls of the pool of 7 do. Random mode does use the entries.
    struct Row {
        const char* what;
        std::vector<S> pool;
        int calls;
        const char* mode;  // "cycle" or "random"
        std::vector<const char*> shown;
    };
    const Row rows[] = {
        {"pool of 3",
         {S::BRAVO, S::BRAVO, S::BRAVO},
         4,
         "cycle",
         {"Great", "Fantastic", "Awesome", "Great"}},
        {"pool of 1", {S::AWESOME}, 3, "cycle", {"Great", "Great", "Great"}},
        {"pool of 7 passes COMPLETED",
         {S::GOOD, S::GOOD, S::GOOD, S::GOOD, S::GOOD, S::GOOD, S::GOOD},
         7,
         "cycle",
         {"Great", "Fantastic", "Awesome", "Bravo", "Completed", "Great", "Great"}},
        {"random from a pool of 1", {S::BRAVO}, 2, "random", {"Bravo", "Bravo"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KuiRig rig(Fields{{"Gratifications_color", "WHITE_BLUE"}, {"levelCompleteCoins", "NO"}});
        auto* g = rig.Screen<KUI::GratificationsManger>();
        ASSERT_NE(g, nullptr);
        g->gratificationSentences = row.pool;
        const platform::Ref<platform::UIImage> images[] = {g->greatGO, g->fantasticGO, g->awesomeGO,
                                                           g->bravoGO, g->completedGO};
        for (int i = 0; i < row.calls; ++i) {
            // All pictures are switched off before the call, so whatever is active afterwards was
            // shown by that call alone.
            for (const auto& im : images)
                im->Owner().SetActive(false);
            if (std::string(row.mode) == "cycle")
                rig.Kit().ShowCicledCratification();
            else
                rig.Kit().ShowRandomGratification();
            std::vector<std::string> active;
            for (const auto& im : images)
                if (im->Owner().ActiveSelf()) active.push_back(im->Owner().Name());
            EXPECT_EQ(active, std::vector<std::string>{row.shown[size_t(i)]}) << "call " << i;
        }
    }

    for (const char* particles : {"YES", "NO"}) {
        SCOPED_TRACE(particles);
        KuiRig rig(Fields{{"Gratifications_color", "YELLOW"},
                          {"Gratifications_particlesON", particles},
                          {"levelCompleteCoins", "NO"}});
        auto* g = rig.Screen<KUI::GratificationsManger>();
        rig.world.Step();
        rig.Kit().ShowCompletedGratification();
        EXPECT_TRUE(g->completedGO->Owner().ActiveSelf());
        EXPECT_EQ(g->completedGO->sprite, g->gratificationsResourcesToUse.completed);
        for (const auto& p : g->particles)
            EXPECT_EQ(p->IsPlaying(), std::string(particles) == "YES");
        // The message's own animation takes it off again.
        rig.world.StepSeconds(3.0);
        EXPECT_FALSE(g->completedGO->Owner().ActiveSelf());
    }
}

// Draws 40 times from a pool in which FANTASTIC fills two of three places. About 27 to 13 is
// expected, so the comparison between the two leaves plenty of room for chance.
TEST(GratificationsManger, RandomMessagesComeFromThePoolOnly) {
    using S = KUI::GratificationsManger::SENTENCE;
    KuiRig rig(Fields{{"Gratifications_color", "YELLOW"}, {"levelCompleteCoins", "NO"}});
    auto* g = rig.Screen<KUI::GratificationsManger>();
    g->gratificationSentences = {S::FANTASTIC, S::BRAVO, S::FANTASTIC};
    int fantastic = 0, bravo = 0;
    for (int i = 0; i < 40; ++i) {
        g->fantasticGO->Owner().SetActive(false);
        g->bravoGO->Owner().SetActive(false);
        rig.Kit().ShowRandomGratification();
        fantastic += g->fantasticGO->Owner().ActiveSelf() ? 1 : 0;
        bravo += g->bravoGO->Owner().ActiveSelf() ? 1 : 0;
        EXPECT_FALSE(g->greatGO->Owner().ActiveSelf());
        EXPECT_FALSE(g->awesomeGO->Owner().ActiveSelf());
        EXPECT_FALSE(g->completedGO->Owner().ActiveSelf());
    }
    // Both pictures are switched off before a draw, so a total of 40 means one message per call.
    EXPECT_EQ(fantastic + bravo, 40);
    EXPECT_GT(fantastic, bravo) << "two of the three entries are FANTASTIC";
    EXPECT_GT(bravo, 0);
}

TEST(GratificationsManger, AColourWithoutAPictureSetKeepsTheTemplatesPictures) {
    KuiRig rig(Fields{{"Gratifications_color", "WHITE_BLUE"}, {"levelCompleteCoins", "NO"}});
    auto* g = rig.Screen<KUI::GratificationsManger>();
    const std::string before = g->greatGO->sprite;
    // Empties the list of picture sets, so the lookup for YELLOW below finds nothing and the
    // picture already in place has to stay.
    g->gratificationResources.erase(g->gratificationResources.begin(),
                                    g->gratificationResources.end());
    g->SetSettings(KUI::Gratifications::COLOR_GRATIFICATIONS::YELLOW,
                   KUI::Gratifications::PARTICLES_GRATIFICATIONS::NO);
    EXPECT_EQ(g->greatGO->sprite, before);
}

}  // namespace
