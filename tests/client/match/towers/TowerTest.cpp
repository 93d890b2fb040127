// Towers, nukes and the flying effects: shots and hits by ammunition, a hit to zero, the fall a second after
// it is asked for, a nuke recharged during its launch, floating numbers, the booster-charge flight, and the
// towers' size and place on the board.

#include "client/match/board/BoardSpace.h"
#include "client/match/towers/DamageAndReviveEffect.h"
#include "client/match/towers/MoveAndScaleWithTween.h"
#include "client/match/towers/ParticleBurst.h"
#include "client/match/towers/RandomCurvedMovement.h"
#include "engine/ui/ElementGeometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tests/client/match/support/BoardFixture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace Quillmere::Match::Testing {
namespace {

class TowerTest : public BoardFixture {
protected:
    Engine::Animator* TowerAnim(Side side) const { return TowerOf(side)->GetViews().anim; }
    Engine::Animator* Commander(Side side) const { return TowerOf(side)->GetViews().charAnim; }
    // The live effects under a tower's turret point.
    std::vector<Engine::Node*> Effects(Side side) const {
        std::vector<Engine::Node*> found;
        for (const auto& child : TowerOf(side)->TurretPos()->Children())
            if (!child->IsDestroyPending())
                found.push_back(child.get());
        return found;
    }
};

TEST_F(TowerTest, EachAmmunitionFiresAndHitsItsOwnWay) {
    TowerOf(Side::Down)->Shoot(Ammo::Cannon);
    EXPECT_EQ(TowerAnim(Side::Down)->CurrentStateName(), "CanonShot");
    EXPECT_EQ(Commander(Side::Down)->CurrentStateName(), "Commander_Shot");
    ASSERT_EQ(Effects(Side::Down).size(), 1u);
    EXPECT_EQ(Effects(Side::Down)[0]->Name(), "MuzzleVfx");
    EXPECT_EQ(Played("cannon_hit"), 1);

    TowerOf(Side::Up)->Shoot(Ammo::Grenade);
    EXPECT_EQ(Commander(Side::Up)->CurrentStateName(), "GrenadeThrow");
    EXPECT_TRUE(Effects(Side::Up).empty());
    TowerOf(Side::Up)->Shoot(Ammo::Nuke);
    EXPECT_TRUE(Effects(Side::Up).empty());

    struct Case {
        Ammo ammo;
        const char* effect;
        int nukeHits;
    };
    int hits = 0;
    for (const Case c : {Case{Ammo::Cannon, "DamageVfx", 0}, Case{Ammo::Grenade, "GerenadeDamageVfx", 1}, Case{Ammo::Nuke, "Nuke2DamageVfx", 1}}) {
        SCOPED_TRACE(AmmoName(c.ammo));
        Step(3.1); // every earlier effect is gone
        ASSERT_TRUE(Effects(Side::Up).empty());
        TowerOf(Side::Up)->GetDamage(c.ammo, false);
        hits += c.nukeHits;
        EXPECT_EQ(TowerAnim(Side::Up)->CurrentStateName(), "GettingDamage");
        EXPECT_EQ(Commander(Side::Up)->CurrentStateName(), "Commander_Hit");
        ASSERT_EQ(Effects(Side::Up).size(), 1u);
        EXPECT_EQ(Effects(Side::Up)[0]->Name(), c.effect);
        EXPECT_FLOAT_EQ(Effects(Side::Up)[0]->Position().x, 0.5f); // away from the middle, on Up
        EXPECT_EQ(Played("nuke_hit"), hits);
    }
    TowerOf(Side::Down)->GetDamage(Ammo::Cannon, false);
    EXPECT_FLOAT_EQ(Effects(Side::Down).back()->Position().x, -0.5f);
    Step(2.95);
    EXPECT_FALSE(Effects(Side::Up).empty());
    Step(0.1);
    EXPECT_TRUE(Effects(Side::Up).empty());
}

TEST_F(TowerTest, AHitToZeroShowsTheEffectButNotTheHitAndTheFallComesASecondAfterItIsAsked) {
    TowerAnim(Side::Down)->ClearStartedStates();
    TowerOf(Side::Down)->GetDamage(Ammo::Grenade, true);
    EXPECT_FALSE(TowerAnim(Side::Down)->WasStarted("GettingDamage"));
    EXPECT_FALSE(Commander(Side::Down)->WasStarted("Commander_Hit"));
    EXPECT_EQ(Effects(Side::Down).size(), 1u);

    TowerOf(Side::Down)->DestroyTower();
    Step(0.98);
    EXPECT_FALSE(TowerAnim(Side::Down)->WasStarted("Destruction"));
    Step(0.03);
    EXPECT_EQ(TowerAnim(Side::Down)->CurrentStateName(), "Destruction");
    EXPECT_EQ(Commander(Side::Down)->CurrentStateName(), "Commander_Tower_Destruction");
    EXPECT_EQ(Played("tower_destruction"), 1);
}

TEST_F(TowerTest, ANukeRechargedDuringItsLaunchShowsReadyOnlyAfterTheLaunchSecond) {
    Nuke* nuke = controller->NukeOf(Side::Up);
    nuke->Shoot();
    EXPECT_TRUE(nuke->isShooting);
    EXPECT_EQ(nuke->anim->CurrentStateName(), "NukeMissile_Movement");
    Step(0.3);
    nuke->Ready();
    Step(0.69); // 0.99 s after the launch, 0.69 s after the recharge
    EXPECT_EQ(nuke->anim->CurrentStateName(), "NukeMissile_Movement");
    EXPECT_TRUE(nuke->isShooting);
    Step(0.02);
    EXPECT_FALSE(nuke->isShooting); // the launch lasts one second
    Step(0.27);                      // 0.98 s after the recharge: it waits a whole second
    EXPECT_EQ(nuke->anim->CurrentStateName(), "NukeMissile_Movement");
    Step(0.03);
    EXPECT_EQ(nuke->anim->CurrentStateName(), "Nuke_Activated");

    nuke->Ready(); // not shooting: at once
    EXPECT_EQ(nuke->anim->CurrentStateName(), "Nuke_Activated");
}

TEST_F(TowerTest, AFloatingNumberRisesShowsItsSecondObjectNearTheEndAndGoes) {
    Engine::Node* templ = TowerLayout::BuildPopTemplate(*camera, true);
    Engine::Node* pop = Engine::Node::Instantiate(*templ, camera);
    pop->SetPosition({1, 2, 0});
    pop->SetActive(true);
    auto* effect = pop->GetComponent<DamageAndReviveEffect>();
    effect->Set("+12");
    EXPECT_EQ(effect->valueText->Text(), "+12");
    EXPECT_NE(effect->valueText, templ->GetComponent<DamageAndReviveEffect>()->valueText);
    Step(0.75);
    EXPECT_FALSE(effect->delayedActivationObject->ActiveSelf());
    Step(0.1);
    EXPECT_TRUE(effect->delayedActivationObject->ActiveSelf());
    Step(0.2);
    const Engine::Vec3 at = pop->Position();
    EXPECT_NEAR(at.x, 1, 0.5 + 1e-4);
    EXPECT_NEAR(at.y, 3.5f, 0.5 + 1e-4);
    const Engine::NodeHandle handle = pop->GetHandle();
    Step(1.7);
    EXPECT_NE(handle.Get(), nullptr);
    Step(0.2);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(TowerTest, TheChargeEffectFliesToItsTargetShowsTheDieAndResetsTheCardParameterAfterItIsGone) {
    Engine::Node* target = BoardKit::Box(camera, "Card", {3, -8, 0}, {1, 1});
    auto* card = target->AddComponent<Engine::Animator>();
    Engine::Node* copy = Engine::Node::Instantiate(*controller->GetViews().boosterChargeEffectTemplate, camera);
    copy->SetActive(true);
    auto* flight = copy->GetComponent<MoveAndScaleWithTween>();
    flight->targetAnimatorController = card;
    flight->targetAnimationTrigger = "Charged";
    flight->animationResetDelay = 3; // longer than the effect lives
    flight->Set(target, 5);
    EXPECT_EQ(flight->diceImg->SpriteName(), "die_5");
    EXPECT_EQ(copy->Scale(), (Engine::Vec3{0, 0, 0}));
    Step(0.85);
    ASSERT_TRUE(flight->Arrived());
    EXPECT_NEAR(copy->Position().x, 3, 1e-3);
    EXPECT_NEAR(copy->Position().y, -8, 1e-3);
    EXPECT_TRUE(card->GetBool("Charged"));
    const Engine::NodeHandle handle = copy->GetHandle();
    Step(2.1);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_TRUE(card->GetBool("Charged"));
    Step(1);
    EXPECT_FALSE(card->GetBool("Charged"));
}

TEST_F(TowerTest, AChargeEffectForADieWithoutAPictureOrWithoutATargetIsLogged) {
    Engine::Node* copy = Engine::Node::Instantiate(*controller->GetViews().boosterChargeEffectTemplate, camera);
    copy->SetActive(true);
    copy->GetComponent<MoveAndScaleWithTween>()->Set(nullptr, 12);
    EXPECT_EQ(log.Count("No target position assigned."), 1);
    EXPECT_EQ(log.Count("No scale curve assigned."), 0);
    EXPECT_EQ(log.CountStartingWith("MoveAndScaleWithTween: no die picture for 12"), 1);
}

TEST_F(TowerTest, ACurvedFlierShowsItsChildNearTheTargetReportsArrivalAndGoesFiveSecondsLater) {
    Engine::Node* flier = camera->CreateChild("Flier");
    Engine::Node* child = flier->CreateChild("Spark");
    child->SetActive(false);
    auto* mover = flier->AddComponent<RandomCurvedMovement>();
    mover->childToActivate = child;
    mover->moveDuration = 1;
    Engine::Node* target = BoardKit::Box(camera, "Target", {2, -3, 0}, {0, 0});
    int arrivals = 0;
    mover->Set(target, [&] { ++arrivals; });
    ASSERT_EQ(mover->randomWaypoints.size(), 5u);
    for (const Engine::Vec3& p : mover->randomWaypoints) {
        EXPECT_LE(std::abs(p.x), 5.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 5.0f);
    }
    // The child shows on the way in, once the flier is within 0.5 of the point above the target.
    const Engine::Vec3 lifted{2, -3 + 0.7f, 0};
    int frames = 0;
    for (; frames < 110 && !child->ActiveSelf(); ++frames)
        world.StepFrame();
    ASSERT_TRUE(child->ActiveSelf());
    EXPECT_EQ(arrivals, 0);
    EXPECT_LE((flier->Position() - lifted).Length(), 0.5f + 1e-4);
    Step(1.02 - frames * Frame);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_NEAR(flier->Position().y, -3 + 0.7f, 1e-3);
    const Engine::NodeHandle handle = flier->GetHandle();
    Step(4.9);
    EXPECT_NE(handle.Get(), nullptr);
    Step(0.2);
    EXPECT_EQ(handle.Get(), nullptr);
}

// The tower's picture and tint.
Engine::Image* Picture(Tower* tower) { return tower->GetNode()->GetComponent<Engine::Image>(); }
bool IsWhite(Engine::Color c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; }

// A cannon shot kicks the tower back, away from the opponent (down the screen for the local tower, up for
// the opponent's), and it springs back to where it stood.
TEST_F(TowerTest, ACannonShotRecoilsTheTowerAwayFromTheOpponentAndItSpringsBack) {
    for (const Side side : {Side::Down, Side::Up}) {
        SCOPED_TRACE(SideName(side));
        Tower* tower = TowerOf(side);
        const Engine::Vec3 rest = tower->GetNode()->Position();
        const float away = side == Side::Down ? -1.0f : 1.0f;
        tower->Shoot(Ammo::Cannon);
        Step(0.06);
        EXPECT_GT((tower->GetNode()->Position().y - rest.y) * away, 0.12f);
        EXPECT_LT(tower->GetNode()->Scale().y, 0.95f);
        Step(TowerLayout::ShotSeconds);
        EXPECT_NEAR(tower->GetNode()->Position().y, rest.y, 1e-4);
        EXPECT_NEAR(tower->GetNode()->Position().x, rest.x, 1e-4);
        EXPECT_EQ(tower->GetNode()->Scale(), Engine::Vec3::One());
    }
}

// A hit shakes the tower from side to side and flashes it red; it ends in its place in its own colours,
// also when a shot cuts the hit short.
TEST_F(TowerTest, AHitShakesAndFlashesTheTowerAndLeavesItAsItWas) {
    Tower* tower = TowerOf(Side::Up);
    const Engine::Vec3 rest = tower->GetNode()->Position();
    tower->GetDamage(Ammo::Cannon, false);
    Step(0.03);
    EXPECT_FALSE(IsWhite(Picture(tower)->GetColor()));
    EXPECT_LT(Picture(tower)->GetColor().g, 0.6f);
    float widest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        world.StepFrame();
        widest = std::max(widest, std::abs(tower->GetNode()->Position().x - rest.x));
    }
    EXPECT_GT(widest, 0.06f);
    Step(0.2);
    EXPECT_TRUE(IsWhite(Picture(tower)->GetColor()));
    EXPECT_NEAR(tower->GetNode()->Position().x, rest.x, 1e-4);
    EXPECT_EQ(tower->GetNode()->Rotation(), (Engine::Vec3{}));

    tower->GetDamage(Ammo::Cannon, false);
    Step(0.03);
    tower->Shoot(Ammo::Cannon);
    Step(0.05);
    EXPECT_TRUE(IsWhite(Picture(tower)->GetColor()));
}

// The nuke's missile flies a curve, nose first, not the straight line to the opponent's tower; it reaches
// the tower just before the hit shows and is gone when the clip ends.
TEST_F(TowerTest, TheNukeFliesACurveNoseFirstToTheOpponentsTower) {
    Nuke* nuke = controller->NukeOf(Side::Down);
    Engine::Node* missile = nuke->GetNode()->Child(0);
    const Engine::Vec3 target = TowerOf(Side::Up)->GetNode()->WorldPosition();
    const Engine::Vec3 start = missile->WorldPosition();
    nuke->Shoot();
    Step(TowerLayout::NukeMovementSeconds * 0.5);
    ASSERT_TRUE(missile->ActiveSelf());
    // Distance from the straight line between the pad and the tower, in the camera's units.
    const Engine::Vec3 a = camera->InverseTransformPoint(start), b = camera->InverseTransformPoint(target);
    const Engine::Vec3 m = camera->InverseTransformPoint(missile->WorldPosition());
    const Engine::Vec3 line = b - a, off = m - a;
    const float away = std::abs(line.x * off.y - line.y * off.x) / line.Length();
    EXPECT_GT(away, 1.0f);
    EXPECT_GT(off.y, line.y * 0.2f) << "well on its way";
    EXPECT_LT(off.y, line.y * 0.8f);
    // Heading up the board and to the side: turned off the vertical, but not past the horizontal.
    const float heading = missile->Rotation().z;
    EXPECT_GT(std::abs(heading), 10.0f);
    EXPECT_LT(std::abs(heading), 90.0f);

    Step(TowerLayout::NukeMovementSeconds * (TowerLayout::NukeArrivalShare - 0.5));
    const Engine::Vec3 arrived = camera->InverseTransformPoint(missile->WorldPosition());
    EXPECT_NEAR(arrived.x, b.x, 0.05);
    EXPECT_NEAR(arrived.y, b.y, 0.05);
    Step(TowerLayout::NukeMovementSeconds * (1 - TowerLayout::NukeArrivalShare) + 0.02);
    EXPECT_FALSE(missile->ActiveSelf());
}

// A hit's effect bursts: its particles fly out from the centre, spread wider as they go, and are all gone
// well before the effect is; the next effect's burst uses its own pool again.
TEST_F(TowerTest, AHitBurstsIntoParticlesThatSpreadAndVanish) {
    TowerOf(Side::Up)->GetDamage(Ammo::Grenade, false);
    Engine::Node* effect = Effects(Side::Up).at(0);
    std::vector<ParticleBurst*> bursts = effect->GetComponentsInChildren<ParticleBurst>();
    ASSERT_GE(bursts.size(), 3u);
    // Shown particles and their mean distance from the effect's centre.
    const auto spread = [&] {
        int shown = 0;
        float distance = 0;
        for (ParticleBurst* burst : bursts)
            for (Engine::Image* particle : burst->particles)
                if (particle->GetNode()->ActiveInHierarchy()) {
                    ++shown;
                    distance += particle->GetNode()->Position().Length();
                }
        return std::pair<int, float>{shown, shown ? distance / shown : 0};
    };
    Step(0.05);
    const auto [early, near] = spread();
    EXPECT_GT(early, 20);
    Step(0.15);
    const auto [later, far] = spread();
    EXPECT_GT(later, 10);
    EXPECT_GT(far, near * 1.5f);
    EXPECT_GT(far, 0.3f);
    Step(1);
    EXPECT_EQ(spread().first, 0);
    for (ParticleBurst* burst : bursts) {
        EXPECT_FALSE(burst->IsPlaying());
        EXPECT_EQ(burst->PlayCount(), 1);
    }
}

// A cannon ball is seen crossing the board: it rises over its shadow half-way and is gone when the hit is
// due. A grenade throw sends nothing across: the commander's throw is all there is.
TEST_F(TowerTest, ACannonBallCrossesTheBoardArcingOverItsShadowAndLandsWhenTheHitIsDue) {
    TowerOf(Side::Down)->Shoot(Ammo::Grenade);
    EXPECT_EQ(LiveUnderCamera(TowerLayout::CannonBallName), 0);
    struct Case {
        Ammo ammo;
        const char* name;
        float release;
        int flightMilliseconds;
    };
    for (const Case c : {Case{Ammo::Cannon, TowerLayout::CannonBallName, 0, 500}}) {
        SCOPED_TRACE(c.name);
        const Engine::Vec3 from = BoardSpace::PositionOf(*TowerOf(Side::Down)->TurretPos(), *camera->Child(0));
        const Engine::Vec3 to = BoardSpace::PositionOf(*TowerOf(Side::Up)->TurretPos(), *camera->Child(0));
        TowerOf(Side::Down)->Shoot(c.ammo);
        ASSERT_EQ(LiveUnderCamera(c.name), 1);
        Engine::Node* shot = nullptr;
        for (const auto& child : camera->Children())
            if (child->Name() == c.name && child->ActiveSelf())
                shot = child.get();
        if (c.release > 0) {
            Step(c.release * 0.5);
            EXPECT_EQ(shot->Scale().x, 0) << "still in the hand";
        }
        const float flight = c.flightMilliseconds / 1000.0f - c.release;
        Step(c.release * 0.5 + flight * 0.5);
        const Engine::Vec3 at = shot->Position();
        EXPECT_NEAR(at.y, (from.y + to.y) / 2, std::abs(to.y - from.y) * 0.1f);
        Engine::Node* picture = shot->Find("Picture");
        EXPECT_GT(picture->Position().y, 0.3f);
        EXPECT_GT(picture->Scale().x, 1.2f);
        const Engine::NodeHandle handle = shot->GetHandle();
        Step(flight * 0.5 + 0.03);
        EXPECT_EQ(handle.Get(), nullptr);
    }
}

// A charge effect without a scale curve says so and keeps its size; it still flies.
TEST_F(TowerTest, AChargeEffectWithoutAScaleCurveIsLoggedAndKeepsItsSize) {
    Engine::Node* target = BoardKit::Box(camera, "Card", {3, -8, 0}, {1, 1});
    Engine::Node* copy = Engine::Node::Instantiate(*controller->GetViews().boosterChargeEffectTemplate, camera);
    copy->SetActive(true);
    auto* flight = copy->GetComponent<MoveAndScaleWithTween>();
    flight->scaleCurve = nullptr;
    const Engine::Vec3 size = copy->Scale();
    flight->Set(target, 2);
    EXPECT_EQ(log.Count("No scale curve assigned."), 1);
    EXPECT_EQ(copy->Scale(), size);
    Step(1.05);
    EXPECT_TRUE(flight->Arrived());
}

// Without a landing box a floating number rises exactly 1.5 above where it was made.
TEST_F(TowerTest, AFloatingNumberWithoutALandingBoxRisesOneAndAHalf) {
    Engine::Node* templ = TowerLayout::BuildPopTemplate(*camera, false);
    Engine::Node* pop = Engine::Node::Instantiate(*templ, camera);
    pop->SetPosition({-2, 1, 0});
    pop->SetActive(true);
    auto* effect = pop->GetComponent<DamageAndReviveEffect>();
    effect->targetDimensions = {0, 0};
    effect->Set("-8");
    Step(1.05);
    EXPECT_NEAR(pop->Position().x, -2, 1e-4);
    EXPECT_NEAR(pop->Position().y, 2.5f, 1e-4);
}

// The tower is the piece the match is about, so it has to read at a glance: at least an eighth of the screen
// tall (it once stood barely a twelfth). Drawn that big it must still leave the board clear: neither the
// tower, its commander nor the nuke's missile may cover a tile or a die of either side.
TEST_F(TowerTest, TowersStandTallAndCoverNoTileOrDie) {
    const auto bounds = [](const Engine::Node& node) {
        const std::optional<Engine::ElementFrame> frame = Engine::ElementGeometry::Of(node);
        EXPECT_TRUE(frame) << node.Name();
        return frame ? frame->Bounds() : Engine::ScreenRect{};
    };
    std::vector<const Engine::Node*> board;
    for (const Side side : {Side::Down, Side::Up}) {
        for (const auto& tile : controller->GetTiles(side)->Children())
            board.push_back(tile.get());
        for (const auto& die : DiceOf(side)->GetNode()->Children())
            board.push_back(die.get());
    }
    ASSERT_GT(board.size(), 4u);
    for (const Side side : {Side::Down, Side::Up}) {
        SCOPED_TRACE(SideName(side));
        Engine::Node* tower = TowerOf(side)->GetNode();
        EXPECT_GE(bounds(*tower).Size().y, 1920.0f / 8);
        const Engine::Node* commander = tower->Find(TowerLayout::CommanderPath);
        const Engine::Node* missile = controller->NukeOf(side)->GetNode()->Find("Missile");
        ASSERT_TRUE(commander && missile);
        for (const Engine::Node* piece : {static_cast<const Engine::Node*>(tower), commander, missile})
            for (const Engine::Node* spot : board)
                EXPECT_TRUE(bounds(*piece).Intersect(bounds(*spot)).Empty())
                    << piece->Name() << " covers " << spot->Parent()->Name() << "/" << spot->Name();
    }
}

} // namespace
} // namespace Quillmere::Match::Testing
