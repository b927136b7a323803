/*
 * Builds the kits over one shared sink, which takes host_ because the parameter is already moved
 * from.
 */
#include "platform/analytics/kits.h"

#include <utility>

namespace fw::analytics {

Kits::Kits(Host host)
    : host_(std::move(host)),
      sink_(host_),
      completions_(sink_),
      firebase_(sink_, completions_),
      facebook_(sink_, completions_),
      flurry_(sink_) {}

}  // namespace fw::analytics
