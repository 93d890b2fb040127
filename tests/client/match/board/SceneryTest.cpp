// The scenery helpers: the tree animator's random states, the head decoration's alternatives and the
// world-centre marker.

#include "client/match/board/HeadDecoration.h"
#include "client/match/board/TreeAnimator.h"
#include "client/match/board/WorldCenter.h"
#include "client/match/board/ClipKit.h"
#include "tests/client/match/support/BoardFixture.h"

namespace Quillmere::Match::Testing {
namespace {

// Builds small nodes under the camera, gives each a scenery component and checks what it does once
// shown or stepped. Where a component acts on being shown, its node is kept inactive until its
// fields are filled, because activation is what sets it going.
class SceneryTest : public BoardFixture {};

TEST_F(SceneryTest, TheTreePlaysARandomStateAtStartAndAfterEachEndNeverTheSameTwiceInARow) {
    Engine::Node* tree = camera->CreateChild("Tree");
    tree->SetActive(false);
    auto* anim = tree->AddComponent<Engine::Animator>();
    // Clips of 0.2 s let about fifteen starts fit into the 3 s below; asking for ten leaves room
    // for ends noticed a frame late.
    for (const char* name : {"Sway", "Shake", "Still"})
        anim->AddState(ClipKit::Clip(name, 0.2f));
    auto* trees = tree->AddComponent<TreeAnimator>();
    trees->animator = anim;
    trees->animationStates = {"Sway", "Shake", "Still"};
    tree->SetActive(true);
    Step(3);
    const auto& started = anim->StartedStates();
    ASSERT_GE(started.size(), 10u);
    for (std::size_t i = 1; i < started.size(); ++i)
        EXPECT_NE(started[i].Name, started[i - 1].Name);
}

TEST_F(SceneryTest, ATreeWithOneStateRepeatsItAndOneWithoutStatesOrAnimatorSaysSo) {
    Engine::Node* tree = camera->CreateChild("Tree");
    tree->SetActive(false);
    auto* anim = tree->AddComponent<Engine::Animator>();
    anim->AddState(ClipKit::Clip("Sway", 0.2f));
    auto* single = tree->AddComponent<TreeAnimator>();
    single->animator = anim;
    single->animationStates = {"Sway"};
    Engine::Node* empty = camera->CreateChild("Empty");
    auto* none = empty->AddComponent<TreeAnimator>();
    // Has an animator but no state names, which is the case that logs. The third component gets no
    // animator at all and ends up disabled instead.
    none->animator = anim;
    Engine::Node* bare = camera->CreateChild("Bare");
    auto* missing = bare->AddComponent<TreeAnimator>();
    tree->SetActive(true);
    Step(1);
    // One second holds about five runs of the 0.2 s clip, so four starts prove that the single
    // state repeats, although there is no different one to pick.
    EXPECT_GE(anim->StartedStates().size(), 4u);
    EXPECT_EQ(log.Count("No animation states specified."), 1);
    EXPECT_FALSE(missing->Enabled());
}

TEST_F(SceneryTest, TheHeadShowsOneOfItsTwoAlternativesWhenShownAndHidesItWhenHidden) {
    Engine::Node* head = camera->CreateChild("Head");
    head->SetActive(false);
    Engine::Node* cap = camera->CreateChild("Cap");
    Engine::Node* hat = camera->CreateChild("Hat");
    cap->SetActive(false);
    hat->SetActive(false);
    auto* decoration = head->AddComponent<HeadDecoration>();
    decoration->first = cap;
    decoration->second = hat;
    int caps = 0;
    for (int i = 0; i < 40; ++i) {
        head->SetActive(true);
        // Unequal flags mean that exactly one of the two is shown.
        EXPECT_NE(cap->ActiveSelf(), hat->ActiveSelf());
        caps += cap->ActiveSelf() ? 1 : 0;
        head->SetActive(false);
        EXPECT_FALSE(cap->ActiveSelf() || hat->ActiveSelf());
    }
    // With even odds 40 rounds give about 20 caps, with a standard deviation near 3.2. Limits this
    // wide fail by chance only about once in a million runs, yet catch a choice that hardly
    // varies.
    EXPECT_GT(caps, 5);
    EXPECT_LT(caps, 35);
}

TEST_F(SceneryTest, TheWorldCentreMarkerStaysAtTheOrigin) {
    Engine::Node* marker = camera->CreateChild("Centre");
    marker->AddComponent<WorldCenter>();
    // Moved after the component is added, so the next frame has to bring it back. The world
    // position is checked because the marker hangs under the camera, where a local zero need not
    // be the world's origin.
    marker->SetPosition({3, 4, 5});
    world.StepFrame();
    const Engine::Vec3 at = marker->WorldPosition();
    EXPECT_NEAR(at.x, 0, 1e-3);
    EXPECT_NEAR(at.y, 0, 1e-3);
    EXPECT_NEAR(at.z, 0, 1e-3);
}

} // namespace
} // namespace Quillmere::Match::Testing
