#include "client/match/towers/TowerLayout.h"

#include "client/match/board/ClipKit.h"
#include "client/match/controller/BoardKit.h"
#include "client/match/towers/DamageAndReviveEffect.h"
#include "client/match/towers/MoveAndScaleWithTween.h"
#include "client/match/towers/Nuke.h"
#include "client/match/towers/NukeFlight.h"
#include "client/match/towers/Tower.h"
#include "client/match/towers/TowerClips.h"
#include "client/match/towers/TowerEffects.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <memory>
#include <string>

namespace Quillmere::Match {

namespace {

using ClipKit::Property;
using Engine::Ease;
using Engine::Vec2;
using Engine::Vec3;

// Each side's tower stands left of its dice in the field inside its ring of tiles, its nuke's pad as far to
// the right; the opponent's pieces are the mirror image across the river. The tower is drawn as tall as the
// field leaves room for with its commander on top, so that it reads as the piece the match is about.
constexpr float TowerX = -2.3f;
constexpr float NukeX = 2.3f;
constexpr float PieceY = -4.3f;
constexpr float PieceZ = -0.5f;
constexpr float TowerHeight = 2.8f;
// The picture keeps its proportions inside this box, so its height is the tower's.
constexpr Vec2 TowerSize{1.9f, TowerHeight};
// The commander stands on the battlements and the cannon's mouth is just under them: heights above the
// tower's middle and the commander's size, as shares of the tower's height; both stand in front of it.
constexpr float CommanderAt = 0.59375f;
constexpr float CommanderShare = 0.3125f;
constexpr float CommanderZ = -0.1f;
constexpr float TurretAt = 0.375f;
constexpr float TurretZ = -0.2f;
// The missile is drawn to the tower's scale.
constexpr Vec2 MissileShare{0.3125f, 0.625f};
constexpr Vec2 MissileSize{TowerHeight * MissileShare.x, TowerHeight * MissileShare.y};

// The launched missile stays shown a moment after it reaches the tower, so that it meets the hit.
constexpr float MissileLingerSeconds = 0.02f;
// Charged, the missile breathes on its pad: it bobs up by a share of its height and swells.
constexpr float MissileBob = 0.08f;
constexpr Vec3 MissileSwell{1.1f, 1.1f, 1};
// The launched missile's flight lies in front of the board.
constexpr float FlightZ = -1;

// The floating numbers: the value in a box, over a small dot shown a moment later, popping up to its size.
constexpr Vec2 PopSize{1.6f, 0.6f};
constexpr float PopFontScale = 1.3f;
constexpr Vec3 PopDotPosition{0, 0.3f, -0.1f};
constexpr Vec2 PopDotSize{0.3f, 0.3f};
constexpr float PopFirstScale = 0.4f;
constexpr float PopPeakAt = 0.2f;
constexpr float PopPeakScale = 1.25f;

// The flying booster charge: a die over a glow, popping out bigger than its size and settling as it reaches
// the card.
constexpr float ChargeFlightSeconds = 0.8f;
constexpr Vec2 ChargeGlowSize{0.8f, 0.8f};
constexpr float ChargeGlowZ = 0.05f;
constexpr Vec2 ChargeDieSize{0.55f, 0.55f};
constexpr float ChargePeakAt = 0.3f;
constexpr float ChargePeakScale = 1.35f;
constexpr float ChargeDipAt = 0.65f;
constexpr float ChargeDipScale = 0.92f;
constexpr int DieFaces = 6;

const char* Pick(Side side, const char* down, const char* up) { return side == Side::Down ? down : up; }

// The tower with its commander, turret point, clips and effect templates.
Tower* BuildTower(Engine::Node& parent, Side side, float flip) {
    const TowerClips::Piece tower{
        BoardKit::ColorBox(&parent, Pick(side, TowerLayout::TowerDownName, TowerLayout::TowerUpName),
            {TowerX, PieceY * flip, PieceZ}, TowerSize, Ui::Theme::Text),
        Pick(side, "tower_down", "tower_up"), Pick(side, "tower_destroyed_down", "tower_destroyed_up"), TowerHeight, flip};
    tower.Picture->SetSprite(Engine::MakeSprite(tower.Standing));
    tower.Picture->SetPreserveAspect(true);
    Engine::Node* towerNode = tower.Picture->GetNode();

    const float commanderSize = TowerHeight * CommanderShare;
    const char* figure = Pick(side, "commander_down", "commander_up");
    const TowerClips::Piece commander{
        BoardKit::SpriteBox(towerNode, TowerLayout::CommanderPath, {0, TowerHeight * CommanderAt * flip, CommanderZ},
            {commanderSize, commanderSize}, figure),
        figure, figure, commanderSize, flip};
    Engine::Node* turret = BoardKit::Box(towerNode, TowerLayout::TurretPath, {0, TowerHeight * TurretAt * flip, TurretZ}, {0, 0});

    Tower::Views views;
    views.side = side;
    views.turretPos = turret;
    views.anim = towerNode->AddComponent<Engine::Animator>();
    TowerClips::AddTowerStates(*views.anim, tower);
    views.charAnim = commander.Picture->GetNode()->AddComponent<Engine::Animator>();
    TowerClips::AddCommanderStates(*views.charAnim, commander, tower);
    views.muzzleVfx = TowerEffects::BuildBurst(*towerNode, "MuzzleVfx", TowerEffects::Muzzle);
    views.damageVfx = TowerEffects::BuildBurst(*towerNode, "DamageVfx", TowerEffects::CannonHit);
    views.nuke2DamageVfx = TowerEffects::BuildBurst(*towerNode, "Nuke2DamageVfx", TowerEffects::NukeHit);
    views.gerenadeDamageVfx = TowerEffects::BuildBurst(*towerNode, "GerenadeDamageVfx", TowerEffects::GrenadeHit);
    views.nukeDamageVfx = TowerEffects::BuildBurst(*towerNode, "NukeDamageVfx", TowerEffects::NukeHit);
    views.cannonBall = TowerEffects::BuildCannonBall(*towerNode, TowerLayout::CannonBallName);
    auto* component = towerNode->AddComponent<Tower>();
    component->SetViews(views);
    return component;
}

// The nuke: its missile rests hidden until charged and flies to the opponent's tower when fired.
Nuke* BuildNuke(Engine::Node& parent, Side side, float flip) {
    Engine::Node* nukeNode = BoardKit::Box(&parent, Pick(side, TowerLayout::NukeDownName, TowerLayout::NukeUpName),
        {NukeX, PieceY * flip, PieceZ}, MissileSize);
    Engine::Image* missileImage = BoardKit::SpriteBox(nukeNode, "Missile", {}, MissileSize, "nuke_missile");
    missileImage->SetPreserveAspect(true);
    Engine::Node* missile = missileImage->GetNode();
    missile->SetActive(false);
    auto* anim = nukeNode->AddComponent<Engine::Animator>();

    constexpr float fly = TowerLayout::NukeMovementSeconds;
    constexpr float arrival = fly * TowerLayout::NukeArrivalShare;
    const Vec3 toTower{TowerX - NukeX, -2 * PieceY * flip, FlightZ};
    Engine::AnimationClip launch = ClipKit::Clip(Nuke::MovementState, fly,
        {ClipKit::ShowBetween(*missile, 0, arrival + MissileLingerSeconds, fly)});
    const Engine::NodeHandle missileHandle = missile->GetHandle();
    const NukeFlight arc = NukeFlight::To(toTower, fly, arrival);
    launch.Apply = [missileHandle, arc](float time) {
        if (Engine::Node* node = missileHandle.Get())
            arc.Place(*node, time);
    };
    anim->AddState(std::move(launch));

    constexpr float ready = TowerLayout::NukeActivatedSeconds;
    const Vec3 one = Vec3::One();
    const Vec3 bobbed{0, MissileSize.y * MissileBob, 0};
    anim->AddState(ClipKit::Clip(Nuke::ActivatedState, ready,
        {ClipKit::Eased(*missile, Property::Position, {{0, {}}, {ready / 2, bobbed, Ease::InOutSine}, {ready, {}, Ease::InOutSine}}),
            ClipKit::Track(*missile, Property::Rotation, {{0, {}}}),
            ClipKit::ShowBetween(*missile, 0, ready, ready),
            ClipKit::Eased(*missile, Property::Scale,
                {{0, one}, {ready / 2, MissileSwell, Ease::InOutSine}, {ready, one, Ease::InOutSine}})},
        {}, true));
    auto* nuke = nukeNode->AddComponent<Nuke>();
    nuke->anim = anim;
    return nuke;
}

} // namespace

TowerLayout::Result TowerLayout::Build(Engine::Node& parent, Side side) {
    const float flip = side == Side::Down ? 1.0f : -1.0f;
    Result result;
    result.tower = BuildTower(parent, side, flip);
    result.nuke = BuildNuke(parent, side, flip);
    return result;
}

Engine::Node* TowerLayout::BuildPopTemplate(Engine::Node& parent, bool isHeal) {
    const Engine::Color color = isHeal ? Ui::Theme::HealText : Ui::Theme::DamageText;
    Engine::Node* node = BoardKit::Template(&parent, isHeal ? "HealPopTemplate" : "DamagePopTemplate");
    Engine::Node* child = BoardKit::Box(node, "Child", {}, PopSize);
    Engine::TextLabel* label = BoardKit::Label(child, "Value", {}, PopSize, Ui::Theme::BoardFont * PopFontScale);
    label->SetColor(color);
    // The number floats over grass, tiles and water: its outline keeps it readable on all of them.
    Ui::Outlined(label);
    Engine::Node* delayed = BoardKit::ColorBox(node, "Delayed", PopDotPosition, PopDotSize, color)->GetNode();
    delayed->SetActive(false);
    auto* effect = node->AddComponent<DamageAndReviveEffect>();
    effect->valueText = label;
    effect->childObject = child;
    effect->delayedActivationObject = delayed;
    Engine::AnimationCurve curve;
    curve.AddKey(0, PopFirstScale);
    curve.AddKey(PopPeakAt, PopPeakScale);
    curve.AddKey(1, 1);
    effect->scaleCurve = curve;
    return node;
}

Engine::Node* TowerLayout::BuildChargeEffectTemplate(Engine::Node& parent) {
    Engine::Node* node = BoardKit::Template(&parent, "BoosterChargeEffect");
    BoardKit::ColorBox(node, "Glow", {0, 0, ChargeGlowZ}, ChargeGlowSize, Ui::Theme::Accent)->SetSprite(Engine::MakeSprite("glow"));
    Engine::Image* die = BoardKit::ColorBox(node, "Die", {}, ChargeDieSize, Ui::Theme::Text);
    auto* flight = node->AddComponent<MoveAndScaleWithTween>();
    flight->moveTime = ChargeFlightSeconds;
    Engine::AnimationCurve pop;
    pop.AddKey(0, 0);
    pop.AddKey(ChargePeakAt, ChargePeakScale);
    pop.AddKey(ChargeDipAt, ChargeDipScale);
    pop.AddKey(1, 1);
    flight->scaleCurve = std::make_shared<const Engine::AnimationCurve>(pop);
    flight->diceImg = die;
    // Indexed by die value; there is no picture of a 0.
    flight->diceSprites.push_back(nullptr);
    for (int value = 1; value <= DieFaces; ++value)
        flight->diceSprites.push_back(Engine::MakeSprite("die_" + std::to_string(value)));
    return node;
}

} // namespace Quillmere::Match
