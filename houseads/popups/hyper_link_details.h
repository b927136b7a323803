#pragma once
// One named link of a rich text and the address it opens.

#include <string>

#include "platform/core/codec.h"

struct HyperLinkDetails {
    std::string hyperlinkName;  // The link name in the rich text.
    std::string hyperlinkURL;   // The address to open.

    static void describe(fw::RecordBuilder<HyperLinkDetails>& b);
};
