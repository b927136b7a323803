/*
 * Holds the parts of the event that need no handler type. Edits go through change(), which
 * publishes a new list; raise and size only read the current one.
 */
#include "ads/mediation/ad_event.h"

#include <algorithm>

namespace fw {

bool AdEvent::Handler::live() const {
    // An empty owner means there is no component to check, so the handler counts as live until it
    // is removed.
    return owner == SlotId{} || resolveComponent(owner);
}

void AdEvent::addCall(const void* key, Call call) {
    Handler h{SlotId{},
              key,
              std::type_index(typeid(void)),
              nullptr,
              [](const void*, const void*) { return false; },
              std::move(call)};
    // Copied, not moved: the edit runs again on a fresh list whenever the compare-and-swap fails.
    change([&](List& l) { l.push_back(h); });
}

void AdEvent::removeKey(const void* key) {
    const std::type_index none(typeid(void));
    change([&](List& l) {
        std::erase_if(l, [&](const Handler& h) { return h.object == key && h.fnType == none; });
    });
}

void AdEvent::raise(const void* sender, const AdEventArgs& args) const {
    // The list read here stays whole while handlers change the event.
    const std::shared_ptr<const List> list = list_.load();
    // Liveness is tested just before each call, so a component removed by an earlier handler in
    // this raise is skipped.
    for (const Handler& h : *list)
        if (h.live()) h.call(sender, args);
}

void AdEvent::clear() {
    change([](List& l) { l.clear(); });
}

std::size_t AdEvent::size() const {
    return list_.load()->size();
}

}  // namespace fw
