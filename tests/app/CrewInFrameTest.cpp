/*
 * Steps the engine at a fixed 60 frames a second on a hand-driven clock while a BotPilot plays the
 * level set. Trace lines go to the pilot and also tell when a level's complete screen appears,
 * which ends the watch of that level. In each watched frame with a camera and a crew, the crew's
 * centre is projected to the screen and compared with the HUD's rectangles, and the camera's
 * position with the scenery's boxes. The tallies, one LevelFrames per level, are judged by the
 * test for two screen sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/BotPilot.h"
#include "app/crewrun/StartScene.h"
#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Trace.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/storage/Store.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UISystem.h"

// Every level played by the autopilot, watched through the game camera: from the first touch
// to the complete screen the crew must be on screen and clear of the HUD, and the camera
// never inside the scenery.
namespace {

using namespace platform;

// The kit's screens that stay up during the run.
bool IsHud(const std::string& screen) {
    // Matches only at the start of the name, so "Coins2" counts, but "DotProgressbar" needs its
    // own entry beside "Progressbar".
    for (const char* name : {"Coins", "Pause", "KUILevel", "Progressbar", "DotProgressbar"})
        if (screen.rfind(name, 0) == 0) return true;
    return false;
}

// A frame adds to at most one of offScreen and underHud, so frames minus both is the number of
// good frames. inScenery is counted apart from them. The two strings keep only the first case, for
// the failure message.
struct LevelFrames {
    int level = 0;
    int frames = 0;
    int offScreen = 0;
    int underHud = 0;
    int inScenery = 0;
    std::string firstMiss;
    std::string firstInside;
};

// The scenery meshes (trees, rocks, cacti): under the level's "Scenery" group, not its grass.
std::vector<const MeshRenderer*> Scenery() {
    std::vector<MeshRenderer*> renderers;
    Engine::Current().FindAll(renderers);
    std::vector<const MeshRenderer*> out;
    for (const MeshRenderer* r : renderers) {
        const Transform* t = r->GetTransform().Parent();
        // Climbs until an ancestor has the group's name; t ends null for a mesh outside the group.
        // Meshes hanging directly on the group are left out below, only deeper ones are kept.
        while (t && t->Owner().Name() != "Scenery")
            t = t->Parent();
        if (t && r->mesh && r->GetTransform().Parent() != t) out.push_back(r);
    }
    return out;
}

// The one whose box holds `eye`, if any.
const MeshRenderer* Around(const std::vector<const MeshRenderer*>& scenery, const Vector3& eye) {
    for (const MeshRenderer* r : scenery) {
        // Testing in the mesh's own space lets the box follow the object's rotation and scale.
        // Extents are half sizes: centre 1 and extent 2 cover local x from -1 to 3, faces
        // included.
        const Vector3 local = r->GetTransform().InverseTransformPoint(eye);
        const Bounds& b = r->mesh->LocalBounds();
        const Vector3 d = local - b.center;
        if (std::fabs(d.x) <= b.extents.x && std::fabs(d.y) <= b.extents.y &&
            std::fabs(d.z) <= b.extents.z)
            return r;
    }
    return nullptr;
}

// The middle of the followers still in the crew, at body height; false with none.
bool CrewCentre(Vector3& out) {
    std::vector<Korvane::CrewController*> crews;
    Engine::Current().FindAll(crews, true);
    if (crews.empty()) return false;
    Vector3 sum;
    int n = 0;
    // Followers whose reference no longer resolves are skipped, so the mean moves with those that
    // remain.
    for (const Ref<Korvane::PathFollower>& ref : crews.front()->GetGuys())
        if (const Korvane::PathFollower* guy = ref.Get()) {
            sum += guy->GetTransform().Position();
            ++n;
        }
    if (n == 0) return false;
    out = sum / float(n) + Vector3(0, 0.55f, 0);
    return true;
}

// Returns one entry for each level whose run began. A failure sets `error` and may leave the list
// short, so the caller must look at `error` first.
std::vector<LevelFrames> PlayAll(int width, int height, std::string& error) {
    // The engine's clock reads this variable by reference, so it is declared before the engine and
    // outlives it.
    double clock = 0.0;
    EngineConfig config;
    config.clock = [&clock] { return clock; };
    auto engine = std::make_unique<Engine>(std::move(config));
    Random::Seed(1);
    Screen::SetSize(width, height);
    // level_progress is an index from zero, so each call begins at the set's first level.
    Store::SetInt("level_progress", 0);
    Store::SetInt("KUILevel", 1);
    const std::string assets = crewrun::DefaultAssetRoot();
    std::vector<std::string> levels;
    if (!crewrun::ReadLevelSet(assets, levels, error)) return {};
    crewrun::BotPilot pilot(assets, levels, crewrun::BotMode::Win, width, height,
                            &crewrun::FindContinueButton);
    bool completeShown = false;
    // The sink holds references to locals of this function and must be removed before they go out
    // of scope.
    Trace::SetSink([&](std::string_view line) {
        pilot.Record(line);
        if (line.find("\"ShowLevelCompleteAction\"") != std::string_view::npos)
            completeShown = true;
    });
    std::vector<LevelFrames> out;
    if (!crewrun::LoadStartScene("Start", assets)) error = "the start scene did not load";
    std::vector<UIDrawItem> items;
    std::vector<const MeshRenderer*> scenery;
    const double dt = 1.0 / 60.0;
    bool watching = false;
    // The limit is 60 * 60 * 12 = 43200 steps, twelve minutes of game time. Reaching it sets no
    // error; the caller then finds too few levels.
    for (int64_t k = 1; error.empty() && k < int64_t(60 * 60 * 12); ++k) {
        const double now = double(k) * dt;
        pilot.Frame(now);
        clock = now;
        engine->Frame(dt);
        if (!pilot.Ok()) error = pilot.Error();
        // Opens an entry once per level, after its first touch. On the second level's complete
        // screen `out` already holds two entries for two levels entered, so no third opens; once
        // the next level is entered, the last start is still older than the last continue until
        // play begins.
        if (!watching && pilot.LastStart() >= 0 && pilot.LastStart() > pilot.LastContinue() &&
            int(out.size()) < pilot.LevelsEntered()) {
            watching = true;
            completeShown = false;
            out.push_back({pilot.LevelNumber()});
        }
        if (watching && completeShown) {
            watching = false;
            if (int(out.size()) == int(levels.size())) break;
        }
        if (!watching) continue;
        const Camera* camera = Camera::Main();
        Vector3 centre;
        // Frames without a camera or a remaining crew are not counted at all, neither as good nor
        // as missed.
        if (!camera || !CrewCentre(centre)) continue;
        LevelFrames& f = out.back();
        ++f.frames;
        // The list points at the current level's objects, so it is gathered anew for each level.
        if (f.frames == 1) {
            scenery = Scenery();
            // The watch sees the scenery: a tree's own middle is inside it.
            if (scenery.empty() || !Around(scenery, scenery.front()->GetTransform().Position()))
                error = "no scenery found in level " + std::to_string(f.level);
        }
        // Checked before the crew's position, because an off-screen crew ends the frame early.
        if (const MeshRenderer* r = Around(scenery, camera->GetTransform().Position())) {
            ++f.inScenery;
            if (f.firstInside.empty())
                f.firstInside =
                    r->Owner().Name() + " at " + std::to_string(now - pilot.LastStart()) + " s";
        }
        const Vector3 p = camera->WorldToScreenPoint(centre);
        const auto miss = [&](const std::string& why) {
            if (f.firstMiss.empty())
                f.firstMiss = why + " at " + std::to_string(now - pilot.LastStart()) + " s";
        };
        // A point behind the camera can still project to x and y inside the window, so depth is
        // tested too.
        if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > float(width) || p.y > float(height)) {
            ++f.offScreen;
            miss("off screen");
            continue;
        }
        UISystem::Get().CollectDrawList(items);
        // The whole rectangle of a graphic counts, even where its picture is transparent. The
        // first hit ends the search, so overlapping graphics count a frame once.
        for (const UIDrawItem& it : items) {
            if (!IsHud(it.canvas->Owner().Name())) continue;
            const auto* rt = it.graphic->GetComponent<RectTransform>();
            if (!rt) continue;
            const Rect r = rt->ScreenRect();
            if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) {
                ++f.underHud;
                miss("under " + it.canvas->Owner().Name() + "/" + it.graphic->Owner().Name());
                break;
            }
        }
    }
    // Removed before quitting, so records written during shutdown no longer reach the pilot.
    Trace::SetSink({});
    if (!engine->IsQuitting()) engine->AppQuit();
    return out;
}

TEST(CrewInFrame, EveryLevelKeepsTheCrewOnScreenClearOfTheHudAndTheCameraOutOfTheScenery) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{540, 1170}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::string error;
        const std::vector<LevelFrames> levels = PlayAll(size.width, size.height, error);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_EQ(levels.size(), 12u);
        for (const LevelFrames& f : levels) {
            SCOPED_TRACE("level " + std::to_string(f.level) + ", first miss: " + f.firstMiss);
            // A level lasts well over five seconds: a short count means the watch broke.
            ASSERT_GT(f.frames, 60 * 5);
            const int good = f.frames - f.offScreen - f.underHud;
            // Up to one frame in twenty may miss: of 400 frames at least 380 must be good. The
            // scenery check below allows none.
            EXPECT_GE(double(good), 0.95 * double(f.frames))
                << f.offScreen << " off screen, " << f.underHud << " under the HUD, of "
                << f.frames;
            // No shot passes through a tree or a rock.
            EXPECT_EQ(f.inScenery, 0) << "first: " << f.firstInside;
        }
    }
}

}  // namespace
