/*
 * Collects what happens during an ad request into one open record, then keeps it in memory and
 * copies it to the trace file if one is open. The outermost AdTraceScope creates the record, the
 * static calls fill it in from wherever the request has got to, and the scope's destructor passes
 * it to `finish`. Requests that span frames bypass the open record: their caller holds the one
 * from beginTraceRecord and hands it to recordTrace. Both routes share one numbering and one
 * store.
 */
#include "ads/mediation/mediation_trace.h"

#include <deque>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "platform/core/world.h"

namespace fw {
namespace {

constexpr std::size_t kCapacity = 4096;

struct TraceState {
    std::vector<AdTraceRecord> records;  // Oldest first; trimmed by halves past the capacity.
    std::uint64_t nextSeq = 1;
    std::unique_ptr<AdTraceRecord> open;  // The request being recorded.
    std::unique_ptr<std::ofstream> file;
};

// Built on first use, so it is ready even for a call made during static initialization.
TraceState& state() {
    static TraceState s;
    return s;
}

// The file line is written first because the record is moved into the store afterwards.
void finish(AdTraceRecord record) {
    TraceState& s = state();
    if (s.file) {
        *s.file << traceRecordJson(record) << '\n';
        s.file->flush();
    }
    // Dropping half at once keeps the shifting of records rare: at 4096 the oldest 2048 go, and
    // the new one makes 2049. References into traceRecords() don't survive this.
    if (s.records.size() >= kCapacity)
        s.records.erase(s.records.begin(),
                        s.records.begin() + static_cast<std::ptrdiff_t>(kCapacity / 2));
    s.records.push_back(std::move(record));
}

}  // namespace

const std::vector<AdTraceRecord>& traceRecords() {
    return state().records;
}

std::size_t traceCapacity() {
    return kCapacity;
}

std::vector<AdTraceRecord> lastTraceRecords(std::size_t count) {
    const auto& all = state().records;
    // The comparison keeps the unsigned subtraction from wrapping. Ten records and a count of 3
    // start at index 7; a count of 20 starts at 0.
    const std::size_t from = all.size() > count ? all.size() - count : 0;
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

// The trace file stays open. A scope still alive finds no open record in its destructor and stores
// nothing.
void clearTrace() {
    TraceState& s = state();
    s.records.clear();
    s.open.reset();
    s.nextSeq = 1;
}

std::string traceRecordJson(const AdTraceRecord& r) {
    nlohmann::ordered_json j;
    j["seq"] = r.seq;
    j["frame"] = r.frame;
    j["time"] = r.time;
    j["realTime"] = r.realTime;
    j["placement"] = r.placement;
    j["mode"] = r.mode;
    nlohmann::ordered_json asks = nlohmann::ordered_json::array();
    for (const AdTraceAsk& a : r.asks)
        asks.push_back({{"network", a.network}, {"answer", a.answer}});
    j["asks"] = std::move(asks);
    j["shown"] = r.shown;
    j["fallback"] = r.fallback;
    if (!r.note.empty()) j["note"] = r.note;
    // Invalid UTF-8 in a name or note is replaced, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void writeTraceJsonLines(std::ostream& out, const std::vector<AdTraceRecord>& records) {
    for (const AdTraceRecord& r : records) out << traceRecordJson(r) << '\n';
    out.flush();
}

bool openTraceFile(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) {
        // A failed open also closes the file that was in use before.
        state().file.reset();
        return false;
    }
    state().file = std::move(file);
    return true;
}

void closeTraceFile() {
    state().file.reset();
}

// Touches no shared state, so several such records can be pending at once. `seq` stays 0 until
// recordTrace, and the times stay 0 without a world.
AdTraceRecord beginTraceRecord(std::string placement, std::string mode) {
    AdTraceRecord r;
    if (World* world = World::currentOrNull()) {
        r.frame = world->time().currentFrame();
        r.time = world->time().time;
        r.realTime = world->time().unscaledTime;
    }
    r.placement = std::move(placement);
    r.mode = std::move(mode);
    return r;
}

void recordTrace(AdTraceRecord record) {
    // Numbered on finishing, whereas a scope numbers on opening. If a scope holds 5 and a record
    // is finished inside it, 6 is stored before 5.
    record.seq = state().nextSeq++;
    finish(std::move(record));
}

AdTraceScope::AdTraceScope(std::string placement, std::string mode) {
    TraceState& s = state();
    // A nested scope discards its own placement and mode: an attempt's "Direct" inside a
    // "SELECTION" request adds to the "SELECTION" record.
    if (s.open) return;
    owner_ = true;
    s.open = std::make_unique<AdTraceRecord>();
    AdTraceRecord& r = *s.open;
    r.seq = s.nextSeq++;
    if (World* world = World::currentOrNull()) {
        r.frame = world->time().currentFrame();
        r.time = world->time().time;
        r.realTime = world->time().unscaledTime;
    }
    r.placement = std::move(placement);
    r.mode = std::move(mode);
}

AdTraceScope::~AdTraceScope() {
    if (!owner_) return;
    TraceState& s = state();
    if (!s.open) return;
    AdTraceRecord record = std::move(*s.open);
    s.open.reset();
    // A request that neither showed nor fell back ended empty-handed.
    if (record.shown.empty() && record.fallback.empty() && record.mode != "reward")
        record.fallback = "none";
    finish(std::move(record));
}

void AdTraceScope::ask(std::string network, std::string answer) {
    if (auto& r = state().open) r->asks.push_back({std::move(network), std::move(answer)});
}

void AdTraceScope::shown(std::string network) {
    if (auto& r = state().open) r->shown = std::move(network);
}

void AdTraceScope::fallback(std::string what) {
    if (auto& r = state().open) r->fallback = std::move(what);
}

void AdTraceScope::note(std::string words) {
    // Notes accumulate, so "a" then "b" gives "a; b", while shown() and fallback() overwrite.
    if (auto& r = state().open)
        r->note = r->note.empty() ? std::move(words) : r->note + "; " + words;
}

}  // namespace fw
