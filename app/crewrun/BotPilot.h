#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/crewrun/BotPlan.h"
#include "app/crewrun/BotSkill.h"

namespace crewrun {

/// The level set's scene names, in play order, from `settings/LevelSet.json` under `assets`.
/// False with `error` when the file cannot be read or lists no scenes.
bool ReadLevelSet(const std::string& assets, std::vector<std::string>& names, std::string& error);

/// The end screen's continue button as a player sees it: the centre (origin bottom-left) of
/// the pressable button named for it, if one is showing.
std::optional<std::pair<float, float>> FindContinueButton();

/// One level as the autopilot saw it end.
struct BotResult {
    int level = 0;  // one-based place in the level set
    std::string scene;
    bool won = false;
    double seconds = 0.0;  // from the level start to its end
    int followers = 0;
    int tinted = 0;
};

/// Plays the game through the pointer only, as a player would: it watches the trace (what
/// the game tells the world), reads each level's layout file when the level appears, holds
/// a drag from the first touch on and steers along its plan, then presses the continue
/// button of the end screen. One frame at a time: call Record for every trace line and
/// Frame before every engine frame.
class BotPilot {
public:
    /// Finds the screen position of the end screen's continue button (origin bottom-left),
    /// if one is showing and can be pressed.
    using ButtonFinder = std::function<std::optional<std::pair<float, float>>()>;

    BotPilot(std::string assetRoot, std::vector<std::string> levelScenes, BotMode mode, int width,
             int height, ButtonFinder findButton);

    /// Where the pointer changes go: action (a platform::PointerAction) and screen position.
    /// By default straight into the engine's input; the browser test turns them into real
    /// touches instead.
    using PointerSink = std::function<void(int action, float x, float y)>;
    void SendPointerTo(PointerSink sink) { sink_ = std::move(sink); }
    /// Plays as `skill` from the next level on, its misses drawn from `seed` (the expert,
    /// who misses nothing, by default).
    void SetSkill(const BotSkill& skill, uint64_t seed) {
        skill_ = skill;
        random_ = BotRandom(seed);
    }

    void Record(std::string_view line);
    /// Pushes this frame's pointer changes; `now` is the game time the frame reaches.
    void Frame(double now);

    const std::vector<BotResult>& Results() const { return results_; }
    /// Levels started (scenes of the set that appeared), the first one included.
    int LevelsEntered() const { return entered_; }
    /// False once something went wrong that the pilot cannot play past (message in Error()).
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    /// Why the level scene asked for has not come up a second after the request (the
    /// loader's error), or empty.
    std::string FailedLoad(double now) const;
    /// Game time of the last level start, end and continue press (negative until then).
    double LastStart() const { return startTime_; }
    double LastEnd() const { return endTime_; }
    double LastContinue() const { return continueTime_; }
    /// The crew's track time at `now`, estimated from its reports, and where the gate stands.
    double EstimatedTrackTime(double now) const {
        return crewTAt_ < 0.0 ? 0.0 : crewT_ + (now - crewTAt_) * rate_;
    }
    float GateAt() const { return layout_.gateAt; }
    /// One-based place in the level set of the level now shown (0 before the first).
    int LevelNumber() const { return levelNumber_; }

private:
    enum class State { Idle, Arming, WaitingStart, Running, Ended, Tapping };

    void EnterLevel(const std::string& scene);
    void Steer(double now);
    /// The steering value a player of the skill produces now: replans a reaction time after
    /// more of the track comes into view, and misses, drifts and corrects as a finger does.
    float HumanTarget(double now);
    /// When the pilot next checks its aim: after the skill's correction time, sometimes late.
    double NextCorrection(double now);
    void Finish(bool won, double now);
    void Push(int action, float x);
    void Send(int action, float x, float y);

    std::string assets_;
    std::vector<std::string> levels_;
    BotMode mode_;
    int width_, height_;
    ButtonFinder findButton_;
    PointerSink sink_;

    State state_ = State::Idle;
    std::string scene_;
    int levelNumber_ = 0;
    BotPlan plan_;
    BotLayout layout_;
    BotSkill skill_ = *FindBotSkill("expert");
    BotRandom random_{1};
    // The level's areas by where they begin and how many of them have come into view; those
    // seen and not yet acted on (with when the pilot will), and those it acts on.
    std::vector<BotLayout::Area> byStart_;
    size_t seenAreas_ = 0;
    std::vector<std::pair<double, BotLayout::Area>> noticed_;
    std::vector<BotLayout::Area> known_;
    // The finger, in steering units: where it is, where its current move began and the gain
    // it lands with, the miss left from earlier moves, its drift, when the pilot next looks
    // whether the crew is where it aimed, and when it last steered.
    double finger_ = 0.0, moveFrom_ = 0.0, gain_ = 1.0, carried_ = 0.0, drift_ = 0.0;
    double correctAt_ = 0.0, lastSteer_ = -1.0;
    double now_ = 0.0;
    double startTime_ = -1.0, endTime_ = -1.0, continueTime_ = -1.0;
    // Track time from the crew's own reports, to keep the estimate honest.
    double crewT_ = 0.0, crewTAt_ = -1.0, rate_ = 0.0;
    int followers_ = 0, tinted_ = 0;
    // The steering value the drag has produced so far, as the game computes it.
    float steering_ = 0.0f;
    float pointerX_ = 0.0f;
    bool held_ = false;
    bool pendingEnd_ = false;
    bool pendingWon_ = false;
    bool screenShown_ = false;
    int tapFrames_ = 0;
    std::pair<float, float> tapPos_{};
    int entered_ = 0;
    // The level scene asked for and not yet shown, and the first error logged since.
    std::string requested_, loadError_;
    double requestedAt_ = 0.0;
    std::vector<BotResult> results_;
    std::string error_;
};

}  // namespace crewrun
