#include "app/crewrun/BotPilot.h"
#include "app/crewrun/TemplateExpand.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <fstream>

#include "platform/input/Input.h"

namespace crewrun {

bool ReadLevelSet(const std::string& assets, std::vector<std::string>& names, std::string& error) {
    std::ifstream in(assets + "/settings/LevelSet.json");
    const nlohmann::json set = nlohmann::json::parse(in, nullptr, false);
    if (set.is_object() && set.contains("fields") && set["fields"].is_object()) {
        for (const auto& e : set["fields"].value("levelScenes", nlohmann::json::array()))
            if (e.is_object()) names.push_back(e.value("sceneName", std::string()));
    }
    if (names.empty()) {
        error = "no level scenes in " + assets + "/settings/LevelSet.json";
        return false;
    }
    return true;
}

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
    const std::string kind = r.value("kind", std::string());
    const double time = r.value("time", now_);
    if (kind == "scene" && r.value("phase", std::string()) == "loaded") {
        EnterLevel(r.value("name", std::string()));
    } else if (kind == "event") {
        const std::string name = r.value("name", std::string());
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
        const double t = r.value("t", 0.0);
        if (crewTAt_ >= 0.0 && time > crewTAt_ + 0.5 && t > crewT_)
            rate_ = (t - crewT_) / (time - crewTAt_);
        crewT_ = t;
        crewTAt_ = time;
        followers_ = r.value("followers", followers_);
        tinted_ = r.value("tinted", tinted_);
    } else if (kind == "ui") {
        const std::string action = r.value("action", std::string());
        if (action == "ShowLevelCompleteAction" || action == "ShowLevelLostAction")
            screenShown_ = true;
    }
}

void BotPilot::EnterLevel(const std::string& scene) {
    const auto it = std::find(levels_.begin(), levels_.end(), scene);
    if (it == levels_.end()) return;  // the start-up scene, or anything else
    scene_ = scene;
    levelNumber_ = int(it - levels_.begin()) + 1;
    ++entered_;
    std::ifstream in(assets_ + "/scenes/" + scene + ".json");
    nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    std::string error;
    // The level's pieces are template instances: the layout is read from what they hold.
    if (file.is_discarded() || !ExpandTemplates(file, assets_, error) ||
        !BotLayout::Read(file, layout_, error)) {
        error_ = "bot: cannot read the layout of " + scene + (error.empty() ? "" : ": " + error);
        return;
    }
    // To lose, the whole crew must miss every pool: plan with its full width.
    plan_ = mode_ == BotMode::Crash ? PlanRun(layout_, mode_, 1.6f) : PlanRun(layout_, mode_);
    rate_ = 1.0 / std::max(double(layout_.trackLength) * layout_.speed, 0.1);
    steering_ = 0.0f;
    followers_ = tinted_ = 0;
    pendingEnd_ = false;
    screenShown_ = false;
    startTime_ = endTime_ = -1.0;
    crewTAt_ = -1.0;
    if (held_) Push(int(platform::PointerAction::Up), pointerX_);
    state_ = State::Arming;
}

void BotPilot::Push(int action, float x) {
    pointerX_ = x;
    held_ = action != int(platform::PointerAction::Up);
    Send(action, x, float(height_) * 0.35f);
}

void BotPilot::Send(int action, float x, float y) {
    if (sink_)
        sink_(action, x, y);
    else
        platform::Input::PushPointer(platform::PointerAction(action), {x, y});
}

void BotPilot::Finish(bool won, double now) {
    pendingEnd_ = false;
    endTime_ = now;
    if (held_) Push(int(platform::PointerAction::Up), pointerX_);
    results_.push_back(
        {levelNumber_, scene_, won, startTime_ >= 0 ? now - startTime_ : 0.0, followers_, tinted_});
    state_ = State::Ended;
}

void BotPilot::Steer(double now) {
    const double t = crewT_ + (now - crewTAt_) * rate_;
    const float want = plan_.At(float(t + kLeadSeconds * rate_));
    const float range = std::max(layout_.maxOffsetX, 0.01f);
    const float perPixel = range * 2.0f / (float(width_) * 0.5f);
    float x = pointerX_ + (want - steering_) / perPixel;
    x = std::clamp(x, 1.0f, float(width_) - 1.0f);
    steering_ = std::clamp(steering_ + (x - pointerX_) * perPixel, -range, range);
    if (x != pointerX_) Push(int(platform::PointerAction::Move), x);
}

void BotPilot::Frame(double now) {
    now_ = now;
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
                state_ = State::Idle;
            }
            break;
    }
}

}  // namespace crewrun
