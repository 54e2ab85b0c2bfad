#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace crewrun {

class BotPilot;

/// When the bot takes a level's screenshots: the start screen once the hint is up, the run
/// three seconds in, the crew at the gate, the win shot of a won level, and the end screen
/// once its button shows.
class BotShots {
public:
    /// Saves the frame being shown under `name` ("level03-run").
    using Shoot = std::function<void(const std::string& name)>;

    /// After each engine frame. `levelEnded`: the pilot reported a result this frame;
    /// `moreToPlay`: the selection has levels left; `shoot` null when no shots are taken
    /// (the steps are still followed, so a later round starts in step).
    void Frame(double now, const BotPilot& pilot, bool levelEnded, bool moreToPlay,
               const Shoot* shoot);

private:
    enum class Step {
        Start,      // level shown, waiting for the hint
        Run,        // level started, waiting three seconds
        Gate,       // waiting for the crew to reach the gate
        AwaitEnd,   // shots of the run taken, waiting for the level's end
        Win,        // level won, waiting for the win shot to close on the crew
        EndScreen,  // level ended, waiting for the continue button
        AwaitNext,  // end screen taken, waiting for the next level to show
    };

    Step step_ = Step::Start;
    double enteredAt_ = 0.0;
};

}  // namespace crewrun
