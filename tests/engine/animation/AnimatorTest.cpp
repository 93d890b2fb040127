/*
 * Checks the animator's clips, events, tracks, fades and transitions on worlds with a fixed step
 * of 0.1 s. Playing a state takes effect at once, but its clip is sampled only as frames are
 * stepped, and the first of these shows time 0. Events call back into a small component that notes
 * the frame number, so timing is compared in whole frames. Transitions follow a bool parameter
 * that Reset clears.
 */
#include "tests/engine/EngineTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/testing/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Quillmere::Engine {
namespace {

using Testing::HeadlessWorld;

// Stands for the dice: the roll clip calls EndRoll.
class Dice : public Component {
public:
    // Keeps the number of the world's current frame, so that tests can tell exactly when an event
    // fired.
    void EndRoll() { endRollFrames.push_back(GetWorld()->FrameCount()); }
    std::vector<std::int64_t> endRollFrames;
};

// Puts the event receiver and the animator on one node, so hiding that node through the receiver
// also disables the animator.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Node* node = world.Root().CreateChild("Dice");
        dice = node->AddComponent<Dice>();
        animator = node->AddComponent<Animator>();
    }

    // Builds a clip with a single EndRoll event. An event time beyond the length gives a clip that
    // never fires, which several tests use for silent states.
    AnimationClip Clip(std::string name, float length, float eventTime, bool loop = false) {
        AnimationClip clip;
        clip.Name = std::move(name);
        clip.Length = length;
        clip.Loop = loop;
        // The component pointer is copied into the callback, which therefore does not depend on
        // this function's locals.
        clip.Events.push_back({eventTime, "EndRoll", [d = dice] { d->EndRoll(); }});
        return clip;
    }

    HeadlessWorld world{0.1f};
    Dice* dice = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EventsFireOnTheFirstFrameTheirTimeIsReached) {
    struct Case {
        float eventTime;
        float speed;
        // Frame n shows the clip at (n - 1) * 0.1 * speed. An event at 0.25 is passed at 0.3, in
        // frame 4; one at 0.95 at half speed needs 19 steps of 0.05 and fires in frame 20.
        std::int64_t frame; // Play is called between frames 0 and 1; frames last 0.1 s
    };
    const Case cases[] = {
        {0.0f, 1, 1}, {0.1f, 1, 2}, {0.25f, 1, 4}, {1.0f, 1, 11}, {1.0f, 2, 6}, {0.95f, 0.5f, 20},
    };
    for (const Case& c : cases) {
        // Each case gets its own world, so the frame count starts afresh and the expected numbers
        // hold.
        HeadlessWorld fresh(0.1f);
        Node* node = fresh.Root().CreateChild("Dice");
        auto* d = node->AddComponent<Dice>();
        auto* anim = node->AddComponent<Animator>();
        AnimationClip clip;
        clip.Name = "Dice_Roll";
        clip.Length = 1.0f;
        clip.Events.push_back({c.eventTime, "EndRoll", [d] { d->EndRoll(); }});
        anim->AddState(clip);
        anim->SetSpeed(c.speed);
        anim->Play("Dice_Roll");
        // Thirty frames outlast the slowest case, so a second firing of a clip that does not loop
        // would show up too.
        fresh.StepFrames(30);
        EXPECT_THAT(d->endRollFrames, ::testing::ElementsAre(c.frame))
            << "event at " << c.eventTime << " with speed " << c.speed;
    }
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryCycle) {
    animator->AddState(Clip("Idle", 0.5f, 0.25f, true));
    animator->Play("Idle");
    world.StepFrames(16);
    // The event is due at 0.25, 0.75 and 1.25 s of running time, and is first passed at 0.3, 0.8
    // and 1.3. The next would come in frame 19, after the test has ended.
    EXPECT_THAT(dice->endRollFrames, ::testing::ElementsAre(4, 9, 14));
}

TEST_F(AnimatorTest, PlayingAnotherStateDropsThePendingEvents) {
    animator->AddState(Clip("Dice_Roll", 1.0f, 0.5f));
    animator->AddState(Clip("Dice_Def", 1.0f, 5.0f));
    animator->Play("Dice_Roll");
    // Three frames reach 0.2 s, short of the event at 0.5, so it is still pending when the other
    // state takes over.
    world.StepFrames(3);
    animator->CrossFade("Dice_Def", 0.2f);
    world.StepFrames(20);
    EXPECT_TRUE(dice->endRollFrames.empty());
    ASSERT_EQ(animator->StartedStates().size(), 2u);
    EXPECT_EQ(animator->StartedStates()[1].Name, "Dice_Def");
    EXPECT_FLOAT_EQ(animator->StartedStates()[1].FadeSeconds, 0.2f);
    EXPECT_FLOAT_EQ(animator->CurrentClipLength(), 1.0f);
}

TEST_F(AnimatorTest, UnknownStateWarnsAndChangesNothing) {
    Testing::LogCapture log;
    animator->AddState(Clip("Dice_Roll", 1.0f, 0.5f));
    animator->Play("Dice_Roll");
    animator->Play("Dice_Roll_9");
    EXPECT_EQ(animator->CurrentStateName(), "Dice_Roll");
    // A failed Play adds no entry to the started states and leaves the running clip in place.
    EXPECT_EQ(animator->StartedStates().size(), 1u);
    EXPECT_TRUE(log.Mentions("Animator: state \"Dice_Roll_9\" could not be found", Log::Level::Warning));
}

TEST_F(AnimatorTest, TracksMoveNodesAndCrossFadeBlendsFromTheCurrentValue) {
    Node* target = world.Root().CreateChild("Target");
    AnimationClip grow;
    grow.Name = "Grow";
    grow.Length = 1.0f;
    grow.Tracks.push_back({target->GetHandle(), AnimationTrack::Property::Scale, {{0, {1, 1, 1}}, {1, {3, 3, 3}}}});
    animator->AddState(grow);
    animator->Play("Grow");
    world.StepFrames(6); // 0.5 s into the clip
    // Six frames are five steps after the entering one: halfway from 1 to 3 is 2.
    EXPECT_NEAR(target->Scale().x, 2.0f, 1e-4);

    AnimationClip shrink;
    shrink.Name = "Shrink";
    shrink.Length = 1.0f;
    // A single key holds one value throughout, so what is measured below is the fade alone.
    shrink.Tracks.push_back({target->GetHandle(), AnimationTrack::Property::Scale, {{0, {0, 0, 0}}}});
    animator->AddState(shrink);
    animator->CrossFade("Shrink", 0.4f);
    world.StepFrame(); // entering frame: weight 0
    EXPECT_NEAR(target->Scale().x, 2.0f, 1e-4);
    world.StepFrames(2); // 0.2 of 0.4 s
    // The fade is half done: 2 * 0.5 + 0 * 0.5 = 1. The starting side stays at the 2 held when the
    // fade began.
    EXPECT_NEAR(target->Scale().x, 1.0f, 1e-4);
    world.StepFrames(3);
    // Half a second after entry the 0.4 s fade is over, and only the new clip's 0 is left.
    EXPECT_NEAR(target->Scale().x, 0.0f, 1e-4);
}

// Each key's ease shapes the segment that arrives at it; the keys themselves are met exactly.
TEST(AnimationTrackTest, EachKeyEasesTheSegmentThatArrivesAtIt) {
    AnimationTrack hop;
    hop.Which = AnimationTrack::Property::Position;
    // At 0.25 the rise is half through and OutQuad gives 0.75. At 0.75 InQuad has covered 0.25 of
    // the way down, which leaves 0.75 again. Past the last key the value is held.
    hop.Keys = {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}, Ease::OutQuad}, {1, {0, 0, 0}, Ease::InQuad}, {2, {4, 0, 0}}};
    struct Case {
        float time;
        Vec3 expected;
    };
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{0.25f, {0, 0.75f, 0}}, Case{0.5f, {0, 1, 0}},
             Case{0.75f, {0, 0.75f, 0}}, Case{1, {0, 0, 0}}, Case{1.5f, {2, 0, 0}}, Case{3, {4, 0, 0}}}) {
        const Vec3 at = hop.Sample(c.time);
        EXPECT_NEAR(at.x, c.expected.x, 1e-5) << c.time;
        EXPECT_NEAR(at.y, c.expected.y, 1e-5) << c.time;
    }
    // A back ease swings past the key before it arrives.
    AnimationTrack pop;
    pop.Keys = {{0, {0, 0, 0}}, {1, {1, 1, 1}, Ease::OutBack}};
    EXPECT_GT(pop.Sample(0.7f).x, 1.0f);
}

TEST_F(AnimatorTest, BoolParameterDrivesTransitionsAndResetClearsIt) {
    animator->AddState(Clip("Rest", 1.0f, 9.0f));
    animator->AddState(Clip("Hit", 1.0f, 9.0f));
    animator->SetDefaultState("Rest");
    // The last two arguments name the parameter and the value it must have for the transition to
    // be taken.
    animator->AddTransition("Rest", "Hit", "IsHit", true);
    animator->AddTransition("Hit", "Rest", "IsHit", false);
    animator->Reset();
    world.StepFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Rest");
    animator->SetBool("IsHit", true);
    // Setting the parameter does not switch states by itself; the transition is taken when the
    // frame is stepped.
    world.StepFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Hit");
    animator->Reset();
    // Had the parameter stayed true, the transition from Rest would lead back to Hit in the next
    // frame.
    EXPECT_FALSE(animator->GetBool("IsHit"));
    world.StepFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Rest");
}

TEST_F(AnimatorTest, HiddenAnimatorRestartsFromItsDefaultUnlessToldToKeepItsState) {
    animator->AddState(Clip("Rest", 1.0f, 9.0f));
    animator->AddState(Clip("Locked", 1.0f, 9.0f));
    animator->SetDefaultState("Rest");
    animator->Play("Locked");
    // Off and on again without a step between: the return to the default state comes from the
    // activation change, not from a frame.
    dice->GetNode()->SetActive(false);
    dice->GetNode()->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Rest");

    animator->SetKeepStateOnDisable(true);
    animator->Play("Locked");
    dice->GetNode()->SetActive(false);
    dice->GetNode()->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Locked");
}

} // namespace
} // namespace Quillmere::Engine
