// Asynchronous loads built over several frames: slices of work, progress, held activation, the
// frame of activation, requests held behind a building load, failures and dropped loads.

#include <gmock/gmock.h>

#include "platform/core/stepped_task.h"
#include "platform/core/strict_json.h"
#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

// A scene of `tiles` probes under one root, each with a label, a counter and a reference.
std::string probeField(int tiles) {
    // For 400 tiles this gives 402 objects: Field, Anchor and Tile_0 to Tile_399. Probes number
    // 401, as the root has one and Anchor has none, and there are 400 Quiet components. The tests
    // below rely on these counts.
    return R"({"objects": [{"name": "Field", "components": [{"type": "Probe",
        "fields": {"label": "field"}}], "children": [
      {"name": "Anchor"},
      {"grid": {"rows": )" +
           std::to_string(tiles) + R"(, "columns": 1, "name": "Tile_{row}"},
       "object": {"active": true, "components": [{"type": "Quiet", "fields": {"value": 7}},
         {"type": "Probe", "fields": {"label": "tile", "counter": 3,
                                      "other": {"ref": "Field/Anchor"}}}]}}]}]})";
}

// Small fits into one slice of work, Field needs many slices once the step is lowered to 4096
// units, and Broken has a valid object ahead of the one that fails.
class SpreadLoadTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        buildList({"Small", "Field", "Broken"});
        write("Small.json", R"({"objects": [{"name": "Small", "components": [{"type": "Probe",
            "fields": {"label": "small"}}]}]})");
        write("Field.json", probeField(400));
        write("Broken.json", R"({"objects": [{"name": "ok"}, {"name": "bad",
            "components": [{"type": "Probe", "fields": {"nope": 1}}]}]})");
    }
    // Frames until the operation is done, at most `limit`; the count of frames run.
    int framesUntilDone(const std::shared_ptr<AsyncOperation>& op, int limit = 1000) {
        // Gives 0 for an operation that is already done. A held load never gets done, so for it
        // the limit ends the loop and is also the result; callers then check isDone themselves.
        int n = 0;
        while (!op->isDone && n < limit) {
            world().frame();
            ++n;
        }
        return n;
    }
};

TEST_F(SpreadLoadTest, ABigSceneBuildsOverSeveralFramesWithRisingProgressAndNoCallbacks) {
    World& w = world();
    w.frame();
    w.setSceneLoadStepWork(4096);
    std::size_t before = w.objectCount();
    auto op = w.loadSceneAsync("Field");
    // Clears what was journaled earlier, so that any entry seen in the loop was made by the
    // building load.
    drain();
    std::vector<float> progress;
    while (!op->isDone && progress.size() < 1000) {
        w.frame();
        progress.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_EQ(w.find("Field"), nullptr) << "nothing is in a scene before activation";
            EXPECT_THAT(drain(), ::testing::IsEmpty()) << "no callbacks while building";
            EXPECT_LE(op->progress, 0.9f);
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_GT(progress.size(), 5u) << "400 tiles do not fit one slice of 4096 units";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "progress never goes back";
    // A value that stayed the same until the end would count as sorted as well; this check
    // requires movement by the halfway point.
    EXPECT_GT(progress[progress.size() / 2], progress.front()) << "progress follows the work";
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
    EXPECT_EQ(w.activeScene()->name(), "Field");
    EXPECT_EQ(w.objectCount(), before + 402);
    auto j = drain();
    // The count is 400 and not 401 because the root's probe is labelled "field".
    EXPECT_EQ(std::count(j.begin(), j.end(), "tile:created"), 400);
    EXPECT_EQ(std::count(j.begin(), j.end(), "tile:enabled"), 400);
}

TEST_F(SpreadLoadTest, ASpreadLoadBuildsWhatASynchronousLoadBuilds) {
    World& w = world();
    w.loadScene("Field");
    w.frame();
    // Describes each probe as text, for example "Field/Tile_0 tile 3 Field/Anchor", or "Field
    // field 0 -" for the root, which has no reference. Text is needed because the second load
    // replaces the objects of the first before the two are compared.
    auto shape = [&w] {
        std::vector<std::string> out;
        for (Component* c : w.componentsOfType(Registry::get().of<Probe>())) {
            auto* p = static_cast<Probe*>(c);
            out.push_back(p->gameObject().path() + " " + p->label + " " +
                          std::to_string(p->counter) + " " +
                          (p->other.get() ? p->other.get()->path() : "-"));
        }
        return out;
    };
    auto synchronous = shape();
    w.setSceneLoadStepWork(2048);
    auto op = w.loadSceneAsync("Field");
    // Makes sure the load really was spread; otherwise two one-slice builds would be compared.
    EXPECT_GT(framesUntilDone(op), 3);
    EXPECT_EQ(shape(), synchronous);
    // Two empty lists would be equal too, so the count is checked: 400 tiles and the root.
    EXPECT_EQ(shape().size(), 401u);
}

// Timing in frames after the request (made between frames 0 and 1): a load built in one slice
// activates in the first frame, as before; one of several slices in the frame after its last.
TEST_F(SpreadLoadTest, ActivationFrameFollowsTheSlices) {
    struct Case {
        const char* scene;
        std::size_t work;
        bool oneFrame;
    };
    // The same Field is used with 1 << 20 = 1048576 units, which hold all of it, and with 4096,
    // which do not. The timing therefore depends on the number of slices and not on the scene.
    for (Case c : {Case{"Small", kSceneLoadStepWork, true}, Case{"Field", 1 << 20, true},
                   Case{"Field", 4096, false}}) {
        SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.work));
        // Each case gets a new world, so neither the scene nor the step work of the case before
        // carries over.
        world_.reset();
        World& w = world();
        w.setSceneLoadStepWork(c.work);
        w.frame();
        auto op = w.loadSceneAsync(c.scene);
        int slices = 0;
        // Progress reaches 0.9 when the last slice is built, so this counts building frames. In
        // the one-slice case the activation falls into the same frame and the count is 1.
        while (op->progress < 0.9f && slices < 1000) {
            w.frame();
            ++slices;
        }
        if (c.oneFrame) {
            EXPECT_EQ(slices, 1);
            EXPECT_TRUE(op->isDone) << "built in one slice: active in that frame";
            continue;
        }
        EXPECT_GT(slices, 1);
        EXPECT_FALSE(op->isDone) << "the activation gets a frame of its own";
        EXPECT_EQ(w.find("Field"), nullptr);
        // One frame after the last slice is all the activation may take.
        w.frame();
        EXPECT_TRUE(op->isDone);
        EXPECT_NE(w.find("Field"), nullptr);
    }
}

// The scene a spread load replaces goes at activation (callbacks, handles, the object count),
// but its memory is released over the following frames, never in the activation frame; a
// synchronous load frees the scene it replaces at once.
TEST_F(SpreadLoadTest, TheReplacedScenesMemoryIsReleasedOverTheFollowingFrames) {
    World& w = world();
    w.setSceneLoadStepWork(4096);
    w.loadScene("Field");
    w.frame();
    ASSERT_NE(w.find("Field/Tile_0"), nullptr);
    const ObjectRef tile = w.find("Field/Tile_0")->ref();
    const std::size_t objects = w.objectCount();
    // The counter is static and shared by the whole test program, so it is set to zero before each
    // measurement.
    Quiet::released() = 0;
    drain();
    auto op = w.loadSceneAsync("Field");
    framesUntilDone(op);
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(tile.get(), nullptr) << "the old tile's handle is dead at once";
    // The scene is replaced by itself, so 402 objects leave and 402 arrive. Old objects still
    // waiting for their memory to be released must not be counted.
    EXPECT_EQ(w.objectCount(), objects) << "the old scene left the count in the activation frame";
    EXPECT_THAT(drain(), ::testing::Contains("tile:destroyed"));
    EXPECT_EQ(Quiet::released(), 0) << "nothing is freed in the activation frame";
    int frames = 0;
    while (Quiet::released() < 400 && frames < 100) {
        w.frame();
        ++frames;
    }
    EXPECT_EQ(Quiet::released(), 400);
    EXPECT_GT(frames, 1) << "spread over several frames";
    // The division rounds down, so a remainder takes another frame; the 2 covers that and one
    // frame to spare.
    EXPECT_LE(frames, static_cast<int>(objects / kReleasedPerFrame) + 2);

    Quiet::released() = 0;
    // Replaces the second Field. The first was fully released above, so exactly 400 more can be
    // freed here.
    w.loadScene("Small");
    w.frame();
    EXPECT_EQ(Quiet::released(), 400) << "a synchronous load frees what it replaces at once";
}

TEST_F(SpreadLoadTest, HeldActivationWaitsBuiltAtNinetyPercentThenActivatesInTheNextFrame) {
    World& w = world();
    w.setSceneLoadStepWork(4096);
    auto op = w.loadSceneAsync("Field");
    op->allowSceneActivation = false;
    // Runs all 200 frames, as the held operation cannot finish; that is ample for building Field.
    framesUntilDone(op, 200);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f) << "built, held";
    EXPECT_EQ(w.find("Field"), nullptr);
    op->allowSceneActivation = true;
    w.frame();
    EXPECT_TRUE(op->isDone);
    // The last tile of the grid, so the whole scene is there and not just its first part.
    EXPECT_NE(w.find("Field/Tile_399"), nullptr);
}

// Small is a single load, so once its turn comes it replaces the Field that has just been
// activated. That is why Field is already gone when the loop returns, although its operation is
// done.
TEST_F(SpreadLoadTest, RequestsAfterABuildingLoadWaitForIt) {
    World& w = world();
    w.setSceneLoadStepWork(4096);
    w.frame();
    auto field = w.loadSceneAsync("Field");
    w.frame();
    w.loadScene("Small");
    w.frame();
    EXPECT_FALSE(field->isDone);
    EXPECT_EQ(w.find("Small"), nullptr) << "the later request waits behind the building load";
    framesUntilDone(field);
    EXPECT_EQ(w.activeScene()->name(), "Small")
        << "then runs in the frame the load ahead of it is done, as the queue drains";
    EXPECT_EQ(w.sceneByName("Field"), nullptr);
}

// Loads queued together share the frame's work: small ones still finish together, but nothing
// more is built in the frame in which a load of several slices activates.
TEST_F(SpreadLoadTest, QueuedLoadsShareTheFramesWork) {
    World& w = world();
    w.frame();
    auto one = w.loadSceneAsync("Small");
    // A failing load is used on purpose: it too has to finish in the shared frame and must not
    // hold up the queue.
    auto two = w.loadSceneAsync("Broken");
    w.frame();
    EXPECT_TRUE(one->isDone);
    EXPECT_TRUE(two->isDone) << "two small files fit one frame's work";

    w.setSceneLoadStepWork(4096);
    auto field = w.loadSceneAsync("Field");
    // Additive, so that Small joins Field instead of replacing it.
    auto small = w.loadSceneAsync("Small", LoadMode::Additive);
    framesUntilDone(field);
    EXPECT_EQ(w.activeScene()->name(), "Field");
    EXPECT_FALSE(small->isDone) << "the frame of a big activation builds nothing more";
    w.frame();
    EXPECT_TRUE(small->isDone);
    EXPECT_NE(w.sceneByName("Small"), nullptr);
}

TEST_F(SpreadLoadTest, ABrokenFileFailsWhileBuildingAndLeavesNothingBehind) {
    World& w = world();
    w.loadScene("Small");
    w.frame();
    std::size_t before = w.objectCount();
    auto op = w.loadSceneAsync("Broken");
    // Held, so the operation can only become done through the failure.
    op->allowSceneActivation = false;
    framesUntilDone(op, 10);
    EXPECT_TRUE(op->isDone) << "a failure is reported as soon as it is known, held or not";
    EXPECT_THAT(op->error, ::testing::HasSubstr("unknown field"));
    EXPECT_EQ(w.objectCount(), before);
    EXPECT_EQ(w.activeScene()->name(), "Small");
    EXPECT_EQ(w.log().lines().back().text, op->error);
}

// A world that goes with a load half built or built and held frees it without callbacks.
TEST_F(SpreadLoadTest, AWorldEndingDuringALoadFreesItsObjects) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "built and held" : "half built");
        world_.reset();
        World& w = world();
        // With 4096 units Field needs more than five frames, so three leave it half built. The
        // other round uses the default step and holds the activation, which keeps the operation
        // from being done.
        w.setSceneLoadStepWork(held ? kSceneLoadStepWork : 4096);
        auto op = w.loadSceneAsync("Field");
        op->allowSceneActivation = !held;
        w.runFrames(3);
        EXPECT_FALSE(op->isDone);
        EXPECT_GT(w.objectCount(), 10u) << "objects are being built";
        drain();
        // The operation is still held by op here, so it outlives the world that made it.
        world_.reset();
        EXPECT_THAT(drain(), ::testing::IsEmpty());
    }
}

// Each turn notes a number and then spends one unit, so a slice of n units ends inside the n-th
// spend: resume(3) leaves 0, 1 and 2 in the list and resume(4) adds 3 to 6. The result of resume
// tells whether the body has finished, and stays true afterwards.
TEST(SteppedTaskTest, TheBodyRunsOnlyInsideResumeSliceBySlice) {
    std::vector<int> seen;
    SteppedTask task([&seen](SteppedTask& t) {
        for (int i = 0; i < 10; ++i) {
            seen.push_back(i);
            t.spend(1);
        }
    });
    EXPECT_TRUE(seen.empty()) << "nothing runs before the first resume";
    EXPECT_FALSE(task.resume(3));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(task.resume(4));
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_TRUE(task.resume(100));
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_TRUE(task.finished());
    EXPECT_TRUE(task.resume(1));
}

// With one slice the body stops inside spend(5), as 5 units exceed the 2 granted. Dropping the
// task must then run the destructors on the body's stack without running the code after spend.
TEST(SteppedTaskTest, DroppingAnUnfinishedTaskUnwindsItsBody) {
    struct Guard {
        bool& gone;
        ~Guard() { gone = true; }
    };
    for (int slices : {0, 1}) {
        // Declared outside the inner block because the body writes to them by reference while the
        // task is being destroyed.
        bool unwound = false, ranOn = false;
        {
            SteppedTask task([&](SteppedTask& t) {
                Guard g{unwound};
                t.spend(5);
                ranOn = true;
            });
            if (slices) {
                EXPECT_FALSE(task.resume(2));
            }
        }
        EXPECT_EQ(unwound, slices == 1) << "a body never started is never run";
        EXPECT_FALSE(ranOn);
    }
}

// Compares the parse that reports its progress with the plain one on an object, a bare string, an
// empty array and a long text. 18446744073709551615 is the largest unsigned 64-bit value and would
// lose digits if read as a double.
TEST(StrictJsonTest, ThePacedParseReadsTheSameDocumentAndReportsItsText) {
    std::string big = "[";
    for (int i = 0; i < 500; ++i) big += (i ? ",\n " : "") + std::string(R"({"a": [1, -2, 3.5]})");
    big += "]";
    for (const std::string& text :
         {std::string(R"({"k": "v", "n": null, "b": [true, false], "u": 18446744073709551615})"),
          std::string(R"("just a string")"), std::string("[]"), big}) {
        SCOPED_TRACE(text.substr(0, 40));
        std::size_t reported = 0, calls = 0;
        auto paced = parseStrictJson(text, [&](std::size_t bytes) {
            reported += bytes;
            ++calls;
        });
        EXPECT_EQ(paced, parseStrictJson(text));
        // Compares the written text as well, so a changed order of keys would show.
        EXPECT_EQ(paced.dump(), nlohmann::ordered_json::parse(text).dump()) << "keys keep order";
        // The reported bytes may fall short of the text but must not exceed it, or progress worked
        // out from them could pass the end.
        EXPECT_LE(reported, text.size());
        if (text.size() > 1000) {
            EXPECT_GT(calls, 10u) << "a long text reports as it goes";
        }
    }
}

TEST(StrictJsonTest, BothParsesRefuseDuplicateKeysAndBrokenText) {
    auto paced = [](const std::string& t) { return parseStrictJson(t, [](std::size_t) {}); };
    // The unary plus turns lambdas without captures into plain function pointers, giving both the
    // one type that the list needs.
    for (auto parse : {+[](const std::string& t) { return parseStrictJson(t); }, +paced}) {
        // The repeated key is in a nested object, so checking the outermost object alone would not
        // be enough.
        EXPECT_THROW(parse(R"({"a": 1, "b": {"c": 1, "c": 2}})"), DuplicateJsonKey);
        EXPECT_NO_THROW(parse(R"({"a": {"c": 1}, "b": {"c": 2}})")) << "same key, other objects";
        // A trailing comma and text after the end of the document are refused as ordinary parse
        // errors.
        EXPECT_THROW(parse(R"({"a": 1,})"), nlohmann::ordered_json::parse_error);
        EXPECT_THROW(parse(R"([1, 2] 3)"), nlohmann::ordered_json::parse_error);
    }
}

}  // namespace
}  // namespace fw::test
