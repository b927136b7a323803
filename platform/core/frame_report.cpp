/*
 * Streams frame records as JSON lines and closes with a summary. attach() subscribes add() to the
 * world's profile; add() writes its line at once, then keeps the work figure and a bounded heap of
 * the costliest frames. finish() computes the summary from those two, so work_ grows by one number
 * per frame for the whole run.
 */
#include "platform/core/frame_report.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/core/world.h"

namespace fw {

namespace {

// Microseconds to a tenth, game time to a ten-thousandth of a second: short lines, exact enough.
double tenth(double v) {
    return std::round(v * 10) / 10;
}

nlohmann::ordered_json causesJson(const FrameRecord& r) {
    nlohmann::ordered_json causes = nlohmann::ordered_json::array();
    for (const FrameCause& c : r.causes) {
        nlohmann::ordered_json one;
        one["kind"] = causeKindName(c.kind);
        one["name"] = c.name;
        one["us"] = tenth(c.micros);
        causes.push_back(std::move(one));
    }
    return causes;
}

nlohmann::ordered_json frameJson(const FrameRecord& r, bool detailed) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["frame"] = r.frame;
    out["time"] = std::round(r.time * 1e4) / 1e4;
    out["work_us"] = tenth(r.workMicros);
    if (!detailed) return out;
    out["draw_us"] = tenth(r.drawMicros);
    nlohmann::ordered_json steps = nlohmann::ordered_json::object();
    // Steps under 0.05 µs would round to 0.0 and are left out; drawing already has its own field.
    for (std::size_t i = 0; i < kFrameSteps; ++i)
        if (r.steps[i] >= 0.05 && i != static_cast<std::size_t>(FrameStep::Draw))
            steps[std::string(frameStepName(static_cast<FrameStep>(i)))] = tenth(r.steps[i]);
    out["steps"] = steps;
    out["causes"] = causesJson(r);
    return out;
}

bool cheaper(const FrameRecord& a, const FrameRecord& b) {
    return a.workMicros > b.workMicros;  // Heap order: the cheapest kept frame on top.
}

}  // namespace

FrameReport::FrameReport(std::ostream& out, FrameReportSettings settings)
    : out_(&out), settings_(settings) {}

std::unique_ptr<FrameReport> FrameReport::open(const std::string& path,
                                               FrameReportSettings settings, std::string& error) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*file) {
        error = "cannot write " + path;
        return nullptr;
    }
    // The report points at the stream itself, which stays in place when the owning pointer moves
    // into file_.
    auto report = std::make_unique<FrameReport>(*file, settings);
    report->file_ = std::move(file);
    return report;
}

// Runs before the members are destroyed, so file_ is still open for the summary.
FrameReport::~FrameReport() {
    finish();
}

// A profile that is already started keeps its clock and still gains the sink. Attaching twice
// would record each frame twice.
void FrameReport::attach(World& world) {
    world.frameProfile().start(std::make_unique<MonotonicWorkClock>());
    world.frameProfile().addSink([this](const FrameRecord& r) { add(r); });
}

std::string FrameReport::frameLine(const FrameRecord& record, bool detailed) {
    return frameJson(record, detailed).dump();
}

void FrameReport::add(const FrameRecord& r) {
    if (finished_) return;
    // Strictly over: at the default threshold a frame of exactly 1000 µs gets the short line.
    const bool slow = r.workMicros > settings_.slowMicros;
    if (slow) ++overThreshold_;
    *out_ << frameLine(r, slow) << '\n';
    work_.push_back(r.workMicros);
    // With no places to keep, the heap stays empty and front() below would be undefined.
    if (settings_.slowest == 0) return;
    if (slowest_.size() < settings_.slowest) {
        slowest_.push_back(r);
        std::push_heap(slowest_.begin(), slowest_.end(), cheaper);
    } else if (r.workMicros > slowest_.front().workMicros) {
        // With two places holding 900 and 1500, a frame of 1200 replaces the 900: pop_heap moves
        // the cheapest to the back, where it is overwritten. A tie with the cheapest changes
        // nothing.
        std::pop_heap(slowest_.begin(), slowest_.end(), cheaper);
        slowest_.back() = r;
        std::push_heap(slowest_.begin(), slowest_.end(), cheaper);
    }
}

void FrameReport::finish() {
    if (finished_) return;
    finished_ = true;
    std::vector<double> sorted = work_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&sorted](double q) {
        if (sorted.empty()) return 0.0;
        // Nearest rank, without averaging: of 5 frames the median is ceil(2.5) - 1 = index 2, and
        // p99 is ceil(4.95) - 1 = index 4, the largest.
        auto i = static_cast<std::size_t>(std::ceil(q * double(sorted.size()))) - 1;
        return sorted[std::min(i, sorted.size() - 1)];
    };
    std::vector<FrameRecord> slowest = slowest_;
    // The heap's predicate, used for a plain sort, puts the costliest first.
    std::sort(slowest.begin(), slowest.end(), cheaper);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Detailed even for frames under the slow threshold.
    for (const FrameRecord& r : slowest) list.push_back(frameJson(r, true));
    nlohmann::ordered_json summary;
    summary["frames"] = sorted.size();
    summary["median_us"] = tenth(at(0.5));
    summary["p99_us"] = tenth(at(0.99));
    summary["max_us"] = tenth(sorted.empty() ? 0.0 : sorted.back());
    summary["slow_us"] = settings_.slowMicros;
    summary["slow_frames"] = overThreshold_;
    summary["slowest"] = std::move(list);
    nlohmann::ordered_json line;
    line["summary"] = std::move(summary);
    *out_ << line.dump() << '\n';
    out_->flush();
}

}  // namespace fw
