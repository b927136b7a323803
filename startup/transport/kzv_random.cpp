/*
 * Draws indices from one engine, seeded on first use.
 */
#include "startup/transport/kzv_random.h"

#include <random>

std::size_t kzvRandomIndex(std::size_t count) {
    // Without this, count - 1 would wrap round to the largest size_t.
    if (count == 0) return 0;
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine);
}
