/*
 * Drives nodes and components through a headless world and checks which hooks run, in what order
 * and in which frame. Most tests share one pattern: Recorder components append their calls to a
 * common journal, the test changes the tree or steps frames, and the journal is compared with the
 * exact expected sequence. Clearing the journal between phases ties each expectation to the change
 * just before it. A second, parameterised group uses two worlds and counters instead, to show that
 * a node leaving a world takes all its registrations along and gets them back once. The rest
 * covers lookup, copying, handles, transforms and pausing.
 */
#include "tests/engine/EngineTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Quillmere::Engine {
namespace {

using Testing::HeadlessWorld;
using Testing::Recorder;
using ::testing::ElementsAre;

class LifecycleTest : public ::testing::Test {
protected:
    // Declared first: the world's teardown still writes to it.
    std::vector<std::string> journal;
    HeadlessWorld world;
};

TEST_F(LifecycleTest, SubtreeGoesLiveParentFirstAndLeavesChildrenFirst) {
    auto tree = std::make_unique<Node>("A");
    tree->AddComponent<Recorder>(&journal, "A");
    Node* b = tree->CreateChild("B");
    b->AddComponent<Recorder>(&journal, "B1");
    b->AddComponent<Recorder>(&journal, "B2");
    EXPECT_TRUE(journal.empty()) << "nothing runs outside a world";

    // Joining a live tree runs the hooks inside this call, with no frame needed. Each component
    // gets Awake and OnEnable as a pair before the next one gets its Awake.
    Node* a = world.Root().AddChild(std::move(tree));
    EXPECT_THAT(journal, ElementsAre("A.Awake", "A.OnEnable", "B1.Awake", "B1.OnEnable", "B2.Awake", "B2.OnEnable"));

    journal.clear();
    // Start is not part of going live; it waits for the next frame.
    world.StepFrame();
    EXPECT_THAT(journal, ElementsAre("A.Start", "B1.Start", "B2.Start"));

    journal.clear();
    // Children go before their parent, but the components of one node keep the order they were
    // added in: B1, B2, then A.
    a->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("B1.OnDisable", "B2.OnDisable", "A.OnDisable"));

    journal.clear();
    a->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("A.OnEnable", "B1.OnEnable", "B2.OnEnable")) << "Awake and Start run once";
    // The extra frame gives a second Start the chance to show up in the journal, which must stay
    // as it was.
    world.StepFrame();
    EXPECT_THAT(journal, ElementsAre("A.OnEnable", "B1.OnEnable", "B2.OnEnable"));

    journal.clear();
    Node::Destroy(a);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    world.StepFrame();
    // Two full passes over the subtree: every OnDisable comes before the first OnDestroy, so no
    // component is destroyed while another is still enabled.
    EXPECT_THAT(journal, ElementsAre("B1.OnDisable", "B2.OnDisable", "A.OnDisable", "B1.OnDestroy", "B2.OnDestroy",
                             "A.OnDestroy"));
    EXPECT_EQ(world.Root().ChildCount(), 0u);
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeAndGetsNoUpdate) {
    Node* node = world.Root().CreateChild("Hidden");
    // Switched off before the component is added; on an active node Awake would run within
    // AddComponent.
    node->SetActive(false);
    auto* recorder = node->AddComponent<Recorder>(&journal, "R");
    world.StepFrames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(recorder->updates, 0);

    node->SetActive(true);
    world.StepFrames(2);
    EXPECT_THAT(journal, ElementsAre("R.Awake", "R.OnEnable", "R.Start"));
    // Two frames, two updates: Start and the first Update fall in the same frame.
    EXPECT_EQ(recorder->updates, 2);
}

TEST_F(LifecycleTest, InactiveAncestorStopsUpdatesOfDescendants) {
    Node* parent = world.Root().CreateChild("Parent");
    auto* recorder = parent->CreateChild("Child")->AddComponent<Recorder>(&journal, "C");
    world.StepFrames(2);
    parent->SetActive(false);
    world.StepFrames(3);
    EXPECT_EQ(recorder->updates, 2);
    // The child's own flag stays set; only the state worked out from its ancestors turns false.
    // Switching the parent on again therefore needs no record of which children were active.
    EXPECT_FALSE(parent->Child(0)->ActiveInHierarchy());
    EXPECT_TRUE(parent->Child(0)->ActiveSelf());
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstUpdate) {
    auto* recorder = world.Root().CreateChild("N")->AddComponent<Recorder>(&journal, "R");
    // Updates are counted in any case but enter the journal only with this flag, which keeps the
    // other tests' sequences short.
    recorder->logUpdates = true;
    world.StepFrames(2);
    EXPECT_THAT(journal, ElementsAre("R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.Update"));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabled) {
    Node* node = world.Root().CreateChild("N");
    auto* recorder = node->AddComponent<Recorder>(&journal, "R");
    // The node is live, so Awake and OnEnable have already run inside AddComponent. Disabling now
    // adds OnDisable and holds back the pending Start until the component is enabled again.
    recorder->SetEnabled(false);
    world.StepFrame();
    EXPECT_THAT(journal, ElementsAre("R.Awake", "R.OnEnable", "R.OnDisable"));
    EXPECT_EQ(recorder->updates, 0);
    recorder->SetEnabled(true);
    world.StepFrame();
    EXPECT_THAT(journal, ElementsAre("R.Awake", "R.OnEnable", "R.OnDisable", "R.OnEnable", "R.Start"));
    EXPECT_EQ(recorder->updates, 1);
}

// A component that destroys its own node in Update and keeps counting, to show the tree is not changed
// while the update pass walks it.
class SelfDestroyer : public Component {
public:
    explicit SelfDestroyer(int* updates) : updates(updates) {}
    // Destroy only marks the node here, so the component stays valid until the frame ends and the
    // siblings after it still get their turn.
    void Update(float) override {
        ++*updates;
        Node::Destroy(GetNode());
    }
    // Points to a counter owned by the test, as the component itself is gone by the time the count
    // is read.
    int* updates;
};

TEST_F(LifecycleTest, DestroyDuringUpdateIsFlushedAtTheEndOfTheFrame) {
    int updates = 0;
    std::vector<NodeHandle> handles;
    for (int i = 0; i < 5; ++i) {
        Node* node = world.Root().CreateChild("N" + std::to_string(i));
        node->AddComponent<SelfDestroyer>(&updates);
        handles.push_back(node->GetHandle());
    }
    world.StepFrame();
    // All five updated in the one frame; removing nodes during the walk could have skipped some of
    // them.
    EXPECT_EQ(updates, 5);
    for (auto& handle : handles)
        EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(world.Root().ChildCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyHappensOnTheFirstFrameAtOrAfterTheDelay) {
    world.SetFrameDelta(0.1f);
    NodeHandle handle = world.Root().CreateChild("Later")->GetHandle();
    Node::Destroy(handle.Get(), 0.5f);
    // Four frames of 0.1 s reach 0.4 s, short of the 0.5 s delay; the fifth reaches it.
    world.StepFrames(4);
    EXPECT_TRUE(handle.IsAlive()) << "0.4 s";
    world.StepFrame();
    EXPECT_FALSE(handle.IsAlive()) << "0.5 s";
}

TEST_F(LifecycleTest, FindSearchesInactiveDescendantsAndPaths) {
    Node* panel = world.Root().CreateChild("Panel");
    Node* hidden = panel->CreateChild("Hidden");
    hidden->SetActive(false);
    Node* deep = hidden->CreateChild("Button");
    // A bare name is searched for at any depth, while a path must name each level in turn.
    // "Panel/Button" therefore finds nothing, since Button is a child of Hidden and not of Panel.
    EXPECT_EQ(world.Root().Find("Button"), deep);
    EXPECT_EQ(world.Root().Find("Panel/Hidden/Button"), deep);
    EXPECT_EQ(world.Root().Find("Panel/Button"), nullptr);
    EXPECT_EQ(world->Find("Hidden"), hidden);
    EXPECT_EQ(world.Root().Find("Nope"), nullptr);
}

// A component with a configured reference inside its own template.
class Holder : public Component {
public:
    Node* target = nullptr;
    Component* buddy = nullptr;
    Node* outside = nullptr;
    // Lists the pointers Instantiate has to look at. One that leads into the copied tree is
    // repointed to its counterpart in the copy; one that leads elsewhere keeps its value.
    static constexpr auto ReferenceFields() { return References<&Holder::target, &Holder::buddy, &Holder::outside>{}; }
};

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndRepointsReferencesIntoTheCopy) {
    Node* outside = world.Root().CreateChild("Outside");
    Node* templ = world.Root().CreateChild("Card");
    // Switched off before any component is added, so the template's Recorder never wakes and the
    // journal holds only what the copy does.
    templ->SetActive(false);
    Node* label = templ->CreateChild("Label");
    label->SetPosition({3, 4, 5});
    auto* buddy = label->AddComponent<Recorder>(&journal, "Template");
    auto* holder = templ->AddComponent<Holder>();
    holder->target = label;
    holder->buddy = buddy;
    holder->outside = outside;

    Node* list = world.Root().CreateChild("List");
    Node* copy = Node::Instantiate(*templ, list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), list);
    EXPECT_FALSE(copy->ActiveSelf()) << "the copy keeps the template's flags";
    copy->SetActive(true);

    auto* copiedHolder = copy->GetComponent<Holder>();
    ASSERT_NE(copiedHolder, nullptr);
    Node* copiedLabel = copy->Find("Label");
    EXPECT_NE(copiedLabel, label);
    EXPECT_EQ(copiedHolder->target, copiedLabel);
    EXPECT_EQ(copiedHolder->buddy, copiedLabel->GetComponent<Recorder>());
    EXPECT_EQ(copiedHolder->outside, outside);
    EXPECT_EQ(copiedLabel->Position(), (Vec3{3, 4, 5}));
    // The copy's Recorder carries over the name "Template", so these entries come from the copy,
    // woken by SetActive above.
    EXPECT_THAT(journal, ElementsAre("Template.Awake", "Template.OnEnable")) << "only the live copy runs";
}

TEST_F(LifecycleTest, ReleasedNodeLeavesTheWorldAndComesBack) {
    Node* node = world.Root().CreateChild("N");
    node->AddComponent<Recorder>(&journal, "R");
    // The caller now owns the node. Release disables its components but does not destroy them.
    std::unique_ptr<Node> owned = node->Release();
    EXPECT_FALSE(owned->IsLive());
    world.StepFrame();
    world.Root().AddChild(std::move(owned));
    // Awake does not run again on return. There is no Start either: the only frame was stepped
    // while the node was outside the world.
    EXPECT_THAT(journal, ElementsAre("R.Awake", "R.OnEnable", "R.OnDisable", "R.OnEnable"));
}

// What a component registered with its world (update slot, routines, pending start, invocations, draw
// layer, animation pass) must be undone while the component can still see that world, and redone once in
// the world it joins.
class Ticker : public Component {
public:
    void Update(float) override { ++updates; }
    int updates = 0;
};

// A million seconds is far beyond the time stepped here, so the routine can stop only because its
// node left the world.
Routine WaitLong() { co_await WaitSeconds(1e6f); }

struct LeaveCase {
    const char* name;
    // Takes the node out of its world. Returns ownership if the caller now holds the node, or null
    // if another world's tree does.
    std::function<std::unique_ptr<Node>(Node& node, HeadlessWorld& other)> leave;
    // Puts the node back under the home root. The pointer is null when the node stayed in a tree,
    // so such a case works through the node reference.
    std::function<void(std::unique_ptr<Node> owned, Node& node, HeadlessWorld& home)> comeBack;
};

class LeavingTheWorldTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingTheWorldTest, UndoesEveryRegistrationAndRedoesItOnce) {
    HeadlessWorld home;
    HeadlessWorld other;
    home.MakeCurrent();
    Node* node = home.Root().CreateChild("N");
    auto* ticker = node->AddComponent<Ticker>();
    auto* layer = node->AddComponent<DrawLayer>();
    auto* animator = node->AddComponent<Animator>();
    int applied = 0;
    AnimationClip clip;
    clip.Name = "Idle";
    clip.Length = 1;
    clip.Loop = true;
    clip.Apply = [&](float) { ++applied; };
    animator->AddState(std::move(clip));
    animator->Play("Idle");
    // This frame starts the first ticker. The late one below is added after it, so the node leaves
    // with one component running and one still waiting for its Start.
    home.StepFrame();
    bool invoked = false;
    ticker->Invoke("Later", 0.1f, [&] { invoked = true; });
    RoutineHandle routine = ticker->StartRoutine(WaitLong());
    auto* late = node->AddComponent<Ticker>(); // queued to start next frame

    std::unique_ptr<Node> owned = GetParam().leave(*node, other);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_FALSE(ticker->IsInvoking());
    EXPECT_TRUE(home->DrawLayers().empty());
    // Counted after leaving, so any later change would come from a registration left behind in one
    // of the worlds.
    const int updates = ticker->updates;
    const int applications = applied;
    // Half a second is well past the invocation's 0.1 s, so it would have fired by now had it
    // survived the departure.
    home.StepSeconds(0.5);
    other.StepSeconds(0.5);
    EXPECT_EQ(ticker->updates, updates);
    EXPECT_EQ(late->updates, 0);
    EXPECT_EQ(applied, applications);
    EXPECT_FALSE(invoked) << "an invocation belongs to the world it was made in";

    home.MakeCurrent();
    GetParam().comeBack(std::move(owned), *node, home);
    ASSERT_EQ(node->GetWorld(), &home.GetWorld());
    home.StepFrames(2);
    // A slot registered twice would add 4 in these two frames, and one not restored would add 0.
    EXPECT_EQ(ticker->updates, updates + 2) << "one update a frame, never two";
    // The Start that was pending when the node left is taken up again, so the late ticker runs
    // from the first frame back.
    EXPECT_EQ(late->updates, 2);
    EXPECT_EQ(applied, applications + 2);
    EXPECT_EQ(home->DrawLayers(), std::vector<DrawLayer*>{layer});

    // Once the node is gone, frames of either world touch nothing of it.
    owned = GetParam().leave(*node, other);
    // After Release the pointer owns the node, and resetting it destroys the tree at once. After a
    // move the pointer is null and the node is destroyed through the other world's frame, which is
    // why both worlds are stepped below.
    if (owned)
        owned.reset();
    else
        Node::Destroy(node);
    home.StepFrames(2);
    other.StepFrames(2);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTheWorldTest,
    ::testing::Values(
        LeaveCase{"Release",
            [](Node& node, HeadlessWorld&) { return node.Release(); },
            [](std::unique_ptr<Node> owned, Node&, HeadlessWorld& home) { home.Root().AddChild(std::move(owned)); }},
        LeaveCase{"MoveToAnotherWorld",
            [](Node& node, HeadlessWorld& other) {
                // A hidden shelf, so that the node's components stay quiet over there.
                Node* shelf = other.Root().Find("Shelf");
                // The test leaves twice with the same other world, so the second time the shelf is
                // already there and is used again.
                if (!shelf) {
                    shelf = other.Root().CreateChild("Shelf");
                    shelf->SetActive(false);
                }
                node.SetParent(shelf);
                // Null, because the shelf's tree owns the node now.
                return std::unique_ptr<Node>();
            },
            [](std::unique_ptr<Node>, Node& node, HeadlessWorld& home) { node.SetParent(&home.Root()); }}),
    [](const ::testing::TestParamInfo<LeaveCase>& each) { return std::string(each.param.name); });

TEST_F(LifecycleTest, HandlesExpireWithTheirObject) {
    Node* node = world.Root().CreateChild("N");
    auto* recorder = node->AddComponent<Recorder>(&journal, "R");
    NodeHandle nodeHandle = node->GetHandle();
    Handle<Component> componentHandle = recorder->GetHandle();
    EXPECT_EQ(nodeHandle.Get(), node);
    Node::Destroy(node);
    // The handles are read after the frame that carries out the destruction; the component's
    // handle expires along with its node's.
    world.StepFrame();
    EXPECT_EQ(nodeHandle.Get(), nullptr);
    EXPECT_EQ(componentHandle.Get(), nullptr);
}

TEST_F(LifecycleTest, SetParentRejectsCycles) {
    Testing::LogCapture log;
    Node* a = world.Root().CreateChild("A");
    Node* b = a->CreateChild("B");
    // Turns the pair round: B moves up to the root, then A is put under B. Making B a child of A
    // after that would close a loop.
    b->SetParent(&world.Root());
    EXPECT_EQ(b->Parent(), &world.Root());
    b->AddChild(a->Release());
    Node* aAgain = b->Child(0);
    b->SetParent(aAgain);
    // The refused call changes nothing: B keeps its parent, and the refusal is logged.
    EXPECT_EQ(b->Parent(), &world.Root());
    EXPECT_TRUE(log.Mentions("cannot become a child of its own descendant"));
}

TEST_F(LifecycleTest, WorldPositionFollowsParentTransform) {
    Node* parent = world.Root().CreateChild("P");
    parent->SetPosition({10, 0, 0});
    parent->SetScale({2, 2, 2});
    parent->SetRotation({0, 0, 90});
    Node* child = parent->CreateChild("C");
    child->SetPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0) doubled is (2, 0), turned by 90 degrees is
    // (0, 2), and moved by 10 in x is (10, 2).
    const Vec3 p = child->WorldPosition();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // The same steps undone in reverse: (10, -4) less the parent's position is (0, -4), turned
    // back by 90 degrees is (-4, 0), and halved is (-2, 0).
    child->SetWorldPosition({10, -4, 0});
    EXPECT_NEAR(child->Position().x, -2, 1e-4);
    EXPECT_NEAR(child->Position().y, 0, 1e-4);
}

TEST_F(LifecycleTest, PauseReachesLiveComponentsOnEveryReport) {
    world.Root().CreateChild("N")->AddComponent<Recorder>(&journal, "R");
    Node* hidden = world.Root().CreateChild("H");
    hidden->AddComponent<Recorder>(&journal, "Hidden");
    hidden->SetActive(false);
    // Drops the hooks run during setup, the hidden component's among them, so only the pause calls
    // remain.
    journal.clear();
    Application::NotifyPause(true);
    // A repeated report is passed on, not merged with the first, hence two Pause entries. The
    // component on the inactive node gets none of the three.
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    EXPECT_THAT(journal, ElementsAre("R.Pause", "R.Pause", "R.Resume"));
}

TEST_F(LifecycleTest, PausedWorldWithoutBackgroundRunSkipsFrames) {
    auto* recorder = world.Root().CreateChild("N")->AddComponent<Recorder>(&journal, "R");
    // Without background running, the three paused frames bring no update; the count starts only
    // after the resume.
    Application::SetRunInBackground(false);
    Application::NotifyPause(true);
    world.StepFrames(3);
    EXPECT_EQ(recorder->updates, 0);
    Application::NotifyPause(false);
    world.StepFrames(2);
    EXPECT_EQ(recorder->updates, 2);
    Application::Quit(4);
    // Once Quit has been called, Step returns false, which tells a loop to stop; the code given to
    // Quit stays readable.
    EXPECT_FALSE(world->Step(0.016f));
    EXPECT_EQ(Application::ExitCode(), 4);
}

} // namespace
} // namespace Quillmere::Engine
