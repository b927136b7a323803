#pragma once
// Code subscribers of a UI event. Calls go over a copy, so a listener may add or remove
// listeners (its own included) while the event is being delivered.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace fw {

template <class... A>
class Listeners {
  public:
    using Fn = std::function<void(A...)>;

    std::uint64_t add(Fn fn) {  // The id removes it again.
        entries_.emplace_back(++next_, std::move(fn));
        return next_;
    }
    void remove(std::uint64_t id) {
        std::erase_if(entries_, [id](const auto& e) { return e.first == id; });
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

    void fire(A... args) const {
        auto copy = entries_;
        for (const auto& e : copy) e.second(args...);
    }

  private:
    std::vector<std::pair<std::uint64_t, Fn>> entries_;
    std::uint64_t next_ = 0;
};

}  // namespace fw
