#pragma once
// The ad kit's uniform random source (loading words, promoted-game picks).

#include <cstddef>

// A uniformly drawn index in [0, count); 0 when count is 0.
std::size_t kzvRandomIndex(std::size_t count);
