/*
 * Builds one inactive template per booster id, complete with sprites, animation clips and timed
 * events, for the match to copy when a booster is used. BuildTemplates walks the ids, KindOf picks
 * the builder, and each builder starts from NewTemplate and then adds its own pictures and clips.
 * The clips refer to child nodes of the template and to event names only; BoosterObject redirects
 * both to the copy. Clip lengths and event times come from the constants in BoosterLayout, so the
 * keys written here have to stay in rising order when those constants change.
 */
#include "client/match/boosters/BoosterLayout.h"

#include "client/match/board/ClipKit.h"
#include "client/match/boosters/BoosterObject.h"
#include "client/match/controller/BoardKit.h"
#include "client/match/towers/RandomCurvedMovement.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include <string>

namespace Quillmere::Match {

namespace {

using ClipKit::Property;

// The first die of the Down pair stands at (-0.6, -4.6); the glove lands just over it.
constexpr Engine::Vec3 GloveDown{-0.6f, -4.6f, -2};
constexpr Engine::Vec3 OwnHalfDown{0, -3.0f, -2};
// Where the glove waits, relative to the booster's node: 3.5 units to the left. The booster's node
// itself stands at the die, so position zero in the glove's clips means on the die.
constexpr Engine::Vec3 GloveStart{-3.5f, 0, 0};
constexpr float HatFlightSeconds = 1.6f;

// Flips a position to the other half by negating y alone; x and depth stay. GloveDown (-0.6, -4.6,
// -2) becomes (-0.6, 4.6, -2).
Engine::Vec3 Mirror(Engine::Vec3 v) { return {v.x, -v.y, v.z}; }

// Makes the part common to all boosters. The node is named after the booster id, but the
// component's id field receives the kind: booster 7 gives a node called Booster7 whose id is 3.
// BoosterObject switches on that field, so the two numbers must not be mixed up.
BoosterObject* NewTemplate(Engine::Node& parent, int boosterId, int kind, Engine::Vec3 down) {
    const std::string name = "Booster" + std::to_string(boosterId);
    Engine::Node* node = BoardKit::Template(&parent, name.c_str());
    node->AddComponent<Engine::Animator>();
    auto* booster = node->AddComponent<BoosterObject>();
    booster->id = kind;
    booster->anim = node->GetComponent<Engine::Animator>();
    booster->posDown = down;
    // Only the lower position is passed in; the upper one is derived, which keeps the two halves
    // symmetrical.
    booster->posUp = Mirror(down);
    return booster;
}

// Builds the dice-lock booster with two clips, one to strike and hold and one to let go. It sets
// no entryState, since BoosterObject::Set starts the first clip and EndRoutine the second.
BoosterObject* Glove(Engine::Node& parent) {
    BoosterObject* booster = NewTemplate(parent, 1, BoosterObject::DiceLockKind, GloveDown);
    Engine::Node* glove = BoardKit::SpriteBox(booster->GetNode(), "Glove", GloveStart, {1.0f, 0.75f}, "glove")->GetNode();
    // The keys are fractions of these lengths, so the motion scales with them. With 0.9 seconds
    // in, the glove is drawn back at 0.225, passes the die at 0.495 and rests on it at 0.9. With
    // 0.75 seconds out, the wind-up ends at 0.1875.
    const float in = BoosterLayout::GloveSeconds, out = BoosterLayout::GloveReturnSeconds;
    using Engine::Ease;
    const Engine::Vec3 one = Engine::Vec3::One();
    const Engine::Vec3 drawnBack = GloveStart + Engine::Vec3{-0.4f, 0, 0};
    // The glove draws back, shoots in (growing as it comes at the die), hits past the die and recoils onto
    // it; it keeps a slight throb while it holds the die.
    booster->clips.push_back(ClipKit::Clip(BoosterObject::GloveState, in,
        {ClipKit::Eased(*glove, Property::Position,
             {{0, GloveStart}, {in * 0.25f, drawnBack, Ease::OutQuad}, {in * 0.55f, {0.25f, 0, 0}, Ease::InCubic}, {in, {}, Ease::OutBack}}),
            ClipKit::Eased(*glove, Property::Scale,
                {{0, one}, {in * 0.25f, {0.9f, 1.1f, 1}, Ease::OutQuad}, {in * 0.55f, {1.35f, 1.2f, 1}, Ease::InCubic},
                    {in * 0.65f, {1.1f, 1.3f, 1}, Ease::OutQuad}, {in, one, Ease::OutBack}}),
            ClipKit::Eased(*glove, Property::Rotation,
                {{0, {}}, {in * 0.25f, {0, 0, 12}, Ease::OutQuad}, {in * 0.55f, {0, 0, -6}, Ease::InCubic}, {in, {}, Ease::OutBack}})}));
    // It lets go: a small wind-up, then it is pulled back off the board, shrinking.
    booster->clips.push_back(ClipKit::Clip(BoosterObject::GloveReturnState, out,
        {ClipKit::Eased(*glove, Property::Position, {{0, {}}, {out * 0.25f, {0.2f, 0, 0}, Ease::OutQuad}, {out, GloveStart, Ease::InBack}}),
            ClipKit::Eased(*glove, Property::Scale, {{0, one}, {out, {0.6f, 0.6f, 1}, Ease::InQuad}}),
            ClipKit::Track(*glove, Property::Rotation, {{0, {}}}),
            ClipKit::ShowBetween(*glove, 0, out * 0.95f, out)}));
    return booster;
}

// Builds the hat that sends flames to tiles. The clip's event at 0.8 seconds launches the flames
// and the one at 2.5 seconds ends the booster; the scale keys squash the hat at the first event
// and stretch it 0.15 seconds later, at 0.95, so the throw reads as a push.
BoosterObject* FireHat(Engine::Node& parent, int boosterId) {
    BoosterObject* booster = NewTemplate(parent, boosterId, BoosterObject::FireKind, OwnHalfDown);
    Engine::Node* node = booster->GetNode();
    Engine::Node* hat = BoardKit::SpriteBox(node, "Hat", {}, {1.2f, 0.9f}, "fire_hat")->GetNode();

    // The flier is a child of the booster's node, so it is copied along with it and OnInstantiated
    // can point hatFireObject at the copy's own flier. It stays inactive, as OnAnimFireEvent makes
    // a further copy for each tile it targets.
    Engine::Node* flier = BoardKit::Template(node, BoosterLayout::HatFireName);
    BoardKit::SpriteBox(flier, "Flame", {}, {0.45f, 0.45f}, "particle_fire");
    Engine::Node* spark = BoardKit::SpriteBox(flier, "Spark", {0, 0, -0.05f}, {0.25f, 0.25f}, "particle_spark")->GetNode();
    // The spark starts hidden and is handed to the mover as childToActivate, so a flier sets off
    // showing just the flame.
    spark->SetActive(false);
    auto* mover = flier->AddComponent<RandomCurvedMovement>();
    mover->childToActivate = spark;
    mover->moveDuration = HatFlightSeconds;
    booster->hatFireObject = flier;

    const float length = BoosterLayout::FireSeconds;
    booster->clips.push_back(ClipKit::Clip(BoosterLayout::FireClipName, length,
        {ClipKit::Eased(*hat, Property::Scale,
             {{0, {0, 0, 1}}, {0.4f, {1.2f, 1.2f, 1}, Engine::Ease::OutBack}, {BoosterLayout::FireEventSeconds, {1.3f, 0.85f, 1}, Engine::Ease::InOutSine},
                 {BoosterLayout::FireEventSeconds + 0.15f, {0.95f, 1.2f, 1}, Engine::Ease::OutQuad}, {length * 0.8f, Engine::Vec3::One(), Engine::Ease::OutBack},
                 {length, {0, 0, 1}, Engine::Ease::InBack}}),
            // The hat wobbles as it casts its fire.
            ClipKit::Eased(*hat, Property::Rotation,
                {{0, {}}, {0.4f, {}}, {0.6f, {0, 0, -8}, Engine::Ease::InOutSine}, {BoosterLayout::FireEventSeconds, {0, 0, 8}, Engine::Ease::InOutSine},
                    {1.2f, {0, 0, -4}, Engine::Ease::InOutSine}, {1.6f, {}, Engine::Ease::InOutSine}})},
        {ClipKit::Event(BoosterLayout::FireEventSeconds, BoosterObject::FireEvent),
            ClipKit::Event(length, BoosterObject::Booster2EndEvent)}));
    // Makes BoosterObject::Awake play the clip at once. Without it the fire and end events would
    // not be reached and no flames would be launched.
    booster->entryState = BoosterLayout::FireClipName;
    return booster;
}

// Builds the bomb that throws grenades, on the same plan as the hat. It swells to 1.4 times its
// size at 0.9 seconds, when the explosion event fires, and has shrunk to nothing at 1.0. The clip
// runs on, with the bomb at zero scale, to the end event at 2.0.
BoosterObject* Bomb(Engine::Node& parent, int boosterId) {
    BoosterObject* booster = NewTemplate(parent, boosterId, BoosterObject::ExplosionKind, OwnHalfDown);
    Engine::Node* node = booster->GetNode();
    Engine::Node* bomb = BoardKit::SpriteBox(node, "Bomb", {}, {1.0f, 1.0f}, "bomb")->GetNode();
    // Holds the picture of one grenade. OnAnimExplosionEvent copies it per tile and moves the
    // copies with a tween, so no mover component is added here.
    Engine::Node* grenade = BoardKit::Template(node, BoosterLayout::GrenadeName);
    BoardKit::SpriteBox(grenade, "Body", {}, {0.4f, 0.4f}, "token_Grenade");
    booster->gerenadeObject = grenade;

    const float length = BoosterLayout::ExplosionSeconds;
    booster->clips.push_back(ClipKit::Clip(BoosterLayout::ExplosionClipName, length,
        {ClipKit::Eased(*bomb, Property::Scale,
             {{0, {0, 0, 1}}, {0.3f, Engine::Vec3::One(), Engine::Ease::OutBack},
                 {BoosterLayout::ExplosionEventSeconds, {1.4f, 1.4f, 1}, Engine::Ease::InQuad},
                 {BoosterLayout::ExplosionEventSeconds + 0.1f, {0, 0, 1}, Engine::Ease::InQuad}, {length, {0, 0, 1}}}),
            // The fuse burns down: the bomb swells and trembles faster until it goes.
            ClipKit::Eased(*bomb, Property::Rotation,
                {{0, {}}, {0.3f, {}}, {0.45f, {0, 0, 6}, Engine::Ease::InOutSine}, {0.58f, {0, 0, -6}, Engine::Ease::InOutSine},
                    {0.68f, {0, 0, 8}, Engine::Ease::InOutSine}, {0.76f, {0, 0, -8}, Engine::Ease::InOutSine},
                    {0.82f, {0, 0, 10}, Engine::Ease::InOutSine}, {0.87f, {0, 0, -10}, Engine::Ease::InOutSine},
                    {BoosterLayout::ExplosionEventSeconds, {}, Engine::Ease::InOutSine}})},
        {ClipKit::Event(BoosterLayout::ExplosionEventSeconds, BoosterObject::ExplosionEvent),
            ClipKit::Event(length, BoosterObject::Booster3EndEvent)}));
    booster->entryState = BoosterLayout::ExplosionClipName;
    return booster;
}

// A booster whose effect shows elsewhere (hits, heals, charges): a badge that pops up once on the own half.
BoosterObject* ShowOnly(Engine::Node& parent, int boosterId) {
    BoosterObject* booster = NewTemplate(parent, boosterId, BoosterLayout::ShowOnlyKind, OwnHalfDown);
    Engine::Node* badge = BoardKit::ColorBox(booster->GetNode(), "Badge", {}, {1.0f, 1.0f}, Ui::Theme::Accent)->GetNode();
    const float length = BoosterLayout::ShowSeconds;
    // The clip carries no events, so nothing here ends the booster. The badge itself shrinks to
    // zero, and ShowBetween is given 1.485 of the 1.5 seconds as the end of its visible span.
    booster->clips.push_back(ClipKit::Clip(BoosterLayout::ShowClipName, length,
        {ClipKit::Eased(*badge, Property::Scale,
             {{0, {0, 0, 1}}, {length * 0.3f, {1.2f, 1.2f, 1}, Engine::Ease::OutBack}, {length * 0.8f, Engine::Vec3::One(), Engine::Ease::InOutSine},
                 {length, {0, 0, 1}, Engine::Ease::InBack}}),
            ClipKit::ShowBetween(*badge, 0, length * 0.99f, length)}));
    booster->entryState = BoosterLayout::ShowClipName;
    return booster;
}

} // namespace

// Maps ids 1, 6 and 7 to their animated kinds. Any other id, including one outside the range 1 to
// 8, falls to ShowOnlyKind and is not reported.
int BoosterLayout::KindOf(int boosterId) {
    switch (boosterId) {
    case 1: return BoosterObject::DiceLockKind;
    case 6: return BoosterObject::FireKind;
    case 7: return BoosterObject::ExplosionKind;
    default: return ShowOnlyKind;
    }
}

std::vector<BoosterObject*> BoosterLayout::BuildTemplates(Engine::Node& parent) {
    Engine::Node* holder = BoardKit::Template(&parent, TemplatesName);
    std::vector<BoosterObject*> templates;
    // The loop must start at 1 and add exactly one template per id, because
    // GameplayController::MakeBoosterObject looks up id - 1. Booster 6, for instance, has to land
    // at index 5.
    for (int id = 1; id <= BoosterCount; ++id) {
        switch (KindOf(id)) {
        // Glove takes no id because it names its node for booster 1 itself, which holds while
        // KindOf gives this kind to id 1 alone.
        case BoosterObject::DiceLockKind: templates.push_back(Glove(*holder)); break;
        case BoosterObject::FireKind: templates.push_back(FireHat(*holder, id)); break;
        case BoosterObject::ExplosionKind: templates.push_back(Bomb(*holder, id)); break;
        default: templates.push_back(ShowOnly(*holder, id)); break;
        }
    }
    return templates;
}

} // namespace Quillmere::Match
