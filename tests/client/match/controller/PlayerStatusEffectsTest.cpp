// The server's status events played on the board: each action on the side it names (the affected player)
// and from the other side (the shooter), with the shooter's weapon, the hit effect and animations on the
// affected tower, and the HUD change.

#include "client/match/hud/GameplayUi.h"
#include "client/match/towers/DamageAndReviveEffect.h"
#include "client/match/towers/Nuke.h"
#include "client/match/towers/Tower.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tests/client/match/support/MatchFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Quillmere::Match::Testing {
namespace {

using Models::PlayerAction;

class PlayerStatusEffectsTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
        Step(1.5); // the first rolls and deals are over
        for (Side side : {Side::Down, Side::Up}) {
            controller->TowerOf(side)->GetViews().anim->ClearStartedStates();
            controller->TowerOf(side)->GetViews().charAnim->ClearStartedStates();
            controller->NukeOf(side)->anim->ClearStartedStates();
        }
    }

    Models::PlayerStatusUpdatedEvent Status(PlayerAction action, int finalHealth, int change) const {
        Models::PlayerStatusUpdatedEvent res;
        res.Action = action;
        res.FinalHealth = finalHealth;
        res.ChangeAmount = change;
        return res;
    }
    // Names of the live effects under a tower's turret point.
    std::vector<std::string> Effects(Side side) const {
        std::vector<std::string> names;
        for (const auto& child : controller->TowerOf(side)->TurretPos()->Children())
            if (!child->IsDestroyPending())
                names.push_back(child->Name());
        return names;
    }
    std::vector<std::string> Pops() {
        std::vector<std::string> texts;
        for (auto* effect : world.Root().GetComponentsInChildren<DamageAndReviveEffect>())
            if (effect->valueText && effect->GetNode()->ActiveInHierarchy())
                texts.push_back(effect->valueText->Text());
        return texts;
    }
    std::string HealthText(Side side) const { return controller->Ui(side)->GetViews().healthTxt->Text(); }
    Engine::Animator* TowerAnim(Side side) const { return controller->TowerOf(side)->GetViews().anim; }
    Engine::Animator* Commander(Side side) const { return controller->TowerOf(side)->GetViews().charAnim; }
};

TEST_F(PlayerStatusEffectsTest, HitsComeFromTheOtherSidesWeaponAndShowOnTheAffectedTower) {
    struct Case {
        const char* Name;
        PlayerAction Action;
        bool OnLocalPlayer;
        int FinalHealth;
        double FlightSeconds;
        const char* HitEffect;
        int NukeHits; // the grenade and the nuke sound "nuke_hit" as they land
        float BarAtOnce; // the main bar drops at once by the change from the health shown (100 at the start)
    };
    const Case cases[] = {
        {"cannon on the local tower", PlayerAction::GotHitWithNormalDamage, true, 90, 0.5, "DamageVfx", 0, 0.9f},
        {"grenade on the opponent", PlayerAction::GotHitWithGrenade, false, 80, 1.2, "GerenadeDamageVfx", 1, 0.9f},
        {"nuke on the opponent", PlayerAction::GotHitWithNuke, false, 60, 1.2, "Nuke2DamageVfx", 1, 0.7f},
        {"nuke on the local tower", PlayerAction::GotHitWithNuke, true, 70, 1.2, "Nuke2DamageVfx", 1, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Side affected = c.OnLocalPlayer ? Side::Down : Side::Up;
        const Side shooter = c.OnLocalPlayer ? Side::Up : Side::Down;
        for (Side side : {Side::Down, Side::Up}) {
            TowerAnim(side)->ClearStartedStates();
            Commander(side)->ClearStartedStates();
            controller->NukeOf(side)->anim->ClearStartedStates();
        }
        const int nukeHits = Played("nuke_hit");
        controller->UpdatePlayerStatus(Status(c.Action, c.FinalHealth, 10), c.OnLocalPlayer);

        // The shooter's weapon goes off at once.
        switch (c.Action) {
        case PlayerAction::GotHitWithNormalDamage:
            EXPECT_TRUE(TowerAnim(shooter)->WasStarted("CanonShot"));
            EXPECT_TRUE(Commander(shooter)->WasStarted("Commander_Shot"));
            break;
        case PlayerAction::GotHitWithGrenade:
            EXPECT_TRUE(Commander(shooter)->WasStarted("GrenadeThrow"));
            EXPECT_FALSE(TowerAnim(shooter)->WasStarted("CanonShot"));
            break;
        default:
            EXPECT_TRUE(controller->NukeOf(shooter)->anim->WasStarted("NukeMissile_Movement"));
            EXPECT_FALSE(controller->NukeOf(affected)->anim->WasStarted("NukeMissile_Movement"));
            break;
        }
        EXPECT_TRUE(Effects(affected).empty());

        // The hit lands on the affected tower after the flight.
        Step(c.FlightSeconds + 0.03);
        EXPECT_EQ(Effects(affected), std::vector<std::string>{c.HitEffect});
        EXPECT_TRUE(TowerAnim(affected)->WasStarted("GettingDamage"));
        EXPECT_TRUE(Commander(affected)->WasStarted("Commander_Hit"));
        EXPECT_FALSE(TowerAnim(shooter)->WasStarted("GettingDamage"));
        EXPECT_EQ(HealthText(affected), std::to_string(c.FinalHealth));
        EXPECT_NEAR(controller->Ui(affected)->GetViews().healthFill->FillAmount(), c.BarAtOnce, 1e-4);
        EXPECT_EQ(Played("nuke_hit") - nukeHits, c.NukeHits);
        // After a 300 ms pause both bars settle on the server's value, 0.02 s per point of the change.
        Step(0.25);
        EXPECT_NEAR(controller->Ui(affected)->GetViews().healthFill->FillAmount(), c.BarAtOnce, 1e-4);
        Step(0.27);
        EXPECT_NEAR(controller->Ui(affected)->GetViews().healthFill->FillAmount(), c.FinalHealth * 0.01f, 1e-4);
        EXPECT_NEAR(controller->Ui(affected)->GetViews().healthFillDown->FillAmount(), c.FinalHealth * 0.01f, 1e-4);
        Step(2.6); // the effect is gone before the next case
    }
}

TEST_F(PlayerStatusEffectsTest, AHitToZeroShowsItsEffectButNoHitAnimation) {
    controller->UpdatePlayerStatus(Status(PlayerAction::GotHitWithNormalDamage, 0, 25), false);
    Step(0.53);
    EXPECT_EQ(Effects(Side::Up), std::vector<std::string>{"DamageVfx"});
    EXPECT_FALSE(TowerAnim(Side::Up)->WasStarted("GettingDamage"));
    EXPECT_FALSE(Commander(Side::Up)->WasStarted("Commander_Hit"));
    EXPECT_EQ(HealthText(Side::Up), "0");
}

TEST_F(PlayerStatusEffectsTest, AHealShowsOnTheAffectedSidesHealthBar) {
    // An earlier hit left the trail red.
    controller->Ui(Side::Up)->SetHealth(75, 0, 0, false, true);
    Step(0.05);
    controller->Ui(Side::Up)->SetHealth(70, 5, 0, false, false);
    Step(0.5);
    const auto& up = controller->Ui(Side::Up)->GetViews();
    ASSERT_NE(up.healthFillDown->GetColor(), (Engine::Color{1, 1, 1, 1}));
    controller->UpdatePlayerStatus(Status(PlayerAction::GotHealth, 82, 12), false);
    const std::vector<std::string> pops = Pops();
    EXPECT_EQ(std::count(pops.begin(), pops.end(), "+12"), 1);
    EXPECT_EQ(Played("heal"), 1);
    EXPECT_EQ(up.healthFillDown->GetColor(), (Engine::Color{1, 1, 1, 1})); // the trail after a heal is white
    EXPECT_NEAR(up.healthFillDown->FillAmount(), 0.82f, 1e-4);
    EXPECT_EQ(HealthText(Side::Up), "82");
    EXPECT_EQ(HealthText(Side::Down), "100");
    EXPECT_TRUE(Effects(Side::Up).empty());
}

TEST_F(PlayerStatusEffectsTest, ANukeChargeFillsTheAffectedSidesCounterAndReadiesItsNuke) {
    controller->UpdatePlayerStatus(Status(PlayerAction::ChargedNuke, 100, 0), false);
    Step(0.25);
    EXPECT_EQ(controller->Ui(Side::Up)->EnergyAmount(), 1);
    EXPECT_EQ(controller->Ui(Side::Down)->EnergyAmount(), 0);
    EXPECT_EQ(controller->Ui(Side::Up)->GetViews().nukeTxt->Text(), "1/3");
    EXPECT_TRUE(controller->NukeOf(Side::Up)->anim->WasStarted("Nuke_Activated"));
    EXPECT_FALSE(controller->NukeOf(Side::Down)->anim->WasStarted("Nuke_Activated"));
    EXPECT_EQ(Played("nuke_fill_1"), 1);

    controller->UpdatePlayerStatus(Status(PlayerAction::ChargedNuke, 100, 0), true);
    Step(0.25);
    EXPECT_EQ(controller->Ui(Side::Down)->EnergyAmount(), 1);
    EXPECT_TRUE(controller->NukeOf(Side::Down)->anim->WasStarted("Nuke_Activated"));
    // The local fire button appears with its activation.
    EXPECT_TRUE(controller->Ui(Side::Down)->IsFireButtonShown());
    EXPECT_TRUE(controller->Ui(Side::Down)->GetViews().nukeBtn->WasStarted("Booster_BTN_Activation"));
}

} // namespace
} // namespace Quillmere::Match::Testing
