// The nuke counters: the local fire button fires any charge, says so in the log, sounds the shot and drains
// its counter, and goes away until the next charge; the opponent's counter drains when the opponent's nuke
// flies.

#include "client/match/hud/GameplayUi.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tests/client/match/support/MatchFixture.h"

namespace Quillmere::Match::Testing {
namespace {

class FireButtonTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
    }
    float NukeFill(Side side) const { return controller->Ui(side)->GetViews().nukeFill->FillAmount(); }
    std::string NukeText(Side side) const { return controller->Ui(side)->GetViews().nukeTxt->Text(); }
};

TEST_F(FireButtonTest, ASingleChargeCanBeFiredAndTheCounterDrainsInAFifthOfASecond) {
    GameplayUi* down = controller->Ui(Side::Down);
    down->AddEnergy(0);
    Step(0.1);
    EXPECT_GT(NukeFill(Side::Down), 0.05f); // a charge fills over a fifth of a second
    EXPECT_LT(NukeFill(Side::Down), 0.3f);
    Step(0.15);
    ASSERT_EQ(down->EnergyAmount(), 1);
    ASSERT_NEAR(NukeFill(Side::Down), 0.333f, 1e-3);

    down->ShootNukeClicked();
    EXPECT_EQ(log.Count(">>>>>>>>>>>>ShootNukeClicked"), 1);
    EXPECT_EQ(down->EnergyAmount(), 0);
    EXPECT_EQ(NukeText(Side::Down), "0/3");
    EXPECT_EQ(Played("nuke_shot"), 1);
    ASSERT_TRUE(WaitReceived("UseNukeRequest", 1));
    Step(0.1);
    EXPECT_GT(NukeFill(Side::Down), 0.01f); // draining, not emptied at once
    EXPECT_LT(NukeFill(Side::Down), 0.33f);
    Step(0.12);
    EXPECT_NEAR(NukeFill(Side::Down), 0, 1e-4);

    // With nothing left the tap is logged and changes nothing.
    down->ShootNukeClicked();
    EXPECT_EQ(log.Count(">>>>>>>>>>>>ShootNukeClicked"), 2);
    EXPECT_EQ(Played("nuke_shot"), 1);
}

TEST_F(FireButtonTest, TheFireButtonComesWithAChargeAndLeavesOnceFired) {
    GameplayUi* down = controller->Ui(Side::Down);
    Engine::Node* button = down->GetViews().nukeBtn->GetNode();
    ASSERT_FALSE(button->ActiveSelf());
    down->AddEnergy(0);
    Step(0.35);
    ASSERT_TRUE(button->ActiveSelf());
    down->ShootNukeClicked();
    Step(0.35);
    EXPECT_FALSE(button->ActiveSelf()) << "no fire button is offered at 0/3";
    down->AddEnergy(0);
    Step(0.35);
    EXPECT_TRUE(button->ActiveSelf()) << "the next charge brings it back";
}

TEST_F(FireButtonTest, TheOpponentsCounterDrainsOverThreeTenthsOfASecondWhenItsNukeFlies) {
    GameplayUi* up = controller->Ui(Side::Up);
    up->AddEnergy(0);
    up->AddEnergy(0);
    Step(0.25);
    ASSERT_EQ(NukeText(Side::Up), "2/3");
    controller->GetNukeShot(Side::Up, 80, 20);
    EXPECT_EQ(up->EnergyAmount(), 0);
    EXPECT_EQ(NukeText(Side::Up), "0/3");
    Step(0.15);
    EXPECT_GT(NukeFill(Side::Up), 0.01f);
    Step(0.17);
    EXPECT_NEAR(NukeFill(Side::Up), 0, 1e-4);
}

} // namespace
} // namespace Quillmere::Match::Testing
