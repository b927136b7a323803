#pragma once
// Opens the web page of a named link in the rich text on its own object: the first entry of
// `hyperLinkDetails` with that exact name; no entry, nothing opened.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "houseads/popups/hyper_link_details.h"
#include "platform/core/component.h"

class HrefManager : public fw::Component {
  public:
    std::vector<HyperLinkDetails> hyperLinkDetails;

    void onStart() override;    // Subscribes OnHrefClick to the link event of the rich text.
    void onDisable() override;  // Unsubscribes.

    void OnHrefClick(std::string linkName);

  private:
    std::optional<std::uint64_t> subscription_;
};
