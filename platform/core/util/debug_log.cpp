/*
 * Writes caller-supplied text to the world's log as info, warning or error lines, through
 * operations registered by name, and logs an optional preset line when the component starts.
 */
#include "platform/core/util/debug_log.h"

#include "platform/core/register.h"
#include "platform/core/world.h"

namespace fw {

FW_REGISTER(DebugLog, "DebugLog") {
    r.field("startMessage", &DebugLog::startMessage);
    r.op("Log", &DebugLog::Log);
    r.op("LogWarning", &DebugLog::LogWarning);
    r.op("LogError", &DebugLog::LogError);
}

void DebugLog::onStart() {
    if (!startMessage.empty()) world().log().info(startMessage);
}

void DebugLog::Log(std::string text) {
    world().log().info(text);
}

void DebugLog::LogWarning(std::string text) {
    world().log().warning(text);
}

void DebugLog::LogError(std::string text) {
    world().log().error(text);
}

}  // namespace fw
