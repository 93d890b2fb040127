#include "client/match/towers/TowerClips.h"

#include "client/match/board/ClipKit.h"
#include "client/match/towers/Tower.h"
#include "client/match/towers/TowerLayout.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace Quillmere::Match::TowerClips {
namespace {

using ClipKit::Property;
using Engine::Ease;
using Engine::Vec3;

constexpr Vec3 One{1, 1, 1};

// Key times are shares of their clip's length; distances are shares of the piece's height.

// The cannon kicks the tower back (away from the opponent) and squashes it; it springs back into place.
namespace Kick {
constexpr float Back = 0.125f;
constexpr float PeakAt = 0.1f;
constexpr float BackInPlaceAt = 0.7f;
constexpr float ShapeInPlaceAt = 0.6f;
constexpr Vec3 Squash{1.08f, 0.9f, 1};
} // namespace Kick

// A hit shakes the tower from side to side, tips it one way and back, and flashes it red a few times.
namespace Hit {
constexpr float Shake = 0.1f;
constexpr int Swings = 5;
constexpr float TipAt = 0.2f;
constexpr float TipDegrees = 6;
constexpr float TipBackAt = 0.55f;
constexpr float TipBackDegrees = -4;
constexpr Vec3 Squash{1.06f, 0.94f, 1};
constexpr float ShapeInPlaceAt = 0.5f;
constexpr int Flashes = 3;
} // namespace Hit

// The fall: the tower trembles, swells a little, then sinks and tips over; from a third of the way in its
// colour darkens into the ruin's, whose picture takes over at half way.
namespace Fall {
constexpr float Shake = 0.0625f;
constexpr float ShakeFor = 0.4f;
constexpr int Swings = 6;
constexpr float SwellAt = 0.3f;
constexpr Vec3 Swell{1.05f, 1.05f, 1};
constexpr float SinkAt = 0.75f;
constexpr Vec3 Sunk{1.1f, 0.55f, 1};
constexpr Vec3 Settled{1.0f, 0.6f, 1};
constexpr float SinkDegrees = 12;
constexpr float SettledDegrees = 8;
constexpr float DarkenFrom = 0.3f;
constexpr float DarkenFor = 0.45f;
constexpr float RuinFrom = 0.5f;
} // namespace Fall

// The commander winds up slowly, throws fast, follows through and comes back upright.
namespace Throw {
constexpr float WindUpAt = 0.35f;
constexpr float WindUpDegrees = -40;
constexpr Vec3 WoundUp{0.92f, 1.08f, 1};
constexpr float ReleaseAt = 0.5f;
constexpr float ReleaseDegrees = 25;
constexpr Vec3 Released{1.12f, 0.9f, 1};
} // namespace Throw

// At the cannon's shot the commander ducks and rides half the tower's recoil.
namespace Duck {
constexpr float LowestAt = 0.12f;
constexpr float BackInPlaceAt = 0.6f;
constexpr Vec3 Ducked{0.8f, 0.8f, 1};
constexpr float RecoilShare = 0.5f;
} // namespace Duck

// A hit knocks the commander's head back, shakes him and flashes him red like the tower.
namespace Knock {
constexpr float Shake = 0.16f;
constexpr int Swings = 4;
constexpr float KnockAt = 0.25f;
constexpr float KnockDegrees = 22;
constexpr float BackAt = 0.6f;
constexpr float BackDegrees = -8;
} // namespace Knock

// The commander is thrown off the falling tower once it starts to sink: up and to the side, spinning,
// then down and gone.
namespace ThrownOff {
constexpr float LeaveAt = 0.3f;
constexpr float TopAt = 0.55f;
constexpr Vec3 Top{1.0f, 1.2f, 0};
constexpr Vec3 Swell{1.2f, 1.2f, 1};
constexpr float GoneAt = 0.85f;
constexpr Vec3 Gone{1.8f, -0.6f, 0};
constexpr float SpinDegrees = -300;
} // namespace ThrownOff

// Sets an image's picture (by name) and tint, when it still exists.
void Tint(const Engine::Handle<Engine::Component>& handle, const char* sprite, Engine::Color color) {
    auto* image = static_cast<Engine::Image*>(handle.Get());
    if (!image)
        return;
    if (image->SpriteName() != sprite)
        image->SetSprite(Engine::MakeSprite(sprite));
    image->SetColor(color);
}

// How strongly a hit flashes at `time` of a clip of `length`: a few flashes, each weaker, none at the end.
float FlashAt(float time, float length) {
    if (length <= 0 || time >= length)
        return 0;
    const float fade = 1 - time / length;
    return std::abs(std::cos(time / length * Hit::Flashes * std::numbers::pi_v<float>)) * fade;
}

// Keys that shake a node from side to side around `rest`, `swings` times over `seconds`, each swing smaller,
// ending at rest.
std::vector<Engine::AnimationKey> Shake(Vec3 rest, float amplitude, float seconds, int swings) {
    std::vector<Engine::AnimationKey> keys{{0, rest}};
    for (int i = 1; i <= swings; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(swings + 1);
        const float size = amplitude * (1 - share) * (i % 2 == 1 ? 1.0f : -1.0f);
        keys.push_back({seconds * share, rest + Vec3{size, 0, 0}, Ease::InOutSine});
    }
    keys.push_back({seconds, rest, Ease::InOutSine});
    return keys;
}

Vec3 Turned(float degrees) { return {0, 0, degrees}; }

// The tower's recoil at a shot.
Vec3 Recoil(const Piece& tower) { return {0, -Kick::Back * tower.Height * tower.Away, 0}; }

} // namespace

void AddTowerStates(Engine::Animator& anim, const Piece& tower) {
    Engine::Node& node = *tower.Picture->GetNode();
    const Vec3 rest = node.Position();
    const Vec3 back = Recoil(tower);
    const Engine::Handle<Engine::Component> picture = tower.Picture->GetHandle();
    const char* standing = tower.Standing;
    const char* ruin = tower.Fallen;

    constexpr float shot = TowerLayout::ShotSeconds;
    Engine::AnimationClip kick = ClipKit::Clip(Tower::CanonShotState, shot,
        {ClipKit::Eased(node, Property::Position,
             {{0, rest}, {shot * Kick::PeakAt, rest + back, Ease::OutQuad}, {shot * Kick::BackInPlaceAt, rest, Ease::OutBack}}),
            ClipKit::Eased(node, Property::Scale,
                {{0, One}, {shot * Kick::PeakAt, Kick::Squash, Ease::OutQuad}, {shot * Kick::ShapeInPlaceAt, One, Ease::OutBack}}),
            ClipKit::Track(node, Property::Rotation, {{0, {}}})});
    kick.Apply = [picture, standing](float) { Tint(picture, standing, Ui::Theme::Text); };
    anim.AddState(std::move(kick));

    constexpr float hit = TowerLayout::HitSeconds;
    Engine::AnimationClip damage = ClipKit::Clip(Tower::GettingDamageState, hit,
        {ClipKit::Eased(node, Property::Position, Shake(rest, Hit::Shake * tower.Height, hit, Hit::Swings)),
            ClipKit::Eased(node, Property::Rotation,
                {{0, {}}, {hit * Hit::TipAt, Turned(Hit::TipDegrees), Ease::OutQuad},
                    {hit * Hit::TipBackAt, Turned(Hit::TipBackDegrees), Ease::InOutSine}, {hit, {}, Ease::InOutSine}}),
            ClipKit::Eased(node, Property::Scale, {{0, Hit::Squash}, {hit * Hit::ShapeInPlaceAt, One, Ease::OutBack}})});
    damage.Apply = [picture, standing](float time) {
        Tint(picture, standing, Engine::Lerp(Ui::Theme::Text, Ui::Theme::HitFlash, FlashAt(time, TowerLayout::HitSeconds)));
    };
    anim.AddState(std::move(damage));

    constexpr float fall = TowerLayout::DestructionSeconds;
    Engine::AnimationClip destruction = ClipKit::Clip(Tower::DestructionState, fall,
        {ClipKit::Eased(node, Property::Position, Shake(rest, Fall::Shake * tower.Height, fall * Fall::ShakeFor, Fall::Swings)),
            ClipKit::Eased(node, Property::Scale,
                {{0, One}, {fall * Fall::SwellAt, Fall::Swell, Ease::OutQuad}, {fall * Fall::SinkAt, Fall::Sunk, Ease::InQuad},
                    {fall, Fall::Settled, Ease::OutBack}}),
            ClipKit::Eased(node, Property::Rotation,
                {{0, {}}, {fall * Fall::SwellAt, {}}, {fall * Fall::SinkAt, Turned(Fall::SinkDegrees), Ease::InQuad},
                    {fall, Turned(Fall::SettledDegrees), Ease::OutBack}})});
    destruction.Apply = [picture, standing, ruin](float time) {
        const float dark = std::clamp((time - fall * Fall::DarkenFrom) / (fall * Fall::DarkenFor), 0.0f, 1.0f);
        Tint(picture, time < fall * Fall::RuinFrom ? standing : ruin, Engine::Lerp(Ui::Theme::Text, Ui::Theme::Ruin, dark));
    };
    anim.AddState(std::move(destruction));
}

void AddCommanderStates(Engine::Animator& anim, const Piece& commander, const Piece& tower) {
    Engine::Node& node = *commander.Picture->GetNode();
    const Vec3 rest = node.Position();
    const float size = commander.Height;
    const Engine::Handle<Engine::Component> picture = commander.Picture->GetHandle();
    const char* figure = commander.Standing;

    constexpr float toss = TowerLayout::GrenadeThrowSeconds;
    anim.AddState(ClipKit::Clip(Tower::GrenadeThrowState, toss,
        {ClipKit::Eased(node, Property::Rotation,
             {{0, {}}, {toss * Throw::WindUpAt, Turned(Throw::WindUpDegrees), Ease::InOutSine},
                 {toss * Throw::ReleaseAt, Turned(Throw::ReleaseDegrees), Ease::OutCubic}, {toss, {}, Ease::InOutSine}}),
            ClipKit::Eased(node, Property::Scale,
                {{0, One}, {toss * Throw::WindUpAt, Throw::WoundUp, Ease::InOutSine},
                    {toss * Throw::ReleaseAt, Throw::Released, Ease::OutCubic}, {toss, One, Ease::OutBack}}),
            ClipKit::Track(node, Property::Position, {{0, rest}})}));

    constexpr float shot = TowerLayout::ShotSeconds;
    const Vec3 ridden = Recoil(tower) * Duck::RecoilShare;
    anim.AddState(ClipKit::Clip(Tower::CommanderShotState, shot,
        {ClipKit::Eased(node, Property::Scale,
             {{0, One}, {shot * Duck::LowestAt, Duck::Ducked, Ease::OutQuad}, {shot * Duck::BackInPlaceAt, One, Ease::OutBack}}),
            ClipKit::Eased(node, Property::Position,
                {{0, rest}, {shot * Duck::LowestAt, rest + ridden, Ease::OutQuad}, {shot * Duck::BackInPlaceAt, rest, Ease::OutBack}}),
            ClipKit::Track(node, Property::Rotation, {{0, {}}})}));

    constexpr float hit = TowerLayout::HitSeconds;
    Engine::AnimationClip knock = ClipKit::Clip(Tower::CommanderHitState, hit,
        {ClipKit::Eased(node, Property::Rotation,
             {{0, {}}, {hit * Knock::KnockAt, Turned(Knock::KnockDegrees), Ease::OutQuad},
                 {hit * Knock::BackAt, Turned(Knock::BackDegrees), Ease::InOutSine}, {hit, {}, Ease::InOutSine}}),
            ClipKit::Eased(node, Property::Position, Shake(rest, Knock::Shake * size, hit, Knock::Swings)),
            ClipKit::Track(node, Property::Scale, {{0, One}})});
    knock.Apply = [picture, figure](float time) {
        Tint(picture, figure, Engine::Lerp(Ui::Theme::Text, Ui::Theme::HitFlash, FlashAt(time, TowerLayout::HitSeconds)));
    };
    anim.AddState(std::move(knock));

    constexpr float fall = TowerLayout::DestructionSeconds;
    anim.AddState(ClipKit::Clip(Tower::CommanderDestructionState, fall,
        {ClipKit::Eased(node, Property::Position,
             {{0, rest}, {fall * ThrownOff::LeaveAt, rest}, {fall * ThrownOff::TopAt, rest + ThrownOff::Top * size, Ease::OutQuad},
                 {fall * ThrownOff::GoneAt, rest + ThrownOff::Gone * size, Ease::InQuad}}),
            ClipKit::Eased(node, Property::Rotation,
                {{0, {}}, {fall * ThrownOff::LeaveAt, {}}, {fall * ThrownOff::GoneAt, Turned(ThrownOff::SpinDegrees), Ease::InOutSine}}),
            ClipKit::Eased(node, Property::Scale,
                {{0, One}, {fall * ThrownOff::LeaveAt, One}, {fall * ThrownOff::TopAt, ThrownOff::Swell, Ease::OutQuad},
                    {fall * ThrownOff::GoneAt, {0, 0, 1}, Ease::InQuad}})}));
}

} // namespace Quillmere::Match::TowerClips
