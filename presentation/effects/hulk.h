#pragma once
// Two scene-change buttons over the scene-loader kit, which shows its own loading screen. The
// kit is reached through the class-wide `sceneLoader` hook; while no kit is installed the
// engine loads the scene asynchronously, spread over frames.

#include <functional>
#include <string>

#include "platform/core/component.h"

class Hulk : public fw::Component {
  public:
    static constexpr const char* kMenuScene = "MainMenu";
    static constexpr const char* kGameplayScene = "GamePlay";

    // The scene-loader kit: loads the named scene behind its loading screen.
    static inline std::function<void(const std::string&)> sceneLoader;

    void ChangeLevel();  // Loads "MainMenu".
    void Restart();      // Loads "GamePlay".

  private:
    void load(const std::string& scene);
};
