#include "app/crewrun/BotPilot.h"
#include "app/crewrun/TemplateExpand.h"
#include "levelmanagement/LevelSetScene.h"
#include "platform/data/AssetCache.h"
#include "platform/data/JsonFile.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/input/Input.h"

namespace crewrun {

bool ReadLevelSet(const std::string& assets, std::vector<std::string>& names, std::string& error) {
    // Through the game's own loader, so a damaged set is reported as the game reports it.
    names.clear();
    platform::AssetCache cache;
    cache.Root(assets);
    const auto loaded = cache.Load("settings/LevelSet", LevelSetScene::StaticType());
    if (!loaded) {
        error = loaded.Error().Message();
        return false;
    }
    const auto& scenes = static_cast<const LevelSetScene*>(loaded.Value())->levelScenes;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string& name = scenes[i].sceneName;
        std::string at = "settings/LevelSet.json: /fields/levelScenes/";
        at.append(std::to_string(i)).append("/sceneName: ");
        std::string file, display, why;
        if (!platform::SceneLoader::Locate(cache, name, file, display, why)) {
            error = at + why;
            return false;
        }
        if (!std::filesystem::is_regular_file(file)) {
            error = at + "no scene file " + display;
            return false;
        }
        names.push_back(name);
    }
    if (names.empty()) {
        error = "settings/LevelSet.json: /fields/levelScenes: lists no level scenes";
        return false;
    }
    return true;
}

// Gives the screen centre of the first button that is active, interactable and named with
// "Continue", or nothing while there is none.
std::optional<std::pair<float, float>> FindContinueButton() {
    // Only a button under a canvas that is on can take the tap, so the search walks the
    // canvases rather than every object of the level (it runs each frame of an end screen).
    std::vector<const platform::Canvas*> canvases;
    platform::UISystem::Get().CollectCanvases(canvases);
    std::vector<platform::UIButton*> buttons;
    for (const platform::Canvas* canvas : canvases)
        canvas->Owner().GetComponentsInChildren(buttons);
    for (platform::UIButton* b : buttons) {
        if (!b->IsActiveAndEnabled() || !b->Interactable()) continue;
        if (b->Owner().Name().find("Continue") == std::string::npos) continue;
        const auto* rect = b->GetComponent<platform::RectTransform>();
        if (!rect) continue;
        const platform::Rect r = rect->ScreenRect();
        return std::make_pair(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    return std::nullopt;
}

namespace {

// How long the followers take to reach the steering target: steer that far ahead.
constexpr double kLeadSeconds = 0.35;

// Trace values read with a fallback when absent or of another type (a NaN number is
// written as null), so an odd record never throws out of the game's frame.
std::string Text(const nlohmann::json& r, const char* key) {
    const auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double Number(const nlohmann::json& r, const char* key, double fallback) {
    const auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : fallback;
}

int Count(const nlohmann::json& r, const char* key, int fallback) {
    const auto it = r.find(key);
    return it != r.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

}  // namespace

BotPilot::BotPilot(std::string assetRoot, std::vector<std::string> levelScenes, BotMode mode,
                   int width, int height, ButtonFinder findButton)
    : assets_(std::move(assetRoot)),
      levels_(std::move(levelScenes)),
      mode_(mode),
      width_(width),
      height_(height),
      findButton_(std::move(findButton)) {}

void BotPilot::Record(std::string_view line) {
    const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
    if (!r.is_object()) return;
    const std::string kind = Text(r, "kind");
    const double time = Number(r, "time", now_);
    if (kind == "scene") {
        const std::string name = Text(r, "name");
        const std::string phase = Text(r, "phase");
        if (phase == "requested") {
            const bool level = std::find(levels_.begin(), levels_.end(), name) != levels_.end();
            requested_ = level ? name : std::string();
            requestedAt_ = time;
            loadError_.clear();
        } else if (phase == "loaded") {
            requested_.clear();
            EnterLevel(name);
        }
    } else if (kind == "log") {
        // The loader's message, should the level asked for never come up.
        if (!requested_.empty() && loadError_.empty() && Text(r, "level") == "error")
            loadError_ = Text(r, "text");
    } else if (kind == "event") {
        const std::string name = Text(r, "name");
        if (name == "StartLevel" && state_ == State::WaitingStart) {
            state_ = State::Running;
            startTime_ = time;
            crewT_ = 0.0;
            crewTAt_ = time;
        } else if (name == "EndLevel" && state_ == State::Running) {
            pendingEnd_ = true;
            pendingWon_ = true;
        } else if (name == "GameOver" && (state_ == State::Running || pendingEnd_)) {
            pendingEnd_ = true;
            pendingWon_ = false;
        }
    } else if (kind == "crew") {
        const double t = Number(r, "t", crewT_);
        if (!std::isfinite(t)) return;
        if (crewTAt_ >= 0.0 && time > crewTAt_ + 0.5 && t > crewT_)
            rate_ = (t - crewT_) / (time - crewTAt_);
        crewT_ = t;
        crewTAt_ = time;
        followers_ = Count(r, "followers", followers_);
        tinted_ = Count(r, "tinted", tinted_);
    } else if (kind == "ui") {
        const std::string action = Text(r, "action");
        if (action == "ShowLevelCompleteAction" || action == "ShowLevelLostAction")
            screenShown_ = true;
    }
}

std::string BotPilot::FailedLoad(double now) const {
    if (requested_.empty() || loadError_.empty() || now < requestedAt_ + 1.0) return {};
    return "level scene '" + requested_ + "' did not load: " + loadError_;
}

void BotPilot::EnterLevel(const std::string& scene) {
    const auto it = std::find(levels_.begin(), levels_.end(), scene);
    if (it == levels_.end()) return;  // the start-up scene, or anything else
    scene_ = scene;
    levelNumber_ = int(it - levels_.begin()) + 1;
    ++entered_;
    // With the loader's limits; the game has already loaded the same file, so its data
    // mistakes have been reported by now.
    const std::string display = "scenes/" + scene + ".json";
    const auto file = platform::JsonFile::Read(assets_ + "/" + display, display);
    std::string error;
    if (!file) {
        error_ = "bot: cannot read the layout of " + scene + ": " + file.Error().Message();
        return;
    }
    // The level's pieces are template instances: the layout is read from what they hold.
    nlohmann::json expanded = file.Value();
    if (!ExpandTemplates(expanded, assets_, error) || !BotLayout::Read(expanded, layout_, error)) {
        error_ = "bot: cannot read the layout of " + scene + ": " + display + ": " + error;
        return;
    }
    rate_ = 1.0 / std::max(double(layout_.trackLength) * layout_.speed, 0.1);
    byStart_ = layout_.areas;
    std::stable_sort(
        byStart_.begin(), byStart_.end(),
        [](const BotLayout::Area& a, const BotLayout::Area& b) { return a.at0 < b.at0; });
    seenAreas_ = 0;
    noticed_.clear();
    known_.clear();
    finger_ = moveFrom_ = carried_ = drift_ = 0.0;
    gain_ = 1.0;
    correctAt_ = 0.0;
    lastSteer_ = -1.0;
    if (skill_.Perfect()) {
        // To lose, the whole crew must miss every pool: plan with its full width.
        // The perfect pilot meets every pool with the crew's middle.
        plan_ = mode_ == BotMode::Crash ? PlanRun(layout_, mode_, 1.6f)
                                        : PlanRun(layout_, mode_, 1.3f, std::nullopt, true);
    } else {
        plan_ = BotPlan{};  // planned as the track comes into view
    }
    steering_ = 0.0f;
    followers_ = tinted_ = 0;
    pendingEnd_ = false;
    screenShown_ = false;
    startTime_ = endTime_ = -1.0;
    crewTAt_ = -1.0;
    if (held_) Push(int(platform::PointerAction::Up), pointerX_);
    state_ = State::Arming;
}

// Moves the steering finger and remembers where it is and whether it is down. Its height on the
// screen is fixed.
void BotPilot::Push(int action, float x) {
    pointerX_ = x;
    held_ = action != int(platform::PointerAction::Up);
    Send(action, x, float(height_) * 0.35f);
}

// Leaves the drag state alone, which is why the tap on the button uses it directly. A set sink_
// receives the input in place of the engine.
void BotPilot::Send(int action, float x, float y) {
    if (sink_)
        sink_(action, x, y);
    else
        platform::Input::PushPointer(platform::PointerAction(action), {x, y});
}

// Closes the run: lifts the finger, then stores the result with the latest crew counts. The
// duration is 0 if no start was recorded.
void BotPilot::Finish(bool won, double now) {
    pendingEnd_ = false;
    endTime_ = now;
    if (held_) Push(int(platform::PointerAction::Up), pointerX_);
    results_.push_back(
        {levelNumber_, scene_, won, startTime_ >= 0 ? now - startTime_ : 0.0, followers_, tinted_});
    state_ = State::Ended;
}

double BotPilot::NextCorrection(double now) {
    const bool late = random_.Uniform() < skill_.lateChance;
    return now + skill_.correctionSeconds + (late ? skill_.lateSeconds : 0.0);
}

float BotPilot::HumanTarget(double now) {
    const double t = EstimatedTrackTime(now);
    // What comes into view is acted on a reaction time later, each thing on its own.
    const double lead = layout_.trackLength > 0 ? 3.0 / layout_.trackLength : 0.0;
    const double horizon = t + skill_.lookAheadSeconds * rate_ + lead;
    for (; seenAreas_ < byStart_.size() && byStart_[seenAreas_].at0 <= horizon; ++seenAreas_) {
        const double reaction =
            skill_.reactionMin + (skill_.reactionMax - skill_.reactionMin) * random_.Uniform();
        noticed_.emplace_back(now + reaction, byStart_[seenAreas_]);
    }
    bool replan = plan_.offsets.empty();
    for (auto it = noticed_.begin(); it != noticed_.end();) {
        if (it->first > now) {
            ++it;
            continue;
        }
        known_.push_back(it->second);
        it = noticed_.erase(it);
        replan = true;
    }
    const float aimAt = float(t + kLeadSeconds * rate_);
    const double before = plan_.offsets.empty() ? 0.0 : plan_.At(aimAt);
    if (replan) {
        BotLayout view = layout_;
        view.areas = known_;
        const float halfWidth = mode_ == BotMode::Crash ? 1.6f : 1.3f;
        const float from = plan_.offsets.empty() ? 0.0f : plan_.At(float(t));
        plan_ = PlanRun(view, mode_, halfWidth, PlanStart{float(t), from});
    }
    const double aim = plan_.At(aimAt);
    // A move lands off by its gain; a new plan starts a new move, and the miss of the one
    // before stays until the pilot looks and puts it right.
    if (replan) {
        carried_ += (gain_ - 1.0) * (before - moveFrom_);
        moveFrom_ = before;
        gain_ = std::clamp(1.0 + skill_.aimError * random_.Normal(), 0.3, 2.0);
        correctAt_ = std::max(correctAt_, NextCorrection(now));
    } else if (now >= correctAt_) {
        carried_ = 0.0;
        moveFrom_ = aim;
        gain_ = std::clamp(1.0 + skill_.aimError * random_.Normal(), 0.3, 2.0);
        correctAt_ = NextCorrection(now);
    }
    const double target = aim + carried_ + (gain_ - 1.0) * (aim - moveFrom_);
    // The thumb gets there in its own time, and wanders while it rests.
    const double dt = lastSteer_ < 0.0 ? 1.0 / 60.0 : std::max(now - lastSteer_, 0.0);
    lastSteer_ = now;
    finger_ += (target - finger_) *
               (skill_.fingerSeconds > 0.0 ? 1.0 - std::exp(-dt / skill_.fingerSeconds) : 1.0);
    const double tau = std::max(skill_.driftSeconds, 0.05);
    drift_ += -drift_ * dt / tau + skill_.drift * std::sqrt(2.0 * dt / tau) * random_.Normal();
    return float(finger_ + drift_);
}

void BotPilot::Steer(double now) {
    const double t = crewT_ + (now - crewTAt_) * rate_;
    const float want =
        skill_.Perfect() ? plan_.At(float(t + kLeadSeconds * rate_)) : HumanTarget(now);
    const float range = std::max(layout_.maxOffsetX, 0.01f);
    const float perPixel = range * 2.0f / (float(width_) * 0.5f);
    float x = pointerX_ + (want - steering_) / perPixel;
    x = std::clamp(x, 1.0f, float(width_) - 1.0f);
    steering_ = std::clamp(steering_ + (x - pointerX_) * perPixel, -range, range);
    if (x != pointerX_) Push(int(platform::PointerAction::Move), x);
}

void BotPilot::Frame(double now) {
    now_ = now;
    // Comes before the state machine, so a run that has ended is not steered for another frame.
    if (pendingEnd_) Finish(pendingWon_, now);
    switch (state_) {
        case State::Idle:
            break;
        case State::Arming:
            // The first touch hides the tutorial hint and starts the level; the drag that
            // begins with it steers the whole run.
            Push(int(platform::PointerAction::Down), float(width_) * 0.5f);
            state_ = State::WaitingStart;
            break;
        case State::WaitingStart:
            break;
        case State::Running:
            Steer(now);
            break;
        case State::Ended:
            // Waits for the end screen to be reported and then for its button to be found. Without
            // a finder the pilot stays in this state.
            if (!screenShown_ || !findButton_) break;
            if (const auto pos = findButton_()) {
                tapPos_ = *pos;
                Send(int(platform::PointerAction::Down), pos->first, pos->second);
                tapFrames_ = 0;
                continueTime_ = now;
                state_ = State::Tapping;
            }
            break;
        case State::Tapping:
            // A click is a press and a release on the same button, in later frames.
            if (++tapFrames_ >= 2) {
                Send(int(platform::PointerAction::Up), tapPos_.first, tapPos_.second);
                // Rests here until the next level scene is reported as loaded, which leads back to
                // Arming.
                state_ = State::Idle;
            }
            break;
    }
}

}  // namespace crewrun
