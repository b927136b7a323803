#pragma once
// A GIF advert in a scene: when enabled it shows a random stored GIF on its view (or, with GIFs
// off or no GIF addresses, shows `switchAdicon` instead and hides itself). Its buttons: a tap on
// the GIF and the GIF scene's close button.

#include "houseads/gif/gif_image_view.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class MUni_Gif : public fw::Component {
  public:
    fw::Ref<GifImageView> gifImageView;
    fw::ObjectRef switchAdicon;  // Optional: shown instead when GIFs are off.

    void onCreate() override;  // Defaults for the view and the tap (above).
    void onEnable() override;
    void OnGifaddicon();  // The view's click.
    // Raises the house-ad closed event and unloads the GIF scene (build index 2).
    void OnSceneExitbtn();
};
