/*
 * Moves through one level's screenshots as a state machine, advanced once per engine frame. Each
 * step waits for a condition read from the pilot, takes its shot under a name built from the level
 * number, and hands over to the next step. A reported result cuts across that sequence and jumps
 * to the end-of-level shots. Once the end screen is taken, the machine idles until the pilot
 * enters another level, then starts over.
 */
#include "app/crewrun/BotShots.h"

#include "app/crewrun/BotPilot.h"

namespace crewrun {
namespace {

// Pads to two digits: 3 gives "level03", 12 gives "level12".
std::string LevelName(int n) {
    std::string s = n < 10 ? "level0" : "level";
    s.append(std::to_string(n));
    return s;
}

}  // namespace

void BotShots::Frame(double now, const BotPilot& pilot, bool levelEnded, bool moreToPlay,
                     const Shoot* shoot) {
    // More levels entered than results means a level is being played: 3 entered with 2 results is
    // the third level.
    const int ended = int(pilot.Results().size());
    // Replaces whatever step was pending, so a level lost before the gate skips its gate shot.
    if (levelEnded) step_ = pilot.Results().back().won ? Step::Win : Step::EndScreen;
    // After the last level moreToPlay is false, yet its win and end screen shots are still due.
    if (shoot && (moreToPlay || step_ == Step::Win || step_ == Step::EndScreen)) {
        const std::string level = LevelName(pilot.LevelNumber());
        switch (step_) {
            case Step::Start:
                // The tutorial hint has come up by now.
                if (pilot.LevelsEntered() > ended && pilot.LastStart() < 0 &&
                    now > enteredAt_ + 0.8) {
                    (*shoot)(level + "-start");
                    step_ = Step::Run;
                }
                break;
            case Step::Run:
                if (pilot.LastStart() >= 0 && now > pilot.LastStart() + 3.0) {
                    (*shoot)(level + "-run");
                    step_ = Step::Gate;
                }
                break;
            case Step::Gate:
                if (pilot.EstimatedTrackTime(now) > double(pilot.GateAt()) - 0.02) {
                    (*shoot)(level + "-gate");
                    step_ = Step::AwaitEnd;
                }
                break;
            case Step::Win:
                // The win shot has closed on the dancing crew, before the complete screen.
                if (now > pilot.LastEnd() + 2.5) {
                    (*shoot)(LevelName(pilot.Results().back().level) + "-win");
                    step_ = Step::EndScreen;
                }
                break;
            case Step::EndScreen:
                if (FindContinueButton() && now > pilot.LastEnd() + 0.5) {
                    const BotResult& r = pilot.Results().back();
                    (*shoot)(LevelName(r.level) + (r.won ? "-complete" : "-lost"));
                    step_ = Step::AwaitNext;
                }
                break;
            case Step::AwaitEnd:
            case Step::AwaitNext:
                break;
        }
    }
    if (step_ == Step::AwaitNext && pilot.LevelsEntered() > ended) {
        step_ = Step::Start;
        // Restarts the 0.8 second wait of the start shot for the new level.
        enteredAt_ = now;
    }
}

}  // namespace crewrun
