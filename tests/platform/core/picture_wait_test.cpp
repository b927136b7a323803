// A stepped world waits for its picture decodes before each frame, so a routine that asks for
// one has the texture in the next frame, however long the worker takes.

#include <gtest/gtest.h>

#include "platform/image/picture_decoder.h"
#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

Routine decodeInto(World& w, std::vector<std::uint8_t> bytes, Texture& out, std::int64_t& frame) {
    auto decode = w.pictures().decode(bytes);
    do co_await wait::frame();
    while (!decode->done());
    if (decode->moveInto(out)) frame = w.time().currentFrame();
}

TEST_F(CoreTest, ASteppedWorldHandsADecodedPictureToTheNextFrame) {
    World& w = world();
    Texture big(640, 480);
    const std::vector<std::uint8_t> png = big.encodePNG();
    auto& p = w.createObject("o").addComponent<Probe>();
    w.frame();
    for (int run = 0; run < 3; ++run) {
        Texture out;
        std::int64_t frame = -1;
        p.startRoutine(decodeInto(w, png, out, frame), "Decode");
        const std::int64_t next = w.time().currentFrame() + 1;
        w.frame();
        EXPECT_EQ(frame, next) << "run " << run;
        EXPECT_EQ(out.width(), 640);
        EXPECT_EQ(out.height(), 480);
    }
}

}  // namespace
}  // namespace fw::test
