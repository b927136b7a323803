#pragma once
// How wide and tall text is drawn, in pixels. The layout (wrapping, best fit, preferred sizes)
// measures through the installed metrics, so whoever draws text installs metrics of the same
// font: the window and the game install DejaVu's; without them an estimate of DejaVu Sans's
// advances serves (tests, tools).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual float lineWidth(std::string_view line, int pixelSize, bool bold) = 0;
    virtual float lineHeight(int pixelSize, bool bold) = 0;  // One line's drawn height.
    virtual float lineSkip(int pixelSize, bool bold) = 0;    // From one line to the next.
};

// The installed metrics (the estimate when none is installed); valid until the next install.
TextMetrics& textMetrics();
// Installs `metrics` for the process (null: back to the estimate) and forgets fitted texts.
void installTextMetrics(std::shared_ptr<TextMetrics> metrics);

// The estimate: per-character advances close to DejaVu Sans.
class EstimatedTextMetrics : public TextMetrics {
  public:
    float lineWidth(std::string_view line, int pixelSize, bool bold) override;
    float lineHeight(int pixelSize, bool bold) override;
    float lineSkip(int pixelSize, bool bold) override;
};

// Removes the rich-text tags a Text may carry (<b>, <i>, <color=...>, <size=...> and their ends).
std::string stripRichText(std::string_view text);

}  // namespace fw
