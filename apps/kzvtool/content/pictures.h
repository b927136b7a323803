#pragma once
// The sample content's pictures, drawn from shapes: farm landscapes, tractors and panels,
// without text. Sizes suit a 1280 x 720 landscape screen.

#include <vector>

#include "apps/kzvtool/content/sample_site.h"
#include "platform/image/texture.h"

namespace kzv {

fw::Texture disclaimerPicture();                  // 512 x 512: a shield over a field.
fw::Texture consentPicture(bool ticked);          // 1280 x 720: a panel with a check box.
fw::Texture privacyPanelPicture();                // 1280 x 720: a document with a lock.
fw::Texture withdrawPanelPicture();               // 1280 x 720: a panel with a back arrow.
fw::Texture userSplashPicture();                  // 1280 x 720: the farm at sunrise.
fw::Texture promoIcon(const Promotion& p);        // 256 x 256: rounded tile with a tractor.
fw::Texture promoFullScreen(const Promotion& p);  // 1280 x 720.
std::vector<fw::Texture> promoGifFrames(const Promotion& p);  // 8 frames of 240 x 160.

}  // namespace kzv
