#pragma once
// Flurry agent kit: one shared instance per set of kits, started with an API key, logging events.
// Events go out as service "flurry".

#include <string>

#include "platform/analytics/event_sink.h"

namespace fw::analytics {

class FlurryAgent {
  public:
    explicit FlurryAgent(EventSink& sink) : sink_(sink) {}

    void init(std::string apiKey) { apiKey_ = std::move(apiKey); }  // Remembers the key.
    // Starts the session with the key given to `init`; without a key it warns and stays stopped.
    void onStartSession();
    // `init` then `onStartSession`.
    void start(std::string apiKey) {
        init(std::move(apiKey));
        onStartSession();
    }
    const std::string& apiKey() const { return apiKey_; }
    bool sessionStarted() const { return sessionStarted_; }

    // Sends one event, whether or not the session has started.
    void logEvent(std::string name, Params params = {});

  private:
    EventSink& sink_;
    std::string apiKey_;
    bool sessionStarted_ = false;
};

}  // namespace fw::analytics
