#pragma once
// Component memory: components come from slabs by size class, so components made one after the
// other (a scene's tiles, a benchmark's movers) lie one after the other and the per-frame pass
// walks memory in order instead of chasing scattered heap blocks.

#include <cstddef>

namespace fw::component_memory {

void* allocate(std::size_t size);                  // 16-byte aligned; never null (throws).
void release(void* p, std::size_t size) noexcept;  // `size` as given to allocate.

}  // namespace fw::component_memory
