/*
 * Renders each KUI screen off-screen, saves it as a PNG and judges it by comparing pixels with the
 * same scene before the screen was shown. A table of shots pairs configuration fields with a
 * function that brings the screen up and a list of named elements to check. Each shot runs in its
 * own rig: one step gives the empty frame, the shot's function runs, and a second frame is read
 * and saved. Each check then resolves its element name, takes that element's screen rectangle and
 * counts the pixels inside it that changed, darkened or match the text colour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KuiRig.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "ui/kui/GratificationsManger.h"
#include "ui/kui/KUIActions.h"

#ifndef CREW_SHOT_DIR
// Fallback for builds that don't define the folder; being relative, it resolves against the
// working directory of the test process.
#define CREW_SHOT_DIR "screenshots/kui"
#endif

namespace {

using kuitest::Everything;
using kuitest::Fields;
using kuitest::KuiRig;
using kuitest::With;

constexpr int kW = 540, kH = 960;

// One read-back picture, four bytes per pixel, rows packed without padding. With w = 540, pixel
// (2, 1) starts at byte (540 + 2) * 4 = 2168. At does no bounds check, so callers must clip first,
// as Verify does.
struct Frame {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    const uint8_t* At(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

// Sum of the absolute differences of the first three channels, from 0 to 765; the fourth byte is
// ignored.
int Distance(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// What a screenshot must show, by element name under the screen ("A/B": B inside A).
struct Check {
    enum Kind {
        Painted,  // most of the element's rect differs from the empty screen
        Drawn,    // a fair part of it does (a shaped picture: a word, a hand)
        Text,     // glyphs in the label's colour, with gaps between them
        Dimmed,   // most of the element's rect is darker than the empty screen
    } kind;
    const char* element;
};

// One row of the table: the configuration for a fresh rig, the steps that lead to the picture, and
// what must be visible in it.
struct Shot {
    // Base name of the PNG without its extension, also used as the trace label. It must be
    // non-null by the time the shots run, because it is appended to a std::string.
    const char* file;
    Fields fields;
    std::function<void(KuiRig&)> act;  // shows the screen and lets it settle
    std::vector<Check> checks;
};

// The first shown descendant of that name (hidden screens have elements of the same names).
platform::SceneObject* FindShown(platform::SceneObject& from, const std::string& name) {
    // An inactive object ends the search of its whole branch, so a match is active itself and so
    // is each object passed on the way to it.
    if (!from.ActiveInHierarchy()) return nullptr;
    if (from.Name() == name) return &from;
    // Depth first in child order: a match deep inside an early child wins over a direct child that
    // comes later.
    for (size_t i = 0; i < from.ChildCount(); ++i) {
        if (platform::SceneObject* f = FindShown(from.Child(i), name)) return f;
    }
    return nullptr;
}

// Resolves one name per path segment, each searched at any depth below the previous match. For
// "Pause/Back" the slash is at 5, so "Pause" is found first, then from becomes 6 and "Back" is
// looked up under it.
platform::SceneObject* FindPath(platform::SceneObject& root, const std::string& path) {
    platform::SceneObject* at = &root;
    size_t from = 0;
    while (at && from <= path.size()) {
        const size_t slash = path.find('/', from);
        // For the last segment slash is npos, and the huge count that results is cut by substr to
        // the rest of the string.
        const std::string name = path.substr(from, slash - from);
        platform::SceneObject* shown = FindShown(*at, name);
        // The shown match is preferred. The fallback lets a hidden element still be returned, so
        // that Verify can report "not shown" rather than "no element".
        at = shown ? shown : KuiRig::Find(*at, name);
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return at;
}

// The ASSERT macros return from this function only, so a failed element doesn't keep the caller
// from checking the next one. Both frames must have the same size, since the rectangle is clipped
// to shot but also indexes empty.
void Verify(const Check& c, platform::SceneObject& root, const Frame& empty, const Frame& shot) {
    SCOPED_TRACE(c.element);
    platform::SceneObject* o = FindPath(root, c.element);
    ASSERT_NE(o, nullptr) << "no element " << c.element;
    ASSERT_TRUE(o->ActiveInHierarchy()) << c.element << " is not shown";
    auto* rt = o->GetComponent<platform::RectTransform>();
    ASSERT_NE(rt, nullptr);
    const platform::Rect r = rt->ScreenRect();
    // Rounds inwards so that only pixels wholly inside the rectangle count, and leaves x1 out of
    // the range. Edges at 10.3 and 20.8 give columns 11 to 19.
    const int x0 = std::max(0, int(std::ceil(r.xMin()))), x1 = std::min(shot.w, int(r.xMax()));
    const int y0 = std::max(0, int(std::ceil(r.yMin()))), y1 = std::min(shot.h, int(r.yMax()));
    // Requires at least three columns, and below three rows, after clipping; an element outside
    // the frame fails here instead of being judged on no pixels.
    ASSERT_GT(x1 - x0, 2) << "off screen or empty";
    ASSERT_GT(y1 - y0, 2) << "off screen or empty";
    int total = 0, changed = 0, darker = 0, ink = 0;
    uint8_t textColour[3] = {0, 0, 0};
    if (c.kind == Check::Text) {
        // A Text check has to name the element that carries the TextLabel itself, because the
        // expected colour is read from that component. Channels are scaled from 0..1 to bytes, so
        // 0.5 becomes 128.
        const platform::Color tc = o->GetComponent<platform::TextLabel>()->color;
        for (int i = 0; i < 3; ++i)
            textColour[i] = uint8_t(std::lround(255 * tc[i]));
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = shot.At(x, y);
            const uint8_t* e = empty.At(x, y);
            ++total;
            // The threshold absorbs small colour differences: 13 on each channel sums to 39 and is
            // ignored, 14 on each sums to 42 and counts.
            if (Distance(p, e) > 40) ++changed;
            // Brightness is the plain channel sum. Over the camera's clear colour, about 487, a
            // pixel must fall below roughly 390 to count as darker.
            if (p[0] + p[1] + p[2] < 0.8 * (e[0] + e[1] + e[2])) ++darker;
            // Ink is matched against the label colour alone, without looking at the empty frame; a
            // background of that colour would count too, which is why Text also has an upper
            // limit.
            if (Distance(p, textColour) < 60) ++ink;
        }
    }
    switch (c.kind) {
        case Check::Painted:
            EXPECT_GT(changed, total / 2) << changed << " of " << total << " pixels drawn";
            break;
        case Check::Drawn:
            EXPECT_GT(changed, total / 5) << changed << " of " << total << " pixels drawn";
            break;
        case Check::Text:
            // For a label of 200 by 40 pixels, 8000 in total, the ink must be above 80 and below
            // 7200. Under 100 pixels the lower limit becomes 0, so one matching pixel is enough.
            EXPECT_GT(ink, total / 100) << ink << " of " << total << " pixels in the text colour";
            EXPECT_LT(ink, total * 9 / 10) << "a solid block, not glyphs";
            break;
        case Check::Dimmed:
            EXPECT_GT(darker, total / 2);
            break;
    }
}

// Every screen shown and settled, drawn headless into the build folder, with pixel checks that
// its panels, pictures and texts are drawn where their layout puts them.
TEST(KUIScreenshots, EveryScreenIsDrawnWhereItsLayoutSays) {
    using P = Check;
    // Base fields for most shots. The level_complete shots and coins leave them out; two of the
    // former also check the reward's coin and amount.
    const Fields off = {{"levelCompleteCoins", "NO"}};
    std::vector<Shot> shots;
    for (const char* t :
         {"MOVE", "TAP", "SLIDE_HORIZONTAL", "SLIDE_VERTICAL", "HOLD_RELEASE", "SWIPE"}) {
        shots.push_back({nullptr,
                         With(off, {{"tutorialType", t}}),
                         [](KuiRig& rig) {
                             rig.Kit().ShowTutorial();
                             rig.world.StepSeconds(0.7);
                         },
                         {{P::Painted, "Hint"}, {P::Text, "Caption"}, {P::Painted, "Hand"}}});
    }
    // Must list the names in the order of the types in the loop above. The tutorial shots must
    // also stay first in the table, since names are assigned by index from 0.
    const char* tutorialFiles[] = {
        "tutorial_move",           "tutorial_tap",          "tutorial_slide_horizontal",
        "tutorial_slide_vertical", "tutorial_hold_release", "tutorial_swipe"};
    for (int i = 0; i < 6; ++i)
        shots[size_t(i)].file = tutorialFiles[i];

    shots.push_back({"pause_folded",
                     With(off, {{"pauseColor", "BLUE"}}),
                     [](KuiRig& rig) {
                         rig.Kit().ShowPause();
                         rig.world.StepSeconds(0.5);
                     },
                     {{P::Painted, "Pause/Back"}, {P::Painted, "Pause/Icon"}}});
    shots.push_back({"pause_open",
                     With(off, {{"pauseColor", "PINK"}}),
                     [](KuiRig& rig) {
                         rig.Kit().ShowPause();
                         rig.world.Step();
                         // Unlike pause_folded, this shot invokes the open action after one step,
                         // then checks the Restart and Vibration elements as well.
                         KUI::KUIActions::PauseOpenAction.Invoke();
                         rig.world.StepSeconds(1.0);
                     },
                     {{P::Painted, "Pause/Back"},
                      {P::Painted, "Restart/Back"},
                      {P::Painted, "Vibration/Back"}}});
    const std::vector<Check> complete = {{P::Dimmed, "Panel"},        {P::Painted, "Popup"},
                                         {P::Text, "Title"},          {P::Painted, "Emoticon"},
                                         {P::Painted, "Star0"},       {P::Painted, "Star2"},
                                         {P::Painted, "Reward/Coin"}, {P::Text, "Amount"},
                                         {P::Painted, "Continue"},    {P::Text, "Continue/Text"}};
    auto showComplete = [](KuiRig& rig) {
        rig.world.Step();
        rig.Kit().ShowLevelCompleted(3);
        rig.world.StepSeconds(4.0);
    };
    shots.push_back(
        {"level_complete", Fields{{"levelCompleteColor", "BLUE"}}, showComplete, complete});
    shots.push_back(
        {"level_complete_pink", Fields{{"levelCompleteColor", "PINK"}}, showComplete, complete});
    // Panel and Popup are left out of the checks for this colour; their absence is not tested.
    shots.push_back({"level_complete_nopanel",
                     Fields{{"levelCompleteColor", "TRANSPARENT"}},
                     showComplete,
                     {{P::Text, "Title"}, {P::Painted, "Star1"}, {P::Painted, "Continue"}}});
    const std::vector<Check> lost = {{P::Painted, "Popup"},
                                     {P::Text, "Title"},
                                     {P::Painted, "Emoticon"},
                                     {P::Painted, "Continue"},
                                     {P::Text, "Continue/Text"}};
    auto showLost = [](KuiRig& rig) {
        rig.world.Step();
        rig.Kit().ShowGameLost();
        rig.world.StepSeconds(1.5);
    };
    shots.push_back({"level_lost", With(off, {{"LevelLostColor", "ORANGE"}}), showLost, lost});
    shots.push_back({"level_lost_transparent",
                     With(off, {{"LevelLostColor", "TRANSPARENT"}}),
                     showLost,
                     {{P::Text, "Title"}, {P::Painted, "Emoticon"}, {P::Painted, "Continue"}}});
    shots.push_back({"coins",
                     Fields{{"CoinsColorContainer", "GREEN"}},
                     [](KuiRig& rig) {
                         rig.Kit().ShowCoinsLabel();
                         rig.Kit().AddCoins(125);
                         rig.world.StepSeconds(1.0);
                     },
                     {{P::Painted, "Frame"}, {P::Painted, "Frame/Coin"}, {P::Text, "Count"}}});
    auto bar = [](KuiRig& rig) {
        rig.Kit().ShowProgressBar(3);
        rig.world.StepSeconds(1.0);
        rig.Kit().AddPoints(2);
        rig.world.StepSeconds(0.25);  // the marker on its way, sparkling
    };
    shots.push_back(
        {"progress_rounded",
         With(off, {{"ProgressBar_type", "ROUNDED"}, {"ProgressBar_colorBar", "GREEN"}}),
         bar,
         {{P::Painted, "Base"}, {P::Painted, "Marker"}}});
    shots.push_back({"progress_squared",
                     With(off, {{"ProgressBar_type", "SQUARED"},
                                {"ProgressBar_colorBase", "BLUE"},
                                {"ProgressBar_colorBar", "PINK"}}),
                     bar,
                     {{P::Painted, "Base"}, {P::Painted, "Marker"}}});
    shots.push_back(
        {"progress_dotted",
         With(off, {{"ProgressBar_type", "DOTTED"}, {"ProgressBar_colorDotted", "PURPLE"}}),
         [](KuiRig& rig) {
             // Both points are added with no step between them, so the two calls are made before
             // the world advances again.
             rig.Kit().ShowProgressBar(4);
             rig.world.StepSeconds(1.5);
             rig.Kit().AddPoints(1);
             rig.Kit().AddPoints(1);
             rig.world.StepSeconds(1.0);
         },
         {{P::Painted, "Base"}, {P::Painted, "Dot0"}, {P::Painted, "Dot2"}}});
    shots.push_back({"level_label",
                     With(off, {{"LevelLabel_color", "WHITE"}}),
                     [](KuiRig& rig) {
                         rig.Kit().ShowLevelLabel();
                         rig.world.StepSeconds(1.0);
                     },
                     {{P::Text, "Level"}, {P::Text, "Caption"}, {P::Painted, "Badge"}}});
    shots.push_back({"gratification",
                     With(off, {{"Gratifications_color", "YELLOW"}}),
                     [](KuiRig& rig) {
                         rig.world.Step();
                         rig.Kit().ShowGratification(KUI::GratificationsManger::SENTENCE::AWESOME);
                         // The word is a shaped picture that need not fill its rectangle, so Drawn
                         // asks for more than a fifth of the pixels instead of half.
                         rig.world.StepSeconds(0.45);
                     },
                     {{P::Drawn, "Awesome"}}});
    shots.push_back({"lobby",
                     With(Everything(), {{"tutorialType", "SLIDE_HORIZONTAL"}}),
                     [](KuiRig& rig) {
                         rig.Kit().ShowLobby();
                         rig.Kit().ShowLevelLabel();
                         rig.world.StepSeconds(1.0);
                         rig.Kit().AddPoints(1);
                         rig.world.StepSeconds(0.2);
                     },
                     {{P::Painted, "Hint"}, {P::Painted, "Frame"}, {P::Text, "Level"}}});

    const std::string dir = CREW_SHOT_DIR;
    std::filesystem::create_directories(dir);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        // A new rig per shot keeps fields and scene state from leaking into the next picture. The
        // host is created from this rig's engine and declared after it, so it is destroyed first.
        KuiRig rig(shot.fields);
        ASSERT_TRUE(rig.loaded);
        std::string error;
        auto host = platform::HeadlessHost::Create(rig.world.GetEngine(), kW, kH, error);
        // Skipping returns from the whole test, so the remaining shots are not tried either.
        if (!host) GTEST_SKIP() << "no off-screen OpenGL context on this machine: " << error;
        auto& cam = rig.world.Add<platform::Camera>("Main Camera");
        cam.clearColor = platform::Color(0.36f, 0.62f, 0.93f, 1.0f);
        // The camera has to exist and one step has to pass before the baseline is read, and the
        // baseline has to be read before act shows the screen; otherwise the element would be
        // compared with itself.
        rig.world.Step();
        Frame empty, shown;
        ASSERT_TRUE(host->Renderer().ReadPixels(empty.px, empty.w, empty.h));
        shot.act(rig);
        ASSERT_TRUE(host->Renderer().ReadPixels(shown.px, shown.w, shown.h));
        // Saved before the checks, so the picture is there to look at when one fails. A failed
        // save is reported but doesn't stop the pixel checks.
        EXPECT_TRUE(host->Renderer().SaveScreenshot(dir + "/" + shot.file + ".png"));
        for (const Check& c : shot.checks)
            Verify(c, *rig.Root(), empty, shown);
        // Any line in the world's log fails the shot, even if all pixels are right; the first line
        // is shown in the failure message.
        EXPECT_EQ(rig.world.Log().Lines().size(), 0u)
            << (rig.world.Log().Lines().empty() ? "" : rig.world.Log().Lines()[0].text);
    }
}

}  // namespace
