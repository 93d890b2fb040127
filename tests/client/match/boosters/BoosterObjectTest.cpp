// The booster objects through the controller's activation: the glove's lock and release, the fire hat's
// and the bomb's token events and ends, a show-only booster that stays, a token list longer than the track,
// and the mask that moves once.

#include "client/match/board/BoardSpace.h"
#include "client/match/boosters/BoosterMask_MoveToTarget.h"
#include "engine/ui/Image.h"
#include "tests/client/match/support/BoardFixture.h"

#include <algorithm>

namespace Quillmere::Match::Testing {
namespace {

using Models::TileToken;

// Plays booster activations on the board fixture and follows each object to its removal. A test
// picks both sides' boosters with Boosters, builds a server round with Info and passes it to
// Activate, which returns the object the controller has made by then, possibly null. From there
// the tests step time to either side of an event and read the tiles, dice and sounds. Because
// ending a booster clears the controller's pointer before the node goes, a NodeHandle is taken
// beforehand to watch the node itself.
class BoosterObjectTest : public BoardFixture {
protected:
    // Both sides share the same properties, so the tests differ only in the booster ids. The ids
    // must be set before Activate, since the controller makes its object from the activating
    // side's booster.
    void Boosters(int down, int up) {
        const Models::BoosterGameplayProperties props{6, 3};
        controller->SetBoosters(down, props, up, props);
    }
    // Each placed index must be below length, because the write into the vector is unchecked. The
    // default of 24 matches the track; a test that places a token at 27 has to ask for a longer
    // list.
    Models::PlayerRoundInfo Info(std::initializer_list<std::pair<int, TileToken>> placed, std::size_t length = 24) {
        Models::PlayerRoundInfo info;
        std::vector<TileToken> tokens(length, TileToken::None);
        for (auto [index, token] : placed)
            tokens[static_cast<std::size_t>(index)] = token;
        info.TileTokens = tokens;
        info.Dices = std::vector<std::int32_t>{1, 2};
        return info;
    }
    // Starts the activation and waits for the card's second, after which the object exists.
    BoosterObject* Activate(Side side, const Models::PlayerRoundInfo& info) {
        controller->StartBooster(side, info);
        Step(1.02);
        return controller->BoosterObjectOf(side);
    }
};

// The activating side is Up, yet the die that gets locked is on Down: the glove works on the
// opponent, and only the first die of that side is touched.
TEST_F(BoosterObjectTest, TheGloveTakesTheOpponentsFirstDieUntilItIsEndedAndThenGivesItBack) {
    Boosters(2, 1);
    BoosterObject* glove = Activate(Side::Up, Info({}));
    ASSERT_NE(glove, nullptr);
    EXPECT_EQ(glove->BoosterID(), 1);
    // On the local half, over the local first die.
    EXPECT_EQ(glove->GetNode()->Position(), glove->posDown);
    EXPECT_EQ(glove->anim->CurrentStateName(), "Booster_BoxingGlove_");
    EXPECT_EQ(Played("booster_glove"), 1);
    Step(0.05);
    Dice* local = DiceOf(Side::Down);
    EXPECT_TRUE(local->dice1Deactive);
    EXPECT_FALSE(local->GetViews().dice1Anim->GetNode()->GetComponent<Engine::Image>()->Enabled());
    EXPECT_FALSE(DiceOf(Side::Up)->dice1Deactive);

    // The handle is taken while the node is alive. At the end of the test the raw glove pointer is
    // no longer usable, and only the handle can tell that the node is gone.
    const Engine::NodeHandle handle = glove->GetNode()->GetHandle();
    controller->EndBooster(Side::Up);
    // The controller lets go at once, while the object itself lives on to play its return. That is
    // why glove is still read two lines further on.
    EXPECT_EQ(controller->BoosterObjectOf(Side::Up), nullptr);
    Step(0.02);
    EXPECT_EQ(glove->anim->CurrentStateName(), "Booster_BoxingGlove_DiceReturn");
    // With the 0.02 already stepped, this stops 0.03 s short of the end of the return, where the
    // die must still be locked. The next 0.1 s goes past it.
    Step(BoosterLayout::GloveReturnSeconds - 0.05);
    EXPECT_TRUE(local->dice1Deactive);
    Step(0.1);
    EXPECT_FALSE(local->dice1Deactive);
    EXPECT_TRUE(local->GetViews().dice1Anim->GetNode()->GetComponent<Engine::Image>()->Enabled());
    EXPECT_EQ(handle.Get(), nullptr);
}

// The three tiles cover the three choices: tile 3 is empty and gets a nuke, tile 5 already shows
// one and gets no flier, and tile 8 is listed with another token and is left alone. So exactly one
// flier is expected.
TEST_F(BoosterObjectTest, TheFireHatSendsAFlierOnlyToTilesThatDoNotShowANukeYetAndEndsItself) {
    Boosters(6, 2);
    TileOf(Side::Down, 5)->SetToken(TileToken::Nuke);
    TileOf(Side::Down, 8)->SetToken(TileToken::Damage);
    BoosterObject* hat = Activate(Side::Down, Info({{3, TileToken::Nuke}, {5, TileToken::Nuke}, {8, TileToken::Health}}));
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->BoosterID(), 2);
    EXPECT_EQ(hat->GetNode()->Position(), hat->posDown); // its own half
    EXPECT_EQ(Played("booster_fire"), 1);
    const Engine::NodeHandle handle = hat->GetNode()->GetHandle();

    Step(BoosterLayout::FireEventSeconds);
    EXPECT_EQ(LiveUnderCamera(BoosterLayout::HatFireName), 1);
    // The nuke is laid when the flier lands, not when it sets off, so the tile is still empty
    // here.
    EXPECT_EQ(TileOf(Side::Down, 3)->TileToken(), TileToken::None);
    Step(1.65); // the flight
    EXPECT_EQ(TileOf(Side::Down, 3)->TileToken(), TileToken::Nuke);
    EXPECT_EQ(TileOf(Side::Down, 5)->TileToken(), TileToken::Nuke);
    EXPECT_EQ(TileOf(Side::Down, 8)->TileToken(), TileToken::Damage); // only nukes are laid by the hat

    // The clip's end event ends the booster; the object goes a second later.
    Step(BoosterLayout::FireSeconds - BoosterLayout::FireEventSeconds - 1.65 + 0.05);
    EXPECT_EQ(controller->BoosterObjectOf(Side::Down), nullptr);
    // The booster ended about 0.05 s before this step, so the object is looked at roughly 0.9 s
    // after its end and again at 1.1 s, on both sides of its one second.
    Step(0.85);
    EXPECT_NE(handle.Get(), nullptr);
    Step(0.2);
    EXPECT_EQ(handle.Get(), nullptr);
}

// Unlike the fire hat, the bomb does not look at what a tile shows: tile 4 starts with Health and
// is still thrown at, which gives two grenades for two listed tiles.
TEST_F(BoosterObjectTest, TheBombThrowsAGrenadeOntoEveryGrenadeTileAndGoesThreeSecondsAfterItsEnd) {
    Boosters(2, 7);
    TileOf(Side::Up, 4)->SetToken(TileToken::Health);
    BoosterObject* bomb = Activate(Side::Up, Info({{2, TileToken::Grenade}, {4, TileToken::Grenade}}));
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetNode()->Position(), bomb->posUp);
    EXPECT_EQ(Played("booster_bomb"), 1);
    const Engine::NodeHandle handle = bomb->GetNode()->GetHandle();

    Step(BoosterLayout::ExplosionEventSeconds);
    EXPECT_EQ(LiveUnderCamera(BoosterLayout::GrenadeName), 2);
    Step(0.82);
    EXPECT_EQ(TileOf(Side::Up, 2)->TileToken(), TileToken::Grenade);
    EXPECT_EQ(TileOf(Side::Up, 4)->TileToken(), TileToken::Grenade); // whatever the tile showed
    EXPECT_EQ(LiveUnderCamera(BoosterLayout::GrenadeName), 0);

    Step(BoosterLayout::ExplosionSeconds - BoosterLayout::ExplosionEventSeconds - 0.82 + 0.05);
    EXPECT_EQ(controller->BoosterObjectOf(Side::Up), nullptr);
    // The checks fall just under and just over three seconds after the end, about 2.95 s and then
    // 3.1 s. During that time the controller already reports no object.
    Step(2.9);
    EXPECT_NE(handle.Get(), nullptr);
    Step(0.15);
    EXPECT_EQ(handle.Get(), nullptr);
}

// A show-only booster has no end of its own, so the object from the first activation is still held
// when the second one comes. The controller then keeps it, which the equal pointers and the single
// live node both show.
TEST_F(BoosterObjectTest, AShowOnlyBoosterStaysAndASecondActivationMakesNoSecondObject) {
    Boosters(4, 2);
    BoosterObject* first = Activate(Side::Down, Info({}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BoosterID(), BoosterLayout::ShowOnlyKind);
    EXPECT_EQ(Played("booster_glove") + Played("booster_fire") + Played("booster_bomb"), 0);
    Step(3);
    BoosterObject* second = Activate(Side::Down, Info({}));
    EXPECT_EQ(second, first);
    EXPECT_EQ(LiveUnderCamera("Booster4"), 1);
    controller->EndBooster(Side::Down);
    Step(5);
    EXPECT_EQ(LiveUnderCamera("Booster4"), 1); // its end does nothing
}

// The list has 30 entries for 24 tiles. Index 1 is laid as usual, while 27 has no tile and must be
// skipped with one log line instead of being looked up.
TEST_F(BoosterObjectTest, ATokenListLongerThanTheTrackLaysWhatFitsAndLogsTheRest) {
    Boosters(7, 2);
    BoosterObject* bomb = Activate(Side::Down, Info({{1, TileToken::Grenade}, {27, TileToken::Grenade}}, 30));
    ASSERT_NE(bomb, nullptr);
    Step(BoosterLayout::ExplosionEventSeconds + 0.85);
    EXPECT_EQ(TileOf(Side::Down, 1)->TileToken(), TileToken::Grenade);
    EXPECT_EQ(log.Count("BoosterObject>OnAnimExplosionEvent: no tile 27 on the track; skipped"), 1);
}

TEST_F(BoosterObjectTest, EveryBoosterOfTheServerHasATemplateOfItsKind) {
    const auto& templates = controller->GetViews().boosterTemplates;
    ASSERT_EQ(templates.size(), 8u);
    // Template i belongs to booster id i + 1. Ids 1, 6 and 7 have the kinds 1, 2 and 3 (glove,
    // fire hat, bomb), and the other five share the show-only kind 4.
    const int kinds[] = {1, 4, 4, 4, 4, 2, 3, 4};
    for (std::size_t i = 0; i < templates.size(); ++i) {
        ASSERT_NE(templates[i], nullptr);
        EXPECT_EQ(templates[i]->BoosterID(), kinds[i]) << "booster " << i + 1;
        EXPECT_FALSE(templates[i]->GetNode()->ActiveInHierarchy());
    }
}

TEST_F(BoosterObjectTest, TheMaskMovesToItsTargetOnlyTheFirstTimeItIsShown) {
    Engine::Node* target = BoardKit::Box(camera, "MaskTarget", {2, 3, 0}, {0, 0});
    Engine::Node* mask = camera->CreateChild("Mask");
    // The mask is hidden before the component is added, so that target can be set first. The move
    // happens on activation, and an active mask would have no target yet.
    mask->SetActive(false);
    auto* mover = mask->AddComponent<BoosterMask_MoveToTarget>();
    mover->target = target;
    mask->SetActive(true);
    EXPECT_TRUE(mover->hasActivated);
    EXPECT_EQ(mask->Position(), (Engine::Vec3{2, 3, 0}));
    mask->SetActive(false);
    // The target moves while the mask is hidden. A mask that moved on every showing would end at
    // -1, -1, so staying at 2, 3 proves that hasActivated holds it back.
    target->SetPosition({-1, -1, 0});
    mask->SetActive(true);
    EXPECT_EQ(mask->Position(), (Engine::Vec3{2, 3, 0}));
}

// The glove draws back before it punches, overshoots the die as it hits, and comes to rest on it.
TEST_F(BoosterObjectTest, TheGloveDrawsBackPunchesPastTheDieAndRestsOnIt) {
    Boosters(2, 1);
    BoosterObject* glove = Activate(Side::Up, Info({}));
    ASSERT_NE(glove, nullptr);
    Engine::Node* fist = glove->GetNode()->Find("Glove");
    ASSERT_NE(fist, nullptr);
    const float start = fist->Position().x;
    // The fist rests at x 0, on the die, and starts to the left of it. Starting past at 0 means
    // that only a true overshoot can raise it, while back has to fall below the start.
    float back = start, past = 0;
    for (int frame = 0; frame < 100; ++frame) {
        world.StepFrame();
        back = std::min(back, fist->Position().x);
        past = std::max(past, fist->Position().x);
    }
    EXPECT_LT(back, start - 0.2f);
    EXPECT_GT(past, 0.1f);
    EXPECT_NEAR(fist->Position().x, 0, 1e-4);
}

// The bomb's grenades land 0.6 to the right of their tiles (beside the token they lay, not on it).
TEST_F(BoosterObjectTest, TheBombsGrenadeLandsBesideItsTile) {
    Boosters(2, 7);
    ASSERT_NE(Activate(Side::Up, Info({{5, TileToken::Grenade}})), nullptr);
    Step(BoosterLayout::ExplosionEventSeconds);
    Engine::Node* grenade = nullptr;
    for (const auto& child : camera->Children())
        if (child->Name() == BoosterLayout::GrenadeName && child->ActiveSelf() && !child->IsDestroyPending())
            grenade = child.get();
    ASSERT_NE(grenade, nullptr);
    const Engine::NodeHandle handle = grenade->GetHandle();
    // The tile is expressed in the frame that the grenade's own Position uses, so the two can be
    // compared directly below.
    const Engine::Vec3 tile = BoardSpace::PositionOf(*TileOf(Side::Up, 5)->GetNode(), *grenade);
    // Fine frames, so that the last position seen before the grenade goes is its landing point.
    world.SetFrameDelta(0.0005f);
    Engine::Vec3 last = grenade->Position();
    // At 0.0005 s a frame, 2000 frames give the grenade one second to land. The handle is tested
    // before each read because the node may vanish during any frame, and the assertion after the
    // loop rules out a mere timeout.
    for (int frame = 0; frame < 2000 && handle.Get() && !handle.Get()->IsDestroyPending(); ++frame) {
        last = handle.Get()->Position();
        world.StepFrame();
    }
    ASSERT_TRUE(!handle.Get() || handle.Get()->IsDestroyPending());
    EXPECT_NEAR(last.x, tile.x + 0.6f, 0.05f);
    EXPECT_NEAR(last.y, tile.y, 0.05f);
    EXPECT_EQ(TileOf(Side::Up, 5)->TileToken(), TileToken::Grenade);
}

// The fire hat's fliers set off from where the hat's own flier stands in the booster's picture.
TEST_F(BoosterObjectTest, TheFireHatsFliersSetOffFromTheHatsFlier) {
    Boosters(6, 2);
    BoosterObject* hat = Activate(Side::Down, Info({{3, TileToken::Nuke}}));
    ASSERT_NE(hat, nullptr);
    ASSERT_NE(hat->hatFireObject, nullptr);
    const Engine::Vec3 from = hat->hatFireObject->WorldPosition();
    Engine::Node* flier = nullptr;
    // Stepping one frame at a time catches the flier in the frame it first appears, before it has
    // travelled. A longer step would measure some point along its way instead.
    for (int frame = 0; frame < 200 && !flier; ++frame) {
        world.StepFrame();
        for (const auto& child : camera->Children())
            if (child->Name() == BoosterLayout::HatFireName && child->ActiveSelf() && !child->IsDestroyPending())
                flier = child.get();
    }
    ASSERT_NE(flier, nullptr);
    const Engine::Vec3 at = flier->WorldPosition();
    // World positions are in screen units; one frame into a five-second flight it has barely moved.
    EXPECT_NEAR(at.x, from.x, 2);
    EXPECT_NEAR(at.y, from.y, 2);
}

} // namespace
} // namespace Quillmere::Match::Testing
