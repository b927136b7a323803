#include "platform/core/component_memory.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace fw::component_memory {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kSlabAlign = 64;  // A cache line: small components never straddle two.
constexpr std::size_t kLargest = 512;   // Bigger components use the general heap.
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;  // Next unused block of the newest slab.
    char* end = nullptr;
};

// Slabs live until the process ends: components are few enough kinds that the memory of a
// scene is reused by the next one through the free lists.
struct Pools {
    std::mutex mutex;
    std::array<SizeClass, kClasses> classes;
    std::vector<std::unique_ptr<std::byte[]>> slabs;
};

Pools& pools() {
    static Pools* p = new Pools();  // Never destroyed: components may outlive static teardown.
    return *p;
}

std::size_t classOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new (size, std::align_val_t{kGrain});
    Pools& p = pools();
    std::lock_guard lock(p.mutex);
    SizeClass& c = p.classes[classOf(size)];
    if (c.free) {
        FreeBlock* b = c.free;
        c.free = b->next;
        return b;
    }
    std::size_t block = (classOf(size) + 1) * kGrain;
    // The null test first: arithmetic on the null cursor of an unused class is undefined.
    if (!c.cursor || block > static_cast<std::size_t>(c.end - c.cursor)) {
        p.slabs.push_back(std::make_unique<std::byte[]>(kSlabBytes + kSlabAlign));
        auto addr = reinterpret_cast<std::uintptr_t>(p.slabs.back().get());
        c.cursor = reinterpret_cast<char*>((addr + kSlabAlign - 1) & ~(kSlabAlign - 1));
        c.end = c.cursor + kSlabBytes;
    }
    void* out = c.cursor;
    c.cursor += block;
    return out;
}

void release(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete (ptr, std::align_val_t{kGrain});
        return;
    }
    Pools& p = pools();
    std::lock_guard lock(p.mutex);
    SizeClass& c = p.classes[classOf(size)];
    auto* b = static_cast<FreeBlock*>(ptr);
    b->next = c.free;
    c.free = b;
}

}  // namespace fw::component_memory
