// Game code that throws from any call the engine makes is logged as an error and ends only that call:
// the rest of the frame, and every later frame, still runs.

#include "tests/engine/EngineTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/scene/DrawLayer.h"
#include "engine/input/Input.h"
#include "engine/scene/Screens.h"
#include "engine/animation/Tween.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace Quillmere::Engine {
namespace {

using Testing::HeadlessWorld;

// The text "boom" ends up in the log line the test looks for. Being noreturn, it can also be the
// whole body of a lambda that must return bool.
[[noreturn]] void Boom() {
    throw std::runtime_error("boom");
}

// Throws from the one lifecycle hook it is told.
class Faulty : public Component {
public:
    explicit Faulty(std::string hook) : hook(std::move(hook)) {}
    void Awake() override { FailIf("Awake"); }
    void OnEnable() override { FailIf("OnEnable"); }
    void Update(float) override { FailIf("Update"); }
    void OnDisable() override { FailIf("OnDisable"); }
    void OnDestroy() override { FailIf("OnDestroy"); }

private:
    // Compares the characters, not the pointers. A hook name that matches none of the overrides
    // never throws, and its case then fails for want of the log line.
    void FailIf(const char* now) {
        if (hook == now)
            Boom();
    }
    std::string hook;
};

// The witness that frames go on: it gains one update per frame. Some cases also use it as a plain
// component to start a routine or an invocation on.
class Healthy : public Component {
public:
    void Update(float) override { ++updates; }
    int updates = 0;
};

// Throws in every frame it is run, not just once, so the frames must survive the same fault
// repeatedly.
class Thrower : public FrameSystem {
public:
    void Update(float) override { Boom(); }
};

// Takes the condition by value, so that it is kept in the coroutine's own frame. A reference would
// dangle once the routine was suspended and the caller's temporary was gone.
Routine WaitOn(std::function<bool()> condition) {
    co_await WaitUntil(std::move(condition));
}

struct FaultCase {
    const char* name;
    // Sets the fault up in a world whose screen root is live; runs before the frames are stepped.
    std::function<void(HeadlessWorld& world, Node& faulty)> arrange;
    // The start of the expected log line, up to but not including " failed: boom".
    const char* logged;
};

class FaultIsolationTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultIsolationTest, IsLoggedAndTheFramesGoOn) {
    // Declared before the world, so it is destroyed after it and outlasts the world's teardown.
    Testing::LogCapture log;
    HeadlessWorld world(0.125f);
    // Under the persistent root, so that a screen switch leaves it.
    auto* healthy = world->PersistentRoot().CreateChild("Healthy")->AddComponent<Healthy>();
    Node* faulty = world.Root().CreateChild("Faulty");
    // Some faults go off in here rather than in a frame: Awake and OnEnable run as the component
    // is added to a live node, OnDisable as the node is switched off. None of these exceptions may
    // leave this call.
    GetParam().arrange(world, *faulty);
    // Four frames of 0.125 s make 0.5 s, which covers the latest fault, due at 0.25 s. The step is
    // a power of two, so the times add up without rounding.
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_TRUE(world->Step(0.125f));
    // Exactly one update per frame: a fault that cut a frame short before this component's turn
    // would leave fewer than 4.
    EXPECT_EQ(healthy->updates, 4);
    EXPECT_TRUE(log.Mentions(std::string(GetParam().logged) + " failed: boom", Log::Level::Error))
        << ::testing::PrintToString(log.Tagged());
}

// Builds the arrangement for a lifecycle hook: adds the faulty component, then runs the optional
// second step that provokes the hook. Awake, OnEnable and Update need no such step, as adding the
// component and stepping frames bring them about.
std::function<void(HeadlessWorld&, Node&)> FailingHook(const char* hook,
                                                       std::function<void(Node&)> then = {}) {
    // The hook is captured as a bare pointer, which holds because the callers pass string
    // literals.
    return [hook, then](HeadlessWorld&, Node& node) {
        node.AddComponent<Faulty>(hook);
        if (then)
            then(node);
    };
}

// The first field becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores. The "Faulty" inside the expected texts is the name the test body gives
// the node.
INSTANTIATE_TEST_SUITE_P(
    Calls, FaultIsolationTest,
    ::testing::Values(
        FaultCase{"Awake", FailingHook("Awake"), "Awake of \"Faulty\""},
        FaultCase{"OnEnable", FailingHook("OnEnable"), "OnEnable of \"Faulty\""},
        FaultCase{"Update", FailingHook("Update"), "Update of \"Faulty\""},
        FaultCase{"OnDisable", FailingHook("OnDisable", [](Node& n) { n.SetActive(false); }),
                  "OnDisable of \"Faulty\""},
        FaultCase{"OnDestroy", FailingHook("OnDestroy", [](Node& n) { Node::Destroy(&n); }),
                  "OnDestroy of \"Faulty\""},
        FaultCase{"RoutineCondition",
                  [](HeadlessWorld&, Node& node) {
                      // The return type is spelled out because Boom returns void; a deduced void
                      // could not be stored as a bool condition.
                      node.AddComponent<Healthy>()->StartRoutine(WaitOn([]() -> bool { Boom(); }));
                  },
                  "Routine condition"},
        FaultCase{"Invoke",
                  [](HeadlessWorld&, Node& node) {
                      node.AddComponent<Healthy>()->Invoke("Later", 0.1f, [] { Boom(); });
                  },
                  "Invoke \"Later\""},
        FaultCase{
            "TweenCompletion",
            [](HeadlessWorld&, Node& node) { Tween::Scale(node, 2.0f, 0.25f).OnComplete([] { Boom(); }); },
            "Tween completion callback"},
        FaultCase{"TweenSetter",
                  [](HeadlessWorld&, Node&) { Tween::Value(0, 1, 0.25f, [](float) { Boom(); }); },
                  "Tween setter"},
        FaultCase{"AnimatorEvent",
                  [](HeadlessWorld&, Node& node) {
                      auto* animator = node.AddComponent<Animator>();
                      AnimationClip clip;
                      clip.Name = "Roll";
                      clip.Length = 0.25f;
                      // The event sits at the very end of the clip, 0.25 s of 0.25 s, which the
                      // second frame reaches exactly.
                      clip.Events.push_back({0.25f, "EndRoll", [] { Boom(); }});
                      animator->AddState(std::move(clip));
                      animator->Play("Roll");
                  },
                  "Animator event \"EndRoll\" of \"Roll\""},
        FaultCase{"ClickHandler",
                  [](HeadlessWorld& world, Node& node) {
                      Node* layer = world.Root().CreateChild("Layer");
                      layer->AddComponent<DrawLayer>();
                      Node* button = layer->CreateChild("Button");
                      button->Rect() = RectTransform::Centered({100, 100}, {0, 0});
                      button->AddComponent<Button>()->OnClick().Subscribe([] { Boom(); });
                      (void)node;
                      // ASSERT_TRUE returns from this lambda only; the test body still steps its
                      // frames after a failed click.
                      ASSERT_TRUE(Input::ClickNode(*button));
                  },
                  "Input handler"},
        FaultCase{"ScreenLoaded",
                  [](HeadlessWorld&, Node&) {
                      Screens::Register("Next", [](Node&) {});
                      // Subscribed before the load is asked for, so the handler is in place
                      // whenever the switch happens.
                      Screens::OnScreenLoaded().Subscribe([](const std::string&) { Boom(); });
                      Screens::Load("Next");
                  },
                  "Screens.OnScreenLoaded \"Next\""},
        FaultCase{"FrameSystem",
                  [](HeadlessWorld& world, Node&) {
                      world->AdoptSystem(std::make_unique<Thrower>(), FrameOrder::Early);
                  },
                  "Frame system"}),
    [](const ::testing::TestParamInfo<FaultCase>& each) { return std::string(each.param.name); });

} // namespace
} // namespace Quillmere::Engine
