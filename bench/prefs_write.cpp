// Durable preference writes: each setInt commits before it returns; the argument picks the sync
// mode (0: PrefsSync::Normal, the default; 1: PrefsSync::Full, an fsync per write). The store
// lives in a fresh folder under the temporary directory (TMPDIR), so the figures are those of
// that folder's file system.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"

namespace {

class TempStore {
  public:
    explicit TempStore(fw::PrefsSync sync = fw::PrefsSync::Normal) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fw-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        prefs = fw::Preferences::open((dir_ / "prefs.db").string(), log, sync);
    }
    ~TempStore() {
        prefs.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    fw::Log log;
    std::unique_ptr<fw::Preferences> prefs;

  private:
    std::filesystem::path dir_;
};

fw::PrefsSync syncOf(const benchmark::State& state) {
    return state.range(0) == 1 ? fw::PrefsSync::Full : fw::PrefsSync::Normal;
}

void BM_SetIntSameKey(benchmark::State& state) {
    TempStore store(syncOf(state));
    if (!store.prefs->durable()) state.SkipWithError("the store is not backed by a file");
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs->setInt("money", ++value));
}
BENCHMARK(BM_SetIntSameKey)->ArgName("full")->Arg(0)->Arg(1)->UseRealTime();

void BM_SetIntRotatingKeys(benchmark::State& state) {
    TempStore store(syncOf(state));
    if (!store.prefs->durable()) state.SkipWithError("the store is not backed by a file");
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i) keys.push_back("key" + std::to_string(i));
    std::size_t next = 0;
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.prefs->setInt(keys[next], ++value));
        next = (next + 1) % keys.size();
    }
}
BENCHMARK(BM_SetIntRotatingKeys)->ArgName("full")->Arg(0)->Arg(1)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    TempStore store;
    store.prefs->setInt("money", 5);
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs->getInt("money"));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
