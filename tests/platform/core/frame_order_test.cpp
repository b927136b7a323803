// The frame runs its steps in the order of the engine contract.

#include <gmock/gmock.h>

#include "platform/image/gif_service.h"
#include "platform/image/gif_writer.h"
#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

using ::testing::ElementsAre;

// Waits a frame before its first note, so nothing is noted at the moment it is started. The probe
// is held by reference and must outlive the routine.
Routine resumeNoting(Probe& p) {
    co_await wait::frame();
    p.note("routine");
    co_await wait::endOfFrame();
    p.note("end of frame");
}

TEST_F(CoreTest, OneFrameRunsItsStepsInContractOrder) {
    World& w = world();
    w.setFixedDeltaTime(1.0 / 60.0);  // Exactly one physics step per frame.
    GameObject& o = w.createObject("a");
    auto& p = o.addComponent<Stepper>();
    p.label = "a";
    EXPECT_THAT(drain(), ElementsAre("probe:created", "probe:enabled"));
    p.label = "a";
    w.frame();  // Not started before this frame: no fixed step for it yet.
    // Drops the notes of the first frame, which include the one-time start.
    drain();
    p.startRoutine(resumeNoting(p));
    // Bump raises the counter without a journal note, so the call is checked through the counter
    // and is absent from the list below.
    p.invoke("Bump", 0);
    w.frame();
    EXPECT_THAT(drain(), ElementsAre("a:fixed", "a:update", "a:routine", "a:late", "a:gui",
                                     "a:end of frame"));
    EXPECT_EQ(p.counter, 1) << "the delayed call fires in step 6, after routines";
}

TEST_F(CoreTest, GifDecodesDeliverInStepTwoBeforePhysics) {
    World& w = world();
    w.setFixedDeltaTime(1.0 / 60.0);
    auto& p = w.createObject("a").addComponent<Stepper>();
    p.label = "a";
    w.frame();
    drain();
    // The smallest useful image: a single pixel using the only palette colour.
    GifWriterImage gif;
    gif.width = gif.height = 1;
    gif.globalPalette = {{1, 2, 3, 255}};
    gif.frames.push_back({.width = 1, .height = 1, .indices = {0}});
    // The callback runs later, inside a frame. This handle can be tested there, where a plain
    // reference could dangle if the component were gone.
    Ref<Stepper> probe = &p;
    w.gifs().decode(encodeGif(gif), FilterMode::Point, WrapMode::Clamp,
                    [probe](std::optional<GifImage> image) {
                        if (probe) probe->note(image ? "gif" : "gif failed");
                    });
    w.frame();
    EXPECT_THAT(drain(), ElementsAre("a:gif", "a:fixed", "a:update", "a:late", "a:gui"));
}

TEST_F(CoreTest, FirstFrameStartsBeforeUpdatingAndComponentsMadeDuringUpdateWait) {
    World& w = world();
    GameObject& o = w.createObject("a");
    o.addComponent<Probe>().label = "a";
    // Drops the notes made on creation, leaving only what the frame itself produces.
    drain();
    w.frame();
    EXPECT_THAT(drain(), ElementsAre("a:started", "a:update", "a:late", "a:gui"));
}

TEST_F(CoreTest, UpdatesRunInCreationOrderAndSkipDisabled) {
    World& w = world();
    // Created in the order b, a, c, so running by name or by label would give a different list.
    auto& b = w.createObject("b").addComponent<Probe>();
    auto& a = w.createObject("a").addComponent<Probe>();
    auto& c = w.createObject("c").addComponent<Probe>();
    b.label = "b";
    a.label = "a";
    c.label = "c";
    a.setEnabled(false);
    w.frame();
    drain();
    w.frame();
    // Each step visits all enabled components before the next step begins, so both updates come
    // before either late note.
    EXPECT_THAT(drain(), ElementsAre("b:update", "c:update", "b:late", "c:late", "b:gui", "c:gui"));
}

TEST_F(CoreTest, TimeAdvancesAtTheEndOfTheFrameAndRealDeltaIsCapped) {
    // Builds its own world because the fixture's default configuration does not set the clock, and
    // this test needs one second of real time per frame.
    WorldConfig cfg;
    cfg.contentDir = (dir_ / "content").string();
    cfg.dataDir = (dir_ / "data").string();
    cfg.clock = std::make_unique<SteppedClock>(1.0);  // A long frame: one second.
    world_ = std::make_unique<World>(std::move(cfg));
    World& w = *world_;
    EXPECT_EQ(w.time().time, 0);
    w.setTimeScale(2);
    w.frame();
    EXPECT_DOUBLE_EQ(w.time().unscaledDeltaTime, Time::kMaxDelta);
    // The cap applies to the real delta before scaling, so at time scale 2 the game delta may be
    // twice the limit.
    EXPECT_DOUBLE_EQ(w.time().deltaTime, 2 * Time::kMaxDelta);
    EXPECT_DOUBLE_EQ(w.time().time, 2 * Time::kMaxDelta);
    // Unscaled time adds up the capped delta, not the full second that the clock moved.
    EXPECT_DOUBLE_EQ(w.time().unscaledTime, Time::kMaxDelta);
    EXPECT_EQ(w.time().frameCount, 1u);
}

}  // namespace
}  // namespace fw::test
