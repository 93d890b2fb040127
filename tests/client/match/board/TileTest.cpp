// Tiles and tokens: laying through the controller only at the first deal, after a lap the pawn walked and
// after a player-back; a token value outside the kinds; a re-lay during a collection flight; the marker.

#include "client/match/board/BoardSpace.h"
#include "engine/ui/Image.h"
#include "tests/client/match/support/BoardFixture.h"

namespace Quillmere::Match::Testing {
namespace {

using Models::TileToken;

class TileTest : public BoardFixture {
protected:
    std::vector<TileToken> Tokens(std::initializer_list<std::pair<int, TileToken>> placed) const {
        std::vector<TileToken> tokens(BoardLayout::TileCount, TileToken::None);
        for (auto [index, token] : placed)
            tokens[static_cast<std::size_t>(index)] = token;
        return tokens;
    }
};

TEST_F(TileTest, TokensAreReLaidOnlyAtTheFirstDealAfterALapAndAfterAPlayerBack) {
    controller->SetTileTokens(Side::Down, Tokens({{3, TileToken::Health}}), true, false);
    Step(0.05);
    EXPECT_EQ(TileOf(Side::Down, 3)->TileToken(), TileToken::Health);
    EXPECT_EQ(Played("reset"), 1);

    // A walk that does not pass tile 23 leaves the track as it is.
    PawnOf(Side::Down)->MovePawn(2);
    Step(1.1);
    controller->SetTileTokens(Side::Down, Tokens({{5, TileToken::Nuke}}), false, false);
    Step(0.2);
    EXPECT_EQ(TileOf(Side::Down, 3)->TileToken(), TileToken::Health);
    EXPECT_EQ(TileOf(Side::Down, 5)->TileToken(), TileToken::None);

    // A walk over the end of the lap makes the next update re-lay the track.
    PawnOf(Side::Down)->ForceSetPos(22);
    Step(0.45);
    PawnOf(Side::Down)->MovePawn(3);
    Step(1.6);
    ASSERT_TRUE(controller->Ui(Side::Down)->mustResetTiles);
    controller->SetTileTokens(Side::Down, Tokens({{5, TileToken::Nuke}}), false, false);
    Step(0.05);
    EXPECT_EQ(TileOf(Side::Down, 3)->TileToken(), TileToken::None);
    EXPECT_EQ(TileOf(Side::Down, 5)->TileToken(), TileToken::Nuke);
    EXPECT_FALSE(controller->Ui(Side::Down)->mustResetTiles);
    EXPECT_EQ(Played("reset"), 2);
    Step(0.1); // the lay is over

    // A player-back re-lays without the reset sound.
    controller->SetTileTokens(Side::Down, Tokens({{7, TileToken::Grenade}}), false, true);
    Step(0.05);
    EXPECT_EQ(TileOf(Side::Down, 5)->TileToken(), TileToken::None);
    EXPECT_EQ(TileOf(Side::Down, 7)->TileToken(), TileToken::Grenade);
    EXPECT_EQ(Played("reset"), 2);
}

TEST_F(TileTest, TheLastTileOfTheUpTrackTakesItsToken) {
    std::vector<TileToken> tokens(BoardLayout::TileCount, TileToken::None);
    tokens[23] = TileToken::Health;
    controller->SetTileTokens(Side::Up, tokens, true, false);
    Step(0.2);
    EXPECT_EQ(TileOf(Side::Up, 23)->TileToken(), TileToken::Health);
}

TEST_F(TileTest, ATokenValueOutsideTheKindsIsLoggedAndLeavesTheTileEmpty) {
    Tile* tile = TileOf(Side::Up, 4);
    tile->SetToken(TileToken::Damage);
    tile->SetToken(static_cast<TileToken>(9));
    EXPECT_EQ(tile->TileToken(), TileToken::None);
    EXPECT_FALSE(tile->GetToken()->GetNode()->ActiveSelf());
    EXPECT_EQ(log.CountStartingWith("Token>Initialize: unknown token 9"), 1);
}

TEST_F(TileTest, AReLayDuringACollectionFlightReplacesTheTokenCleanly) {
    Tile* tile = TileOf(Side::Down, 6);
    tile->SetToken(TileToken::Damage);
    tile->CollectToken(Side::Down);
    Step(0.3);
    Token* token = tile->GetToken();
    ASSERT_TRUE(token->IsFlying());
    tile->SetToken(TileToken::Health);
    EXPECT_EQ(token->GetNode()->Position(), (Engine::Vec3{}));
    EXPECT_EQ(token->GetNode()->Scale(), Engine::Vec3::One());
    Step(1.5);
    // The old flight is gone: the new token stays on its tile.
    EXPECT_EQ(tile->TileToken(), TileToken::Health);
    EXPECT_TRUE(token->GetNode()->ActiveSelf());
    EXPECT_EQ(token->GetNode()->Position(), (Engine::Vec3{}));
}

TEST_F(TileTest, EveryTokenFliesToWhereItsEffectShows) {
    struct Case {
        TileToken token;
        Engine::Node* target;
    };
    const Case cases[] = {{TileToken::Health, controller->Ui(Side::Up)->HealthTarget()},
        {TileToken::Nuke, controller->NukeOf(Side::Up)->GetNode()},
        {TileToken::Damage, TowerOf(Side::Up)->TurretPos()},
        {TileToken::Grenade, TowerOf(Side::Up)->TurretPos()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Models::TileTokenName(c.token));
        ASSERT_NE(c.target, nullptr);
        EXPECT_EQ(Token::CollectTarget(c.token, Side::Up), c.target);
        Tile* tile = TileOf(Side::Up, 9);
        tile->SetToken(c.token);
        tile->CollectToken(Side::Up);
        Engine::Node* node = tile->GetToken()->GetNode();
        EXPECT_EQ(node->Position().z, -4); // forward, in front of the board
        Step(0.81); // the longest jump
        const Engine::Vec3 landed = node->WorldPosition();
        const Engine::Vec3 target = c.target->WorldPosition();
        EXPECT_NEAR(landed.x, target.x, 1e-2);
        EXPECT_NEAR(landed.y, target.y, 1e-2);
        Step(0.3);
        EXPECT_EQ(tile->TileToken(), TileToken::None);
    }
}

// In flight a token's picture rises off its shadow and pops bigger; the token lands small and gone, and a
// token laid again on the tile shows its picture back on the shadow at its own size.
TEST_F(TileTest, ACollectedTokenLiftsAndPopsInFlightAndRestsWhenLaidAgain) {
    Tile* tile = TileOf(Side::Down, 7);
    tile->SetToken(TileToken::Nuke);
    Token* token = tile->GetToken();
    Engine::Node* picture = token->_spriteRenderer->GetNode();
    Engine::Node* shadow = token->_shadowSpriteRenderer->GetNode();
    const Engine::Vec3 shadowRest = shadow->Position();
    tile->CollectToken(Side::Down);
    Step(0.25); // a third to a half of the flight
    EXPECT_GT(picture->Position().y, 0.5f);
    EXPECT_GT(picture->Scale().x, 1.25f);
    EXPECT_EQ(shadow->Position(), shadowRest);

    Step(0.8 + 0.25); // the longest jump and the shrink
    EXPECT_FALSE(token->GetNode()->ActiveSelf());
    EXPECT_EQ(token->GetNode()->Scale(), (Engine::Vec3{0, 0, 0}));

    tile->SetToken(TileToken::Health);
    tile->CollectToken(Side::Down);
    Step(0.25);
    ASSERT_GT(picture->Position().y, 0.1f);
    tile->SetToken(TileToken::Damage);
    EXPECT_EQ(picture->Position(), (Engine::Vec3{}));
    EXPECT_EQ(picture->Scale(), Engine::Vec3::One());
    Step(1);
    EXPECT_EQ(picture->Position(), (Engine::Vec3{}));
}

TEST_F(TileTest, TheMarkerAppearsAndGoesOnTheFourthChild) {
    Tile* tile = TileOf(Side::Down, 3);
    EXPECT_EQ(tile->DestinationIndicatorAnimator()->GetNode(), tile->GetNode()->Child(3));
    EXPECT_EQ(tile->GetToken()->GetNode()->Parent(), tile->GetNode()->Child(0));
    Engine::Node* ring = tile->GetNode()->Child(3)->Child(0);
    tile->PlayDestinationAnimation(true);
    Step(0.5);
    EXPECT_TRUE(ring->ActiveSelf());
    tile->PlayDestinationAnimation(false);
    Step(0.5);
    EXPECT_FALSE(ring->ActiveSelf());
}

// A laid token shows the picture and the shadow of its own kind, from the controller's lists by value.
TEST_F(TileTest, ALaidTokenShowsThePictureAndShadowOfItsKind) {
    Tile* tile = TileOf(Side::Down, 2);
    for (TileToken token : {TileToken::Health, TileToken::Damage, TileToken::Nuke, TileToken::Grenade}) {
        SCOPED_TRACE(Models::TileTokenName(token));
        tile->SetToken(token);
        const std::string value = std::to_string(static_cast<int>(token));
        EXPECT_EQ(tile->GetToken()->_spriteRenderer->SpriteName(), "token_" + value);
        EXPECT_EQ(tile->GetToken()->_shadowSpriteRenderer->SpriteName(), "shadow_" + value);
    }
}

// A collected token jumps to its target over an arc 0.2 to 0.4 high (up or down): along the way its height
// above the straight course is 4 h e (1 - e) at the share e of the course covered.
TEST_F(TileTest, ACollectedTokenJumpsOnAnArcOfAFifthToTwoFifthsOfAUnit) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Tile* tile = TileOf(Side::Up, 9);
        tile->SetToken(TileToken::Health);
        Engine::Node* node = tile->GetToken()->GetNode();
        const Engine::Vec3 from = node->Position();
        const Engine::Vec3 to = BoardSpace::PositionOf(*controller->Ui(Side::Up)->HealthTarget(), *node);
        ASSERT_GT(std::abs(to.x - from.x), 0.5f);
        tile->CollectToken(Side::Up);
        Step(0.45); // within the jump of 0.5 to 0.8 s, well inside its eased course
        const Engine::Vec3 at = node->Position();
        const float e = (at.x - from.x) / (to.x - from.x);
        ASSERT_GT(e, 0.05f);
        ASSERT_LT(e, 0.95f);
        const float straight = from.y + (to.y - from.y) * e;
        const float height = (at.y - straight) / (4 * e * (1 - e));
        EXPECT_GE(std::abs(height), 0.2f - 1e-3);
        EXPECT_LE(std::abs(height), 0.4f + 1e-3);
        Step(1.2); // landed and gone
    }
}

} // namespace
} // namespace Quillmere::Match::Testing
