#pragma once
// Facebook SDK kit: initialisation that completes asynchronously, the app-id settings, the
// activate-app report and app events. Events go out as service "facebook".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/completion_queue.h"
#include "platform/analytics/event_sink.h"

namespace fw::analytics {

class FacebookSdk {
  public:
    // The event name the activate-app report is sent under.
    static constexpr const char* kActivateAppEvent = "fb_mobile_activate_app";
    // The parameter an app event's value-to-sum is recorded under (first, when given).
    static constexpr const char* kValueToSumParam = "_valueToSum";

    FacebookSdk(EventSink& sink, CompletionQueue& completions)
        : sink_(sink), completions_(completions) {}

    // Starts initialising; in a later frame the kit reads as initialised and then `onInitComplete`
    // runs. Every call completes on its own, in call order, also when already initialised.
    void init(std::function<void()> onInitComplete = {});
    bool isInitialized() const { return initialized_; }
    bool initPending() const { return pendingInits_ > 0; }

    // Settings: the configured app ids, first entry used; starts as one empty entry.
    std::vector<std::string>& appIds() { return appIds_; }
    const std::vector<std::string>& appIds() const { return appIds_; }
    std::string appId() const { return appIds_.empty() ? std::string() : appIds_.front(); }

    // Sends the activate-app report; before initialisation it is dropped with a warning.
    void activateApp();
    // Sends one app event; before initialisation it is dropped with a warning (nothing queued).
    void logAppEvent(std::string name, std::optional<double> valueToSum = std::nullopt,
                     Params params = {});

  private:
    EventSink& sink_;
    CompletionQueue& completions_;
    std::vector<std::string> appIds_{std::string()};
    bool initialized_ = false;
    int pendingInits_ = 0;
};

}  // namespace fw::analytics
