#pragma once
// The one way out of every kit: records an event in the host's analytics log and appends it as a
// JSON line {"service", "name", "params", "gameTime"} to the host's event file.

#include <string>
#include <string_view>

#include "platform/analytics/host.h"

namespace fw::analytics {

class EventSink {
  public:
    explicit EventSink(const Host& host) : host_(host) {}

    // Records and appends one event; a file that cannot be written is warned about once.
    void send(std::string_view service, std::string name, Params params);
    void warn(std::string_view text) const;  // A warning line in the host's log, if any.
    std::int64_t frame() const { return host_.frame ? host_.frame() : 0; }

  private:
    void append(std::string_view service, const std::string& name, const Params& params);

    const Host& host_;
    bool fileWarned_ = false;
};

}  // namespace fw::analytics
