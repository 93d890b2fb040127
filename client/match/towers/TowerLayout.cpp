#include "client/match/towers/TowerLayout.h"

#include "client/match/board/ClipKit.h"
#include "client/match/controller/BoardKit.h"
#include "client/match/towers/DamageAndReviveEffect.h"
#include "client/match/towers/MoveAndScaleWithTween.h"
#include "client/match/towers/Nuke.h"
#include "client/match/towers/ParticleBurst.h"
#include "client/match/towers/Tower.h"
#include "client/match/towers/TraumaInducer.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <memory>
#include <string>

namespace Quillmere::Match {

namespace {

constexpr float TowerX = -2.3f;
constexpr float NukeX = 2.3f;
constexpr float PieceY = -4.3f;
constexpr Engine::Vec2 TowerSize{1.3f, 1.6f};
constexpr Engine::Vec2 CommanderSize{0.5f, 0.5f};
constexpr Engine::Vec2 MissileSize{0.5f, 1.0f};
constexpr float BurstSeconds = 0.6f;
constexpr float ChargeFlightSeconds = 0.8f;

using ClipKit::Property;

// A hidden effect template: a coloured burst that grows when its particles play, optionally shaking the
// camera.
Engine::Node* Effect(Engine::Node& parent, const char* name, float size, Engine::Color color, float stress) {
    Engine::Node* node = BoardKit::Template(&parent, name);
    Engine::Image* flashImage = BoardKit::ColorBox(node, "Flash", {}, {size, size}, color);
    flashImage->SetSprite(Engine::MakeSprite("explosion"));
    Engine::Node* flash = flashImage->GetNode();
    auto* anim = node->AddComponent<Engine::Animator>();
    anim->AddState(ClipKit::Clip(ParticleBurst::PlayState, BurstSeconds,
        {ClipKit::Track(*flash, Property::Scale, {{0, {0.2f, 0.2f, 1}}, {BurstSeconds * 0.4f, {1.2f, 1.2f, 1}}, {BurstSeconds, {0, 0, 1}}})}));
    auto* burst = node->AddComponent<ParticleBurst>();
    burst->anim = anim;
    // Every effect plays its burst when shown; a hit shakes at once (the default delay suits effects that
    // land later than they appear), a muzzle flash not at all.
    auto* inducer = node->AddComponent<TraumaInducer>();
    inducer->Delay = 0;
    inducer->MaximumStress = stress;
    return node;
}

} // namespace

TowerLayout::Result TowerLayout::Build(Engine::Node& parent, Side side) {
    const float flip = side == Side::Down ? 1.0f : -1.0f;
    Result result;

    Engine::Image* body = BoardKit::ColorBox(&parent, side == Side::Down ? TowerDownName : TowerUpName,
        {TowerX, PieceY * flip, -0.5f}, TowerSize, Ui::Theme::Text);
    body->SetSprite(Engine::MakeSprite(side == Side::Down ? "tower_down" : "tower_up"));
    body->SetPreserveAspect(true);
    Engine::Node* towerNode = body->GetNode();
    Engine::Node* commander = BoardKit::SpriteBox(towerNode, CommanderPath, {0, 0.95f * flip, -0.1f}, CommanderSize,
        side == Side::Down ? "commander_down" : "commander_up")->GetNode();
    Engine::Node* turret = BoardKit::Box(towerNode, TurretPath, {0, 0.6f * flip, -0.2f}, {0, 0});

    auto* anim = towerNode->AddComponent<Engine::Animator>();
    const Engine::Vec3 one = Engine::Vec3::One();
    anim->AddState(ClipKit::Clip(Tower::CanonShotState, ShotSeconds, {ClipKit::Press(*towerNode, ShotSeconds, 0.9f)}));
    anim->AddState(ClipKit::Clip(Tower::GettingDamageState, HitSeconds,
        {ClipKit::Track(*towerNode, Property::Rotation, {{0, {}}, {HitSeconds * 0.25f, {0, 0, 6}}, {HitSeconds * 0.6f, {0, 0, -4}}, {HitSeconds, {}}})}));
    anim->AddState(ClipKit::Clip(Tower::DestructionState, DestructionSeconds,
        {ClipKit::Track(*towerNode, Property::Scale, {{0, one}, {DestructionSeconds, {1.1f, 0.25f, 1}}}),
            ClipKit::Track(*towerNode, Property::Rotation, {{0, {}}, {DestructionSeconds, {0, 0, 12}}})}));

    auto* charAnim = commander->AddComponent<Engine::Animator>();
    charAnim->AddState(ClipKit::Clip(Tower::GrenadeThrowState, GrenadeThrowSeconds,
        {ClipKit::Track(*commander, Property::Rotation, {{0, {}}, {GrenadeThrowSeconds * 0.4f, {0, 0, -40}}, {GrenadeThrowSeconds, {}}})}));
    charAnim->AddState(ClipKit::Clip(Tower::CommanderShotState, ShotSeconds, {ClipKit::Press(*commander, ShotSeconds, 0.8f)}));
    charAnim->AddState(ClipKit::Clip(Tower::CommanderHitState, HitSeconds,
        {ClipKit::Track(*commander, Property::Rotation, {{0, {}}, {HitSeconds * 0.5f, {0, 0, 20}}, {HitSeconds, {}}})}));
    charAnim->AddState(ClipKit::Clip(Tower::CommanderDestructionState, DestructionSeconds,
        {ClipKit::Track(*commander, Property::Scale, {{0, one}, {DestructionSeconds, {0, 0, 1}}})}));

    Tower::Views views;
    views.side = side;
    views.turretPos = turret;
    views.anim = anim;
    views.charAnim = charAnim;
    views.muzzleVfx = Effect(*towerNode, "MuzzleVfx", 0.5f, Ui::Theme::Muzzle, 0);
    views.damageVfx = Effect(*towerNode, "DamageVfx", 0.9f, Ui::Theme::Explosion, 0.25f);
    views.nuke2DamageVfx = Effect(*towerNode, "Nuke2DamageVfx", 2.2f, Ui::Theme::Explosion, 0.6f);
    views.gerenadeDamageVfx = Effect(*towerNode, "GerenadeDamageVfx", 1.3f, Ui::Theme::Explosion, 0.4f);
    views.nukeDamageVfx = Effect(*towerNode, "NukeDamageVfx", 2.2f, Ui::Theme::Explosion, 0.6f);
    result.tower = towerNode->AddComponent<Tower>();
    result.tower->SetViews(views);

    // The nuke: its missile rests hidden until charged and flies to the opponent's tower when fired.
    Engine::Node* nukeNode = BoardKit::Box(&parent, side == Side::Down ? NukeDownName : NukeUpName, {NukeX, PieceY * flip, -0.5f}, MissileSize);
    Engine::Image* missileImage = BoardKit::SpriteBox(nukeNode, "Missile", {}, MissileSize, "nuke_missile");
    missileImage->SetPreserveAspect(true);
    Engine::Node* missile = missileImage->GetNode();
    missile->SetActive(false);
    auto* nukeAnim = nukeNode->AddComponent<Engine::Animator>();
    const Engine::Vec3 toTower{TowerX - NukeX, -2 * PieceY * flip, -1};
    const float fly = NukeMovementSeconds;
    nukeAnim->AddState(ClipKit::Clip(Nuke::MovementState, fly,
        {ClipKit::Track(*missile, Property::Position, {{0, {}}, {fly * 0.85f, toTower}, {fly, toTower}}),
            ClipKit::ShowBetween(*missile, 0, fly * 0.85f, fly)}));
    nukeAnim->AddState(ClipKit::Clip(Nuke::ActivatedState, NukeActivatedSeconds,
        {ClipKit::Track(*missile, Property::Position, {{0, {}}}), ClipKit::ShowBetween(*missile, 0, NukeActivatedSeconds, NukeActivatedSeconds),
            ClipKit::Track(*missile, Property::Scale, {{0, one}, {NukeActivatedSeconds * 0.5f, {1.1f, 1.1f, 1}}, {NukeActivatedSeconds, one}})},
        {}, true));
    result.nuke = nukeNode->AddComponent<Nuke>();
    result.nuke->anim = nukeAnim;
    return result;
}

Engine::Node* TowerLayout::BuildPopTemplate(Engine::Node& parent, bool isHeal) {
    Engine::Node* node = BoardKit::Template(&parent, isHeal ? "HealPopTemplate" : "DamagePopTemplate");
    Engine::Node* child = BoardKit::Box(node, "Child", {}, {1.6f, 0.6f});
    Engine::TextLabel* label = BoardKit::Label(child, "Value", {}, {1.6f, 0.6f}, Ui::Theme::BoardFont * 1.3f);
    label->SetColor(isHeal ? Ui::Theme::HealText : Ui::Theme::DamageText);
    Engine::Node* delayed = BoardKit::ColorBox(node, "Delayed", {0, 0.3f, -0.1f}, {0.3f, 0.3f},
        isHeal ? Ui::Theme::HealText : Ui::Theme::DamageText)->GetNode();
    delayed->SetActive(false);
    auto* effect = node->AddComponent<DamageAndReviveEffect>();
    effect->valueText = label;
    effect->childObject = child;
    effect->delayedActivationObject = delayed;
    Engine::AnimationCurve curve;
    curve.AddKey(0, 0.4f);
    curve.AddKey(0.2f, 1.25f);
    curve.AddKey(1, 1);
    effect->scaleCurve = curve;
    return node;
}

Engine::Node* TowerLayout::BuildChargeEffectTemplate(Engine::Node& parent) {
    Engine::Node* node = BoardKit::Template(&parent, "BoosterChargeEffect");
    BoardKit::ColorBox(node, "Glow", {0, 0, 0.05f}, {0.8f, 0.8f}, Ui::Theme::Accent)->SetSprite(Engine::MakeSprite("glow"));
    Engine::Image* die = BoardKit::ColorBox(node, "Die", {}, {0.55f, 0.55f}, Ui::Theme::Text);
    auto* flight = node->AddComponent<MoveAndScaleWithTween>();
    flight->moveTime = ChargeFlightSeconds;
    flight->scaleCurve = std::make_shared<const Engine::AnimationCurve>(Engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    flight->diceImg = die;
    // Indexed by die value; there is no picture of a 0.
    flight->diceSprites.push_back(nullptr);
    for (int value = 1; value <= 6; ++value)
        flight->diceSprites.push_back(Engine::MakeSprite("die_" + std::to_string(value)));
    return node;
}

} // namespace Quillmere::Match
