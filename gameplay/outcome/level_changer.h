#pragma once
// The frame around play in the gameplay scene: it holds the level still behind the objective
// panel until the player confirms (OK_run), runs the level clock, fails the level once when the
// clock runs out, shows the complete and failed panels with the coin payment and the unlock of
// the next level, and serves the pause, help, end and objective panels' buttons. Each of these
// moments reports an analytics event; pause and level end also ask for an interstitial.
//
// Panels by index: 0 pause, 1 failed, 2 complete, 4 help, 5 level end, 6 complete (second
// element), 7 failed (second element), 8 objective. A missing panel or text is skipped.
//
// The level's time limit comes from Level_Manager::env_Objects[levels].levelTime. A level
// without that entry (reported by the level manager at load) has no time limit: the clock does
// not run and never ends the level. The mission text, the reward and the last level come
// from the level table (gameplay/level/level_table.h); a level index outside it shows no mission
// text and pays no reward.
//
// The clock counts game time from the end of the level's first frame (the frame that loads the
// level is not play), so a 90 s limit shows 01:30 in the first frame of play.
//
// Coin totals show padded to four digits ("0900"; 12345 stays "12345"); the clock as mm:ss.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/async_operation.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/ui/slider.h"
#include "platform/core/ui/text.h"
#include "platform/core/value.h"

class Level_Manager;

class Level_Changer : public fw::Component {
  public:
    static constexpr const char* kCurrentLevelKey = "CurrentLevel";  // int: the menu's level.
    // The main menu's unlocked-levels key (its static UnlockedLevels): number of playable levels;
    // missing, it reads 1 (the first level only).
    static constexpr const char* kUnlockedLevelsKey = "unlockedlevel";
    static constexpr const char* kGameplayScene = "GamePlay";
    static constexpr const char* kMenuScene = "MainMenu";
    static constexpr float kSliderSpeed = 25;  // Loading bar units per second.
    static constexpr float kSliderDone = 98;   // The bars stop filling past this.

    static inline fw::Ref<Level_Changer> _instance;

    fw::Ref<fw::Text> timeText;
    fw::Ref<fw::Text> scoreText;
    fw::Ref<fw::Text> coinsText;
    // Optional: the complete panel's own payment line. When set it shows what the level paid
    // and `scoreText`, the HUD's coin counter, keeps showing the total.
    fw::Ref<fw::Text> rewardText;
    // Optional: the objective panel's line with the level's time limit ("Time limit 03:00").
    fw::Ref<fw::Text> timeLimitText;
    fw::ObjectRef Next;
    std::vector<fw::ObjectRef> panels;
    std::vector<fw::ObjectRef> LevelFailedScenerios;  // By failure reason; 1 is the time-out.
    fw::ObjectRef mask;
    fw::Ref<fw::Text> objectiveText;
    std::vector<std::string> objectiveTexts;  // Empty: no objective panel.
    fw::ObjectRef loadingImage;
    std::vector<fw::Ref<fw::Slider>> loadingSlider;
    std::shared_ptr<fw::AsyncOperation> loading;  // Own; runtime only.
    fw::Ref<Level_Manager> _manager;              // Own.
    bool levelend = false;                        // Own: the clock has run out.
    float levelTime = 0;                          // Own.
    float localTimescale = 1;                     // Own: time scale saved by the pause panel.

    // The live outcome controller: the cache, or the first live one of the loaded scenes.
    static fw::Ref<Level_Changer> instance();

    void onStart() override;   // Level start: keys, objective panel, coins, sound, time scale 0.
    void onUpdate() override;  // The clock, while the time scale is above 0.

    // Shows the outcome: panels, payment and unlock (completed) or failure reason, analytics,
    // an interstitial request; time scale 0.
    void LevelCompleted(std::int32_t Score, bool Levelcomp, std::int32_t failScenerio);
    void LevelFailed(std::int32_t LevelFailed);  // Failed panel with only that reason; stops.
    void UpdateScore(std::int32_t score);        // Adds to "money" and shows the total.
    void OK_run(fw::ObjectRef diag);             // Hides diag and mask; play starts.
    void OnPauseClick();                         // Opens or closes the pause panel.
    void OnResumeClick();
    void OnHelpClick();                 // Toggles the help panel.
    void OnRestartClick(bool ad);       // Loads "GamePlay" again.
    void OnMainMenuClick(bool ad);      // Loads "MainMenu".
    void OnNextCLilck();                // Next level (the last plays again), then LoadLevel().
    void LoadLevel(std::int32_t i);     // levels = i, loads "GamePlay".
    void LoadLevel();                   // Loading screen and routine; time scale 1.
    void LoadLevelOp(fw::Value level);  // The form scenes call by name; none: LoadLevel().
    void OnReview_Cick();               // "israted" = "yes", opens the game's store page.
    void OnFeedback_Cick() {}
    void PauseClick_LogEvent() {}
    void LevelComplete_LogEvent(std::string /*type*/) {}
    void LevelFail_LogEvent(std::string /*type*/) {}

    // Loads "GamePlay" in the background while the bars fill, then lets it replace this scene.
    fw::Routine Loading();

    static std::string FormatClock(float seconds);  // mm:ss of whole seconds.

  private:
    void changeScene(const char* scene);  // An asynchronous load unless one runs already.
    void show(std::size_t panel, bool on);
    bool showing(std::size_t panel) const;
    void setText(const fw::Ref<fw::Text>& text, const std::string& value);
    void showOnlyFailure(std::int32_t reason);
    void playMusic(bool on);
    bool hasTimeLimit_ = false;
    double clockStart_ = 0;  // Game time at the end of the level's first frame.
};
