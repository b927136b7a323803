// The GIF handler's loading at boot: ten GIF promotions downloaded and decoded (from the
// streaming assets, so the network's own time is out of the figures), and the same ten read
// back from the device cache on a later start. Each iteration is one whole load in a fresh
// world; the counters give the longest engine frame of the load (main-thread work: the loop,
// the cache reads' PNG decodes, the decode service's slices, storing the GIFs; the cache files
// are written on worker threads) and the mean frame, both in CPU time of the main thread, so
// that other work on a shared machine does not count.
//
// BM_LoadTenGifs/0: the sample promotions (240 x 160, nine frames with changed rectangles).
// BM_LoadTenGifs/1: 512 x 512 GIFs of 30 full frames, the largest a promotion is likely to be.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/kzvtool/content/promo_gif.h"
#include "apps/kzvtool/content/sample_site.h"
#include "houseads/gif/my_gif_handler.h"
#include "platform/core/class_state.h"
#include "platform/core/world.h"
#include "platform/image/gif_writer.h"
#include "startup/config/quorvane_ads.h"

namespace {

namespace fs = std::filesystem;

// CPU time of the calling thread: the main thread's own work, whatever else the machine runs.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::vector<std::uint8_t> largeGif(int seed) {
    fw::GifWriterImage image;
    image.width = 512;
    image.height = 512;
    for (int i = 0; i < 256; ++i)
        image.globalPalette.push_back(
            {std::uint8_t(i), std::uint8_t((i * 3 + seed) & 0xFF), std::uint8_t(255 - i), 255});
    for (int k = 0; k < 30; ++k) {
        fw::GifWriterFrame f;
        f.width = 512;
        f.height = 512;
        f.delay = 4;
        f.indices.resize(512 * 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                f.indices[std::size_t(y * 512 + x)] =
                    std::uint8_t((x / 16 + y / 16 + k * 3 + seed) & 0xFF);
        image.frames.push_back(std::move(f));
    }
    return fw::encodeGif(image);
}

struct Figures {
    double longestMs = 0, totalMs = 0;
    std::size_t frames = 0;
};

// Runs frames until every address is stored and the cache writes are done.
Figures load(const fs::path& dir, std::size_t count) {
    fw::WorldConfig config;
    config.dataDir = (dir / "data").string();
    config.streamingDir = (dir / "streaming").string();
    fw::World world(std::move(config));
    auto& handler = world.createObject("GifHandler").addComponent<MyGifHandler>();
    Figures f;
    for (int guard = 0; guard < 20000; ++guard) {
        const double start = threadMs();
        world.frame();
        const double ms = threadMs() - start;
        f.longestMs = std::max(f.longestMs, ms);
        f.totalMs += ms;
        ++f.frames;
        if (handler.Gifs.allGifs.size() >= count && !handler.IsLoadingAnyFromOuterSpace &&
            !handler.IsLoadingAnyFromPersistance)
            break;
    }
    handler.Gifs.writer.waitAll();  // Off the main thread: not part of any frame.
    fw::restoreClassState();
    return f;
}

void report(benchmark::State& state, const std::vector<Figures>& runs) {
    double longest = 0, total = 0, frames = 0;
    for (const Figures& f : runs) {
        longest = std::max(longest, f.longestMs);
        total += f.totalMs;
        frames += double(f.frames);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["mean_frame_ms"] = frames > 0 ? total / frames : 0;
    state.counters["frames"] = runs.empty() ? 0 : frames / double(runs.size());
}

void prepare(const fs::path& dir, bool large) {
    fs::remove_all(dir);
    fs::create_directories(dir / "streaming" / "gifs");
    fs::create_directories(dir / "data");
    KzvAdSdk::QuorvaneAds::arlistgif.clear();
    int i = 0;
    for (const kzv::Promotion& p : kzv::samplePromotions()) {
        const std::vector<std::uint8_t> bytes = large ? largeGif(i++) : kzv::promoGifFile(p);
        std::ofstream(dir / "streaming" / "gifs" / (p.package + ".gif"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        KzvAdSdk::QuorvaneAds::arlistgif.push_back("gifs/" + p.package + ".gif");
    }
}

void BM_LoadTenGifs(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "fw_bench_house_gifs";
    prepare(dir, state.range(0) == 1);
    std::vector<Figures> runs;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        state.ResumeTiming();
        runs.push_back(load(dir, 10));
    }
    report(state, runs);
    fs::remove_all(dir);
}

void BM_ReadTenCachedGifs(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "fw_bench_house_gifs_cached";
    prepare(dir, state.range(0) == 1);
    load(dir, 10);  // Fills the cache once.
    std::vector<Figures> runs;
    for (auto _ : state) runs.push_back(load(dir, 10));
    report(state, runs);
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_LoadTenGifs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadTenCachedGifs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
