#pragma once
// The debug overlay (F3): frame time, the game's work per frame, the drawing time, objects and
// components, draw calls, the world's drawing path, and the last records of the mediation trace.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/painter.h"
#include "platform/window/text_cache.h"

namespace fw::window {

struct OverlayFigures {
    double frameMs = 0;  // Between the starts of the last two frames.
    double workMs = 0;   // The frame's game work, up to the drawing step.
    double drawMs = 0;   // The last frame's drawing.
    std::size_t objects = 0;
    std::size_t components = 0;
    int drawCalls = 0;          // Render calls of the last frame.
    std::string worldPath;      // The world's drawing path; empty: no line for it.
    std::size_t triangles = 0;  // The 3D world's last frame.
    float resolution = 1;       // The 3D world's drawing resolution.
};

// The overlay's lines, figures first, then one line per trace record.
std::vector<std::string> overlayLines(const OverlayFigures& f,
                                      const std::vector<std::string>& trace);

// The mediation trace's last `count` records as one line each, oldest first; empty when the
// build has no trace. Reached through the registry, as the state dump does.
std::vector<std::string> traceTail(std::size_t count);

// One trace record (its JSON object text) as a line: "#seq PLACEMENT mode: key answer, ...
// -> shown KEY | fallback WHAT".
std::string traceLine(std::string_view recordJson);

void drawOverlay(Painter& painter, TextCache& texts, const std::vector<std::string>& lines);

}  // namespace fw::window
