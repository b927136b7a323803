#pragma once
// The Audience Network kit's AdChoices element: the small mark a native ad must carry, which
// opens the ad's AdChoices page when tapped. Put it on an object of the panel that also carries
// the mark's picture or text; `SetAd` gives it the ad whose link it opens.

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace fw::audience {

class NativeAd;

class AdChoices : public Component {
  public:
    std::string linkUrl;  // The ad's AdChoices link; empty until an ad is set.

    void SetAd(const std::shared_ptr<NativeAd>& ad);  // Takes the ad's link (none: clears it).
    void OpenLink();  // Opens `linkUrl` through the device; nothing without one.
};

}  // namespace fw::audience
