#pragma once
// The layout check: what a person could not read or reach on the screen as it is now. It looks
// at the visible elements of the screen-space canvases (ui_walk.h) and reports
// - covered: an interactable button whose centre another raycast target takes (unless that
//   target lies in an element marked `intendedOverlay`, such as a modal panel, that the button
//   is not part of);
// - off screen: a button or a text that shows (inside its masks) but not wholly on the screen;
// - text does not fit: a text whose fitted lines do not fit its rectangle (text_fit.h);
// - no label: a button with neither a text nor a picture;
// - under the banner: an interactable button in the bottom banner strip while a banner host
//   lives (banner_space.h).

#include <string>
#include <vector>

namespace fw {

class World;

struct LayoutIssue {
    std::string
        kind;  // "covered", "off screen", "text does not fit", "no label", "under the banner".
    std::string path;  // The element's scene path.
    std::string detail;
};

std::vector<LayoutIssue> checkLayout(World& world);

}  // namespace fw
