#pragma once
// A multicast event of bound member functions, the shape of the mediation controller's
// `crossbtn` and `videocomplete`: handlers take a sender and empty arguments.
//
// Subscribing and unsubscribing replace the handler list as a whole (read, combine,
// compare-and-swap, retry), and a raise walks the list it read when it began, so a handler
// that subscribes or unsubscribes while being called changes only the next raise.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fw {

// The empty arguments every ad event carries.
struct AdEventArgs {
    static const AdEventArgs Empty;
};
inline const AdEventArgs AdEventArgs::Empty{};

class AdEvent {
  public:
    using Call = std::function<void(const void* sender, const AdEventArgs& args)>;

    // Subscribes object.fn. A component is held by handle: once it is removed its handler is
    // skipped (and dropped at the next change of the list). Subscribing the same pair twice
    // makes it run twice, as a multicast delegate does.
    template <class C>
    void add(C& object, void (C::*fn)(const void*, const AdEventArgs&));
    // Unsubscribes the last subscription of exactly this object and function; nothing when none.
    template <class C>
    void remove(C& object, void (C::*fn)(const void*, const AdEventArgs&));

    // Subscribes a free handler under `key` (any address the caller owns, for removeKey).
    void addCall(const void* key, Call call);
    void removeKey(const void* key);  // Every free handler subscribed under `key`.

    // Calls every handler of the list as it is now, in subscription order.
    void raise(const void* sender = nullptr, const AdEventArgs& args = AdEventArgs::Empty) const;
    void clear();              // Drops every handler.
    std::size_t size() const;  // Handlers in the list (removed components included until dropped).

  private:
    struct Handler {
        SlotId owner;                    // The component, when the object is one; else empty.
        const void* object;              // Identity for matching; called only through `call`.
        std::type_index fnType;          // Type of the member pointer in `fn`.
        std::shared_ptr<const void> fn;  // The member pointer, for matching.
        bool (*sameFn)(const void*, const void*);
        Call call;
        bool live() const;
    };
    using List = std::vector<Handler>;

    template <class F>
    void change(F&& edit);  // Read, combine, compare-and-swap, retry.

    mutable std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
};

template <class F>
void AdEvent::change(F&& edit) {
    std::shared_ptr<const List> seen = list_.load();
    for (;;) {
        auto next = std::make_shared<List>();
        next->reserve(seen->size() + 1);
        for (const Handler& h : *seen)
            if (h.live()) next->push_back(h);
        edit(*next);
        if (list_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

template <class C>
void AdEvent::add(C& object, void (C::*fn)(const void*, const AdEventArgs&)) {
    using Fn = void (C::*)(const void*, const AdEventArgs&);
    Handler h{SlotId{},
              &object,
              std::type_index(typeid(Fn)),
              std::make_shared<const Fn>(fn),
              [](const void* a, const void* b) {
                  return *static_cast<const Fn*>(a) == *static_cast<const Fn*>(b);
              },
              {}};
    if constexpr (std::is_base_of_v<Component, C>) {
        Ref<C> ref(&object);
        h.owner = ref.id();
        h.call = [ref, fn](const void* sender, const AdEventArgs& args) {
            if (C* c = ref.get()) (c->*fn)(sender, args);
        };
    } else {
        C* target = &object;
        h.call = [target, fn](const void* sender, const AdEventArgs& args) {
            (target->*fn)(sender, args);
        };
    }
    change([&](List& l) { l.push_back(h); });
}

template <class C>
void AdEvent::remove(C& object, void (C::*fn)(const void*, const AdEventArgs&)) {
    using Fn = void (C::*)(const void*, const AdEventArgs&);
    const std::type_index type(typeid(Fn));
    change([&](List& l) {
        for (auto it = l.rbegin(); it != l.rend(); ++it) {
            if (it->object == &object && it->fnType == type && it->sameFn(it->fn.get(), &fn)) {
                l.erase(std::next(it).base());
                return;
            }
        }
    });
}

}  // namespace fw
