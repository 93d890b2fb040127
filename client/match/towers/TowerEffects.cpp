#include "client/match/towers/TowerEffects.h"

#include "client/match/board/ClipKit.h"
#include "client/match/controller/BoardKit.h"
#include "client/match/towers/ParticleBurst.h"
#include "client/match/towers/Projectile.h"
#include "client/match/towers/TraumaInducer.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <string>

namespace Quillmere::Match::TowerEffects {
namespace {

using ClipKit::Property;
using Engine::Ease;

constexpr float BurstSeconds = 0.6f;

// The flash swells past its size a quarter into the burst, turning as it collapses.
namespace Flash {
constexpr Engine::Vec3 FirstScale{0.2f, 0.2f, 1};
constexpr Engine::Vec3 PeakScale{1.2f, 1.2f, 1};
constexpr float PeakShare = 0.25f;
constexpr float TurnDegrees = 40;
} // namespace Flash

// Layers of the burst, front to back: smoke drifts in front of the flash, fire and sparks behind it.
constexpr float SmokeDepth = 0.02f;
constexpr float FireDepth = -0.01f;
constexpr float SparksDepth = -0.02f;

// Each kind of particle: its picture's size and its speeds as shares of the burst's size.
namespace Flames {
constexpr float PictureShare = 0.4f;
constexpr float MinSpeedShare = 2.5f;
constexpr float MaxSpeedShare = 4.5f;
} // namespace Flames
namespace Smoke {
constexpr float PictureShare = 0.5f;
constexpr float MinSpeedShare = 0.8f;
constexpr float MaxSpeedShare = 1.8f;
constexpr float RiseShare = 0.6f;
constexpr float MinLife = 0.6f;
constexpr float MaxLife = 1.0f;
constexpr float MinSize = 0.8f;
constexpr float MaxSize = 1.4f;
constexpr float MaxSpin = 90;
// A burst has two thirds as many puffs as flames, and never fewer than this.
constexpr int FewestPuffs = 2;
} // namespace Smoke
namespace Sparks {
constexpr float PictureShare = 0.18f;
constexpr float MinSpeedShare = 5;
constexpr float MaxSpeedShare = 8;
constexpr float MinLife = 0.25f;
constexpr float MaxLife = 0.45f;
constexpr float MinSize = 0.5f;
constexpr float MaxSize = 1;
} // namespace Sparks

// The cannon ball: its picture, how high it rises at the top of its arc, how much it grows meanwhile, and
// its shadow, offset a little down and to the side and flattened.
namespace Ball {
constexpr float Size = 0.35f;
constexpr float Height = 0.5f;
constexpr float Growth = 0.3f;
constexpr float Spin = 0;
constexpr Engine::Vec3 ShadowOffset{0.04f, -0.08f, 0.01f};
constexpr Engine::Vec2 ShadowShare{0.9f, 0.45f};
} // namespace Ball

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

} // namespace

Engine::Node* BuildBurst(Engine::Node& parent, const char* name, const Burst& burst) {
    const float size = burst.Size;
    Engine::Node* node = BoardKit::Template(&parent, name);
    Engine::Node* smoke = BoardKit::Box(node, "Smoke", {0, 0, SmokeDepth}, {0, 0});
    Engine::Image* flashImage = BoardKit::ColorBox(node, "Flash", {}, {size, size}, burst.Color);
    flashImage->SetSprite(Engine::MakeSprite("explosion"));
    Engine::Node* flash = flashImage->GetNode();
    Engine::Node* fire = BoardKit::Box(node, "Fire", {0, 0, FireDepth}, {0, 0});
    Engine::Node* sparks = BoardKit::Box(node, "Sparks", {0, 0, SparksDepth}, {0, 0});

    auto* anim = node->AddComponent<Engine::Animator>();
    anim->AddState(ClipKit::Clip(ParticleBurst::PlayState, BurstSeconds,
        {ClipKit::Eased(*flash, Property::Scale,
             {{0, Flash::FirstScale}, {BurstSeconds * Flash::PeakShare, Flash::PeakScale, Ease::OutCubic},
                 {BurstSeconds, {0, 0, 1}, Ease::InQuad}}),
            ClipKit::Eased(*flash, Property::Rotation, {{0, {}}, {BurstSeconds, {0, 0, Flash::TurnDegrees}, Ease::OutQuad}})}));
    auto* player = node->AddComponent<ParticleBurst>();
    player->anim = anim;

    ParticleBurst::Settings flames;
    flames.MinSpeed = size * Flames::MinSpeedShare;
    flames.MaxSpeed = size * Flames::MaxSpeedShare;
    flames.Tint = burst.Color;
    flames.Tint.a = 1;
    Particles(*fire, "particle_fire", burst.Particles, size * Flames::PictureShare, flames);
    ParticleBurst::Settings puffs;
    puffs.MinSpeed = size * Smoke::MinSpeedShare;
    puffs.MaxSpeed = size * Smoke::MaxSpeedShare;
    puffs.MinLife = Smoke::MinLife;
    puffs.MaxLife = Smoke::MaxLife;
    puffs.MinSize = Smoke::MinSize;
    puffs.MaxSize = Smoke::MaxSize;
    puffs.MaxSpin = Smoke::MaxSpin;
    puffs.Rise = size * Smoke::RiseShare;
    puffs.Tint = Ui::Theme::Smoke;
    Particles(*smoke, "particle_smoke", std::max(Smoke::FewestPuffs, burst.Particles * 2 / 3), size * Smoke::PictureShare, puffs);
    ParticleBurst::Settings flung;
    flung.MinSpeed = size * Sparks::MinSpeedShare;
    flung.MaxSpeed = size * Sparks::MaxSpeedShare;
    flung.MinLife = Sparks::MinLife;
    flung.MaxLife = Sparks::MaxLife;
    flung.MinSize = Sparks::MinSize;
    flung.MaxSize = Sparks::MaxSize;
    Particles(*sparks, "particle_spark", burst.Particles, size * Sparks::PictureShare, flung);

    // Every effect plays its burst when shown; a hit shakes at once (the default delay suits effects that
    // land later than they appear), a muzzle flash not at all.
    auto* inducer = node->AddComponent<TraumaInducer>();
    inducer->Delay = 0;
    inducer->MaximumStress = burst.Stress;
    return node;
}

Engine::Node* BuildCannonBall(Engine::Node& parent, const char* name) {
    Engine::Node* node = BoardKit::Template(&parent, name);
    auto* projectile = node->AddComponent<Projectile>();
    projectile->shadow = BoardKit::SpriteBox(node, "Shadow", Ball::ShadowOffset,
        {Ball::Size * Ball::ShadowShare.x, Ball::Size * Ball::ShadowShare.y}, "token_shadow")->GetNode();
    projectile->picture = BoardKit::SpriteBox(node, "Picture", {}, {Ball::Size, Ball::Size}, "cannonball")->GetNode();
    projectile->height = Ball::Height;
    projectile->growth = Ball::Growth;
    projectile->spin = Ball::Spin;
    return node;
}

} // namespace Quillmere::Match::TowerEffects
