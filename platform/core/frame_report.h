#pragma once
// The frame report: one JSON line per frame with its main-thread work, the steps and the largest
// causes of the slow ones, and a closing summary with the distribution and the slowest frames
// (format in docs/engine.md, Frame profile).

#include <cstddef>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/frame_profile.h"

namespace fw {

class World;

struct FrameReportSettings {
    double slowMicros = 1000;  // Frames over this much work get their steps and causes.
    std::size_t slowest = 10;  // How many of the costliest frames the summary lists.
};

class FrameReport {
  public:
    // Writes to `out`, which must outlive the report.
    explicit FrameReport(std::ostream& out, FrameReportSettings settings = {});
    // A report into a new file at `path`; null, with `error`, when it cannot be written.
    static std::unique_ptr<FrameReport> open(const std::string& path, FrameReportSettings settings,
                                             std::string& error);
    FrameReport(const FrameReport&) = delete;
    FrameReport& operator=(const FrameReport&) = delete;
    ~FrameReport();  // Finishes the report.

    // Starts the world's frame profile (on the monotonic clock) and adds each frame's record
    // here. The report must outlive the world's frames.
    void attach(World& world);
    void add(const FrameRecord& record);  // One frame's line.
    void finish();                        // The summary line, once; later frames are ignored.

    // One frame as the report writes it; `detailed` adds the steps and the causes.
    static std::string frameLine(const FrameRecord& record, bool detailed);

  private:
    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_;
    FrameReportSettings settings_;
    std::vector<double> work_;          // Every frame's work, in µs.
    std::vector<FrameRecord> slowest_;  // The costliest so far, a min-heap on work.
    std::size_t overThreshold_ = 0;
    bool finished_ = false;
};

}  // namespace fw
