/*
 * Drives AnimationController by hand and checks which stored frame it shows, which one it blends
 * towards and whether it still plays. A test adds named ranges, selects one, starts it and calls
 * Update() with seconds; ExpectStep() then compares the outcome. A range runs at (last - first) /
 * duration frames a second, and the position counts from the range's first frame.
 */
#include "engine/render/AnimationController.h"

#include <gtest/gtest.h>

namespace {

struct Step {
    std::uint32_t frame;
    std::uint32_t next;
    float blend;
    bool playing;
};

void ExpectStep(const AnimationController& a, const Step& s, const std::string& what)
{
    EXPECT_EQ(a.m_frame, s.frame) << what;
    EXPECT_EQ(a.m_next_frame, s.next) << what;
    // Blends come from summed float steps, so they are compared with a tolerance.
    EXPECT_NEAR(a.m_blend, s.blend, 1e-4f) << what;
    EXPECT_EQ(a.m_playing != 0, s.playing) << what;
}

TEST(AnimationControllerTest, DefaultRangeCoversTheStoredFramesAtSpeedZero)
{
    AnimationController a(12, 0);
    ASSERT_EQ(a.m_ranges.count("def"), 1u);
    EXPECT_EQ(a.m_current_name, "def");
    EXPECT_EQ(a.m_ranges["def"].last, 11u);
    EXPECT_EQ(a.m_speed, 0.0f);
    EXPECT_EQ(a.m_playing, 0);
    EXPECT_EQ(a.m_forward, 1);

    // With no stored frames there is nothing to cover, so no "def" range is made.
    AnimationController none(0, 0);
    EXPECT_TRUE(none.m_ranges.empty());
}

TEST(AnimationControllerTest, NonLoopingRangeStopsOnItsLastFrame)
{
    AnimationController a(30, 0);
    a.AddAnimation("walk", { 1.0f, false, 10, 19 }); // 9 frames a second
    EXPECT_FALSE(a.SetAnimation("walk"));
    a.Play();
    a.Update(0.5f); // position 4.5
    ExpectStep(a, { 14, 15, 0.5f, true }, "half-way");
    a.Update(0.5f); // position 9: 9 + 1 reaches the 10 frames
    // The frame stays on 19 while the next frame has already gone round to the range's first, 10;
    // the zero blend keeps that one from showing.
    ExpectStep(a, { 19, 10, 0.0f, false }, "end");
    EXPECT_EQ(a.m_position, 9.0f);
}

TEST(AnimationControllerTest, LoopingRangeRepeatsEveryLengthMinusOneFrames)
{
    AnimationController a(10, 0);
    a.AddAnimation("spin", { 1.0f, true, 0, 9 });
    EXPECT_TRUE(a.SetAnimation("spin"));
    a.Play();
    a.Update(0.95f); // position 8.55: frame 8 blending into 9
    ExpectStep(a, { 8, 9, 0.55f, true }, "before the wrap");
    // Frames 0 to 9 are ten, but the pass is 9 long: position 9 is position 0 of the next pass, so
    // frame 9 is seen just as a blend target.
    a.Update(0.05f); // position 9.0 wraps to 0
    ExpectStep(a, { 0, 1, 0.0f, true }, "after one second");
    EXPECT_NEAR(a.m_position, 0.0f, 1e-4f);
}

TEST(AnimationControllerTest, BackwardRangesStopOrJumpToTheirEnd)
{
    AnimationController once(10, 0);
    once.AddAnimation("back", { 1.0f, false, 0, 9 });
    once.SetAnimation("back");
    once.m_forward = 0;
    once.m_position = 2.0f;
    once.Play();
    // 2 - 0.5 x 9 is -2.5, below the start, so the position is held at 0 and playing ends.
    once.Update(0.5f);
    EXPECT_EQ(once.m_position, 0.0f);
    EXPECT_EQ(once.m_playing, 0);

    AnimationController looping(10, 0);
    looping.AddAnimation("back", { 1.0f, true, 0, 9 });
    looping.SetAnimation("back");
    looping.m_forward = 0;
    looping.m_position = 2.0f;
    looping.Play();
    looping.Update(0.5f);
    // Jumps to duration x speed = 9, which the wrap then shows as frame 0 of the next pass.
    EXPECT_EQ(looping.m_playing, 1);
    EXPECT_EQ(looping.m_frame, 0u);

    AnimationController stopped(10, 0);
    stopped.AddAnimation("back", { 2.0f, false, 0, 8 });
    stopped.SetAnimation("back");
    stopped.m_forward = 0;
    stopped.Stop();
    // Stopping a backward range puts it at its far end: duration 2 times 4 frames a second is 8.
    EXPECT_EQ(stopped.m_position, 8.0f);
}

TEST(AnimationControllerTest, FramesBelowTheBaseFrameShowStoredFrameZero)
{
    // Five frames are stored and the first has number 10, so the numbers 10 to 14 map to stored
    // frames 0 to 4, while the range starts at 8.
    AnimationController a(5, 10);
    a.AddAnimation("intro", { 1.0f, true, 8, 14 });
    a.SetAnimation("intro");
    a.Play();
    a.Update(0.25f); // 6 frames a second: position 1.5, frame number 9 blending to 10
    ExpectStep(a, { 0, 0, 0.0f, true }, "below the base");
    a.Update(0.25f); // position 3: frame 11 to 12
    ExpectStep(a, { 1, 2, 0.0f, true }, "above the base");
    a.Update(0.4f); // position 5.4: frame 13 to 14, the last stored frame clamps 14 to 4
    ExpectStep(a, { 3, 4, 0.4f, true }, "clamped");
}

// Update remembers the range it found; whatever changes the current name or the range itself
// must still be seen, and a copy must read its own ranges, not its source's.
TEST(AnimationControllerTest, UpdateSeesRenamesAndRangeChangesAndCopiesReadTheirOwnRanges)
{
    AnimationController a(20, 0);
    a.AddAnimation("walk", { 1.0f, false, 0, 4 });
    a.AddAnimation("jump", { 1.0f, false, 10, 14 });
    a.SetAnimation("walk");
    // An Update() of zero seconds moves nothing but works out the frames, and makes the controller
    // look up and remember its range.
    a.Update(0.0f);
    ExpectStep(a, { 0, 1, 0.0f, false }, "walk");

    a.m_current_name = "jump"; // written past SetAnimation
    a.Update(0.0f);
    ExpectStep(a, { 10, 11, 0.0f, false }, "renamed");

    a.m_ranges["jump"].first = 12;
    a.Update(0.0f);
    ExpectStep(a, { 12, 13, 0.0f, false }, "range moved");

    AnimationController copy(a);
    AnimationController assigned(4, 0);
    // Lets the target remember a range of its own first, so the assignment has to make it forget
    // that one.
    assigned.Update(0.0f);
    assigned = a;
    // Changed in the source alone; the copies must go on showing 12.
    a.m_ranges["jump"].first = 11;
    copy.Update(0.0f);
    assigned.Update(0.0f);
    ExpectStep(copy, { 12, 13, 0.0f, false }, "copy");
    ExpectStep(assigned, { 12, 13, 0.0f, false }, "assigned");
    a.Update(0.0f);
    ExpectStep(a, { 11, 12, 0.0f, false }, "source");
}

TEST(AnimationControllerTest, UnknownNamesAndExistingRanges)
{
    AnimationController a(10, 0);
    a.AddAnimation("walk", { 1.0f, true, 0, 4 });
    a.AddAnimation("walk", { 2.0f, false, 5, 9 });
    // Adding a name that exists leaves the first range as it was.
    EXPECT_EQ(a.m_ranges["walk"].first, 0u);

    // The result is the range's loop flag, as "spin" and "walk" show above, so false does not tell
    // an unknown name from a range that does not loop.
    EXPECT_FALSE(a.SetAnimation("missing"));
    EXPECT_EQ(a.m_current_name, "missing");
    EXPECT_EQ(a.m_speed, 0.0f);
    EXPECT_EQ(a.m_ranges.count("missing"), 0u);
    a.Update(0.1f);
    // SetAnimation() leaves the map alone, but Update() enters an empty range under the unknown
    // name.
    EXPECT_EQ(a.m_ranges.count("missing"), 1u);
    EXPECT_EQ(a.m_frame, 0u);

    a.SetAnimation("walk");
    a.SetLoop("walk", false);
    EXPECT_EQ(a.m_loop, 0);
    EXPECT_FALSE(a.m_ranges["walk"].loop);
    // Setting the loop flag of an unknown name must do no harm to the current animation.
    a.SetLoop("nothing", true);
    a.SetFrame(3.0f);
    EXPECT_EQ(a.m_position, 3.0f);
    // "walk" ends at frame 4, so 7 lies outside it and the position stays at 3.
    a.SetFrame(7.0f);
    EXPECT_EQ(a.m_position, 3.0f);
}

} // namespace
