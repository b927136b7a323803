// The body's stack is switched to with the C library's contexts (getcontext, makecontext,
// swapcontext): no library in the project's list offers stackful coroutines, and a thread
// handed the work in turns would wait on the scheduler at every slice. Under AddressSanitizer
// each switch is announced, so it knows which stack is in use (its one warning that these
// functions are not fully supported is printed all the same).

#include "platform/core/stepped_task.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define FW_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FW_FIBER_ASAN 1
#endif
#endif
#ifdef FW_FIBER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace fw {

namespace {
// Deep enough for the builder's nesting limits with room to spare (sanitizers make frames
// larger); only the pages used are ever touched. The lowest page is a guard.
constexpr std::size_t kStackBytes = std::size_t{8} << 20;
}  // namespace

struct SteppedTask::Fiber {
    ucontext_t body{};
    ucontext_t caller{};
    void* stack = nullptr;
    std::size_t stackBytes = 0;
    // What the sanitizer needs to follow the switches.
    void* fakeStack = nullptr;
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;
};

SteppedTask::SteppedTask(std::function<void(SteppedTask&)> body) : body_(std::move(body)) {}

SteppedTask::~SteppedTask() {
    if (!fiber_) return;
    if (!finished_) {
        // The body wakes in `spend`, throws Cancelled and unwinds to its end.
        cancel_ = true;
        switchToBody();
    }
    munmap(fiber_->stack, fiber_->stackBytes);
    delete fiber_;
}

void SteppedTask::entry(unsigned high, unsigned low) {
    auto* self = reinterpret_cast<SteppedTask*>((std::uintptr_t{high} << 32) | std::uintptr_t{low});
#ifdef FW_FIBER_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &self->fiber_->callerBottom,
                                    &self->fiber_->callerSize);
#endif
    try {
        if (!self->cancel_) self->body_(*self);
    } catch (...) {
        // Cancelled, or what the body let out: either way the body is over.
    }
    self->finished_ = true;
#ifdef FW_FIBER_ASAN
    __sanitizer_start_switch_fiber(nullptr, self->fiber_->callerBottom, self->fiber_->callerSize);
#endif
    setcontext(&self->fiber_->caller);  // Never comes back: a finished body is not resumed.
    std::abort();
}

bool SteppedTask::resume(std::size_t work) {
    if (finished_) return true;
    left_ = work == 0 ? 1 : work;
    if (!fiber_) {
        auto* f = new Fiber;
        f->stackBytes = kStackBytes;
        f->stack = mmap(nullptr, f->stackBytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (f->stack == MAP_FAILED) {
            std::perror("fieldwork: no stack for a stepped task");
            std::abort();
        }
        mprotect(f->stack, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE);
        getcontext(&f->body);
        f->body.uc_stack.ss_sp = f->stack;
        f->body.uc_stack.ss_size = f->stackBytes;
        f->body.uc_link = nullptr;
        auto bits = reinterpret_cast<std::uintptr_t>(this);
        makecontext(&f->body, reinterpret_cast<void (*)()>(&SteppedTask::entry), 2,
                    static_cast<unsigned>(bits >> 32), static_cast<unsigned>(bits & 0xffffffffu));
        fiber_ = f;
    }
    switchToBody();
    return finished_;
}

void SteppedTask::spend(std::size_t work) {
    if (work < left_) {
        left_ -= work;
        return;
    }
    switchToCaller();
    if (cancel_) throw Cancelled{};
}

void SteppedTask::switchToBody() {
#ifdef FW_FIBER_ASAN
    void* saved = nullptr;
    __sanitizer_start_switch_fiber(&saved, fiber_->stack, fiber_->stackBytes);
#endif
    swapcontext(&fiber_->caller, &fiber_->body);
#ifdef FW_FIBER_ASAN
    __sanitizer_finish_switch_fiber(saved, nullptr, nullptr);
#endif
}

void SteppedTask::switchToCaller() {
#ifdef FW_FIBER_ASAN
    __sanitizer_start_switch_fiber(&fiber_->fakeStack, fiber_->callerBottom, fiber_->callerSize);
#endif
    swapcontext(&fiber_->body, &fiber_->caller);
#ifdef FW_FIBER_ASAN
    __sanitizer_finish_switch_fiber(fiber_->fakeStack, &fiber_->callerBottom, &fiber_->callerSize);
#endif
}

}  // namespace fw
