#pragma once
// The three analytics kits of one world, sharing one event sink and one completion queue.
// Reach the world's set through fw::analytics::kits(World&) (analytics.h).

#include <cstddef>

#include "platform/analytics/completion_queue.h"
#include "platform/analytics/event_sink.h"
#include "platform/analytics/facebook.h"
#include "platform/analytics/firebase.h"
#include "platform/analytics/flurry.h"
#include "platform/analytics/host.h"

namespace fw::analytics {

// The player's answer to the consent question, as the kits were last told it.
enum class Consent { Unknown, Granted, Denied };

class Kits {
  public:
    explicit Kits(Host host);
    Kits(const Kits&) = delete;
    Kits& operator=(const Kits&) = delete;

    FirebaseAnalytics& firebase() { return firebase_; }
    FacebookSdk& facebook() { return facebook_; }
    FlurryAgent& flurry() { return flurry_; }  // The shared Flurry instance.

    // The game passes the player's answer on as real kits are told it; the recorded events
    // and their order stay the same whatever the answer.
    void setConsent(Consent consent) { consent_ = consent; }
    Consent consent() const { return consent_; }
    // Whether the kits may collect the device's analytics identifiers: only once granted.
    bool collectsIdentifiers() const { return consent_ == Consent::Granted; }

    // Runs the completions posted in earlier frames (the engine calls it once per frame).
    std::size_t deliverDue() { return completions_.deliverDue(); }
    std::size_t pendingCompletions() const { return completions_.pending(); }
    const Host& host() const { return host_; }

  private:
    // Declaration order is construction order: the kits hold references to the two above them.
    Host host_;
    EventSink sink_;
    CompletionQueue completions_;
    FirebaseAnalytics firebase_;
    FacebookSdk facebook_;
    FlurryAgent flurry_;
    Consent consent_ = Consent::Unknown;
};

}  // namespace fw::analytics
