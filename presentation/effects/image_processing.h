#pragma once
// A sprite flip-book on the image of the same object: one sprite per frame, wrapping around.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/image.h"

class image_Processing : public fw::Component {
  public:
    std::vector<std::string> animaionSprites;  // Sprite names, shown in order.
    int currentSprite = 0;                     // Own: the sprite the next frame shows.
    fw::Ref<fw::Image> runner;                 // Own: the image on this object.

    void onCreate() override;  // Shows sprite 0.
    void onUpdate() override;  // Shows currentSprite, then advances it.
};
