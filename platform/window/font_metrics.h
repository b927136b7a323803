#pragma once
// DejaVu's own metrics for the layout (platform/core/ui/text_metrics.h), read with SDL_ttf
// without a renderer, so a headless run fits texts exactly as the window draws them.

#include <memory>

#include "platform/core/ui/text_metrics.h"

namespace fw::window {

// Metrics of the fonts the window draws with; null when DejaVu cannot be opened.
std::shared_ptr<TextMetrics> makeFontMetrics();
// Installs makeFontMetrics() for the process when it succeeds; returns whether it did.
bool installFontMetrics();

}  // namespace fw::window
