#pragma once
// What the built-in fallback asks of the house ads: how many GIFs the live GIF handler has
// loaded, and whether the first house full-screen picture is available. The GIF handler and the
// full-screen picture saver answer through these when they are part of the game; without an
// answer there is no GIF and no picture, and the fallback shows nothing.

#include <cstddef>
#include <functional>

struct HouseAdSources {
    static inline std::function<std::size_t()> loadedGifCount;
    static inline std::function<bool()> firstFullScreenAvailable;
    // The house full-screen ad is on screen (the native panels wait for it to close).
    static inline std::function<bool()> homeAdOnScreen;
    // Tells the full-screen house ad that the boot scene opens it (its `isLoadingScene`).
    static inline std::function<void(bool)> setLoadingScene;

    static std::size_t gifs() { return loadedGifCount ? loadedGifCount() : 0; }
    static bool fullScreenImage() { return firstFullScreenAvailable && firstFullScreenAvailable(); }
    static bool homeAdShowing() { return homeAdOnScreen && homeAdOnScreen(); }
    static void markLoadingScene(bool value) {
        if (setLoadingScene) setLoadingScene(value);
    }
    // A fixed answer for whether the first full-screen picture is available, for scenes and
    // scenarios of a game without the picture saver ("HouseAdSources.AnswerFullScreenImage").
    static void AnswerFullScreenImage(bool available) {
        firstFullScreenAvailable = [available] { return available; };
    }
};
