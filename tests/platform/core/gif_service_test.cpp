// The world's GIF service: decodes advance in frame step 2 within the frame budget, and each
// callback runs in a frame after the one that queued it.

#include <gmock/gmock.h>

#include <optional>

#include "platform/image/gif_service.h"
#include "platform/image/gif_writer.h"
#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

// A GIF of `frames` full-screen frames, each one colour.
std::vector<uint8_t> solidGif(int width, int height, int frames) {
    // Frame k is filled with palette index k % 3, so frames 0, 1 and 2 are red, green and blue and
    // a single pixel is enough to tell which frame was decoded.
    GifWriterImage image;
    image.width = width;
    image.height = height;
    image.globalPalette = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int k = 0; k < frames; ++k) {
        GifWriterFrame f;
        f.width = width;
        f.height = height;
        f.indices.assign(std::size_t(width) * std::size_t(height), uint8_t(k % 3));
        image.frames.push_back(std::move(f));
    }
    std::string error;
    std::vector<uint8_t> bytes = encodeGif(image, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// What a callback received and when. A failed decode also calls back, with no image, so called is
// kept apart from image; frame stays -1 until then.
struct Delivery {
    bool called = false;
    std::optional<GifImage> image;
    std::int64_t frame = -1;
};

// The callback holds references to d and w, so both must outlive the decode. The tests keep them
// as locals and run frames until the delivery arrives.
GifService::Callback deliverTo(Delivery& d, World& w) {
    return [&d, &w](std::optional<GifImage> image) {
        d.called = true;
        d.image = std::move(image);
        d.frame = w.time().frameCount;
    };
}

// Takes the bytes by value because the coroutine uses them after its wait, when a caller's
// temporary would be gone. The reference parameters must stay alive until the routine has run and
// the callback has come.
Routine queueAfterAFrame(World& w, std::vector<uint8_t> bytes, Delivery& d,
                         std::int64_t& queuedIn) {
    co_await wait::frame();
    queuedIn = w.time().frameCount;
    w.gifs().decode(std::move(bytes), FilterMode::Point, WrapMode::Clamp, deliverTo(d, w));
}

TEST_F(CoreTest, GifCallbackNeverRunsInTheFrameThatQueued) {
    World& w = world();
    Probe& p = w.createObject("a").addComponent<Probe>();
    w.frame();

    Delivery between;  // Queued between frames: the next frame may deliver it.
    // Between frames the counter already reads the number the coming frame will have, so the
    // delivery is expected to carry this value.
    const std::int64_t next = w.time().frameCount;
    w.gifs().decode(solidGif(3, 2, 2), FilterMode::Point, WrapMode::Clamp, deliverTo(between, w));
    EXPECT_EQ(w.gifs().pending(), 1u);
    w.frame();
    EXPECT_TRUE(between.called);
    EXPECT_EQ(between.frame, next);

    Delivery during;  // Queued by a routine, after this frame's step 2.
    std::int64_t queuedIn = -1;
    p.startRoutine(queueAfterAFrame(w, solidGif(3, 2, 2), during, queuedIn));
    // The loop is bounded so that a delivery that fails to come ends in a failed assertion and not
    // in a hang.
    for (int i = 0; i < 4 && !during.called; ++i) w.frame();
    ASSERT_TRUE(during.called);
    EXPECT_GT(during.frame, queuedIn);
    ASSERT_TRUE(during.image);
    EXPECT_EQ(during.image->frames.size(), 2u);
    EXPECT_EQ(w.gifs().pending(), 0u);
}

TEST_F(CoreTest, LargeGifDecodesOverSeveralFrames) {
    World& w = world();
    w.frame();
    // About 1.6 million pixels of work (canvas, rows and copies) against 131,072 a frame.
    Delivery d;
    w.gifs().decode(solidGif(512, 512, 3), FilterMode::Point, WrapMode::Repeat, deliverTo(d, w));
    int frames = 0;
    while (!d.called && frames < 100) {
        w.frame();
        ++frames;
    }
    ASSERT_TRUE(d.called);
    // About 1.6 million over 131,072 is roughly 12 frames. The check asks for 6, which proves the
    // work was spread out without fixing the exact cost of a decode.
    EXPECT_GE(frames, 6);
    ASSERT_TRUE(d.image);
    EXPECT_EQ(d.image->width, 512);
    ASSERT_EQ(d.image->frames.size(), 3u);
    for (const GifFrame& f : d.image->frames) {
        EXPECT_EQ(f.texture->filterMode(), FilterMode::Point);
        EXPECT_EQ(f.texture->wrapMode(), WrapMode::Repeat);
    }
    // The third frame uses index 2 % 3 = 2, which is blue. Reading the far corner shows that the
    // decode reached the last pixel.
    EXPECT_EQ(d.image->frames[2].texture->getPixel32(511, 511), (Rgba8{0, 0, 255, 255}));

    // A larger budget takes fewer frames.
    w.gifs().setFramePixelBudget(std::size_t{1} << 24);
    Delivery fast;
    w.gifs().decode(solidGif(512, 512, 3), FilterMode::Bilinear, WrapMode::Clamp,
                    deliverTo(fast, w));
    w.frame();
    EXPECT_TRUE(fast.called);
}

TEST_F(CoreTest, GifDecodesRunOneAfterAnotherAndFailuresDeliverNothing) {
    World& w = world();
    w.frame();
    Delivery broken, good, chained;
    std::vector<uint8_t> truncated = solidGif(4, 4, 2);
    // Cutting the file in half makes the decode stop partway through its data, giving a request
    // that fails but must still call back.
    truncated.resize(truncated.size() / 2);
    w.gifs().decode(truncated, FilterMode::Point, WrapMode::Clamp,
                    [&](std::optional<GifImage> image) {
                        deliverTo(broken, w)(std::move(image));
                        // Queued from a callback: waits for a later frame.
                        w.gifs().decode(solidGif(1, 1, 1), FilterMode::Point, WrapMode::Clamp,
                                        deliverTo(chained, w));
                    });
    w.gifs().decode(solidGif(4, 4, 1), FilterMode::Point, WrapMode::Clamp, deliverTo(good, w));
    for (int i = 0; i < 10 && !chained.called; ++i) w.frame();
    ASSERT_TRUE(broken.called && good.called && chained.called);
    EXPECT_FALSE(broken.image);
    // Read after two later decodes have succeeded, so a success must not clear the last error.
    EXPECT_THAT(w.gifs().lastError(), ::testing::HasSubstr("data ends inside"));
    EXPECT_TRUE(good.image);
    EXPECT_TRUE(chained.image);
    EXPECT_LT(broken.frame, good.frame) << "one delivery per frame, oldest first";
    EXPECT_LT(good.frame, chained.frame);
}

TEST_F(CoreTest, GifCallbackOfAGoneRequesterFindsItsHandleEmpty) {
    World& w = world();
    GameObject& o = w.createObject("a");
    Ref<Probe> probe = &o.addComponent<Probe>();
    w.frame();
    // found starts out true, so a false at the end can come only from the callback having looked
    // at the handle.
    bool called = false, found = true;
    w.gifs().decode(solidGif(64, 64, 4), FilterMode::Point, WrapMode::Clamp,
                    [probe, &called, &found](std::optional<GifImage>) {
                        called = true;
                        found = bool(probe);
                    });
    // Lowered after the request is queued, so the new budget has to apply to a decode already
    // waiting. The four frames hold 16,384 pixels, far more than one frame may now handle.
    w.gifs().setFramePixelBudget(64);  // A few rows a frame: the decode outlasts its requester.
    w.destroy(o);
    w.frame();
    // The first frame removes the object at its end. If the callback had already run by then, the
    // test would not reach the case it is meant for.
    ASSERT_FALSE(called);
    for (int i = 0; i < 1000 && !called; ++i) w.frame();
    EXPECT_TRUE(called);
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace fw::test
