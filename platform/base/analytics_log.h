#pragma once
// Every analytics event the game sends, in order, whichever service it went to. The analytics
// kits append here (and to their own files); tests and the harness read it.

#include <string>
#include <utility>
#include <vector>

namespace fw {

struct AnalyticsEvent {
    std::string service;  // "firebase", "facebook", "flurry".
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
};

class AnalyticsLog {
  public:
    void record(AnalyticsEvent e) { events_.push_back(std::move(e)); }  // Appends one event.
    const std::vector<AnalyticsEvent>& events() const { return events_; }

  private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace fw
