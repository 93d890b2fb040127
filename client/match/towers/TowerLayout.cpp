#include "client/match/towers/TowerLayout.h"

#include "client/match/board/ClipKit.h"
#include "client/match/controller/BoardKit.h"
#include "client/match/towers/DamageAndReviveEffect.h"
#include "client/match/towers/MoveAndScaleWithTween.h"
#include "client/match/towers/Nuke.h"
#include "client/match/towers/NukeFlight.h"
#include "client/match/towers/ParticleBurst.h"
#include "client/match/towers/Projectile.h"
#include "client/match/towers/Tower.h"
#include "client/match/towers/TraumaInducer.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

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

// The tints of a tower or commander flashing from a hit, and of a fallen tower.
constexpr Engine::Color HitFlash{1, 0.3f, 0.3f, 1};
constexpr Engine::Color Ruin{0.55f, 0.5f, 0.48f, 1};

// Sets an image's picture (by name) and tint, when it still exists.
void Tint(const Engine::Handle<Engine::Component>& handle, const char* sprite, Engine::Color color) {
    auto* image = static_cast<Engine::Image*>(handle.Get());
    if (!image)
        return;
    if (image->SpriteName() != sprite)
        image->SetSprite(Engine::MakeSprite(sprite));
    image->SetColor(color);
}

// How strongly a hit flashes at `time` of a clip of `length`: three flashes, each weaker, none at the end.
float FlashAt(float time, float length) {
    if (length <= 0 || time >= length)
        return 0;
    const float fade = 1 - time / length;
    return std::abs(std::cos(time / length * 3 * std::numbers::pi_v<float>)) * fade;
}

// Keys that shake a node from side to side around `rest`, `swings` times over `seconds`, each swing smaller,
// ending at rest.
std::vector<Engine::AnimationKey> Shake(Engine::Vec3 rest, float amplitude, float seconds, int swings) {
    std::vector<Engine::AnimationKey> keys{{0, rest}};
    for (int i = 1; i <= swings; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(swings + 1);
        const float size = amplitude * (1 - share) * (i % 2 == 1 ? 1.0f : -1.0f);
        keys.push_back({seconds * share, rest + Engine::Vec3{size, 0, 0}, Engine::Ease::InOutSine});
    }
    keys.push_back({seconds, rest, Engine::Ease::InOutSine});
    return keys;
}

// A hidden projectile template: a picture of `size` over its shadow, rising `height` at the top of its arc.
Engine::Node* Shot(Engine::Node& parent, const char* name, const char* sprite, float size, float height, float growth, float spin) {
    Engine::Node* node = BoardKit::Template(&parent, name);
    auto* projectile = node->AddComponent<Projectile>();
    projectile->shadow = BoardKit::SpriteBox(node, "Shadow", {0.04f, -0.08f, 0.01f}, {size * 0.9f, size * 0.45f}, "token_shadow")->GetNode();
    projectile->picture = BoardKit::SpriteBox(node, "Picture", {}, {size, size}, sprite)->GetNode();
    projectile->height = height;
    projectile->growth = growth;
    projectile->spin = spin;
    return node;
}

// A pool of `count` hidden particle pictures under `holder`, handed to a burst there.
ParticleBurst* Particles(Engine::Node& holder, const char* sprite, int count, float pictureSize, ParticleBurst::Settings settings) {
    auto* burst = holder.AddComponent<ParticleBurst>();
    burst->settings = settings;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Particle" + std::to_string(i);
        Engine::Image* picture = BoardKit::SpriteBox(&holder, name.c_str(), {}, {pictureSize, pictureSize}, sprite);
        picture->SetRaycastTarget(false);
        picture->GetNode()->SetActive(false);
        burst->particles.push_back(picture);
    }
    return burst;
}

// A hidden effect template of about `size` world units across: a flash that swells and collapses, over
// a burst of fire, smoke that drifts up behind it and sparks flung further out; optionally shaking the
// camera. Hits are big (`count` particles of each), a muzzle flash small.
Engine::Node* Effect(Engine::Node& parent, const char* name, float size, Engine::Color color, float stress, int count) {
    Engine::Node* node = BoardKit::Template(&parent, name);
    Engine::Node* smoke = BoardKit::Box(node, "Smoke", {0, 0, 0.02f}, {0, 0});
    Engine::Image* flashImage = BoardKit::ColorBox(node, "Flash", {}, {size, size}, color);
    flashImage->SetSprite(Engine::MakeSprite("explosion"));
    Engine::Node* flash = flashImage->GetNode();
    Engine::Node* fire = BoardKit::Box(node, "Fire", {0, 0, -0.01f}, {0, 0});
    Engine::Node* sparks = BoardKit::Box(node, "Sparks", {0, 0, -0.02f}, {0, 0});

    auto* anim = node->AddComponent<Engine::Animator>();
    using Engine::Ease;
    anim->AddState(ClipKit::Clip(ParticleBurst::PlayState, BurstSeconds,
        {ClipKit::Eased(*flash, Property::Scale,
             {{0, {0.2f, 0.2f, 1}}, {BurstSeconds * 0.25f, {1.2f, 1.2f, 1}, Ease::OutCubic}, {BurstSeconds, {0, 0, 1}, Ease::InQuad}}),
            ClipKit::Eased(*flash, Property::Rotation, {{0, {}}, {BurstSeconds, {0, 0, 40}, Ease::OutQuad}})}));
    auto* burst = node->AddComponent<ParticleBurst>();
    burst->anim = anim;

    ParticleBurst::Settings flames;
    flames.MinSpeed = size * 2.5f;
    flames.MaxSpeed = size * 4.5f;
    flames.Tint = color;
    flames.Tint.a = 1;
    Particles(*fire, "particle_fire", count, size * 0.4f, flames);
    ParticleBurst::Settings puffs;
    puffs.MinSpeed = size * 0.8f;
    puffs.MaxSpeed = size * 1.8f;
    puffs.MinLife = 0.6f;
    puffs.MaxLife = 1.0f;
    puffs.MinSize = 0.8f;
    puffs.MaxSize = 1.4f;
    puffs.MaxSpin = 90;
    puffs.Rise = size * 0.6f;
    puffs.Tint = {0.75f, 0.72f, 0.7f, 0.8f};
    Particles(*smoke, "particle_smoke", std::max(2, count * 2 / 3), size * 0.5f, puffs);
    ParticleBurst::Settings flung;
    flung.MinSpeed = size * 5;
    flung.MaxSpeed = size * 8;
    flung.MinLife = 0.25f;
    flung.MaxLife = 0.45f;
    flung.MinSize = 0.5f;
    flung.MaxSize = 1;
    Particles(*sparks, "particle_spark", count, size * 0.18f, flung);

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
    const Engine::Vec3 rest = towerNode->Position();
    // Away from the opponent: the local tower recoils down the screen, the opponent's up.
    const Engine::Vec3 back{0, -0.2f * flip, 0};
    const char* standing = side == Side::Down ? "tower_down" : "tower_up";
    const char* ruin = side == Side::Down ? "tower_destroyed_down" : "tower_destroyed_up";
    const Engine::Handle<Engine::Component> towerPicture = body->GetHandle();
    using Engine::Ease;
    // The cannon kicks the tower back and squashes it; it springs back into place.
    Engine::AnimationClip shot = ClipKit::Clip(Tower::CanonShotState, ShotSeconds,
        {ClipKit::Eased(*towerNode, Property::Position,
             {{0, rest}, {ShotSeconds * 0.1f, rest + back, Ease::OutQuad}, {ShotSeconds * 0.7f, rest, Ease::OutBack}}),
            ClipKit::Eased(*towerNode, Property::Scale,
                {{0, one}, {ShotSeconds * 0.1f, {1.08f, 0.9f, 1}, Ease::OutQuad}, {ShotSeconds * 0.6f, one, Ease::OutBack}}),
            ClipKit::Track(*towerNode, Property::Rotation, {{0, {}}})});
    shot.Apply = [towerPicture, standing](float) { Tint(towerPicture, standing, Ui::Theme::Text); };
    anim->AddState(std::move(shot));
    // A hit shakes the tower from side to side, tips it and flashes it red a few times, fading out.
    Engine::AnimationClip hit = ClipKit::Clip(Tower::GettingDamageState, HitSeconds,
        {ClipKit::Eased(*towerNode, Property::Position, Shake(rest, 0.16f, HitSeconds, 5)),
            ClipKit::Eased(*towerNode, Property::Rotation,
                {{0, {}}, {HitSeconds * 0.2f, {0, 0, 6}, Ease::OutQuad}, {HitSeconds * 0.55f, {0, 0, -4}, Ease::InOutSine},
                    {HitSeconds, {}, Ease::InOutSine}}),
            ClipKit::Eased(*towerNode, Property::Scale, {{0, {1.06f, 0.94f, 1}}, {HitSeconds * 0.5f, one, Ease::OutBack}})});
    hit.Apply = [towerPicture, standing](float time) {
        Tint(towerPicture, standing, Engine::Lerp(Ui::Theme::Text, HitFlash, FlashAt(time, HitSeconds)));
    };
    anim->AddState(std::move(hit));
    // The fall: the tower trembles, then sinks and tips over, and what is left of it darkens into the ruin.
    const float fall = DestructionSeconds;
    Engine::AnimationClip destruction = ClipKit::Clip(Tower::DestructionState, fall,
        {ClipKit::Eased(*towerNode, Property::Position, Shake(rest, 0.1f, fall * 0.4f, 6)),
            ClipKit::Eased(*towerNode, Property::Scale,
                {{0, one}, {fall * 0.3f, {1.05f, 1.05f, 1}, Ease::OutQuad}, {fall * 0.75f, {1.1f, 0.55f, 1}, Ease::InQuad},
                    {fall, {1.0f, 0.6f, 1}, Ease::OutBack}}),
            ClipKit::Eased(*towerNode, Property::Rotation,
                {{0, {}}, {fall * 0.3f, {}}, {fall * 0.75f, {0, 0, 12}, Ease::InQuad}, {fall, {0, 0, 8}, Ease::OutBack}})});
    destruction.Apply = [towerPicture, standing, ruin, fall](float time) {
        const float dark = std::clamp((time - fall * 0.3f) / (fall * 0.45f), 0.0f, 1.0f);
        Tint(towerPicture, time < fall * 0.5f ? standing : ruin, Engine::Lerp(Ui::Theme::Text, Ruin, dark));
    };
    anim->AddState(std::move(destruction));

    const Engine::Vec3 commanderRest = commander->Position();
    const Engine::Handle<Engine::Component> commanderPicture = commander->GetComponent<Engine::Image>()->GetHandle();
    const char* figure = side == Side::Down ? "commander_down" : "commander_up";
    auto* charAnim = commander->AddComponent<Engine::Animator>();
    // Wind up slowly, throw fast, follow through and come back upright.
    const float throwSeconds = GrenadeThrowSeconds;
    charAnim->AddState(ClipKit::Clip(Tower::GrenadeThrowState, throwSeconds,
        {ClipKit::Eased(*commander, Property::Rotation,
             {{0, {}}, {throwSeconds * 0.35f, {0, 0, -40}, Ease::InOutSine}, {throwSeconds * 0.5f, {0, 0, 25}, Ease::OutCubic},
                 {throwSeconds, {}, Ease::InOutSine}}),
            ClipKit::Eased(*commander, Property::Scale,
                {{0, one}, {throwSeconds * 0.35f, {0.92f, 1.08f, 1}, Ease::InOutSine}, {throwSeconds * 0.5f, {1.12f, 0.9f, 1}, Ease::OutCubic},
                    {throwSeconds, one, Ease::OutBack}}),
            ClipKit::Track(*commander, Property::Position, {{0, commanderRest}})}));
    charAnim->AddState(ClipKit::Clip(Tower::CommanderShotState, ShotSeconds,
        {ClipKit::Eased(*commander, Property::Scale,
             {{0, one}, {ShotSeconds * 0.12f, {0.8f, 0.8f, 1}, Ease::OutQuad}, {ShotSeconds * 0.6f, one, Ease::OutBack}}),
            ClipKit::Eased(*commander, Property::Position,
                {{0, commanderRest}, {ShotSeconds * 0.12f, commanderRest + back * 0.5f, Ease::OutQuad},
                    {ShotSeconds * 0.6f, commanderRest, Ease::OutBack}}),
            ClipKit::Track(*commander, Property::Rotation, {{0, {}}})}));
    Engine::AnimationClip commanderHit = ClipKit::Clip(Tower::CommanderHitState, HitSeconds,
        {ClipKit::Eased(*commander, Property::Rotation,
             {{0, {}}, {HitSeconds * 0.25f, {0, 0, 22}, Ease::OutQuad}, {HitSeconds * 0.6f, {0, 0, -8}, Ease::InOutSine},
                 {HitSeconds, {}, Ease::InOutSine}}),
            ClipKit::Eased(*commander, Property::Position, Shake(commanderRest, 0.08f, HitSeconds, 4)),
            ClipKit::Track(*commander, Property::Scale, {{0, one}})});
    commanderHit.Apply = [commanderPicture, figure](float time) {
        Tint(commanderPicture, figure, Engine::Lerp(Ui::Theme::Text, HitFlash, FlashAt(time, HitSeconds)));
    };
    charAnim->AddState(std::move(commanderHit));
    // The commander is thrown off the falling tower: up, spinning, and gone.
    charAnim->AddState(ClipKit::Clip(Tower::CommanderDestructionState, DestructionSeconds,
        {ClipKit::Eased(*commander, Property::Position,
             {{0, commanderRest}, {fall * 0.3f, commanderRest}, {fall * 0.55f, commanderRest + Engine::Vec3{0.5f, 0.6f, 0}, Ease::OutQuad},
                 {fall * 0.85f, commanderRest + Engine::Vec3{0.9f, -0.3f, 0}, Ease::InQuad}}),
            ClipKit::Eased(*commander, Property::Rotation, {{0, {}}, {fall * 0.3f, {}}, {fall * 0.85f, {0, 0, -300}, Ease::InOutSine}}),
            ClipKit::Eased(*commander, Property::Scale, {{0, one}, {fall * 0.3f, one}, {fall * 0.55f, {1.2f, 1.2f, 1}, Ease::OutQuad},
                {fall * 0.85f, {0, 0, 1}, Ease::InQuad}})}));

    Tower::Views views;
    views.side = side;
    views.turretPos = turret;
    views.anim = anim;
    views.charAnim = charAnim;
    views.muzzleVfx = Effect(*towerNode, "MuzzleVfx", 0.5f, Ui::Theme::Muzzle, 0, 5);
    views.damageVfx = Effect(*towerNode, "DamageVfx", 0.9f, Ui::Theme::Explosion, 0.25f, 8);
    views.nuke2DamageVfx = Effect(*towerNode, "Nuke2DamageVfx", 2.2f, Ui::Theme::Explosion, 0.6f, 14);
    views.gerenadeDamageVfx = Effect(*towerNode, "GerenadeDamageVfx", 1.3f, Ui::Theme::Explosion, 0.4f, 10);
    views.nukeDamageVfx = Effect(*towerNode, "NukeDamageVfx", 2.2f, Ui::Theme::Explosion, 0.6f, 14);
    // A cannon ball flies flat and fast.
    views.cannonBall = Shot(*towerNode, CannonBallName, "cannonball", 0.35f, 0.5f, 0.3f, 0);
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
    Engine::AnimationClip launch = ClipKit::Clip(Nuke::MovementState, fly,
        {ClipKit::ShowBetween(*missile, 0, fly * NukeArrivalShare + 0.02f, fly)});
    const Engine::NodeHandle missileHandle = missile->GetHandle();
    const NukeFlight arc = NukeFlight::To(toTower, fly, fly * NukeArrivalShare);
    launch.Apply = [missileHandle, arc](float time) {
        if (Engine::Node* node = missileHandle.Get())
            arc.Place(*node, time);
    };
    nukeAnim->AddState(std::move(launch));
    // Charged: the missile stands on its pad, breathing and bobbing, pointing up.
    const float ready = NukeActivatedSeconds;
    nukeAnim->AddState(ClipKit::Clip(Nuke::ActivatedState, ready,
        {ClipKit::Eased(*missile, Property::Position, {{0, {}}, {ready * 0.5f, {0, 0.08f, 0}, Ease::InOutSine}, {ready, {}, Ease::InOutSine}}),
            ClipKit::Track(*missile, Property::Rotation, {{0, {}}}),
            ClipKit::ShowBetween(*missile, 0, ready, ready),
            ClipKit::Eased(*missile, Property::Scale, {{0, one}, {ready * 0.5f, {1.1f, 1.1f, 1}, Ease::InOutSine}, {ready, one, Ease::InOutSine}})},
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
    // The number floats over grass, tiles and water: its outline keeps it readable on all of them.
    Ui::Outlined(label);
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
    // The charge pops out of the die bigger than its size and settles as it reaches the card.
    Engine::AnimationCurve pop;
    pop.AddKey(0, 0);
    pop.AddKey(0.3f, 1.35f);
    pop.AddKey(0.65f, 0.92f);
    pop.AddKey(1, 1);
    flight->scaleCurve = std::make_shared<const Engine::AnimationCurve>(pop);
    flight->diceImg = die;
    // Indexed by die value; there is no picture of a 0.
    flight->diceSprites.push_back(nullptr);
    for (int value = 1; value <= 6; ++value)
        flight->diceSprites.push_back(Engine::MakeSprite("die_" + std::to_string(value)));
    return node;
}

} // namespace Quillmere::Match
