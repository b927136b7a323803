// Per-frame callbacks of many live components, against a plain loop doing the same work.
//
//   build/release/bench/bench_update_components --benchmark_min_time=0.5
//
// Each reports the time per component. Goal: Update at most 20 ns per call and at most 1.5
// times the plain loop over the same components. PlainObjects shows the floor of tiny objects
// that carry no engine state at all.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/register.h"
#include "platform/core/world.h"

namespace fw::bench {

// The work every callback does: integrate a position from a speed.
class Mover : public Component {
  public:
    float position = 0;
    float speed = 1.5f;
    void onUpdate() override { position += speed * static_cast<float>(world().time().deltaTime); }
};

FW_REGISTER(Mover, "BenchMover") {
    r.field("position", &Mover::position);
    r.field("speed", &Mover::speed);
}

// The same work through a virtual call on separately allocated objects, with no engine.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void update(double dt) = 0;
};
struct PlainMover final : PlainBase {
    float position = 0;
    float speed = 1.5f;
    void update(double dt) override { position += speed * static_cast<float>(dt); }
};

void BM_Update(benchmark::State& state) {
    World world;
    const auto n = static_cast<int>(state.range(0));
    std::vector<Mover*> movers;
    for (int i = 0; i < n; ++i) movers.push_back(&world.createObject("m").addComponent<Mover>());
    world.frame();  // Starts every component.
    for (auto _ : state) {
        world.frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Update)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same components, called by a plain loop: what the engine adds on top of the calls.
void BM_PlainLoop(benchmark::State& state) {
    World world;
    const auto n = static_cast<int>(state.range(0));
    std::vector<Component*> movers;
    for (int i = 0; i < n; ++i) movers.push_back(&world.createObject("m").addComponent<Mover>());
    for (auto _ : state) {
        for (Component* m : movers) m->onUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Small standalone objects with no engine at all: the floor set by memory layout.
void BM_PlainObjects(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> movers;
    for (int i = 0; i < n; ++i) movers.push_back(std::make_unique<PlainMover>());
    double dt = 1.0 / 60;
    for (auto _ : state) {
        for (auto& m : movers) m->update(dt);
        benchmark::DoNotOptimize(movers.front().get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace fw::bench

BENCHMARK_MAIN();
