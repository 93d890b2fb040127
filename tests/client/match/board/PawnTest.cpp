// The pawn on the virtual clock: the lap from tile 21, step timings by pace, forced placement during and
// before a walk, a placement off the track, and which tile gives up its token.

#include "tests/client/match/support/BoardFixture.h"

#include <optional>
#include <utility>
#include <vector>

namespace Quillmere::Match::Testing {
namespace {

using Models::TileToken;

// Drives a pawn with MovePawn and ForceSetPos, steps the virtual clock, then reads back the tile
// number, the node's position, the states started on tile animators and the sounds played. Started
// states pile up on the animators, so a test that looks for them or for their absence clears the
// marks just before the action it measures. Most waits sit a few hundredths of a second before or
// after an expected moment, so changing a pace's timing means recalculating them.
class PawnTest : public BoardFixture {
protected:
    double Now() { return world.GetClock().Time(); }

    // Puts the pawn on `tile` at once (the placement's 400 ms included).
    void Place(Side side, int tile) {
        // The tile number changes inside this call, but the node jumps only after the wait, so a
        // walk begun without the step below would end without moving.
        PawnOf(side)->ForceSetPos(tile);
        Step(0.45);
    }

    // Any tile of the track started `state` since the marks were cleared.
    bool AnyTileStarted(Side side, const std::string& state, bool marker) const {
        // The press states live on the tile's own animator and the destination states on its
        // indicator's, so the flag must match the state asked for.
        for (int i = 0; i < BoardLayout::TileCount; ++i) {
            Tile* tile = TileOf(side, i);
            if (Started(marker ? tile->DestinationIndicatorAnimator() : tile->TileAnimator(), state))
                return true;
        }
        return false;
    }
    // Clears both animators of every tile on one side, so that starts left by setup or an earlier
    // move can't satisfy or spoil a later check.
    void ClearMarks(Side side) {
        for (int i = 0; i < BoardLayout::TileCount; ++i) {
            TileOf(side, i)->TileAnimator()->ClearStartedStates();
            TileOf(side, i)->DestinationIndicatorAnimator()->ClearStartedStates();
        }
    }
};

void ExpectAt(const Engine::Vec3& actual, const Engine::Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

TEST_F(PawnTest, AWalkFromTwentyOneByFiveLapsThroughZeroAndStopsOnTwo) {
    Place(Side::Down, 21);
    GameplayUi* ui = controller->Ui(Side::Down);
    ui->mustResetTiles = false;
    ClearMarks(Side::Down);

    Pawn* pawn = PawnOf(Side::Down);
    pawn->MovePawn(5);
    std::vector<int> visited{pawn->currentTileNumber};
    std::vector<bool> lapAt{ui->mustResetTiles};
    for (int frame = 0; frame < 400 && pawn->IsWalking(); ++frame) {
        world.StepFrame();
        if (pawn->currentTileNumber != visited.back()) {
            visited.push_back(pawn->currentTileNumber);
            lapAt.push_back(ui->mustResetTiles);
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{22, 23, 0, 1, 2}));
    // The lap is marked when the pawn passes from 23 to 0, not before.
    EXPECT_EQ(lapAt, (std::vector<bool>{false, false, true, true, true}));
    ExpectAt(pawn->GetNode()->Position(), TileSpot(Side::Down, 2));
    EXPECT_TRUE(Started(TileOf(Side::Down, 2)->TileAnimator(), "Tile_PushDown"));
    EXPECT_TRUE(Started(TileOf(Side::Down, 0)->TileAnimator(), "Tile_PushDown_NoHighlight"));
    EXPECT_FALSE(Started(TileOf(Side::Down, 0)->TileAnimator(), "Tile_PushDown"));
    // The end of the local walk is reported: the controller takes the marker off the destination.
    EXPECT_TRUE(Started(TileOf(Side::Down, 2)->DestinationIndicatorAnimator(), "DestinationIndicator_Outro"));
    EXPECT_EQ(Played("pawn_move"), 5);
}

struct PaceCase {
    float speed;
    // Seconds from the start of a step: hop is when the pawn reaches the next spot, beforeLanding
    // is when the tile is pressed, and afterLanding is the rest of the step. At pace 3 a step
    // lasts 0.11 + 0.3 = 0.41 s, and the press comes before the hop is over.
    float hop, beforeLanding, afterLanding;
};

class PawnPaceTest : public PawnTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PawnPaceTest, StepsLandAndEndAtThePacesTimes) {
    const PaceCase pace = GetParam();
    Pawn* pawn = PawnOf(Side::Down);
    pawn->SetSpeed(pace.speed);
    ClearMarks(Side::Down);
    const double start = Now();
    pawn->MovePawn(2);

    std::optional<double> arrived, firstLanding, secondLanding, ended;
    const Engine::Vec3 firstSpot = TileSpot(Side::Down, 1);
    for (int frame = 0; frame < 300 && !ended; ++frame) {
        world.StepFrame();
        const double t = Now() - start;
        const Engine::Vec3 at = pawn->GetNode()->Position();
        if (!arrived && std::abs(at.x - firstSpot.x) < 1e-4f && std::abs(at.y - firstSpot.y) < 1e-4f)
            arrived = t;
        if (!firstLanding && Started(TileOf(Side::Down, 1)->TileAnimator(), "Tile_PushDown_NoHighlight"))
            firstLanding = t;
        if (!secondLanding && Started(TileOf(Side::Down, 2)->TileAnimator(), "Tile_PushDown"))
            secondLanding = t;
        if (!ended && Started(TileOf(Side::Down, 2)->DestinationIndicatorAnimator(), "DestinationIndicator_Outro"))
            ended = t;
    }
    ASSERT_TRUE(arrived && firstLanding && secondLanding && ended);
    const double step = pace.beforeLanding + pace.afterLanding;
    EXPECT_NEAR(*arrived, pace.hop, Frame + 1e-6);
    EXPECT_NEAR(*firstLanding, pace.beforeLanding, Frame + 1e-6);
    EXPECT_NEAR(*secondLanding, step + pace.beforeLanding, Frame + 1e-6);
    EXPECT_NEAR(*ended, 2 * step, Frame + 1e-6);
    EXPECT_EQ(pawn->GetViews().anim->Speed(), pace.speed);
    EXPECT_TRUE(pawn->GetViews().anim->WasStarted("PawnJump"));
}

// The 2.5 case shows that a pace other than 2 and 3 gets its own hop of 0.3 s with the landing
// times of pace 2.
INSTANTIATE_TEST_SUITE_P(Paces, PawnPaceTest,
    ::testing::Values(PaceCase{2, 0.25f, 0.15f, 0.35f}, PaceCase{3, 0.2f, 0.11f, 0.3f}, PaceCase{2.5f, 0.3f, 0.15f, 0.35f}));

TEST_F(PawnTest, APaceSetDuringAWalkShowsFromTheNextStep) {
    Pawn* pawn = PawnOf(Side::Down);
    pawn->MovePawn(2);
    Step(0.2); // the first step (pace 2) has landed
    pawn->SetSpeed(3);
    ClearMarks(Side::Down);
    Step(0.29); // 0.49 s: the first step's 0.5 s are not over
    EXPECT_EQ(pawn->currentTileNumber, 1);
    Step(0.02); // the second step starts at 0.5 s and lands 0.11 s later
    EXPECT_EQ(pawn->currentTileNumber, 2);
    Step(0.09);
    EXPECT_FALSE(Started(TileOf(Side::Down, 2)->TileAnimator(), "Tile_PushDown"));
    Step(0.02);
    EXPECT_TRUE(Started(TileOf(Side::Down, 2)->TileAnimator(), "Tile_PushDown"));
}

TEST_F(PawnTest, APlacementDuringAWalkStopsItWaitsAndJumpsWithoutReportingTheEnd) {
    Pawn* pawn = PawnOf(Side::Down);
    pawn->MovePawn(5);
    Step(0.6); // the second hop is under way
    ASSERT_EQ(pawn->currentTileNumber, 2);
    ClearMarks(Side::Down);
    const Engine::Vec3 held = pawn->GetNode()->Position();

    pawn->ForceSetPos(10);
    EXPECT_FALSE(pawn->IsWalking());
    EXPECT_EQ(pawn->currentTileNumber, 10);
    Step(0.38);
    ExpectAt(pawn->GetNode()->Position(), held);
    Step(0.03);
    ExpectAt(pawn->GetNode()->Position(), TileSpot(Side::Down, 10));
    EXPECT_FALSE(pawn->isAfterPlayerBack);

    Step(3);
    EXPECT_EQ(pawn->currentTileNumber, 10);
    EXPECT_FALSE(AnyTileStarted(Side::Down, "Tile_PushDown", false));
    EXPECT_FALSE(AnyTileStarted(Side::Down, "Tile_PushDown_NoHighlight", false));
    EXPECT_FALSE(AnyTileStarted(Side::Down, "DestinationIndicator_Outro", true));
}

TEST_F(PawnTest, AWalkStartedDuringAPlacementEndsWithoutMoving) {
    Pawn* pawn = PawnOf(Side::Up);
    pawn->ForceSetPos(4);
    Step(0.1);
    pawn->MovePawn(3);
    // Outlasts both the remaining 0.3 s of the placement and the 1.5 s that three steps would
    // take.
    Step(2);
    EXPECT_EQ(pawn->currentTileNumber, 4);
    ExpectAt(pawn->GetNode()->Position(), TileSpot(Side::Up, 4));
    EXPECT_FALSE(pawn->isAfterPlayerBack);
    // The next walk goes normally.
    pawn->MovePawn(1);
    Step(0.6);
    EXPECT_EQ(pawn->currentTileNumber, 5);
}

TEST_F(PawnTest, APlacementOffTheTrackIsLoggedAndIgnored) {
    Pawn* pawn = PawnOf(Side::Up);
    pawn->MovePawn(2);
    // The values just outside either end of the track, whose tiles are 0 to 23, and one far beyond
    // it.
    for (int bad : {-1, 24, 1000}) {
        pawn->ForceSetPos(bad);
        EXPECT_EQ(log.CountStartingWith("Pawn>ForceSetPos: Up position " + std::to_string(bad) + " is outside the track"), 1);
    }
    // A rejected placement must not stop the walk already running, which then ends on tile 2 after
    // 1.0 s.
    EXPECT_TRUE(pawn->IsWalking());
    Step(1.1);
    EXPECT_EQ(pawn->currentTileNumber, 2);
}

TEST_F(PawnTest, OnlyTheTileWhereThePawnStopsGivesUpItsToken) {
    TileOf(Side::Down, 1)->SetToken(TileToken::Health);
    TileOf(Side::Down, 2)->SetToken(TileToken::Nuke);
    PawnOf(Side::Down)->MovePawn(2);
    // The second landing comes at 0.5 + 0.15 = 0.65 s, so the flight has only just begun at 0.66
    // s.
    Step(0.5 + 0.16);
    Token* destination = TileOf(Side::Down, 2)->GetToken();
    EXPECT_TRUE(destination->IsFlying());
    EXPECT_EQ(TileOf(Side::Down, 2)->TileToken(), TileToken::Nuke); // stays set during the flight
    Step(0.8 + 0.25 + 0.05);
    EXPECT_EQ(TileOf(Side::Down, 2)->TileToken(), TileToken::None);
    EXPECT_FALSE(destination->GetNode()->ActiveSelf());
    EXPECT_EQ(TileOf(Side::Down, 1)->TileToken(), TileToken::Health);
    EXPECT_FALSE(TileOf(Side::Down, 1)->GetToken()->IsFlying());
}

TEST_F(PawnTest, LandingOnAnEmptyTilePressesAndSoundsButCollectsNothing) {
    PawnOf(Side::Down)->MovePawn(1);
    Step(0.55);
    EXPECT_TRUE(Started(TileOf(Side::Down, 1)->TileAnimator(), "Tile_PushDown"));
    EXPECT_EQ(Played("pawn_move"), 1);
    EXPECT_EQ(TileOf(Side::Down, 1)->TileToken(), TileToken::None);
    // The opponent's steps are silent.
    PawnOf(Side::Up)->MovePawn(1);
    Step(0.55);
    EXPECT_EQ(Played("pawn_move"), 1);
    EXPECT_EQ(PawnOf(Side::Up)->PawnMoveAudioSource(), nullptr);
}

} // namespace
} // namespace Quillmere::Match::Testing

namespace Quillmere::Match::Testing {
namespace {

TEST_F(PawnTest, AWalkOfNoStepsIsLoggedAndReportedAsEndedOnTheNextFrame) {
    ClearMarks(Side::Down);
    PawnOf(Side::Down)->MovePawn(0);
    EXPECT_FALSE(TileOf(Side::Down, 0)->DestinationIndicatorAnimator()->WasStarted("DestinationIndicator_Outro"));
    EXPECT_EQ(log.Count("Pawn>MovePawnSteps: Down asked to walk 0 steps"), 1);
    world.StepFrame();
    EXPECT_TRUE(TileOf(Side::Down, 0)->DestinationIndicatorAnimator()->WasStarted("DestinationIndicator_Outro"));
    EXPECT_EQ(PawnOf(Side::Down)->currentTileNumber, 0);
}

} // namespace
} // namespace Quillmere::Match::Testing

namespace Quillmere::Match::Testing {
namespace {

// A step is a hop: half-way across, the body is high above the pawn's spot between the two tiles, its
// shadow left small on the board; when the hop is over the body stands on the tile again.
TEST_F(PawnTest, AStepHopsTheBodyOverTheTrackAndLandsItOnTheTile) {
    // The hop lasts 0.25 s at pace 2 and 0.2 s at pace 3.
    for (const auto& [speed, hop] : {std::pair{2.0f, 0.25f}, std::pair{3.0f, 0.2f}}) {
        SCOPED_TRACE(speed);
        Pawn* pawn = PawnOf(Side::Down);
        Place(Side::Down, 4);
        pawn->SetSpeed(speed);
        Engine::Node* body = pawn->GetNode()->Find(BoardLayout::PawnBodyName);
        Engine::Node* shadow = pawn->GetNode()->Find(BoardLayout::PawnShadowName);
        ASSERT_TRUE(body && shadow);
        const Engine::Vec3 from = TileSpot(Side::Down, 4), to = TileSpot(Side::Down, 5);

        pawn->MovePawn(1);
        Step(hop / 2);
        const float top = body->Position().y;
        EXPECT_GT(top, BoardLayout::PawnHopHeight * 0.9f);
        EXPECT_LT(shadow->Scale().x, 0.75f);
        // Across the board the pawn moves evenly: half-way in time is half-way between the tiles.
        EXPECT_NEAR(pawn->GetNode()->Position().x, (from.x + to.x) / 2, 0.1);
        Step(hop * 0.15);
        const float falling = body->Position().y;
        EXPECT_GT(falling, 0.1f);
        EXPECT_LT(falling, top);

        Step(hop * 0.35 + Frame);
        ExpectAt(pawn->GetNode()->Position(), to);
        EXPECT_NEAR(body->Position().y, 0, 1e-4);
        EXPECT_NEAR(shadow->Scale().x, 1, 1e-4);
        Step(1);
        EXPECT_EQ(body->Position(), (Engine::Vec3{}));
        EXPECT_EQ(body->Scale(), Engine::Vec3::One());
    }
}

} // namespace
} // namespace Quillmere::Match::Testing
