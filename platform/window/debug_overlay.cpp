/*
 * Turns frame figures, slow-frame records and mediation trace records into text lines, then paints
 * such lines in a translucent box. worldOverlayLines reads the figures from a world and passes
 * them, with the results of slowFrameLines and traceTail, through overlayLines. traceTail asks the
 * registry for the records as JSON text and gives them one by one to traceLine. Drawing is
 * separate: drawOverlay takes finished lines and needs to know nothing of their source. Nothing is
 * kept between calls.
 */
#include "platform/window/debug_overlay.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace fw::window {

std::vector<std::string> overlayLines(const OverlayFigures& f,
                                      const std::vector<std::string>& trace,
                                      const std::vector<std::string>& slowFrames) {
    char buf[160];
    std::vector<std::string> lines;
    // The rate is derived from the frame time: 20 ms gives 50 fps. A frame time of 0, as before
    // the first measurement, shows 0 fps instead of dividing by it.
    std::snprintf(buf, sizeof buf, "frame %.2f ms (%.0f fps)   work %.2f ms   draw %.2f ms",
                  f.frameMs, f.frameMs > 0 ? 1000.0 / f.frameMs : 0.0, f.workMs, f.drawMs);
    lines.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "objects %zu   components %zu   draw calls %d", f.objects,
                  f.components, f.drawCalls);
    lines.emplace_back(buf);
    if (!f.worldPath.empty()) {
        // The path is cut to 80 characters so that the figures after it still fit the buffer. The
        // resolution is a fraction, so 0.75 prints as 75 %.
        std::snprintf(buf, sizeof buf, "world: %.80s   triangles %zu   resolution %.0f %%",
                      f.worldPath.c_str(), f.triangles, double(f.resolution) * 100);
        lines.emplace_back(buf);
    }
    lines.insert(lines.end(), slowFrames.begin(), slowFrames.end());
    if (!trace.empty()) lines.emplace_back("mediation trace:");
    for (const std::string& t : trace) lines.push_back("  " + t);
    return lines;
}

std::vector<std::string> slowFrameLines(const std::vector<FrameRecord>& slowest) {
    std::vector<std::string> lines;
    if (slowest.empty()) return lines;
    char buf[200];
    std::snprintf(buf, sizeof buf, "slowest frames, last %.0f s:", kOverlaySlowSeconds);
    lines.emplace_back(buf);
    for (const FrameRecord& r : slowest) {
        // A record may have no dominant cause, so the pointer is checked before both its label and
        // its time are read.
        const FrameCause* c = r.dominant();
        std::string cause = c ? c->label() : std::string("nothing measured");
        if (c) {
            // Causes are timed in microseconds: 2630 is appended to the label as " 2.63 ms".
            std::snprintf(buf, sizeof buf, " %.2f ms", c->micros / 1000);
            cause += buf;
        }
        std::snprintf(buf, sizeof buf, "  #%llu at %.2f s: %.2f ms, %.100s",
                      static_cast<unsigned long long>(r.frame), r.realTime, r.workMicros / 1000,
                      cause.c_str());
        lines.emplace_back(buf);
    }
    return lines;
}

std::vector<std::string> worldOverlayLines(World& world) {
    OverlayFigures f;
    const auto& recent = world.frameProfile().recent();
    // Before the first frame record there is no last one to read, and both times stay 0.
    if (!recent.empty()) {
        f.workMs = recent.back().workMicros / 1000;
        f.drawMs = recent.back().drawMicros / 1000;
    }
    f.frameMs = world.time().unscaledDeltaTime * 1000;
    f.objects = world.objectCount();
    f.components = world.componentCount();
    // Draw calls keep their default of 0 here, and the empty world path leaves out the line with
    // triangles and resolution.
    return overlayLines(f, traceTail(5),
                        slowFrameLines(world.frameProfile().slowestRecent(kOverlaySlowSeconds,
                                                                          kOverlaySlowFrames)));
}

std::string traceLine(std::string_view recordJson) {
    // With exceptions turned off, malformed text parses to a discarded value. That is no object,
    // so the raw text is returned as the line and the record still shows.
    auto j = nlohmann::json::parse(recordJson, nullptr, false);
    if (!j.is_object()) return std::string(recordJson);
    // A key that is absent or holds something other than a string reads as empty, which also drops
    // the optional "shown" and "fallback" parts below.
    auto text = [&j](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // For example, seq 7, placement HOME, mode bid, one ask of network a with answer fill, and
    // shown a give "#7 HOME bid: a fill -> shown a".
    std::string line = "#" + std::to_string(j.value("seq", 0)) + " " + text("placement") + " " +
                       text("mode") + ":";
    if (auto asks = j.find("asks"); asks != j.end() && asks->is_array()) {
        bool first = true;
        for (const auto& a : *asks) {
            // Skipped entries leave `first` alone, so the first one written never starts with a
            // comma.
            if (!a.is_object()) continue;
            line += first ? " " : ", ";
            line += a.value("network", std::string()) + " " + a.value("answer", std::string());
            first = false;
        }
    }
    if (std::string s = text("shown"); !s.empty()) line += " -> shown " + s;
    if (std::string f = text("fallback"); !f.empty()) line += " | fallback " + f;
    return line;
}

std::vector<std::string> traceTail(std::size_t count) {
    const TypeInfo* trace = Registry::get().find("MediationTrace");
    const StaticOpInfo* op = trace ? trace->staticOp("LastRecordsJson") : nullptr;
    // The trace is looked up by name, so a build without the type or its operation ends here with
    // no lines.
    if (!op) return {};
    const Value args[] = {Value(static_cast<int>(count))};
    CallResult r = op->call(args);
    const std::string* text = r.ok ? r.value.as<std::string>() : nullptr;
    if (!text) return {};
    auto all = nlohmann::json::parse(*text, nullptr, false);
    std::vector<std::string> lines;
    if (!all.is_array()) return lines;
    // traceLine takes JSON text, so each parsed record is written out again.
    for (const auto& record : all) lines.push_back(traceLine(record.dump()));
    return lines;
}

void drawOverlay(Painter& painter, TextCache& texts, const std::vector<std::string>& lines) {
    // The text size follows the target's height but stays readable on small ones: 1080 gives 22
    // px, while 480 would give 10 and is raised to 12.
    const int px = std::max(12, painter.height() / 48);
    const float lineHeight = float(px) * 1.35f;
    float width = 0;
    // All lines are made before anything is painted, because the box needs the widest one's width
    // and must lie beneath the text.
    std::vector<TextTexture> made;
    for (const std::string& l : lines) {
        made.push_back(texts.get(l, px, false, 0));
        width = std::max(width, float(made.back().width));
    }
    painter.fillRect({6, 6, width + 16, lineHeight * float(lines.size()) + 12}, {0, 0, 0, 0.7f});
    float y = 12;
    for (const TextTexture& t : made) {
        // A line without a texture is not drawn but still takes its height, so the rows stay in
        // step with the box, which is sized by the number of lines.
        if (t.texture)
            painter.drawTexture(t.texture, nullptr, {14, y, float(t.width), float(t.height)},
                                {0.85f, 1, 0.85f, 1});
        y += lineHeight;
    }
    painter.flush();
}

}  // namespace fw::window
