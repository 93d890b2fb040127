/*
 * Checks which component a singleton slot hands out under different policies and what becomes of a
 * later copy. The components register on Awake and clear on OnDestroy, so adding and destroying
 * nodes is what moves the slot. The slot is static and outlives a world, so each test resets it
 * before use. A last case gives the slot a lookup function to fall back on while it is empty.
 */
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace Quillmere::Engine {
namespace {

using Testing::HeadlessWorld;

// A manager wired to its slot the way every client manager is.
template <SingletonPolicy Policy>
class Managed : public Component {
public:
    using Slot = SingletonSlot<Managed, Policy>;
    static Managed* Instance() { return Slot::Instance(); }
    // Runs during AddComponent here, since the tests read Instance right after adding a copy,
    // without stepping a frame.
    void Awake() override { Slot::Register(this); }
    // Passes itself, so that a copy that does not hold the slot leaves the current holder in place
    // when it goes.
    void OnDestroy() override { Slot::Clear(this); }
};

// What is left after a first and a second copy registered, a frame passed, and then the copy that held the
// slot went.
struct Outcome {
    int holder = 0; // 1 or 2: which copy the slot holds after both registered
    bool secondNodeSurvives = false; // the later copy's node after the end of the frame
    bool emptyAfterHolderGoes = false;
};

// Each policy makes a Managed type of its own and with it a separate slot, so the runs don't
// disturb one another.
template <SingletonPolicy Policy>
Outcome RegisterTwo() {
    using M = Managed<Policy>;
    HeadlessWorld world;
    M::Slot::ResetForTests();
    M* first = world.Root().CreateChild("First")->AddComponent<M>();
    Node* secondNode = world.Root().CreateChild("Second");
    M* second = secondNode->AddComponent<M>();
    Outcome outcome;
    // Gives 0 when the slot holds neither copy, which no row of the table expects.
    outcome.holder = M::Instance() == first ? 1 : M::Instance() == second ? 2 : 0;
    world.StepFrame();
    // Read after the frame, because a refused copy's node is gone only by then. A count of 2 means
    // both nodes are left, and KeepFirst leaves 1.
    outcome.secondNodeSurvives = world.Root().ChildCount() == 2;
    // Destroys whichever copy holds the slot. Under KeepLatest that is the second, so the first is
    // still alive when the slot is found empty.
    Node::Destroy(M::Instance()->GetNode());
    world.StepFrame();
    outcome.emptyAfterHolderGoes = M::Instance() == nullptr;
    // The world ends after this, so a copy that is still alive then calls Clear on a slot that is
    // already empty.
    M::Slot::ResetForTests();
    return outcome;
}

TEST(SingletonSlotTest, ThePolicyDecidesWhoHoldsTheSlotAndWhetherALaterCopyLives) {
    const struct {
        const char* policy;
        Outcome seen;
        // Filled by position: the holder, whether the second node survives, and whether the slot
        // ends up empty.
        Outcome expected;
    } cases[] = {
        {"KeepFirst", RegisterTwo<SingletonPolicy::KeepFirst>(), {1, false, true}},
        {"KeepFirstIgnoreLater", RegisterTwo<SingletonPolicy::KeepFirstIgnoreLater>(), {1, true, true}},
        // The older copy does not come back when the newer one goes.
        {"KeepLatest", RegisterTwo<SingletonPolicy::KeepLatest>(), {2, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policy);
        EXPECT_EQ(c.seen.holder, c.expected.holder);
        EXPECT_EQ(c.seen.secondNodeSurvives, c.expected.secondNodeSurvives);
        EXPECT_EQ(c.seen.emptyAfterHolderGoes, c.expected.emptyAfterHolderGoes);
    }
}

TEST(SingletonSlotTest, ClearingACopyThatDoesNotHoldTheSlotLeavesItAlone) {
    using M = Managed<SingletonPolicy::KeepLatest>;
    HeadlessWorld world;
    M::Slot::ResetForTests();
    Node* older = world.Root().CreateChild("Older");
    older->AddComponent<M>();
    M* newer = world.Root().CreateChild("Newer")->AddComponent<M>();
    // The older copy's OnDestroy calls Clear with itself while the slot already holds the newer
    // one.
    Node::Destroy(older);
    world.StepFrame();
    EXPECT_EQ(M::Instance(), newer);
    EXPECT_FALSE(M::Slot::Clear(nullptr));
    M::Slot::ResetForTests();
}

TEST(SingletonSlotTest, ResetEmptiesTheSlotSoTheNextCopyRegisters) {
    using M = Managed<SingletonPolicy::KeepFirst>;
    HeadlessWorld world;
    M::Slot::ResetForTests();
    world.Root().CreateChild("Stale")->AddComponent<M>();
    // The stale copy is still alive in the world. Without this reset KeepFirst would refuse the
    // next copy and remove its node.
    M::Slot::ResetForTests();
    EXPECT_EQ(M::Instance(), nullptr);

    M* fresh = world.Root().CreateChild("Fresh")->AddComponent<M>();
    world.StepFrame();
    EXPECT_EQ(M::Instance(), fresh);
    EXPECT_EQ(world.Root().ChildCount(), 2u) << "after a reset the next copy is not refused";
    M::Slot::ResetForTests();
}

class Found : public Component {
public:
    // Set by hand to play the part of a lookup. This type does not register itself on Awake, so
    // the test decides when the slot is filled.
    static inline Found* onScreen = nullptr;
    static Found* Lookup() { return onScreen; }
    using Slot = SingletonSlot<Found, SingletonPolicy::KeepFirstIgnoreLater, &Found::Lookup>;
};

TEST(SingletonSlotTest, TheFallbackIsAskedOnlyWhileTheSlotIsEmpty) {
    HeadlessWorld world;
    Found::Slot::ResetForTests();
    Found* unregistered = world.Root().CreateChild("Unregistered")->AddComponent<Found>();
    Found::onScreen = unregistered;
    EXPECT_EQ(Found::Slot::Instance(), unregistered);

    Found* registered = world.Root().CreateChild("Registered")->AddComponent<Found>();
    // The slot does not keep the fallback's answer. If it did, this policy would go on holding the
    // unregistered copy and ignore this one.
    ASSERT_TRUE(Found::Slot::Register(registered));
    EXPECT_EQ(Found::Slot::Instance(), registered);

    Found::Slot::Clear(registered);
    EXPECT_EQ(Found::Slot::Instance(), unregistered);
    // Static as well, so it is emptied before the world destroys the node it points to.
    Found::onScreen = nullptr;
    EXPECT_EQ(Found::Slot::Instance(), nullptr);
}

} // namespace
} // namespace Quillmere::Engine
