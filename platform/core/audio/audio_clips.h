#pragma once
// The clip table: the length of each named audio clip. Headless runs play nothing, so a clip is
// only its length; names not in the table last kDefaultLength seconds.

#include <string>
#include <string_view>

namespace fw {

class AudioClips {
  public:
    static constexpr float kDefaultLength = 1.0f;

    static float length(std::string_view clip);              // Seconds.
    static void setLength(std::string clip, float seconds);  // Negative reads as 0.
    static void clear();                                     // Every clip back to the default.
};

}  // namespace fw
