#pragma once
// Sounds for what the player does and what the level answers, through the scene's
// AudioManager (so the sound switch holds): "Mount" when the driven machine hitches or drops an
// implement, "Lower" and "Raise" when its implement or header goes down or up, "Work" when a
// field tile changes (at most one every `workInterval` real seconds), "TaskComplete" when a
// stage of the level's objective script is done, "Typing" as a burst of keys (one per letter,
// at most `typingKeys`, `typingInterval` apart) when a new line appears on a HUD banner,
// "LevelComplete" and "LevelFailed" when those panels appear, and "Coins" `coinsDelay` real
// seconds after the coin total grows. It watches the game's state once a frame and changes
// nothing in it; times are real time, since panels stop the game's clock.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "presentation/audio/audio_manager.h"

class ActionSounds : public fw::Component {
  public:
    fw::Ref<AudioManager> audio;
    fw::ObjectRef completePanel;
    fw::ObjectRef failedPanel;
    float workInterval = 0.12f;
    float coinsDelay = 0.7f;
    int typingKeys = 10;
    float typingInterval = 0.07f;

    void onStart() override;
    void onUpdate() override;

  private:
    struct Machine {
        bool mounted = false;
        bool ready = false;
    };
    void play(const char* name);
    void watchMachines();
    void watchFields(double now);
    void watchPanels();
    void watchCoins(double now);
    void watchTasks();
    void watchBanners(double now);

    std::map<fw::SlotId, Machine> machines_;
    float worked_ = 0;
    double lastWork_ = -1e9;
    bool completeShown_ = false;
    bool failedShown_ = false;
    std::int64_t coins_ = 0;
    double coinsAt_ = -1;  // Real time a pending "Coins" is due; negative: none.
    std::map<fw::SlotId, std::size_t> tasksDone_;
    std::vector<std::string> bannerTexts_;
    int keysLeft_ = 0;
    double nextKey_ = 0;
};
