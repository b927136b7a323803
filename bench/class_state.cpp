// The class-wide state restore that every test fixture runs when it starts and ends, and every
// harness run when it begins: the reset hooks and the copy back of every registered value of
// the whole game.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "platform/core/class_state.h"
#include "platform/core/registry.h"

namespace {

void BM_RestoreClassState(benchmark::State& state) {
    fw::snapshotClassState();
    std::size_t entries = 0;
    for (const fw::TypeInfo* type : fw::Registry::get().all())
        entries += type->statics.size() + type->classState.size();
    for (auto _ : state) fw::restoreClassState();
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_RestoreClassState)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
