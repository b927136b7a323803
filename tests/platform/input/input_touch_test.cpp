/*
 * Checks the touch list and the virtual buttons that Input builds from queued events. Touches are
 * updated in sample(): one that begins shows as begun for a full frame, and one that ends stays
 * listed for a final frame before it disappears. Virtual buttons follow the same timing as keys
 * but have names of their own. The touch cases compare the whole list as text, so order, phase,
 * position and delta are checked together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"

namespace fw {
namespace {

// One line per touch, "id:phase@x,y+dx,dy", in list order.
std::string describe(const Input& in) {
    // Coordinates are cut to whole numbers, so cases should use whole values. The "+" is only a
    // separator: a delta of (20, -10) prints as "+20,-10".
    std::string out;
    for (const Touch& t : in.touches()) {
        if (!out.empty()) out += " ";
        out += std::to_string(t.id) + ":" + std::string(toString(t.phase)) + "@" +
               std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y)) + "+" +
               std::to_string(int(t.delta.x)) + "," + std::to_string(int(t.delta.y));
    }
    return out;
}

// The arguments of one queueTouch() call, kept as data so that a case can list them.
struct TouchEvent {
    int id;
    TouchPhase phase;
    Vec2 position;
};

TEST(InputTouches, PhasesProgressOverFrames) {
    using P = TouchPhase;
    struct Frame {
        std::vector<TouchEvent> events;
        std::string touches;
    };
    struct Case {
        std::string name;
        std::vector<Frame> frames;
    };
    // Moves within a frame merge: from (100, 100) through (110, 105) to (120, 90) is one move of
    // (20, -10). Phases do not merge: a move or end right after a begin waits for the next sample,
    // and so does a new begin after an end with the same id. The list follows the order of
    // beginning, not the ids, so 7 stays ahead of 3.
    const std::vector<Case> cases = {
        {"press, rest, drag, lift",
         {{{{1, P::Began, {100, 100}}}, "1:began@100,100+0,0"},
          {{}, "1:stationary@100,100+0,0"},
          {{{1, P::Moved, {110, 105}}, {1, P::Moved, {120, 90}}}, "1:moved@120,90+20,-10"},
          {{{1, P::Ended, {125, 90}}}, "1:ended@125,90+5,0"},
          {{}, ""}}},
        {"tap inside one frame",
         {{{{1, P::Began, {5, 5}}, {1, P::Ended, {5, 5}}}, "1:began@5,5+0,0"},
          {{}, "1:ended@5,5+0,0"},
          {{}, ""}}},
        {"a move right after the begin waits a frame",
         {{{{1, P::Began, {0, 0}}, {1, P::Moved, {3, 4}}}, "1:began@0,0+0,0"},
          {{}, "1:moved@3,4+3,4"},
          {{}, "1:stationary@3,4+0,0"}}},
        {"cancelled",
         {{{{2, P::Began, {1, 1}}}, "2:began@1,1+0,0"},
          {{{2, P::Canceled, {1, 1}}}, "2:canceled@1,1+0,0"},
          {{}, ""}}},
        {"an id begins again after it ended",
         {{{{1, P::Began, {1, 1}}}, "1:began@1,1+0,0"},
          {{{1, P::Ended, {1, 1}}, {1, P::Began, {50, 50}}}, "1:ended@1,1+0,0"},
          {{}, "1:began@50,50+0,0"}}},
        {"two fingers keep the order they began in",
         {{{{7, P::Began, {1, 1}}, {3, P::Began, {2, 2}}}, "7:began@1,1+0,0 3:began@2,2+0,0"},
          {{{7, P::Ended, {1, 1}}, {3, P::Moved, {4, 2}}}, "7:ended@1,1+0,0 3:moved@4,2+2,0"},
          {{}, "3:stationary@4,2+0,0"}}},
        {"events for unknown ids are dropped",
         {{{{9, P::Moved, {1, 1}}, {9, P::Ended, {1, 1}}}, ""}, {{}, ""}}},
        {"a move to the same place is no move",
         {{{{1, P::Began, {8, 8}}}, "1:began@8,8+0,0"},
          {{{1, P::Moved, {8, 8}}}, "1:stationary@8,8+0,0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Input per case, so a touch left down by one case cannot appear in the next.
        Input in;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            for (const TouchEvent& e : c.frames[f].events) in.queueTouch(e.id, e.phase, e.position);
            in.sample();
            EXPECT_EQ(describe(in), c.frames[f].touches) << "frame " << f;
            EXPECT_EQ(in.touchCount(), int(in.touches().size()));
        }
    }
}

TEST(InputTouches, LookUpById) {
    Input in;
    in.queueTouch(4, TouchPhase::Began, {10, 20});
    in.sample();
    // Stops the test when the touch is missing, because the next line dereferences the result.
    ASSERT_TRUE(in.touch(4));
    EXPECT_EQ(in.touch(4)->position, (Vec2{10, 20}));
    EXPECT_FALSE(in.touch(5));
}

TEST(InputVirtualButtons, PressesAreSeenFromTheNextSample) {
    Input in;
    // Despite its direct name, a virtual press waits for the next sample just as queued events do.
    in.pressVirtual("Mount");
    EXPECT_FALSE(in.getButton("Mount"));
    in.sample();
    EXPECT_TRUE(in.getButtonDown("Mount"));
    EXPECT_TRUE(in.getButton("Mount"));
    EXPECT_FALSE(in.getButton("mount")) << "button names are case-sensitive";
    EXPECT_FALSE(in.getKey("Mount")) << "virtual buttons are not keys";
    in.sample();
    EXPECT_FALSE(in.getButtonDown("Mount"));
    EXPECT_TRUE(in.getButton("Mount"));
    // The release waits in the same way, and the up edge then replaces the held state.
    in.releaseVirtual("Mount");
    in.sample();
    EXPECT_TRUE(in.getButtonUp("Mount"));
    EXPECT_FALSE(in.getButton("Mount"));
}

TEST(InputVirtualButtons, ATapInsideOneFrameIsNotLost) {
    Input in;
    in.queueVirtualButton("Mount", true);
    // The release cannot share a frame with its own press, so it moves to the second sample.
    // "Raise" comes after it in the queue but belongs to another button, so it is not delayed.
    in.queueVirtualButton("Mount", false);
    in.queueVirtualButton("Raise", true);
    in.sample();
    EXPECT_TRUE(in.getButtonDown("Mount"));
    EXPECT_TRUE(in.getButtonDown("Raise"));
    in.sample();
    EXPECT_TRUE(in.getButtonUp("Mount"));
    EXPECT_FALSE(in.getButtonDown("Mount"));
    EXPECT_TRUE(in.getButton("Raise"));
    // The delayed release is an edge as well and lasts for one frame only.
    in.sample();
    EXPECT_FALSE(in.getButtonUp("Mount"));
}

}  // namespace
}  // namespace fw
