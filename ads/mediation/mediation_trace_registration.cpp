// The trace by name, for the harness: it opens the trace file, clears the records and reads the
// last ones without linking the ad subsystem.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/mediation/mediation_trace.h"
#include "platform/core/register.h"

namespace {

struct MediationTrace {
    static bool OpenFile(const std::string& path) { return fw::openTraceFile(path); }
    static void CloseFile() { fw::closeTraceFile(); }
    static void Clear() { fw::clearTrace(); }
    // The last `count` records as a JSON array, oldest first.
    static std::string LastRecordsJson(int count) {
        nlohmann::ordered_json all = nlohmann::ordered_json::array();
        for (const fw::AdTraceRecord& r :
             fw::lastTraceRecords(count > 0 ? static_cast<std::size_t>(count) : 0))
            all.push_back(nlohmann::ordered_json::parse(fw::traceRecordJson(r)));
        return all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
};

}  // namespace

FW_REGISTER(MediationTrace, "MediationTrace") {
    r.staticOp("OpenFile", &MediationTrace::OpenFile);
    r.staticOp("CloseFile", &MediationTrace::CloseFile);
    r.staticOp("Clear", &MediationTrace::Clear);
    r.classStateReset({"records"}, &MediationTrace::Clear);
    r.staticOp("LastRecordsJson", &MediationTrace::LastRecordsJson);
}
