#pragma once
// The mediation trace: one structured record per ad request of the mediation controller — the
// placement, the mode, each network asked with its answer, what was shown or the fallback taken.
// Records are kept in memory (the last ones for the state dump) and, while a trace file is open,
// appended to it as JSON lines, one flushed line per finished record.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace fw {

// One network asked during a request and what it answered.
struct AdTraceAsk {
    std::string network;  // The key asked ("fb", "admob", "unityad", or any order key).
    std::string answer;   // "shown", "not ready", "no adapter", "skipped" (a key without adapter).
    bool operator==(const AdTraceAsk&) const = default;
};

struct AdTraceRecord {
    std::uint64_t seq = 0;   // 1 for the first record of the run.
    std::int64_t frame = 0;  // The frame the request was made in.
    double time = 0;         // Game time at the start of that frame.
    double realTime = 0;     // Real time at the start of that frame.
    std::string placement;   // "SELECTION", "GP", "EXIT", "Splash", "Banner", "RewardVideo",
                             // "Reward" (a delivered reward), "Direct" (an attempt made outside
                             // a request).
    std::string mode;  // "order", "rotation", "priority", "banner rotation", "reward", "direct".
    std::vector<AdTraceAsk> asks;
    std::string shown;     // The network key whose ad was shown; empty when none.
    std::string fallback;  // "gif", "fullscreen", "house none", "builtin banner",
                           // "builtin video", "none" (the request ended without any); or empty.
    std::string note;      // Extra words: "banner on screen", "handlers N", …
};

// Every record still kept, oldest first (at most traceCapacity()).
const std::vector<AdTraceRecord>& traceRecords();
std::size_t traceCapacity();
// The last `count` records, oldest first.
std::vector<AdTraceRecord> lastTraceRecords(std::size_t count);
// Forgets every record and restarts the numbering (tests, a new run).
void clearTrace();

// One record as a single JSON object without a line break.
std::string traceRecordJson(const AdTraceRecord& record);
// Writes the records as JSON lines.
void writeTraceJsonLines(std::ostream& out, const std::vector<AdTraceRecord>& records);

// Streams every record finished from now on to `path` (truncated first), flushing each line.
// False (and no file) when it cannot be opened.
bool openTraceFile(const std::string& path);
// Closes the trace file; records already written stay.
void closeTraceFile();

// A record begun now (frame, game and real time of this frame), to be finished later by
// recordTrace: for requests whose answers come in later frames (the native panels).
AdTraceRecord beginTraceRecord(std::string placement, std::string mode);
// Numbers `record` and keeps it (and writes it to the trace file) as a finished request.
void recordTrace(AdTraceRecord record);

// The controller's side: a request opens a record, attempts add asks, the end closes it.
class AdTraceScope {
  public:
    // Opens a record unless one is open already (then this scope adds to that one).
    AdTraceScope(std::string placement, std::string mode);
    AdTraceScope(const AdTraceScope&) = delete;
    AdTraceScope& operator=(const AdTraceScope&) = delete;
    ~AdTraceScope();  // Finishes the record when this scope opened it.

    static void ask(std::string network, std::string answer);  // No-op without an open record.
    static void shown(std::string network);
    static void fallback(std::string what);
    static void note(std::string words);

  private:
    bool owner_ = false;
};

}  // namespace fw
