#pragma once
// What every sandbox ad object shares: its network and unit, the sandbox of the world it was made
// in, and the owner whose removal silences it. Kit objects are made with std::make_shared and
// owned by their adapter; the sandbox keeps only weak references to them.

#include <memory>
#include <string>
#include <utility>

#include "platform/adnet/sandbox.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fw::adnet {

// Calls an event slot through a copy: the handler may reassign or clear the slot.
template <class Slot, class... A>
void raise(const Slot& slot, A&&... args) {
    if (auto copy = slot) copy(std::forward<A>(args)...);
}

class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    Network network() const { return network_; }
    const std::string& unit() const { return unit_; }

    // Ties the object's callbacks to `owner`: once it is removed they are dropped.
    void bind(Ref<Component> owner) { owner_ = owner; }
    Ref<Component> owner() const { return owner_; }
    bool disposed() const { return disposed_; }
    // Callbacks reach this object: not disposed, and its owner (when bound) still there.
    bool listening() const { return !disposed_ && (owner_.id() == SlotId{} || bool(owner_)); }

  protected:
    AdObject(Network network, std::string unit, Ref<Component> owner = {})
        : network_(network), unit_(std::move(unit)), owner_(owner), sandbox_(currentSandbox()) {}

    std::shared_ptr<Sandbox> sandbox() const { return sandbox_.lock(); }
    void setUnit(std::string unit) { unit_ = std::move(unit); }
    void markDisposed() { disposed_ = true; }

    // A step that runs `event` on this object (as Self) if it still listens when the step runs.
    template <class Self, class F>
    std::function<void()> guarded(F event) {
        std::weak_ptr<AdObject> weak = weak_from_this();
        return [weak, event = std::move(event)]() mutable {
            auto self = weak.lock();
            if (self && self->listening()) event(static_cast<Self&>(*self));
        };
    }
    // Starts a load that the sandbox answers after the unit's latency, unless a later load
    // overtook it: `loaded_` takes the outcome, then `onFill(self)` or `onNoFill(self, error)`.
    template <class Self, class OnFill, class OnNoFill>
    void answerLoad(OnFill onFill, OnNoFill onNoFill) {
        auto sb = sandbox();
        if (!sb) return;
        const unsigned gen = ++loadGeneration_;
        auto error = sb->loadError(network(), unit());
        deliver<Self>(sb->settings(network(), unit()).latency,
                      [gen, error, onFill, onNoFill](Self& self) {
                          AdObject& base = self;
                          if (base.loadGeneration_ != gen) return;
                          base.loaded_ = !error;
                          if (error)
                              onNoFill(self, *error);
                          else
                              onFill(self);
                      });
    }

    bool loaded_ = false;          // The last load filled and nothing used it up since.
    unsigned loadGeneration_ = 0;  // Counts loads, so only the newest one's answer counts.

    // Posts a guarded `event` `delaySeconds` of real time from now (in a later frame).
    template <class Self, class F>
    void deliver(double delaySeconds, F event) {
        if (auto sb = sandbox()) sb->post(delaySeconds, guarded<Self>(std::move(event)));
    }

  private:
    Network network_;
    std::string unit_;
    Ref<Component> owner_;
    std::weak_ptr<Sandbox> sandbox_;
    bool disposed_ = false;
};

}  // namespace fw::adnet
