/*
 * Runs tweens of nodes, interface components and plain values on a headless world and checks their
 * values, timing, callbacks and lifetime. A tween registers with the current world when it is made
 * and moves only when that world is stepped. Within a frame all values are written first, then
 * update callbacks run, with a tween's completion after its update. Tests lean on that order, and
 * on frames of 1/8 s that make expected values easy to compute. Handles may outlive their tween,
 * so several tests use them after it has ended.
 */
#include "engine/animation/Tween.h"

#include "engine/ui/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"
#include "engine/animation/TweenManager.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Engine {
namespace {

// Compares each axis on its own, so a failure shows which one is off, and the label names the case
// in table-driven tests.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Frames of 1/8 s: exact in binary, so a 1-second tween ends on frame 8.
class TweenTest : public ::testing::Test {
protected:
    // Must stay ahead of the node, which is created under this world's root during initialisation.
    Testing::HeadlessWorld world{0.125f};
    Node& node = *world.Root().CreateChild("Target");
};

TEST_F(TweenTest, EachKindReachesItsEndValueExactly) {
    // One row holds the whole life of a case: put the node in its starting state, make the tween,
    // then read back the property as a vector so that one comparison serves all kinds.
    struct Case {
        const char* name;
        std::function<void(Node&)> prepare;
        std::function<Tween(Node&)> make;
        std::function<Vec3(Node&)> read;
        Vec3 expected;
    };
    auto noPrep = [](Node&) {};
    // Several durations, such as 0.2, 0.35 and 0.4 s, fall between frames, so the last step
    // overshoots and has to be held at the end value. Relative targets are added to the start: (1,
    // 1, 1) + (2, 0, -1) = (3, 1, 0). Rotation goes from 350 down to 10 as plain numbers. Kinds
    // that move one axis must leave the others as prepared.
    const Case cases[] = {
        {"Move", noPrep, [](Node& n) { return Tween::Move(n, {3, -2, 1}, 1); }, [](Node& n) { return n.WorldPosition(); }, {3, -2, 1}},
        {"MoveX keeps y and z", [](Node& n) { n.SetPosition({1, 2, 3}); },
         [](Node& n) { return Tween::MoveX(n, 9, 1); }, [](Node& n) { return n.Position(); }, {9, 2, 3}},
        {"LocalMoveY", [](Node& n) { n.SetPosition({1, 2, 3}); },
         [](Node& n) { return Tween::LocalMoveY(n, -4, 1); }, [](Node& n) { return n.Position(); }, {1, -4, 3}},
        {"LocalMove", noPrep, [](Node& n) { return Tween::LocalMove(n, {0.1f, 0.2f, 0.3f}, 0.5f); },
         [](Node& n) { return n.Position(); }, {0.1f, 0.2f, 0.3f}},
        {"Scale uniform", noPrep, [](Node& n) { return Tween::Scale(n, 0.0f, 0.25f); }, [](Node& n) { return n.Scale(); }, {0, 0, 0}},
        {"Scale vector", noPrep, [](Node& n) { return Tween::Scale(n, Vec3{1.2f, 1.2f, 1}, 0.2f); },
         [](Node& n) { return n.Scale(); }, {1.2f, 1.2f, 1}},
        {"Rotate blends plain angles", [](Node& n) { n.SetRotation({0, 0, 350}); },
         [](Node& n) { return Tween::Rotate(n, {0, 0, 10}, 1); }, [](Node& n) { return n.Rotation(); }, {0, 0, 10}},
        {"AnchorPosX", [](Node& n) { n.Rect().AnchoredPosition = {5, 6}; },
         [](Node& n) { return Tween::AnchorPosX(n, -1080, 0.4f); },
         [](Node& n) { return Vec3{n.Rect().AnchoredPosition.x, n.Rect().AnchoredPosition.y, 0}; }, {-1080, 6, 0}},
        {"Relative move", [](Node& n) { n.SetPosition({1, 1, 1}); },
         [](Node& n) { return Tween::LocalMove(n, {2, 0, -1}, 1).SetRelative(); }, [](Node& n) { return n.Position(); }, {3, 1, 0}},
        {"Jump lands on the target", noPrep, [](Node& n) { return Tween::Jump(n, {4, 1, 0}, 0.3f, 2, 1).SetEase(Ease::InCubic); },
         [](Node& n) { return n.WorldPosition(); }, {4, 1, 0}},
        {"Punch ends where it began", [](Node& n) { n.SetScale({2, 2, 2}); },
         [](Node& n) { return Tween::PunchScale(n, {1, 1, 1}, 0.35f, 10, 1); }, [](Node& n) { return n.Scale(); }, {2, 2, 2}},
        {"Path ends on its last point", noPrep,
         [](Node& n) { return Tween::Path(n, {{1, 2, 0}, {3, -1, 2}, {5, 0.7f, 0}}, 1).SetEase(Ease::InOutSine); },
         [](Node& n) { return n.WorldPosition(); }, {5, 0.7f, 0}},
        {"Curve ease ends on the curve's last value", [](Node& n) { n.SetScale({}); },
         [](Node& n) { return Tween::Scale(n, 1.0f, 1).SetEase(AnimationCurve{{0, 0, 0, 0}, {0.6f, 1.3f, 0, 0}, {1, 1, 0, 0}}); },
         [](Node& n) { return n.Scale(); }, {1, 1, 1}},
        {"Flash shrink ends at zero", noPrep, [](Node& n) { return Tween::Scale(n, 0.0f, 0.25f).SetEase(Ease::InOutFlash); },
         [](Node& n) { return n.Scale(); }, {0, 0, 0}},
        {"Back overshoots but ends on target", noPrep, [](Node& n) { return Tween::LocalMoveX(n, 2, 1).SetEase(Ease::OutBack); },
         [](Node& n) { return n.Position(); }, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh node for each case keeps the state of one row out of the next.
        Node& target = *world.Root().CreateChild(c.name);
        // Preparation comes before the tween, since the start value is taken from the node.
        c.prepare(target);
        Tween tween = c.make(target);
        // Ten frames, longer than the longest duration in the table, so every case has ended when
        // it is read.
        world.StepSeconds(1.25);
        ExpectNear(c.read(target), c.expected, 1e-5f, c.name);
        EXPECT_FALSE(tween.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, InterfaceElementsAndValuesReachTheirEnds) {
    auto* image = node.AddComponent<Image>();
    auto* label = world.Root().CreateChild("Label")->AddComponent<TextLabel>();
    image->SetFillAmount(0.2f);
    float value = -1;
    float read = 10;
    Tween::Fill(*image, 0.75f, 0.2f);
    // Delay and duration add up to 0.75 s, still within the 1.5 s stepped below.
    Tween::Color(*image, Color{1, 0, 0, 0.5f}, 0.5f).SetDelay(0.25f);
    Tween::Fade(*label, 0, 0.3f);
    Tween::Value(2, 8, 1, [&](float v) { value = v; });
    // The start value comes from the getter, so this one runs down from 10 to 4.
    Tween::To([&] { return read; }, [&](float v) { read = v; }, 4, 0.5f);
    world.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.75f);
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(label->Alpha(), 0);
    EXPECT_FLOAT_EQ(label->GetColor().r, 1); // a fade leaves the tint alone
    EXPECT_FLOAT_EQ(value, 8);
    EXPECT_FLOAT_EQ(read, 4);
}

TEST_F(TweenTest, StartsWhenMadeAndEndsOnTheFirstFrameAtOrAfterItsDuration) {
    std::vector<float> seen;
    bool completed = false;
    // Each frame adds 0.125 / 0.5 = 0.25, which puts the end exactly on the fourth frame.
    Tween::Value(0, 1, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    world.StepFrames(3);
    EXPECT_FALSE(completed);
    world.StepFrame();
    EXPECT_TRUE(completed);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));

    // Made during a frame (here: between frames, after the clock moved), it starts from that moment.
    seen.clear();
    world.StepFrame();
    Tween::Value(0, 1, 0.25f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // Two frames fill the 0.25 s; the third must not call the setter again, so just two values are
    // seen.
    world.StepFrames(3);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1}));
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItIsOver) {
    node.SetPosition({0, 0, 0});
    // Four frames of delay, then four of movement.
    Tween::LocalMoveX(node, 1, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    world.StepFrames(2);
    node.SetPosition({2, 0, 0}); // the start value is captured when the delay ends
    world.StepFrames(2);
    // Four frames in, the delay has just run out and the node still stands where it was put by
    // hand.
    EXPECT_FLOAT_EQ(node.Position().x, 2);
    world.StepFrames(2);
    // Half way from the captured 2 to the target 1. A start captured at creation would give 0.5
    // here.
    EXPECT_FLOAT_EQ(node.Position().x, 1.5f);
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(node.Position().x, 1);
}

TEST_F(TweenTest, EaseShapesTheWayButNotTheEnds) {
    float linear = 0, quad = 0, defaulted = 0;
    Tween::Value(0, 1, 1, [&](float v) { linear = v; }).SetEase(Ease::Linear);
    Tween::Value(0, 1, 1, [&](float v) { quad = v; }).SetEase(Ease::InQuad);
    Tween::Value(0, 1, 1, [&](float v) { defaulted = v; });
    // Half of the duration, where the curves differ clearly: linear 0.5, in-quad 0.5 * 0.5 = 0.25,
    // out-quad 1 - 0.25 = 0.75.
    world.StepFrames(4);
    EXPECT_FLOAT_EQ(linear, 0.5f);
    EXPECT_FLOAT_EQ(quad, 0.25f);
    EXPECT_FLOAT_EQ(defaulted, 0.75f); // out-quad unless told otherwise
}

TEST_F(TweenTest, JumpArcsAboveOrBelowTheLine) {
    // A negative power bends the arc below the line, and the same formula must hold for both
    // signs.
    for (float power : {0.4f, -0.3f}) {
        Node& jumper = *world.Root().CreateChild("Jumper");
        Tween::Jump(jumper, {2, 0, 0}, power, 1, 1).SetEase(Ease::Linear);
        world.StepFrames(4);
        ExpectNear(jumper.WorldPosition(), {1, power, 0}, 1e-5f, "apex at half way");
        // At 0.75 of the way a parabola has 4 * 0.75 * 0.25 = 0.75 of its peak height left.
        world.StepFrames(2);
        ExpectNear(jumper.WorldPosition(), {1.5f, power * 0.75f, 0}, 1e-5f, "on the way down");
    }
    // Two jumps touch the line between them.
    Node& twice = *world.Root().CreateChild("Twice");
    // The target is straight above, so the line itself rises. Each jump takes half a second, and
    // after the first one the arc adds nothing: y is just half of the climb.
    Tween::Jump(twice, {0, 1, 0}, 1, 2, 1).SetEase(Ease::Linear);
    world.StepFrames(4);
    ExpectNear(twice.WorldPosition(), {0, 0.5f, 0}, 1e-5f, "between two jumps");
}

TEST_F(TweenTest, PunchSwingsOutThenBackPastTheStart) {
    Tween::PunchPosition(node, {1, 0, 0}, 1, 4, 0.5f).SetEase(Ease::Linear);
    // Four swings of 0.1, 0.2, 0.3 and 0.4 s: out to 1, back to -0.375, out to 0.5, home.
    std::vector<float> xs;
    Testing::HeadlessWorld* w = &world;
    // With 0.05 s frames the swings end on frames 2, 6, 12 and 20, so the extremes are sampled
    // directly and not missed between frames.
    w->SetFrameDelta(0.05f);
    for (int i = 0; i < 20; ++i) {
        world.StepFrame();
        xs.push_back(node.Position().x);
    }
    // The peak of 1 belongs to the first swing and the low of -0.375 to the second; the later
    // swings are smaller.
    float highest = *std::max_element(xs.begin(), xs.end());
    float lowest = *std::min_element(xs.begin(), xs.end());
    EXPECT_NEAR(highest, 1, 1e-4);
    EXPECT_NEAR(lowest, -0.375f, 1e-4);
    EXPECT_NEAR(xs.back(), 0, 1e-6);
}

TEST_F(TweenTest, PathRunsThroughItsPointsAtConstantSpeed) {
    node.SetPosition({0, 0, 0});
    std::vector<Vec3> route{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // The walk starts at the node's own position, so the path is 3 long and half the time gives
    // 1.5, not the middle of the listed points.
    Tween::Path(node, route, 1, 10).SetEase(Ease::Linear);
    world.StepFrames(4);
    ExpectNear(node.WorldPosition(), {1.5f, 0, 0}, 1e-3f, "half of a straight path");
    // A start point given again as the first point does not stall the walk.
    Node& other = *world.Root().CreateChild("Other");
    Tween::Path(other, {{0, 0, 0}, {0, 4, 0}}, 1).SetEase(Ease::Linear);
    // A quarter of the time over a length of 4 gives 1. Had the zero-length first leg taken a
    // share of the time, the node would lag behind.
    world.StepFrames(2);
    ExpectNear(other.WorldPosition(), {0, 1, 0}, 1e-3f, "duplicate start point");
}

TEST_F(TweenTest, TweenOfADestroyedTargetIsKilledWithoutCallbacks) {
    int updates = 0, completions = 0;
    Node* doomed = world.Root().CreateChild("Doomed");
    // The update callback touches the node on purpose, so a call after it was freed would show up
    // as a memory error and not just as a wrong count.
    Tween tween = Tween::Move(*doomed, {1, 1, 1}, 1)
                      .OnUpdate([&] { ++updates; doomed->SetName("touched"); })
                      .OnComplete([&] { ++completions; });
    world.StepFrame();
    EXPECT_EQ(updates, 1);
    // Destruction waits for the end of the frame, so the tween still runs once in that frame.
    Node::Destroy(doomed);
    world.StepSeconds(2); // under the address sanitizer a touch of the freed node would abort here
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
    tween.SetEase(Ease::InBack).Kill(); // a stale handle is harmless
}

TEST_F(TweenTest, TargetDestroyedAtOnceByAnotherCallbackGetsNoCallback) {
    // Outside a world a node is destroyed on the spot; a callback earlier in the same frame can do that.
    auto detached = std::make_unique<Node>("Detached");
    Node* child = detached->CreateChild("Child");
    int laterCalls = 0;
    // Made first, so its callback runs ahead of the child's own callbacks in the same frame.
    Tween::Value(0, 1, 1, [](float) {}).OnUpdate([&] {
        if (child) {
            Node::Destroy(child);
            // Cleared so that later frames do not destroy the node twice, and so the test can tell
            // that it happened.
            child = nullptr;
        }
    });
    // The child's position is already written when the node goes, so the manager has to check the
    // target again before it calls back. The counter stays at zero even in that first frame.
    Tween::LocalMove(*child, {1, 0, 0}, 1).OnUpdate([&] { ++laterCalls; }).OnComplete([&] { ++laterCalls; });
    world.StepSeconds(2);
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(TweenTest, ComponentTargetAndLinkEndTheTweenToo) {
    Node* owner = world.Root().CreateChild("Owner");
    auto* image = owner->AddComponent<Image>();
    bool fillDone = false, valueDone = false;
    int valueUpdates = 0;
    // The target is a component, yet destroying the node that owns it ends the tween.
    Tween::Fill(*image, 1, 1).OnComplete([&] { fillDone = true; });
    // A plain value has no target to watch; the link gives it the lifetime of the node.
    Tween::Value(0, 1, 1, [&](float) { ++valueUpdates; }).SetLink(*owner).OnComplete([&] { valueDone = true; });
    world.StepFrame();
    Node::Destroy(owner);
    world.StepSeconds(2);
    EXPECT_FALSE(fillDone);
    EXPECT_FALSE(valueDone);
    EXPECT_EQ(valueUpdates, 2); // the frame before and the frame of the destruction
}

TEST_F(TweenTest, KillByTargetAndKillOne) {
    Node& other = *world.Root().CreateChild("Other");
    auto* image = node.AddComponent<Image>();
    // Weights of 1, 10 and 100 let the final sum tell which completions ran: 100 means only the
    // scale of the other node finished.
    int done = 0;
    Tween::Move(node, {1, 0, 0}, 1).OnComplete([&] { ++done; });
    Tween::Scale(node, 2.0f, 1).OnComplete([&] { ++done; });
    Tween::Fill(*image, 1, 1).OnComplete([&] { ++done; });
    Tween one = Tween::Move(other, {5, 0, 0}, 1).OnComplete([&] { done += 10; });
    Tween::Scale(other, 3.0f, 1).OnComplete([&] { done += 100; });
    world.StepFrame();

    EXPECT_TRUE(Tween::IsTweening(node));
    // The count is 3 because tweens on the node's components go with those on the node.
    EXPECT_EQ(Tween::Kill(node), 3);
    EXPECT_FALSE(Tween::IsTweening(node));
    // Ends a single tween and leaves the scale on the same node running.
    one.Kill();
    EXPECT_FALSE(one.IsActive());
    Vec3 stoppedAt = node.Position();
    world.StepSeconds(2);
    EXPECT_EQ(done, 100);
    EXPECT_EQ(node.Position(), stoppedAt);
    EXPECT_FLOAT_EQ(other.Scale().x, 3);
}

TEST_F(TweenTest, KillByTargetWithCompleteJumpsToTheEnd) {
    bool done = false;
    Tween::LocalMove(node, {4, 0, 0}, 1).OnComplete([&] { done = true; });
    world.StepFrame();
    // With the flag set, the end value is written and the completion callback runs before the call
    // returns, so no step is needed below.
    EXPECT_EQ(Tween::Kill(node, true), 1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(node.Position().x, 4);
}

TEST_F(TweenTest, UpdateCallbacksRunAfterEveryValueAndCompletionLast) {
    std::vector<std::string> order;
    float value = 0;
    Tween::Value(0, 1, 0.25f, [&](float v) { value = v; order.push_back("set " + std::to_string(v)); })
        .SetEase(Ease::Linear)
        .OnUpdate([&] { order.push_back("update " + std::to_string(value)); })
        .OnComplete([&] { order.push_back("complete"); });
    // The tween ends on the second frame; the third shows that nothing is called after completion.
    world.StepFrames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"set 0.500000", "update 0.500000", "set 1.000000", "update 1.000000",
                                               "complete"}));
}

TEST_F(TweenTest, AllValuesOfAFrameAreWrittenBeforeAnyCallback) {
    // The first tween's callback sees the second tween's value of the same frame.
    float second = 0;
    float seenBySecond = -1;
    // Registered before the tween it watches. If each tween wrote its value and called back in one
    // go, this would read 0 in place of 0.125.
    Tween::Value(0, 1, 1, [](float) {}).OnUpdate([&] { seenBySecond = second; });
    Tween::Value(0, 1, 1, [&](float v) { second = v; }).SetEase(Ease::Linear);
    world.StepFrame();
    EXPECT_FLOAT_EQ(seenBySecond, 0.125f);
}

TEST_F(TweenTest, CallbacksMayMakeKillAndReplaceTweens) {
    Node& a = *world.Root().CreateChild("A");
    Node& b = *world.Root().CreateChild("B");
    std::vector<std::string> order;
    // Declared before the callback that captures it by reference, and filled in only once the
    // first tween exists.
    Tween victim;
    Tween::Move(a, {1, 0, 0}, 0.25f).OnComplete([&] {
        order.push_back("first");
        victim.Kill(); // completes in the same frame, but its callback is not run any more
        // A chain of tweens made from completion callbacks, many of them, to grow the store meanwhile.
        for (int i = 0; i < 64; ++i)
            Tween::Scale(a, 2.0f, 0.25f);
        Tween::LocalMoveY(a, 3, 0.25f).OnComplete([&] { order.push_back("second"); });
    });
    victim = Tween::Move(b, {1, 0, 0}, 0.25f).OnComplete([&] { order.push_back("victim"); });
    // Both 0.25 s moves reach their end on frame 2, where the first callback stops the second from
    // being called.
    world.StepFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    // The move made inside the callback starts from frame 2, so it ends on frame 4.
    world.StepFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(a.Position().y, 3);

    // An update callback that replaces itself takes effect from the next frame.
    int oldCalls = 0, newCalls = 0;
    Tween self = Tween::Value(0, 1, 1, [](float) {});
    // The lambda keeps its own copy of the handle and can name its tween without relying on the
    // outer variable.
    self.OnUpdate([&, self]() mutable {
        ++oldCalls;
        // Replaces the function that is being executed at this moment, so the running one must
        // stay alive until it returns.
        self.OnUpdate([&] { ++newCalls; });
    });
    world.StepFrames(3);
    // Three frames split into one call of the old callback and two of the new one.
    EXPECT_EQ(oldCalls, 1);
    EXPECT_EQ(newCalls, 2);
}

TEST_F(TweenTest, CompleteFromInsideItsOwnSetterEndsItOnce) {
    int completions = 0;
    std::vector<float> values;
    // The setter captures this variable by reference. It is empty while the tween is being built
    // and must be assigned before the first step.
    Tween tween;
    tween = Tween::Value(0, 10, 1, [&](float v) {
                values.push_back(v);
                // The exact match keeps it from completing again: the values are 1.25, then 2.5
                // which triggers it, and the final 10 makes the size 3.
                if (values.size() == 2)
                    tween.Complete();
            })
                .SetEase(Ease::Linear)
                .OnComplete([&] { ++completions; });
    world.StepSeconds(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(values, (std::vector<float>{1.25f, 2.5f, 10}));
}

TEST_F(TweenTest, ZeroAndInvalidDurationsFinishOnTheirFirstFrame) {
    // Each of these durations is treated as zero, so one frame is enough to finish.
    for (float seconds : {0.0f, -1.0f, std::nanf("")}) {
        bool done = false;
        // NaN compares false with zero and so takes the 7 branch. The targets run 7, 5, 7, which
        // means the final 7 can only come from the NaN case.
        Tween::LocalMoveX(node, seconds < 0 ? 5.0f : 7.0f, seconds).OnComplete([&] { done = true; });
        world.StepFrame();
        EXPECT_TRUE(done) << seconds;
    }
    EXPECT_FLOAT_EQ(node.Position().x, 7);
}

TEST_F(TweenTest, TweensGoWithTheirWorld) {
    Tween lingering;
    int calls = 0;
    {
        // While this world lives, it is the current one and takes the tweens made inside the
        // block.
        Testing::HeadlessWorld inner;
        Node& n = *inner.Root().CreateChild("N");
        lingering = Tween::Move(n, {1, 1, 1}, 10).OnUpdate([&] { ++calls; });
        inner.StepFrame();
        EXPECT_TRUE(lingering.IsActive());
    }
    EXPECT_FALSE(lingering.IsActive());
    // The handle outlives the manager of its tween, and a call through it must do nothing.
    lingering.Kill();
    // Makes the outer world current again, so that tweens made from here on run on its frames.
    world.MakeCurrent();
    world.StepFrame();
    // The single call comes from the inner world's frame; stepping the outer one does not reach
    // the tween.
    EXPECT_EQ(calls, 1);
    // The outer world still runs tweens.
    bool ran = false;
    Tween::Value(0, 1, 0, [&](float) { ran = true; });
    world.StepFrame();
    EXPECT_TRUE(ran);
}

TEST_F(TweenTest, ManagerCountsLiveTweensAndReusesSlots) {
    TweenManager& manager = TweenManager::ForWorld(world.GetWorld());
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i)
            Tween::Scale(node, 1.0f + static_cast<float>(i), 0.25f);
        // Tweens on the same property of the same node do not replace each other, so all 50 count.
        EXPECT_EQ(manager.ActiveCount(), 50);
        // Two frames cover 0.25 s, after which the slots are free for the next round.
        world.StepFrames(2);
        EXPECT_EQ(manager.ActiveCount(), 0);
    }
}

} // namespace
} // namespace Quillmere::Engine
