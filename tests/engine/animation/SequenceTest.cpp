/*
 * Drives Sequence timelines on a headless world with fixed 1/8 s frames and checks when each item
 * starts, ends and calls back. Each callback writes its name and the frame number into a shared
 * log, so one comparison covers both order and timing. A test builds the sequence as a chain,
 * steps the world, then compares the log and the node transforms. The chain has to be complete
 * before the first step, because a sequence that has started takes no more items.
 */
#include "engine/animation/Sequence.h"

#include "engine/scene/Node.h"
#include "engine/animation/Tween.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmere::Engine {
namespace {

// Frames of 1/8 s, so every moment below falls on a frame.
class SequenceTest : public ::testing::Test {
protected:
    // The world is declared before the nodes because members are initialised in this order and
    // both nodes are created under its root.
    Testing::HeadlessWorld world{0.125f};
    Node& a = *world.Root().CreateChild("A");
    Node& b = *world.Root().CreateChild("B");
    std::vector<std::string> log;

    // Logs "name@time" when the callback runs, time in frames.
    std::function<void()> Mark(std::string name) {
        // The name is copied because the parameter is gone by the time the callback runs. The log
        // is reached through the fixture, so the callback must not run after the test ends.
        return [this, name] { log.push_back(name + "@" + std::to_string(world->FrameCount())); };
    }
};

TEST_F(SequenceTest, ItemsRunAtTheirPlacesAndCallbacksInTimeOrder) {
    // Worked out in frames: move 0 to 2, join 0 to 4, insert 1 to 2, inserted callback at 3,
    // callback at 6 (0.75 s), delayed move 7 to 9. Insert places items at absolute times and does
    // not shift what was appended before it.
    Sequence sequence = Sequence::Create()
                            .Append(Tween::LocalMoveX(a, 1, 0.25f).SetEase(Ease::Linear).OnComplete(Mark("move")))
                            .Join(Tween::Scale(b, 2.0f, 0.5f).OnComplete(Mark("join")))
                            .AppendInterval(0.25f)
                            .AppendCallback(Mark("callback"))
                            .Append(Tween::LocalMoveY(a, 1, 0.25f).SetDelay(0.125f).OnComplete(Mark("delayed")))
                            .Insert(0.125f, Tween::Rotate(b, {0, 0, 90}, 0.125f).OnComplete(Mark("insert")))
                            .InsertCallback(0.375f, Mark("inserted callback"))
                            .OnComplete(Mark("sequence"));
    // 0.5 (join) + 0.25 interval, then the delayed move: 0.125 + 0.25.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.125f);

    // One frame is 0.125 s, half of the linear 0.25 s move, so x is 0.5 while the later y move has
    // not begun.
    world.StepFrame();
    EXPECT_FLOAT_EQ(a.Position().x, 0.5f);
    EXPECT_FLOAT_EQ(a.Position().y, 0);
    world.StepSeconds(2);
    // The move and the inserted rotation both end at frame 2 and are logged in the order they were
    // added. The sequence reports its own end after its last child.
    EXPECT_EQ(log, (std::vector<std::string>{"move@2", "insert@2", "inserted callback@3", "join@4", "callback@6",
                                             "delayed@9", "sequence@9"}));
    EXPECT_FLOAT_EQ(a.Position().y, 1);
    EXPECT_FLOAT_EQ(b.Rotation().z, 90);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, AChildCapturesItsStartWhenItsTurnComes) {
    Sequence::Create()
        .Append(Tween::LocalMoveX(a, 2, 0.25f))
        .Append(Tween::LocalMoveX(a, 5, 0.25f).SetEase(Ease::Linear));
    // At 0.375 s the second move is half done: 2 + (5 - 2) * 0.5 = 3.5. A start value captured
    // when the sequence was built would give 2.5.
    world.StepFrames(3);
    // The second move starts from 2, where the first one left the node, not from 0.
    EXPECT_FLOAT_EQ(a.Position().x, 3.5f);
}

TEST_F(SequenceTest, PrependIntervalAndDelayShiftEverything) {
    Sequence::Create()
        .AppendCallback(Mark("first"))
        .Append(Tween::LocalMoveX(a, 1, 0.25f).OnComplete(Mark("move")))
        .PrependInterval(0.25f)
        .SetDelay(0.25f)
        .OnComplete(Mark("done"));
    world.StepSeconds(2);
    // The 0.25 s delay and the 0.25 s interval add up, so time zero of the old content lands on
    // frame 4 and the move ends on frame 6.
    EXPECT_EQ(log, (std::vector<std::string>{"first@4", "move@6", "done@6"}));
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweensAndCallbacks) {
    Sequence sequence = Sequence::Create()
                            .Append(Tween::LocalMoveX(a, 1, 0.5f).OnComplete(Mark("move")))
                            .AppendCallback(Mark("callback"))
                            .OnComplete(Mark("sequence"));
    world.StepFrame();
    // Kill leaves the node where it is, neither back at the start nor at the end, so this value
    // must come back bit for bit.
    float stopped = a.Position().x;
    sequence.Kill();
    world.StepSeconds(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a.Position().x, stopped);
    EXPECT_FALSE(Tween::IsTweening(a));
}

TEST_F(SequenceTest, ADestroyedChildTargetIsSkippedAndTheRestGoesOn) {
    Node* doomed = world.Root().CreateChild("Doomed");
    Sequence::Create()
        .Append(Tween::LocalMoveX(*doomed, 1, 0.5f).OnComplete(Mark("doomed")))
        .Join(Tween::LocalMoveX(a, 1, 0.5f).OnComplete(Mark("survivor")))
        .AppendCallback(Mark("callback"))
        .OnComplete(Mark("sequence"));
    world.StepFrame();
    Node::Destroy(doomed);
    world.StepSeconds(1);
    // The doomed tween loses its callback, but the step keeps its 0.5 s, so what follows still
    // runs at frame 4.
    EXPECT_EQ(log, (std::vector<std::string>{"survivor@4", "callback@4", "sequence@4"}));
}

TEST_F(SequenceTest, CompleteRunsWhatIsLeftInOrder) {
    Sequence sequence = Sequence::Create()
                            .Append(Tween::LocalMoveX(a, 1, 0.5f).OnComplete(Mark("move")))
                            .AppendCallback(Mark("callback"))
                            .Append(Tween::Scale(b, 3.0f, 0.5f).OnComplete(Mark("scale")))
                            .OnComplete(Mark("sequence"));
    world.StepFrame();
    // Complete does its work inside the call, so all four entries carry frame 1.
    sequence.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"move@1", "callback@1", "scale@1", "sequence@1"}));
    EXPECT_FLOAT_EQ(a.Position().x, 1);
    EXPECT_FLOAT_EQ(b.Scale().x, 3);
    // Eight frames cover the full 1 s length again, which shows that nothing already completed
    // runs a second time.
    world.StepFrames(8);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SequenceTest, NestedSequencesAndEase) {
    Sequence inner = Sequence::Create()
                         .Append(Tween::LocalMoveX(a, 1, 0.25f).SetEase(Ease::Linear))
                         .AppendCallback(Mark("inner"));
    Sequence outer = Sequence::Create().AppendInterval(0.25f).Append(inner).OnComplete(Mark("outer"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    // At 0.375 s the inner sequence is 0.125 s into its own time, half of its 0.25 s move.
    world.StepFrames(3);
    EXPECT_FLOAT_EQ(a.Position().x, 0.5f);
    world.StepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"inner@4", "outer@4"}));

    // An eased sequence eases its timeline as a whole.
    float value = 0;
    Sequence::Create().Append(Tween::Value(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    world.StepFrames(4);
    // Half the time gives 0.5 * 0.5 = 0.25 on the sequence timeline, and the linear child passes
    // that on unchanged.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(SequenceTest, RefusesWhatCannotJoin) {
    Sequence first = Sequence::Create();
    Tween shared = Tween::LocalMoveX(a, 1, 0.25f);
    first.Append(shared);
    Sequence second = Sequence::Create().Append(shared); // already in a sequence
    // A refused item adds no length, so the duration tells whether an append was taken.
    EXPECT_FLOAT_EQ(second.Duration(), 0);
    first.Append(first);  // itself
    Sequence child = Sequence::Create();
    first.Append(child);
    child.Append(first);  // its own parent
    // The 0.25 s comes from the shared tween alone: the empty child adds nothing, and both cyclic
    // appends are refused.
    EXPECT_FLOAT_EQ(first.Duration(), 0.25f);

    Tween running = Tween::LocalMoveY(a, 1, 1);
    // This frame starts both the lone tween and the first sequence, which the two refusals below
    // depend on.
    world.StepFrame();
    Sequence late = Sequence::Create().Append(running); // already running on its own
    EXPECT_FLOAT_EQ(late.Duration(), 0);
    EXPECT_TRUE(running.IsActive());
    first.Append(Tween::Scale(b, 2.0f, 1)); // the sequence has started
    EXPECT_FLOAT_EQ(first.Duration(), 0.25f);
}

} // namespace
} // namespace Quillmere::Engine
