/*
 * Advances by frame and not by time, so the animation speed follows the frame rate. The image is
 * looked up once at creation; without it, or without sprites, the index stays where it is.
 */
#include "presentation/effects/image_processing.h"

#include "platform/core/register.h"

FW_REGISTER(image_Processing, "image_Processing") {
    r.field("animaionSprites", &image_Processing::animaionSprites);
    r.field("currentSprite", &image_Processing::currentSprite);
    r.field("runner", &image_Processing::runner);
}

void image_Processing::onCreate() {
    runner = getComponent<fw::Image>();
    fw::Image* image = runner.get();
    if (image && !animaionSprites.empty()) image->setSprite(nullptr, animaionSprites.front());
}

void image_Processing::onUpdate() {
    fw::Image* image = runner.get();
    const int count = static_cast<int>(animaionSprites.size());
    if (!image || count == 0) return;
    // The index is a registered field and the list can change size, so an index out of range
    // restarts at 0.
    if (currentSprite < 0 || currentSprite >= count) currentSprite = 0;
    image->setSprite(nullptr, animaionSprites[static_cast<std::size_t>(currentSprite)]);
    currentSprite = currentSprite + 1 >= count ? 0 : currentSprite + 1;
}
