#pragma once
// The rich-text kit's clickable links: a component beside a Text whose text carries links as
// <link="NAME">words</link>. A tap on a link's words raises the link event with its NAME; the
// window and the harness tap by name (ClickLink). Listeners are runtime only and removed by the
// id `addListener` returned.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace fw {

class LinkText : public Component {
  public:
    using Listener = std::function<void(const std::string& linkName)>;

    std::uint64_t addListener(Listener listener);
    void removeListener(std::uint64_t id);
    std::size_t listenerCount() const { return listeners_.size(); }

    // The link names in the Text beside this component, in text order.
    std::vector<std::string> links() const;
    // A tap on the link NAME: raises the event when the text has that link; false otherwise.
    bool ClickLink(std::string name);

  private:
    std::vector<std::pair<std::uint64_t, Listener>> listeners_;
    std::uint64_t nextId_ = 1;
};

}  // namespace fw
