#pragma once
// One decoded GIF promotion in memory: the promoted package, its frames in display order and
// their size. Shared (read-only) by the store and every view that plays it.

#include <string>
#include <vector>

#include "platform/image/gif.h"

class MyGifManager {
  public:
    MyGifManager(std::string name, int id, std::vector<fw::GifFrame> frames, int count, int width,
                 int height)
        : Name(std::move(name)),
          ID(id),
          MyGif(std::move(frames)),
          LoopCount(count),
          Width(width),
          Height(height) {}

    std::string Name;  // Package name of the promoted game.
    int ID = 0;        // 0 for GIFs from the network.
    std::vector<fw::GifFrame> MyGif;
    int LoopCount = 0;          // The number of frames (not the GIF's own loop count).
    int Width = 0, Height = 0;  // Pixels.
    std::string Key = "_gif_";
    std::string TextureExtention = ".png";
};
