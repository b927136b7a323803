/*
 * Builds Firebase event names out of level data, sends each as a bare name and then logs it. The
 * public event calls replace spaces with sanitised, run inside withWorld, which supplies the
 * current world and contains exceptions, and reach Firebase through sendFirebase. The ByArgs
 * wrappers give the registry one entry point per overloaded operation and pick the overload from
 * the third argument. The only state kept here is ConsentValue, a cache filled from preferences.
 */
#include "ads/analytics/custom_analytics.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "platform/analytics/analytics.h"
#include "platform/core/binding.h"
#include "platform/core/register.h"
#include "platform/prefs/preferences.h"

namespace {

// Works on its own copy, so the caller's string is unchanged. Only the space character is
// replaced, one for one: "Ice Cave 2" becomes "Ice_Cave_2", while tabs and hyphens pass through.
std::string sanitised(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// Runs one operation's body against the current world; a failure is logged and abandons it.
void withWorld(const std::function<void(fw::World&)>& body) {
    fw::World* world = fw::World::currentOrNull();
    // With no current world there is no log to write to either, so the operation is dropped
    // silently.
    if (!world) return;
    // Steps finished before an exception stay done and the rest of the body is skipped. Only types
    // derived from std::exception are caught; anything else reaches the caller.
    try {
        body(*world);
    } catch (const std::exception&) {
        world->log().error("Ads Not Initialized");
    }
}

void sendFirebase(fw::World& world, std::string name) {
    fw::analytics::kits(world).firebase().logEvent(std::move(name));
}

// The harness calls the two forms of an overloaded operation by argument count; a third
// argument that is not text (a number in a script) is taken as it reads.
void startedByArgs(std::string a, std::string b, fw::Value c) {
    // An absent third argument means that a and b are level and levelNo. With a third value the
    // meaning shifts: a is the world, b the level and c the levelNo. So ("Desert", "3") and ("W1",
    // "Desert", "3") both send "level_started_Desert_3".
    if (c.isNone()) return CustomAnalytics::logLevelStarted(a, b);
    CustomAnalytics::logLevelStarted(a, b, fw::toDisplay(c));
}
void failedByArgs(std::string a, std::string b, fw::Value c) {
    if (c.isNone()) return CustomAnalytics::logLevelFailed(a, b);
    CustomAnalytics::logLevelFailed(a, b, fw::toDisplay(c));
}
void completedByArgs(std::string a, std::string b, fw::Value c) {
    if (c.isNone()) return CustomAnalytics::logLevelCompleted(a, b);
    CustomAnalytics::logLevelCompleted(a, b, fw::toDisplay(c));
}

}  // namespace

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
    withWorld([&](fw::World& world) {
        const std::string l = sanitised(level);
        world.log().info("level  " + l);
        const std::string name = "level_started_" + l + "_" + levelNo;
        // The send comes before the log line, so "Analytics: " plus the name appears only when the
        // send did not throw.
        sendFirebase(world, name);
        world.log().info("Analytics: " + name);
        world.log().info("Analytics: logLevelStarted:" + l + ":" + levelNo);
    });
}

// The world is left out of both the event name and the log here, so equal level and levelNo values
// from two worlds share one event name.
void CustomAnalytics::logLevelStarted(const std::string& /*world*/, const std::string& level,
                                      const std::string& levelNo) {
    withWorld([&](fw::World& world) {
        const std::string name = "level_started_" + sanitised(level) + "_" + levelNo;
        sendFirebase(world, name);
        world.log().info("Analytics: " + name);
    });
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
    withWorld([&](fw::World& world) {
        const std::string name = "level_failed_" + sanitised(level) + "_" + levelNo;
        sendFirebase(world, name);
        world.log().info("Analytics: " + name);
    });
}

// The world name goes into the last log line only, with its spaces kept; the event name is the
// same as in the two-argument form.
void CustomAnalytics::logLevelFailed(const std::string& worldName, const std::string& level,
                                     const std::string& levelNo) {
    withWorld([&](fw::World& world) {
        const std::string l = sanitised(level);
        const std::string name = "level_failed_" + l + "_" + levelNo;
        sendFirebase(world, name);
        world.log().info("Analytics: " + name);
        world.log().info("Analytics: logLevelFailed:" + worldName + ":" + l + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
    withWorld([&](fw::World& world) {
        const std::string name = "level_completed_" + sanitised(level) + "_" + levelNo;
        sendFirebase(world, name);
        world.log().info("Analytics: " + name);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string& /*world*/, const std::string& level,
                                        const std::string& levelNo) {
    // The two-argument form already runs inside withWorld, so no second wrapper is needed.
    logLevelCompleted(level, levelNo);
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
    withWorld([&](fw::World& world) {
        const std::string name = sanitised(eventName);
        sendFirebase(world, name);
        world.log().info("Analytics: " + name);
    });
}

std::int32_t CustomAnalytics::getConsentValue() {
    // The initial -1 and stored values of 0 or 1 are read again on each call, so a later change in
    // preferences is picked up. Once 2 or more is cached, preferences are no longer consulted.
    // Without a world the cached value is returned as it is, which is -1 before the first read.
    if (ConsentValue < 2) {
        if (fw::World* world = fw::World::currentOrNull())
            ConsentValue = world->prefs().getInt("ConsentValue", 0);
    }
    return ConsentValue;
}

std::string storedCurrentLevel() {
    fw::World* world = fw::World::currentOrNull();
    // A missing world and a missing preference both give "0", so the result is never an empty
    // string.
    return std::to_string(world ? world->prefs().getInt("CurrentLevel", 0) : 0);
}

FW_REGISTER(CustomAnalytics, "CustomAnalytics") {
    r.staticField("ConsentValue", &CustomAnalytics::ConsentValue);
    r.staticOp("logLevelStarted", &startedByArgs);
    r.staticOp("logLevelFailed", &failedByArgs);
    r.staticOp("logLevelCompleted", &completedByArgs);
    r.staticOp("logDesignEvent", &CustomAnalytics::logDesignEvent);
    r.staticOp("getConsentValue", &CustomAnalytics::getConsentValue);
}
