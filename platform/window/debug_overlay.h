#pragma once
// The debug overlay (F3): frame time, the game's work per frame, the drawing time, objects and
// components, draw calls, the world's drawing path, and the last records of the mediation trace.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/frame_profile.h"
#include "platform/window/painter.h"
#include "platform/window/text_cache.h"

namespace fw {
class World;
}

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

// The overlay's lines: figures first, then the slow-frame lines, then one line per trace record.
std::vector<std::string> overlayLines(const OverlayFigures& f,
                                      const std::vector<std::string>& trace,
                                      const std::vector<std::string>& slowFrames = {});

// How many of the last seconds' costliest frames the overlay lists.
inline constexpr std::size_t kOverlaySlowFrames = 5;
inline constexpr double kOverlaySlowSeconds = 5;

// The costliest recent frames, costliest first, each with its dominant cause:
// "  #413 at 6.88 s: 2.65 ms, scene load GamePlay 2.63 ms". Empty without records.
std::vector<std::string> slowFrameLines(const std::vector<FrameRecord>& slowest);

// The overlay of a world drawn without a window (a screenshot): the figures of its last
// frame record (work, drawing), its counts, its slowest recent frames and the trace.
std::vector<std::string> worldOverlayLines(World& world);

// The mediation trace's last `count` records as one line each, oldest first; empty when the
// build has no trace. Reached through the registry, as the state dump does.
std::vector<std::string> traceTail(std::size_t count);

// One trace record (its JSON object text) as a line: "#seq PLACEMENT mode: key answer, ...
// -> shown KEY | fallback WHAT".
std::string traceLine(std::string_view recordJson);

void drawOverlay(Painter& painter, TextCache& texts, const std::vector<std::string>& lines);

}  // namespace fw::window
