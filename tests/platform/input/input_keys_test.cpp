/*
 * Checks how queued key, pointer and scroll events become per-frame state. Events wait in the
 * queue until sample(), which lets a key or button change at most once per frame and leaves the
 * rest for later samples. That keeps a quick tap visible as a press in one frame and a release in
 * the next. Keys wait independently of each other, whereas pointer moves and buttons keep their
 * common order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"

namespace fw {
namespace {

// Events are "+name" (down) and "-name" (up); state is held, down, up as "hdu" with "." for
// false.
std::string keyState(const Input& in, const std::string& name) {
    // The first piece is made a std::string because two string literals cannot be joined with +.
    return std::string(in.getKey(name) ? "h" : ".") + (in.getKeyDown(name) ? "d" : ".") +
           (in.getKeyUp(name) ? "u" : ".");
}

void queue(Input& in, const std::vector<std::string>& events) {
    // Whatever does not start with "+" counts as a release. An event needs at least its sign,
    // since substr(1) throws on an empty string.
    for (const std::string& e : events) in.queueKey(e.substr(1), e[0] == '+');
}

// One step of a case: the events queued before the sample, and the state of "space" expected after
// it.
struct Frame {
    std::vector<std::string> events;
    std::string space;
};

TEST(InputKeys, EdgesOverFrames) {
    struct Case {
        std::string name;
        std::vector<Frame> frames;
    };
    // With one change per frame, the double tap's four events need four samples: "hd.", "..u",
    // "hd.", "..u". A down for a held key and an up for a released one are used up without an
    // edge.
    const std::vector<Case> cases = {
        {"press, hold, release",
         {{{"+space"}, "hd."}, {{}, "h.."}, {{"-space"}, "..u"}, {{}, "..."}}},
        {"tap inside one frame", {{{"+space", "-space"}, "hd."}, {{}, "..u"}, {{}, "..."}}},
        {"double tap inside one frame",
         {{{"+space", "-space", "+space", "-space"}, "hd."},
          {{}, "..u"},
          {{}, "hd."},
          {{}, "..u"},
          {{}, "..."}}},
        {"release and press again inside one frame",
         {{{"+space"}, "hd."}, {{"-space", "+space"}, "..u"}, {{}, "hd."}, {{}, "h.."}}},
        {"repeated down while held", {{{"+space"}, "hd."}, {{"+space"}, "h.."}}},
        {"up without down", {{{"-space"}, "..."}, {{}, "..."}}},
        {"names are case-insensitive", {{{"+Space"}, "hd."}, {{"-SPACE"}, "..u"}}},
        {"other keys do not touch it", {{{"+m", "-m", "+tab"}, "..."}, {{}, "..."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            const std::string before = keyState(in, "space");
            queue(in, c.frames[f].events);
            EXPECT_EQ(keyState(in, "space"), before) << "queued events wait for the sample";
            in.sample();
            EXPECT_EQ(keyState(in, "space"), c.frames[f].space) << "frame " << f;
        }
    }
}

TEST(InputKeys, ATapWaitingOnOneKeyDoesNotHoldBackOthers) {
    Input in;
    // "+escape" stands behind two releases that must wait, yet it arrives in the first sample
    // because the waiting is per key.
    queue(in, {"+a", "-a", "+b", "-b", "+escape"});
    in.sample();
    EXPECT_EQ(keyState(in, "a"), "hd.");
    EXPECT_EQ(keyState(in, "b"), "hd.");
    EXPECT_EQ(keyState(in, "escape"), "hd.");
    EXPECT_TRUE(in.anyKeyDown());
    in.sample();
    EXPECT_EQ(keyState(in, "a"), "..u");
    EXPECT_EQ(keyState(in, "b"), "..u");
    EXPECT_EQ(keyState(in, "escape"), "h..");
    EXPECT_TRUE(in.anyKey());
    // Escape is still held, but its press belongs to the frame before, so anyKey() is true and
    // anyKeyDown() is not.
    EXPECT_FALSE(in.anyKeyDown());
}

TEST(InputPointer, ClickAndDragKeepTheirOrder) {
    Input in;
    in.queuePointer({10, 10});
    in.queuePointerButton(0, true);
    in.queuePointerButton(0, false);
    in.queuePointer({50, 60});
    in.sample();
    // The release has to wait a frame, and the move after it waits with it.
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getKeyDown("mouse 0"));
    EXPECT_EQ(in.pointerPosition(), (Vec2{10, 10}));
    // The pointer starts at the origin, so the first move counts as movement of (10, 10).
    EXPECT_EQ(in.pointerDelta(), (Vec2{10, 10}));
    in.sample();
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_FALSE(in.getMouseButton(0));
    EXPECT_EQ(in.pointerPosition(), (Vec2{50, 60}));
    // The move is 40 by 50, and the default mouse scale of 0.1 turns that into 4 and 5.
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 5.0f);
    in.sample();
    EXPECT_FALSE(in.getMouseButtonUp(0));
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);
}

// Both amounts land in the same sample and are summed, 0.1 + 0.2 = 0.3. The next sample starts
// from zero again, since a wheel has no resting position to hold.
TEST(InputPointer, ScrollingAddsUpForOneFrame) {
    Input in;
    in.queueScroll(0.1f);
    in.queueScroll(0.2f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse ScrollWheel"), 0.0f);
    in.sample();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse ScrollWheel"), 0.3f);
    EXPECT_FLOAT_EQ(in.scrollDelta(), 0.3f);
    in.sample();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse ScrollWheel"), 0.0f);
}

TEST(InputPointer, MouseKeysAreThePointerButtons) {
    Input in;
    // A button can be pressed through its key name, in any letter case, and is then seen by the
    // button getters too.
    in.queueKey("Mouse 1", true);
    in.sample();
    EXPECT_TRUE(in.getMouseButton(1));
    EXPECT_TRUE(in.getMouseButtonDown(1));
    EXPECT_FALSE(in.getMouseButton(0));
}

}  // namespace
}  // namespace fw
