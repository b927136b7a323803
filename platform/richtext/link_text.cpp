/*
 * Finds link names by scanning the markup of the neighbouring Text and passes a click to the
 * registered listeners. Names are read afresh for each click, so a changed text takes effect at
 * once.
 */
#include "platform/richtext/link_text.h"

#include <algorithm>

#include "platform/core/register.h"
#include "platform/core/ui/text.h"

namespace fw {

FW_REGISTER(LinkText, "LinkText") {
    r.op("ClickLink", &LinkText::ClickLink);
}

std::uint64_t LinkText::addListener(Listener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    // Ids only count up, so a removed listener's id is not handed out again.
    return nextId_++;
}

void LinkText::removeListener(std::uint64_t id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

std::vector<std::string> LinkText::links() const {
    std::vector<std::string> names;
    const Text* text = getComponent<Text>();
    if (!text) return names;
    const std::string& s = text->text;
    const std::string open = "<link=\"";
    // Each search resumes at the end of the previous name; an opening tag without its closing
    // quote and bracket ends the scan.
    for (std::size_t at = s.find(open); at != std::string::npos; at = s.find(open, at)) {
        at += open.size();
        const std::size_t end = s.find("\">", at);
        if (end == std::string::npos) break;
        names.push_back(s.substr(at, end - at));
        at = end;
    }
    return names;
}

bool LinkText::ClickLink(std::string name) {
    const auto names = links();
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    // A listener may add or remove listeners: walk the list as it was.
    const auto listed = listeners_;
    // A listener removed during this click is still called, since the copy holds it.
    for (const auto& [id, listener] : listed)
        if (listener) listener(name);
    return true;
}

}  // namespace fw
