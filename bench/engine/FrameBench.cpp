// Cost of one frame: 2,000 nodes in a tree, 200 running tweens and 100 waiting routines. The frame budget
// at 60 frames per second is 16.7 ms; the counter "budget_percent" is the frame's share of it.

#include "engine/scene/Node.h"
#include "engine/animation/Tween.h"
#include "engine/testing/HeadlessWorld.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Quillmere::Engine;

class Waiter : public Component {};

// A component with per-frame work, for the variant where every node updates.
class Spinner : public Component {
public:
    void Update(float dt) override {
        Vec3 r = GetNode()->Rotation();
        r.z += 90 * dt;
        GetNode()->SetRotation(r);
    }
};

Routine WaitLong() { co_await WaitSeconds(1e6f); }
Routine WaitForever(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
}

struct Scene {
    Testing::HeadlessWorld world;
    bool never = false;

    Scene(int nodes, int tweens, int routines, bool updating) {
        // Ten panels of rows of nodes: a shallow, wide tree like a menu screen.
        std::vector<Node*> all;
        Node* panel = nullptr;
        for (int i = 0; i < nodes; ++i) {
            if (i % 200 == 0)
                panel = world.Root().CreateChild("Panel" + std::to_string(i / 200));
            Node* node = panel->CreateChild("Item" + std::to_string(i));
            node->SetPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0});
            if (updating)
                node->AddComponent<Spinner>();
            all.push_back(node);
        }
        for (int i = 0; i < tweens; ++i) {
            Node& target = *all[static_cast<std::size_t>(i * 7) % all.size()];
            if (i % 2 == 0)
                Tween::Move(target, {100, 100, 0}, 1e6f).SetEase(Ease::OutBack);
            else
                Tween::Scale(target, 2.0f, 1e6f).SetEase(Ease::InOutSine);
        }
        auto* waiter = world.Root().CreateChild("Waiter")->AddComponent<Waiter>();
        for (int i = 0; i < routines; ++i) {
            if (i % 2 == 0)
                waiter->StartRoutine(WaitLong());
            else
                waiter->StartRoutine(WaitForever(&never));
        }
        world.StepFrames(2); // past the first frame's one-time work
    }
};

// Reported as a rate over iterations scaled by the frame budget, then inverted: seconds per frame divided by
// the budget, in percent.
void ReportBudget(benchmark::State& state) {
    constexpr double budgetSeconds = 1.0 / 60.0;
    state.counters["budget_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) * budgetSeconds / 100.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Frame_2000Nodes_200Tweens_100Routines(benchmark::State& state) {
    Scene scene(2000, 200, 100, false);
    for (auto _ : state)
        scene.world.StepFrame();
    ReportBudget(state);
}
BENCHMARK(BM_Frame_2000Nodes_200Tweens_100Routines)->Unit(benchmark::kMicrosecond);

void BM_Frame_2000UpdatingNodes_200Tweens_100Routines(benchmark::State& state) {
    Scene scene(2000, 200, 100, true);
    for (auto _ : state)
        scene.world.StepFrame();
    ReportBudget(state);
}
BENCHMARK(BM_Frame_2000UpdatingNodes_200Tweens_100Routines)->Unit(benchmark::kMicrosecond);

void BM_ScreenSwitch_2000Nodes(benchmark::State& state) {
    Testing::HeadlessWorld world;
    for (auto _ : state) {
        for (int p = 0; p < 10; ++p) {
            Node* panel = world.Root().CreateChild("Panel");
            for (int i = 0; i < 200; ++i)
                panel->CreateChild("Item")->AddComponent<Waiter>();
        }
        for (auto& child : world.Root().Children())
            Node::Destroy(child.get());
        world.StepFrame();
    }
}
BENCHMARK(BM_ScreenSwitch_2000Nodes)->Unit(benchmark::kMicrosecond);

} // namespace
