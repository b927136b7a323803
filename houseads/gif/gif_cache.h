#pragma once
// The on-device cache of one decoded GIF of package P, in the persistent-data folder, with
// B = folder + "/" + P + "_gif_": frame k as the PNG file B + k + ".png" and the description
// B + ".txt", lines joined by "\n": package name, id, frame count n, width, height, then the
// delay of each frame in seconds.
//
// Delays are written with std::to_chars (the shortest text that reads back as the same float,
// "." as decimal point, whatever the process locale) and read with std::from_chars, so a delay
// comes back exactly as it was written on every device.
//
// A GIF counts as cached when its frame 0 and its description are both there. The writer puts
// frame 0 down last, after every other frame and the description, so a process killed while
// writing leaves a GIF that is simply not cached yet. A frame 0 without a description (left by
// an earlier crash) is therefore not taken as cached: the GIF is fetched again and the missing
// files are written then, instead of the GIF being skipped on that device for good.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace houseads {

inline constexpr int kMaxCachedGifFrames = 1000;  // Descriptions beyond these are not read.
inline constexpr int kMaxCachedGifSide = 4096;

struct GifDescription {
    std::string name;
    int id = 0;
    int frameCount = 0;
    int width = 0, height = 0;
    std::vector<float> delays;  // As many as the file has delay lines (at most frameCount).
};

std::string gifCacheBase(const std::string& dataDir, const std::string& package);  // B
std::string gifFrameFile(const std::string& base, int k);                          // B + k + ".png"
std::string gifDescriptionFile(const std::string& base);                           // B + ".txt"

std::string formatGifDescription(const GifDescription& d);
// The description, or none when a header line is missing or not a number, or the count or
// size is outside the limits above. A missing or unreadable delay line reads as 0 delay lines
// from there on (the reader then gives those frames 0).
std::optional<GifDescription> parseGifDescription(std::string_view text);

std::string formatDelay(float seconds);                  // Locale-free, round-trips.
std::optional<float> parseDelay(std::string_view text);  // The same format back.

}  // namespace houseads
