// Using and activating a booster card: the local tap on a full card is logged, sends the use, sounds the
// click and drains the card over a second; the activation sounds its start and empties a card that still
// shows a charge, over a second too, before the booster object comes.

#include "client/match/hud/GameplayUi.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tests/client/match/support/MatchFixture.h"

namespace Quillmere::Match::Testing {
namespace {

class BoosterCardUseTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch(); // the local card fills at 3, the opponent's at 2
        Step(1.5);    // the first rolls' booster checks are over
    }
    float CardFill(Side side) const { return controller->Ui(side)->GetViews().boosterFill->FillAmount(); }
};

TEST_F(BoosterCardUseTest, ATapOnAFullCardIsLoggedSendsTheUseClicksAndDrainsTheCardOverASecond) {
    GameplayUi* down = controller->Ui(Side::Down);
    down->SetBooster(2);
    down->BoosterClicked(); // one short: logged, nothing else
    EXPECT_EQ(log.Count(">>>>>>>>>>>>BoosterClicked"), 1);
    EXPECT_EQ(Played("booster_click"), 0);

    down->SetBooster(3);
    ASSERT_NEAR(CardFill(Side::Down), 1, 1e-4);
    down->BoosterClicked();
    EXPECT_EQ(log.Count(">>>>>>>>>>>>BoosterClicked"), 2);
    EXPECT_EQ(down->BoosterChargedAmount(), 0);
    EXPECT_EQ(Played("booster_click"), 1);
    ASSERT_TRUE(WaitReceived("UseBoosterRequest", 1));
    Step(0.5);
    EXPECT_GT(CardFill(Side::Down), 0.05f);
    EXPECT_LT(CardFill(Side::Down), 0.95f);
    Step(0.55);
    EXPECT_NEAR(CardFill(Side::Down), 0, 1e-4);
}

TEST_F(BoosterCardUseTest, TheActivationSoundsItsStartAndEmptiesACardThatStillShowsACharge) {
    GameplayUi* up = controller->Ui(Side::Up);
    up->SetBooster(2);
    ASSERT_NEAR(CardFill(Side::Up), 1, 1e-4);
    controller->StartBooster(Side::Up, RoundInfo(1, 1));
    EXPECT_EQ(Played("booster_start"), 1);
    EXPECT_EQ(up->BoosterChargedAmount(), 0);
    EXPECT_EQ(up->GetViews().boosterAnim->CurrentStateName(), "Booster_Card_Activation");
    Step(0.5);
    EXPECT_GT(CardFill(Side::Up), 0.05f);
    EXPECT_LT(CardFill(Side::Up), 0.95f);
    Step(0.55);
    EXPECT_NEAR(CardFill(Side::Up), 0, 1e-4);
}

// From the start each card shows the die value that charges it (the room's 6 for the local player, 5 for
// the computer) and an empty count out of its limit (3 and 2).
TEST_F(BoosterCardUseTest, EachCardStartsWithItsChargingDieAndAnEmptyCount) {
    struct Case {
        Side side;
        const char* die;
        const char* count;
    };
    for (const Case c : {Case{Side::Down, "die_6", "0/3"}, Case{Side::Up, "die_5", "0/2"}}) {
        SCOPED_TRACE(SideName(c.side));
        const auto& views = controller->Ui(c.side)->GetViews();
        EXPECT_EQ(views.boosterDiceImg->SpriteName(), c.die);
        EXPECT_EQ(views.boosterTxt->Text(), c.count);
    }
}

} // namespace
} // namespace Quillmere::Match::Testing
