#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

class SceneLevelManager;

namespace Korvane {

class CrewController;
class EventManager;
class GameSettings;
class TimelineConnector;

/// Runs one level: in its first frame it shows the tutorial hint and the level label, listens
/// for "GameOver" and the end screens' continue, and stores the level as the player's progress.
/// "StartLevel" starts the crew; "EndLevel" plays the win timeline and shows the complete
/// screen 4 s later; "GameOver" shows the lost screen 2 s later. Continue loads the next level
/// (after a win) or the same one again (after a loss).
///
/// Without a tutorial hint to hide (no facade, or none of its screens shows a tutorial) nothing
/// would ever raise "StartLevel": then the player's first touch raises it on the scene's hub.
class LevelManager : public platform::Component {
    PLATFORM_OBJECT(LevelManager, platform::Component)

    /// The level loader: the index reported and stored, and where continue goes.
    platform::Ref<SceneLevelManager> levelManager;
    /// Carried for designers; not read here.
    platform::Ref<GameSettings> settings;
    platform::Ref<CrewController> crew;
    /// Played on a win when it has a timeline player.
    platform::Ref<TimelineConnector> winAnimation;
    /// Carried for designers; the loss plays no timeline.
    platform::Ref<TimelineConnector> gameOverAnimation;

    /// Reports the level start to analytics and sets the crew running.
    void StartLevel();
    /// The win: crew celebrates, win timeline, complete screen after 4 s.
    void EndLevel();
    /// The loss: lost screen after 2 s.
    void GameOver();
    void NextLevel();
    void ReloadLevel();

    /// True while the level waits for the first touch to start it (no tutorial hint).
    bool StartsOnTouch() const { return startOnTouch_; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    platform::Sequence LevelCompleted(float time);
    platform::Sequence LevelGameOver(float time);
    int32_t LevelIndex() const;

    /// The hub "GameOver" was subscribed on; its entries die with it.
    platform::Ref<EventManager> hub_;
    bool subscribed_ = false;
    bool startOnTouch_ = false;
};

}  // namespace Korvane
