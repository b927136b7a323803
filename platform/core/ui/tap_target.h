#pragma once
// Finding what a person would tap for a label: the visible, interactable button whose drawn
// text reads the label (the text on the button or in it), or whose object name is the label
// when it shows a picture (an icon button). Among several, the topmost one a tap at its centre
// reaches wins, else the topmost one (a tap there goes to whatever covers it, as a finger's).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/handle.h"

namespace fw {

class World;

struct TapTarget {
    ObjectRef button;
    Vec2 point;              // Screen pixels, origin bottom-left: the visible part's centre.
    bool reachable = false;  // A press at `point` lands on this button.
};

// The target for `label` (matched exactly, else ignoring case), or nullopt; `labels` then
// receives the labels of every visible interactable button, for the message.
std::optional<TapTarget> findTapTarget(World& world, std::string_view label,
                                       std::vector<std::string>* labels = nullptr);

// The label a person reads on `button`'s object: the first live text on it or below it, else
// its name when it shows a picture; empty when it has neither.
std::string buttonLabel(const GameObject& button);

}  // namespace fw
