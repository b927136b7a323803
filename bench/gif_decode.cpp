// GIF decoding: the kit's decoder (giflib rows and our compositor) against stb_image's GIF loader
// on the same bytes, for promotion-sized GIFs (240 x 160, 8 full frames, as the sample content
// writes; and the same as delta frames with a transparent index) and a 512 x 512, 30-frame GIF.
// BM_GifDecodeStb is stb's loader alone (one buffer of every frame); BM_GifDecodeStbToTextures
// adds the copy into one texture per frame that the kit delivers. BM_GifLongestStep runs the
// decoder in steps of the default budget and reports the longest single step (the most one engine
// frame spends on a decode). No fixture uses restore-to- previous: stb's handling of it reads
// outside its buffer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/image/gif.h"
#include "platform/image/gif_writer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace {

std::vector<fw::Rgba8> palette() {
    std::vector<fw::Rgba8> p;
    for (int i = 0; i < 256; ++i)
        p.push_back({uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) & 0xFF), 255});
    return p;
}

// Gradient bands, rolling hills and a moving block, like the sample promotions; `delta` writes
// frames after the first as the changed rectangle only, unchanged pixels transparent.
std::vector<uint8_t> makeGif(int width, int height, int frames, bool delta) {
    fw::GifWriterImage image;
    image.width = width;
    image.height = height;
    image.globalPalette = palette();
    std::vector<uint8_t> previous;
    for (int k = 0; k < frames; ++k) {
        std::vector<uint8_t> full(std::size_t(width) * std::size_t(height));
        const float phase = float(k) / float(frames) * 6.2831853f;
        for (int y = 0; y < height; ++y) {
            const int hill = int(height * 0.6f + std::sin(float(y) * 0.0f + phase) * 4.0f);
            for (int x = 0; x < width; ++x) {
                const int ground = hill + int(std::sin(float(x) * 0.05f + phase) * height * 0.06f);
                uint8_t v = uint8_t(y * 64 / height);
                if (y > ground) v = uint8_t(100 + (x / 8 + y / 8) % 20);
                const int bx =
                    int(float(width) * 0.1f + float(k) * float(width) * 0.6f / float(frames));
                if (x >= bx && x < bx + width / 5 && y >= height * 3 / 4 && y < height * 9 / 10)
                    v = uint8_t(200 + (x - bx) % 16);
                full[std::size_t(y) * std::size_t(width) + std::size_t(x)] = v;
            }
        }
        fw::GifWriterFrame f;
        f.delay = 8;
        f.disposal = fw::GifDisposal::Keep;
        if (!delta || k == 0) {
            f.width = width;
            f.height = height;
            f.indices = full;
        } else {
            int x0 = width, y0 = height, x1 = -1, y1 = -1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (full[std::size_t(y * width + x)] != previous[std::size_t(y * width + x)]) {
                        x0 = std::min(x0, x), y0 = std::min(y0, y);
                        x1 = std::max(x1, x), y1 = std::max(y1, y);
                    }
            if (x1 < 0) x0 = y0 = x1 = y1 = 0;
            f.left = x0;
            f.top = y0;
            f.width = x1 - x0 + 1;
            f.height = y1 - y0 + 1;
            f.transparentIndex = 255;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const std::size_t i = std::size_t(y * width + x);
                    f.indices.push_back(full[i] == previous[i] ? 255 : full[i]);
                }
        }
        previous = std::move(full);
        image.frames.push_back(std::move(f));
    }
    std::string error;
    std::vector<uint8_t> bytes = fw::encodeGif(image, &error);
    if (bytes.empty()) std::abort();
    return bytes;
}

const std::vector<uint8_t>& input(int which) {
    static const std::vector<uint8_t> sample = makeGif(240, 160, 8, false);
    static const std::vector<uint8_t> sampleDelta = makeGif(240, 160, 8, true);
    static const std::vector<uint8_t> large = makeGif(512, 512, 30, false);
    return which == 0 ? sample : which == 1 ? sampleDelta : large;
}

const char* kNames[] = {"sample_240x160x8", "sample_delta_240x160x8", "large_512x512x30"};

void BM_GifDecodeOurs(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = input(int(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    for (auto _ : state) {
        std::optional<fw::GifImage> image = fw::decodeGif(bytes);
        if (!image) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_GifDecodeOurs)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_GifDecodeStb(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = input(int(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    for (auto _ : state) {
        int* delays = nullptr;
        int w = 0, h = 0, frames = 0, comp = 0;
        stbi_uc* pixels = stbi_load_gif_from_memory(bytes.data(), int(bytes.size()), &delays, &w,
                                                    &h, &frames, &comp, 4);
        if (pixels == nullptr) state.SkipWithError("stb failed");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
        STBI_FREE(delays);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_GifDecodeStb)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// stb's loader followed by what a caller of it still has to do to get the same result as the
// kit: one texture per frame, copied out of stb's single buffer.
void BM_GifDecodeStbToTextures(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = input(int(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    for (auto _ : state) {
        int* delays = nullptr;
        int w = 0, h = 0, frames = 0, comp = 0;
        stbi_uc* pixels = stbi_load_gif_from_memory(bytes.data(), int(bytes.size()), &delays, &w,
                                                    &h, &frames, &comp, 4);
        if (pixels == nullptr) state.SkipWithError("stb failed");
        fw::GifImage image{w, h, 0, {}};
        const std::size_t frameBytes = std::size_t(w) * std::size_t(h) * 4;
        for (int k = 0; k < frames; ++k) {
            const stbi_uc* from = pixels + frameBytes * std::size_t(k);
            image.frames.push_back(
                {std::make_shared<fw::Texture>(w, h, fw::TextureFormat::RGBA8,
                                               std::vector<uint8_t>(from, from + frameBytes)),
                 float(delays[k]) / 1000.0f});
        }
        benchmark::DoNotOptimize(image);
        stbi_image_free(pixels);
        STBI_FREE(delays);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_GifDecodeStbToTextures)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One iteration is a whole decode in steps of the default budget. "longest_step_us" is the
// median over the decodes of each one's longest step; "longest_step_max_us" the longest of all,
// which also catches the times the process was preempted mid-step on a busy machine.
void BM_GifLongestStep(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = input(int(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    std::vector<double> longest;
    int64_t steps = 0;
    for (auto _ : state) {
        fw::GifDecoder decoder(bytes);
        double mostThisDecode = 0;
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            done = decoder.step(fw::kGifStepPixels);
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            mostThisDecode = std::max(mostThisDecode, took.count());
            ++steps;
        }
        longest.push_back(mostThisDecode);
        benchmark::DoNotOptimize(decoder.take());
    }
    std::sort(longest.begin(), longest.end());
    state.counters["longest_step_us"] = longest[longest.size() / 2];
    state.counters["longest_step_max_us"] = longest.back();
    state.counters["steps_per_decode"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_GifLongestStep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
