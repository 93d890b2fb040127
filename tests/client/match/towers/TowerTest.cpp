// Towers, nukes and the flying effects: shots and hits by ammunition, a hit to zero, the fall a second after
// it is asked for, a nuke recharged during its launch, floating numbers, and the booster-charge flight.

#include "client/match/towers/DamageAndReviveEffect.h"
#include "client/match/towers/MoveAndScaleWithTween.h"
#include "client/match/towers/RandomCurvedMovement.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tests/client/match/support/BoardFixture.h"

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
    EXPECT_EQ(TowerAnim(Side::Down)->CurrentStateName(), Tower::CanonShotState);
    EXPECT_EQ(Commander(Side::Down)->CurrentStateName(), Tower::CommanderShotState);
    ASSERT_EQ(Effects(Side::Down).size(), 1u);
    EXPECT_EQ(Effects(Side::Down)[0]->Name(), "MuzzleVfx");
    EXPECT_EQ(Played("cannon_hit"), 1);

    TowerOf(Side::Up)->Shoot(Ammo::Grenade);
    EXPECT_EQ(Commander(Side::Up)->CurrentStateName(), Tower::GrenadeThrowState);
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
        EXPECT_EQ(TowerAnim(Side::Up)->CurrentStateName(), Tower::GettingDamageState);
        EXPECT_EQ(Commander(Side::Up)->CurrentStateName(), Tower::CommanderHitState);
        ASSERT_EQ(Effects(Side::Up).size(), 1u);
        EXPECT_EQ(Effects(Side::Up)[0]->Name(), c.effect);
        EXPECT_FLOAT_EQ(Effects(Side::Up)[0]->Position().x, Tower::HitOffsetX); // away from the middle, on Up
        EXPECT_EQ(Played("nuke_hit"), hits);
    }
    TowerOf(Side::Down)->GetDamage(Ammo::Cannon, false);
    EXPECT_FLOAT_EQ(Effects(Side::Down).back()->Position().x, -Tower::HitOffsetX);
    Step(2.95);
    EXPECT_FALSE(Effects(Side::Up).empty());
    Step(0.1);
    EXPECT_TRUE(Effects(Side::Up).empty());
}

TEST_F(TowerTest, AHitToZeroShowsTheEffectButNotTheHitAndTheFallComesASecondAfterItIsAsked) {
    TowerAnim(Side::Down)->ClearStartedStates();
    TowerOf(Side::Down)->GetDamage(Ammo::Grenade, true);
    EXPECT_FALSE(TowerAnim(Side::Down)->WasStarted(Tower::GettingDamageState));
    EXPECT_FALSE(Commander(Side::Down)->WasStarted(Tower::CommanderHitState));
    EXPECT_EQ(Effects(Side::Down).size(), 1u);

    TowerOf(Side::Down)->DestroyTower();
    Step(0.98);
    EXPECT_FALSE(TowerAnim(Side::Down)->WasStarted(Tower::DestructionState));
    Step(0.03);
    EXPECT_EQ(TowerAnim(Side::Down)->CurrentStateName(), Tower::DestructionState);
    EXPECT_EQ(Commander(Side::Down)->CurrentStateName(), Tower::CommanderDestructionState);
    EXPECT_EQ(Played("tower_destruction"), 1);
}

TEST_F(TowerTest, ANukeRechargedDuringItsLaunchShowsReadyOnlyAfterTheLaunchSecond) {
    Nuke* nuke = controller->NukeOf(Side::Up);
    nuke->Shoot();
    EXPECT_TRUE(nuke->isShooting);
    EXPECT_EQ(nuke->anim->CurrentStateName(), Nuke::MovementState);
    Step(0.3);
    nuke->Ready();
    Step(0.69); // 0.99 s after the launch, 0.69 s after the recharge
    EXPECT_EQ(nuke->anim->CurrentStateName(), Nuke::MovementState);
    Step(0.32);
    EXPECT_FALSE(nuke->isShooting);
    EXPECT_EQ(nuke->anim->CurrentStateName(), Nuke::ActivatedState);

    nuke->Ready(); // not shooting: at once
    EXPECT_EQ(nuke->anim->CurrentStateName(), Nuke::ActivatedState);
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
    Step(1.02);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_NEAR(flier->Position().y, -3 + RandomCurvedMovement::TargetLift, 1e-3);
    const Engine::NodeHandle handle = flier->GetHandle();
    Step(4.9);
    EXPECT_NE(handle.Get(), nullptr);
    Step(0.2);
    EXPECT_EQ(handle.Get(), nullptr);
}

} // namespace
} // namespace Quillmere::Match::Testing
