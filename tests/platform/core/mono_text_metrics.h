#pragma once
// Text metrics for layout tests that do not depend on a font: every character half a pixel size
// wide, a line as tall as the size, lines 1.25 sizes apart.

#include <string_view>

#include "platform/core/ui/text_metrics.h"

namespace fw::test {

class MonoTextMetrics : public TextMetrics {
  public:
    float lineWidth(std::string_view line, int px, bool) override {
        return float(line.size()) * float(px) * 0.5f;
    }
    float lineHeight(int px, bool) override { return float(px); }
    float lineSkip(int px, bool) override { return float(px) * 1.25f; }
};

}  // namespace fw::test
