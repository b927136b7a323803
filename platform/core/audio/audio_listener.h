#pragma once
// The listener: the class-wide master volume and pause switch every source follows.

#include "platform/core/component.h"

namespace fw {

class AudioListener : public Component {
  public:
    static inline float volume = 1;    // Master volume, 0 to 1.
    static inline bool pause = false;  // While set, no source advances.
};

}  // namespace fw
