#pragma once
// A GIF view: a raw image that plays the frames of one stored GIF in a loop at a fixed 11
// frames per second of real time (whatever the GIF's own delays), with an aspect-ratio fitter
// kept at the GIF's proportions. A tap opens the promoted game's store page. A view whose raw
// image or fitter is not set uses the one on its own object, so a view is authored without
// references.

#include <memory>
#include <string>
#include <vector>

#include "houseads/gif/my_gif_manager.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/ratio_fitter.h"

class GifImageView : public fw::Component {
  public:
    static constexpr double kFramesPerSecond = 11;

    fw::Ref<fw::RawImage> rawImage;
    fw::Ref<fw::AspectRatioFitter> aspectRatioFitter;
    int frameIndex = 0;
    int loopCount = 0;
    int width = 0, height = 0;
    double nextChangeTime = 0;  // Real time of the next frame change after frame 0.
    std::string gifName;        // Name of the GIF on show (read-only; empty for none).

    std::shared_ptr<const MyGifManager> MyGif;  // Runtime only: the GIF on show.
    std::vector<fw::GifFrame> frames;           // Runtime only: its frame list.

    void onCreate() override;   // Unset raw image and fitter: the ones on this object.
    void onDisable() override;  // Playback stops.

    // Shows G from frame 0 and starts playback; logs and shows nothing for none or no frames.
    void DisplayMyGif(std::shared_ptr<const MyGifManager> g);
    // Opens the store page of the GIF on show, or warns "No Gif to Click".
    void OnGifClick();

    fw::Routine Playback();

  private:
    void show(std::size_t k);
};
