// The dice on the virtual clock: a roll's states and its end, picking a die (the locked first die, double
// taps, the opponent's pair), the player-back rest, a roll during a roll, a value without a face, the lock
// waiting for a give-back, and the rotation helper.

#include "client/match/dice/DiceRotation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/client/match/support/BoardFixture.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Match::Testing {
namespace {

class DiceTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Models::BoosterGameplayProperties props{4, 5};
        controller->SetBoosters(1, props, 2, props);
    }
    Engine::Animator* Main(Side side) const { return DiceOf(side)->GetViews().mainAnim; }
    Engine::Animator* Die(Side side, int index) const {
        return index == 0 ? DiceOf(side)->GetViews().dice1Anim : DiceOf(side)->GetViews().dice2Anim;
    }
    bool Tap(Side side, int index) {
        Engine::Node* die = Die(side, index)->GetNode();
        return die->GetComponent<Engine::Button>()->Click();
    }
    int Selections(Side side) const {
        int count = 0;
        for (const auto& state : Main(side)->StartedStates())
            if (state.Name == "Dice_Selected_Left" || state.Name == "Dice_Selected_Right")
                ++count;
        return count;
    }
    // Rolls and waits for the roll to end.
    void RollAndSettle(Side side, int a, int b, int charge = 0) {
        DiceOf(side)->Roll(a, b, charge, false);
        Step(DiceLayout::RollSeconds + 0.05);
    }
};

TEST_F(DiceTest, ARollPlaysTheFacesOfItsValuesAndItsEndMakesTheLocalPairSelectable) {
    Dice* dice = DiceOf(Side::Down);
    dice->Roll(4, 2, 1, false);
    EXPECT_TRUE(dice->IsRolling());
    EXPECT_EQ(dice->nums, (std::array<int, 2>{4, 2}));
    EXPECT_EQ(Main(Side::Down)->CurrentStateName(), "Dice_Roll");
    EXPECT_EQ(Die(Side::Down, 0)->CurrentStateName(), "Dice_Roll_4");
    EXPECT_EQ(Die(Side::Down, 1)->CurrentStateName(), "Dice_Roll_2");
    EXPECT_EQ(Played("dice_roll_1") + Played("dice_roll_2"), 1);
    Step(DiceLayout::RollSeconds - 0.05);
    EXPECT_FALSE(dice->canClick);
    Step(0.1);
    EXPECT_FALSE(dice->IsRolling());
    EXPECT_TRUE(dice->canClick);
    EXPECT_EQ(Main(Side::Down)->CurrentStateName(), "Dice_Selectable");
    // The face clip ends on the value.
    EXPECT_EQ(Die(Side::Down, 0)->GetNode()->Child(0)->GetComponent<Engine::Image>()->SpriteName(), "die_4");
    // The end hands the values to the booster check: the first die matches the booster's value 4.
    EXPECT_EQ(controller->Ui(Side::Down)->BoosterChargedAmount(), 1);
}

TEST_F(DiceTest, TheLockedFirstDieIgnoresTapsAndTheSecondStillPicks) {
    Dice* dice = DiceOf(Side::Down);
    dice->DeactiveDice1();
    Step(0.05);
    ASSERT_TRUE(dice->dice1Deactive);
    RollAndSettle(Side::Down, 3, 5);
    Tap(Side::Down, 0);
    EXPECT_TRUE(dice->canClick);
    EXPECT_EQ(Selections(Side::Down), 0);
    EXPECT_EQ(log.Count("Dice>Clicked: Down 0"), 1);

    Tap(Side::Down, 1);
    EXPECT_FALSE(dice->canClick);
    EXPECT_EQ(Main(Side::Down)->CurrentStateName(), "Dice_Selected_Right");
    EXPECT_FALSE(controller->WaitingForDiceSelect());
    // The controller marks the destination: the pawn on tile 0 and a 5.
    EXPECT_TRUE(TileOf(Side::Down, 5)->DestinationIndicatorAnimator()->WasStarted("DestinationIndicator_Appearance"));
    EXPECT_EQ(Played("choose_dice"), 1);
}

TEST_F(DiceTest, TwoQuickTapsPickOnce) {
    RollAndSettle(Side::Down, 1, 6);
    Tap(Side::Down, 0);
    Tap(Side::Down, 1);
    Step(0.05);
    Tap(Side::Down, 1);
    EXPECT_EQ(Selections(Side::Down), 1);
    EXPECT_EQ(Main(Side::Down)->CurrentStateName(), "Dice_Selected_Left");
    EXPECT_EQ(Played("choose_dice"), 1);
}

TEST_F(DiceTest, TheOpponentsPairNeverBecomesSelectableAndTapsOnItAreOnlyLogged) {
    RollAndSettle(Side::Up, 2, 3);
    Dice* dice = DiceOf(Side::Up);
    EXPECT_FALSE(dice->canClick);
    EXPECT_FALSE(Main(Side::Up)->WasStarted("Dice_Selectable"));
    Tap(Side::Up, 1);
    EXPECT_EQ(log.Count("Dice>Clicked: Up 1"), 1);
    EXPECT_EQ(Selections(Side::Up), 0);
}

TEST_F(DiceTest, APlayerBackShowsTheRestStateForOneAndAHalfSecondsThenRolls) {
    Dice* dice = DiceOf(Side::Down);
    RollAndSettle(Side::Down, 1, 1);
    dice->Roll(4, 4, 2, true);
    EXPECT_EQ(dice->nums, (std::array<int, 2>{4, 4}));
    EXPECT_EQ(Main(Side::Down)->CurrentStateName(), "Dice_Def");
    EXPECT_FALSE(dice->canClick);
    Step(1.48);
    EXPECT_EQ(Main(Side::Down)->CurrentStateName(), "Dice_Def");
    Step(0.03);
    EXPECT_EQ(Main(Side::Down)->CurrentStateName(), "Dice_Roll");
    Step(DiceLayout::RollSeconds + 0.05);
    EXPECT_TRUE(dice->canClick);
    // Charged as after any roll: both dice show the booster's 4, and the server counts 2.
    EXPECT_EQ(controller->Ui(Side::Down)->BoosterChargedAmount(), 2);
}

// Values given while a player-back rest waits are newer than the rest's own: when the rest's 1,500 ms end,
// the pair must show them, never roll the older ones over them.
TEST_F(DiceTest, APlayerBackRestEndsOnTheLatestValuesThePairWasGiven) {
    struct Case {
        const char* Name;
        bool SecondIsPlayerBack;
    };
    const Case cases[] = {
        {"a fresh roll 0.4 s into the rest", false},
        {"a second player-back 0.4 s into the rest", true},
    };
    Dice* dice = DiceOf(Side::Up);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dice->Roll(6, 5, 0, true);
        Step(0.4);
        Die(Side::Up, 0)->ClearStartedStates();
        dice->Roll(2, 2, 0, c.SecondIsPlayerBack);
        Step(1.5 + DiceLayout::RollSeconds + 0.1); // past both rests and any roll they start
        EXPECT_EQ(dice->nums, (std::array<int, 2>{2, 2}));
        EXPECT_FALSE(Die(Side::Up, 0)->WasStarted("Dice_Roll_6"));
        EXPECT_TRUE(Die(Side::Up, 0)->WasStarted("Dice_Roll_2"));
        EXPECT_FALSE(dice->IsRolling());
    }
}

TEST_F(DiceTest, ARollAskedForDuringARollIsDropped) {
    Dice* dice = DiceOf(Side::Up);
    dice->Roll(2, 3, 0, false);
    Step(0.2);
    dice->Roll(5, 6, 0, false);
    EXPECT_EQ(dice->nums, (std::array<int, 2>{2, 3}));
    EXPECT_EQ(Die(Side::Up, 0)->CurrentStateName(), "Dice_Roll_2");
}

TEST_F(DiceTest, AValueWithoutAFaceIsLoggedAndTheRollStillEnds) {
    Dice* dice = DiceOf(Side::Down);
    dice->Roll(7, 3, 0, false);
    EXPECT_EQ(log.CountStartingWith("Dice>Roll: no face for the value 7 on Down"), 1);
    EXPECT_EQ(Die(Side::Down, 1)->CurrentStateName(), "Dice_Roll_3");
    Step(DiceLayout::RollSeconds + 0.05);
    EXPECT_TRUE(dice->canClick);
    EXPECT_FALSE(dice->IsRolling());
}

TEST_F(DiceTest, ALockArrivingDuringAGiveBackWaitsForItAndHidesTheFirstDie) {
    Dice* dice = DiceOf(Side::Down);
    Engine::Node* die = Die(Side::Down, 0)->GetNode();
    dice->IsActivatingDice1TaskRunning = true;
    dice->DeactiveDice1();
    Step(0.5);
    EXPECT_FALSE(dice->dice1Deactive);
    EXPECT_TRUE(die->GetComponent<Engine::Image>()->Enabled());

    dice->ActivateDice1(); // the give-back
    EXPECT_FALSE(dice->IsActivatingDice1TaskRunning);
    Step(0.05);
    EXPECT_TRUE(dice->dice1Deactive);
    EXPECT_FALSE(die->GetComponent<Engine::Image>()->Enabled());
    EXPECT_FALSE(die->Child(0)->GetComponent<Engine::Image>()->Enabled());

    dice->ActivateDice1();
    EXPECT_FALSE(dice->dice1Deactive);
    EXPECT_TRUE(die->Child(0)->GetComponent<Engine::Image>()->Enabled());
}

TEST_F(DiceTest, TheRotationBlendsToAStoredOrientationAndIgnoresBadOrBusyCalls) {
    Engine::Node* node = camera->CreateChild("Spinner");
    auto* rotation = node->AddComponent<DiceRotation>();
    rotation->targetRotations = {{{0, 0, 90}}, {{0, 0, -270}}};
    rotation->RotateToTargetRotation(-1);
    rotation->RotateToTargetRotation(2);
    EXPECT_FALSE(rotation->isRotating);

    rotation->RotateToTargetRotation(1);
    Step(0.25);
    // Halfway along the plain numbers, not the short way round.
    EXPECT_NEAR(node->Rotation().z, -135, 3);
    rotation->RotateToTargetRotation(0);
    Step(0.3);
    EXPECT_EQ(node->Rotation(), (Engine::Vec3{0, 0, -270}));
    EXPECT_FALSE(rotation->isRotating);
    EXPECT_EQ(rotation->currentRotationIndex, 1);
}

// How far an angle is from square (a whole number of turns), in degrees.
float OffSquare(float degrees) {
    const float turn = std::fmod(std::abs(degrees), 360.0f);
    return std::min(turn, 360 - turn);
}

// A roll tosses the dice: mid-roll each die picture is turned well off square, lifted off its shadow and
// shows tumbling faces, the two turning opposite ways; at the end both lie square on their shadows showing
// their values.
TEST_F(DiceTest, ARollTumblesEachDieAndLandsItSquareOnItsFace) {
    Dice* dice = DiceOf(Side::Up);
    Engine::Node* face1 = Die(Side::Up, 0)->GetNode()->Child(0);
    Engine::Node* face2 = Die(Side::Up, 1)->GetNode()->Child(0);
    const Engine::Vec3 rest = face1->Position();
    dice->Roll(3, 5, 0, false);
    Step(DiceLayout::FaceSeconds * 0.25);
    EXPECT_GT(OffSquare(face1->Rotation().z), 45);
    EXPECT_LT(face1->Rotation().z * face2->Rotation().z, 0.0f) << "the two turn opposite ways";
    EXPECT_GT(face1->Position().y - rest.y, 0.25f);
    EXPECT_GT(face1->Scale().x, 1.1f);

    Step(DiceLayout::RollSeconds);
    for (Engine::Node* face : {face1, face2}) {
        EXPECT_LT(OffSquare(face->Rotation().z), 1e-3);
        EXPECT_NEAR((face->Position() - rest).y, 0, 1e-4);
        EXPECT_NEAR(face->Scale().x, 1, 1e-4);
        EXPECT_NEAR(face->Scale().y, 1, 1e-4);
    }
    EXPECT_EQ(face1->GetComponent<Engine::Image>()->SpriteName(), "die_3");
    EXPECT_EQ(face2->GetComponent<Engine::Image>()->SpriteName(), "die_5");
}

// The picked die grows and the other shrinks, and they keep those sizes until the next roll, which brings
// both back to theirs.
TEST_F(DiceTest, ThePickedDieGrowsAndStaysBigUntilTheNextRoll) {
    RollAndSettle(Side::Down, 2, 4);
    Tap(Side::Down, 1);
    Step(DiceLayout::SelectedSeconds * 0.5);
    EXPECT_GT(Die(Side::Down, 1)->GetNode()->Scale().x, 1.1f);
    Step(1);
    EXPECT_NEAR(Die(Side::Down, 1)->GetNode()->Scale().x, 1.2f, 1e-4);
    EXPECT_NEAR(Die(Side::Down, 0)->GetNode()->Scale().x, 0.8f, 1e-4);
    DiceOf(Side::Down)->Roll(1, 1, 0, false);
    Step(0.05);
    EXPECT_EQ(Die(Side::Down, 1)->GetNode()->Scale(), Engine::Vec3::One());
    EXPECT_EQ(Die(Side::Down, 0)->GetNode()->Scale(), Engine::Vec3::One());
}

// A roll sounds one of its two sounds, picked afresh each time: over a run of rolls both are heard.
TEST_F(DiceTest, RollsSoundBothRollSoundsOverARun) {
    for (int i = 0; i < 16; ++i)
        RollAndSettle(Side::Up, 1 + i % 6, 2);
    EXPECT_EQ(Played("dice_roll_1") + Played("dice_roll_2"), 16);
    EXPECT_GE(Played("dice_roll_1"), 3);
    EXPECT_GE(Played("dice_roll_2"), 3);
}

TEST_F(DiceTest, ATapOnTheLocalPairBeforeItsFirstRollShakesItAndPicksNothing) {
    // Before the first roll the pair only answers with a shake; the opponent's pair stays still.
    Tap(Side::Down, 0);
    Tap(Side::Up, 1);
    EXPECT_TRUE(Main(Side::Down)->WasStarted("Dice_Not_Yet"));
    EXPECT_FALSE(Main(Side::Up)->WasStarted("Dice_Not_Yet"));
    EXPECT_EQ(Selections(Side::Down), 0);
    Step(0.5);
    EXPECT_NEAR(DiceOf(Side::Down)->GetNode()->Position().x, 0.0f, 1e-4f) << "the shake ends where the pair stands";

    // Once the dice have rolled, a tap while the pair does not wait for a pick is not shaken at.
    RollAndSettle(Side::Down, 2, 3);
    Tap(Side::Down, 1);
    Tap(Side::Down, 0);
    int shakes = 0;
    for (const auto& state : Main(Side::Down)->StartedStates())
        shakes += state.Name == "Dice_Not_Yet" ? 1 : 0;
    EXPECT_EQ(shakes, 1);
}

} // namespace
} // namespace Quillmere::Match::Testing
