#include "client/match/dice/DiceLayout.h"

#include "client/match/board/ClipKit.h"
#include "client/match/controller/BoardKit.h"
#include "client/match/dice/Dice.h"
#include "client/match/dice/DiceSelect.h"
#include "client/services/localization/Localize.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Quillmere::Match {

namespace {

constexpr float PairY = -4.6f;
constexpr float DieOffsetX = 0.6f;
constexpr Engine::Vec2 DieSize{0.9f, 0.9f};
constexpr Engine::Vec2 FaceSize{0.84f, 0.84f};
// A roll tosses each die: it leaves the board spinning, lands at this share of the face clip (from when on
// it shows its value), bounces once and settles with a wobble.
constexpr float LandShare = 0.55f;
constexpr float TossHeight = 0.38f;
constexpr float BounceHeight = 0.1f;
constexpr Engine::Vec3 FaceRest{0, 0, -0.05f};

// The die pictures of the front end ("die_1" .. "die_6"); a value without one draws as the placeholder.
std::string FaceSprite(int value) { return "die_" + std::to_string(value); }

Engine::Vec3 Lifted(float height) { return {FaceRest.x, FaceRest.y + height, FaceRest.z}; }

// One face state: the die picture tumbles through two turns (the first die one way, the second the other, so
// that the pair does not spin in step), lands, bounces and comes to rest square on the value. The die's own
// node (its shadow on the board) stays put; the pair's states scale it when a die is picked.
Engine::AnimationClip FaceClip(Engine::Node& face, Engine::Image& picture, int value, float spin) {
    using Engine::Ease;
    const float length = DiceLayout::FaceSeconds;
    const float land = length * LandShare;
    const float turns = 720 * spin;
    Engine::AnimationClip clip = ClipKit::Clip(Dice::FaceState(value), length,
        {ClipKit::Eased(face, ClipKit::Property::Rotation,
             {{0, {}}, {land, {0, 0, turns + 25 * spin}, Ease::OutCubic}, {length * 0.72f, {0, 0, turns - 10 * spin}, Ease::InOutSine},
                 {length * 0.86f, {0, 0, turns + 4 * spin}, Ease::InOutSine}, {length, {0, 0, turns}, Ease::OutQuad}}),
            ClipKit::Eased(face, ClipKit::Property::Position,
                {{0, FaceRest}, {length * 0.27f, Lifted(TossHeight), Ease::OutQuad}, {land, FaceRest, Ease::InQuad},
                    {length * 0.68f, Lifted(BounceHeight), Ease::OutQuad}, {length * 0.8f, FaceRest, Ease::InQuad}, {length, FaceRest}}),
            ClipKit::Eased(face, ClipKit::Property::Scale,
                {{0, Engine::Vec3::One()}, {length * 0.27f, {1.22f, 1.22f, 1}, Ease::OutQuad}, {land, {1.12f, 0.86f, 1}, Ease::InQuad},
                    {length * 0.68f, {0.97f, 1.05f, 1}, Ease::OutQuad}, {length * 0.8f, {1.05f, 0.95f, 1}, Ease::InQuad},
                    {length, Engine::Vec3::One(), Ease::OutBack}})});
    const Engine::Handle<Engine::Component> handle = picture.GetHandle();
    clip.Apply = [handle, value, land](float time) {
        auto* image = static_cast<Engine::Image*>(handle.Get());
        if (!image)
            return;
        // Tumbling faces while in the air, then the value from the landing on; the clip ends on it.
        const int shown = time < land ? 1 + static_cast<int>(time * 14) % DiceLayout::MaxFace : value;
        if (image->SpriteName() != FaceSprite(shown))
            image->SetSprite(Engine::MakeSprite(FaceSprite(shown)));
    };
    return clip;
}

// One die: body, face picture, tap target and a face state for every value.
Engine::Node* BuildDie(Engine::Node& pair, const char* name, float x, Dice& dice, int id) {
    Engine::Image* body = BoardKit::SpriteBox(&pair, name, {x, 0, 0}, DieSize, "dice_shadow");
    body->SetRaycastTarget(true);
    Engine::Node* die = body->GetNode();
    // The face is the whole die picture, untinted; it starts on one pip.
    Engine::Image* face = BoardKit::ColorBox(die, "Face", FaceRest, FaceSize, Ui::Theme::Text);
    face->SetSprite(Engine::MakeSprite(FaceSprite(1)));

    auto* anim = die->AddComponent<Engine::Animator>();
    for (int value = 1; value <= DiceLayout::MaxFace; ++value)
        anim->AddState(FaceClip(*face->GetNode(), *face, value, id == 0 ? 1.0f : -1.0f));

    auto* select = die->AddComponent<DiceSelect>();
    select->id = id;
    select->dice = &dice;
    auto* button = die->AddComponent<Engine::Button>();
    button->OnClick().Subscribe([select] { select->Clicked(); });
    return die;
}

} // namespace

DiceLayout::Result DiceLayout::Build(Engine::Node& parent, Side side) {
    Result result;
    const float y = side == Side::Down ? PairY : -PairY;
    Engine::Node* pair = BoardKit::Box(&parent, side == Side::Down ? "DiceDown" : "DiceUp", {0, y, -1}, {2.4f, 1.2f});
    // The cue that the dice wait for a pick: a warm glow under the pair and, on the local side, the words.
    Engine::Image* glowImage = BoardKit::ColorBox(pair, "Glow", {0, 0, 0.05f}, SelectableGlowSize, Ui::Theme::DiceReadyGlow);
    glowImage->SetSprite(Engine::MakeSprite("glow"));
    Engine::Node* glow = glowImage->GetNode();
    if (side == Side::Down) {
        Engine::TextLabel* hint = BoardKit::Label(glow, "Hint", {0, PickHintY, -0.01f}, {3.2f, 0.45f}, Ui::Theme::BoardFont * 0.8f);
        hint->GetNode()->AddComponent<Services::Localize>()->LocalizedString.key = "gameplay_pick_die";
        Ui::Outlined(hint);
    }
    glow->SetActive(false);
    auto* mainAnim = pair->AddComponent<Engine::Animator>();
    auto* dice = pair->AddComponent<Dice>();
    Engine::Node* die1 = BuildDie(*pair, Dice1Path, -DieOffsetX, *dice, 0);
    Engine::Node* die2 = BuildDie(*pair, Dice2Path, DieOffsetX, *dice, 1);

    const Engine::Vec3 one = Engine::Vec3::One();
    mainAnim->AddState(ClipKit::Clip(Dice::RestState, 0.1f,
        {ClipKit::Track(*die1, ClipKit::Property::Scale, {{0, one}}), ClipKit::Track(*die2, ClipKit::Property::Scale, {{0, one}}),
            ClipKit::Hide(*glow, 0.1f)}));
    using Engine::Ease;
    // The dice do their own tossing; the pair gives a small shove as they leave and takes the picked dice
    // back to their size.
    mainAnim->AddState(ClipKit::Clip(Dice::RollState, RollSeconds,
        {ClipKit::Eased(*pair, ClipKit::Property::Position,
             {{0, {0, y, -1}}, {RollSeconds * 0.12f, {0, y - 0.08f, -1}, Ease::OutQuad}, {RollSeconds * 0.4f, {0, y, -1}, Ease::OutBack}}),
            ClipKit::Track(*die1, ClipKit::Property::Scale, {{0, one}}), ClipKit::Track(*die2, ClipKit::Property::Scale, {{0, one}}),
            ClipKit::Hide(*glow, RollSeconds)},
        {ClipKit::Event(RollSeconds, Dice::EndRollEvent, [dice] { dice->EndRoll(); })}));
    // The glow under a pair that waits for a pick breathes in and out.
    const float half = SelectableSeconds * 0.5f;
    mainAnim->AddState(ClipKit::Clip(Dice::SelectableState, SelectableSeconds,
        {ClipKit::ShowBetween(*glow, 0, SelectableSeconds, SelectableSeconds),
            ClipKit::Eased(*glow, ClipKit::Property::Scale,
                {{0, {0.92f, 0.92f, 1}}, {half, {1.08f, 1.08f, 1}, Ease::InOutSine}, {SelectableSeconds, {0.92f, 0.92f, 1}, Ease::InOutSine}}),
            ClipKit::Eased(*die1, ClipKit::Property::Scale,
                {{0, one}, {half, {1.06f, 1.06f, 1}, Ease::InOutSine}, {SelectableSeconds, one, Ease::InOutSine}}),
            ClipKit::Eased(*die2, ClipKit::Property::Scale,
                {{0, one}, {half, {1.06f, 1.06f, 1}, Ease::InOutSine}, {SelectableSeconds, one, Ease::InOutSine}})},
        {}, true));
    // A tap before the first roll: the pair shakes its head, briefly and in place.
    const Engine::Vec3 at{0, y, -1};
    mainAnim->AddState(ClipKit::Clip(Dice::NotYetState, NotYetSeconds,
        {ClipKit::Eased(*pair, ClipKit::Property::Position,
            {{0, at}, {NotYetSeconds * 0.2f, at + Engine::Vec3{-NotYetShake, 0, 0}, Ease::OutQuad},
                {NotYetSeconds * 0.5f, at + Engine::Vec3{NotYetShake, 0, 0}, Ease::InOutSine},
                {NotYetSeconds * 0.8f, at + Engine::Vec3{-NotYetShake / 2, 0, 0}, Ease::InOutSine},
                {NotYetSeconds, at, Ease::OutQuad}})}));
    // The picked die pops up past its new size and settles; the other one shrinks back.
    const Engine::Vec3 picked{1.2f, 1.2f, 1}, other{0.8f, 0.8f, 1};
    mainAnim->AddState(ClipKit::Clip(Dice::SelectedLeftState, SelectedSeconds,
        {ClipKit::Eased(*die1, ClipKit::Property::Scale, {{0, one}, {SelectedSeconds, picked, Ease::OutBack}}),
            ClipKit::Eased(*die2, ClipKit::Property::Scale, {{0, one}, {SelectedSeconds, other, Ease::OutCubic}}),
            ClipKit::Hide(*glow, SelectedSeconds)}));
    mainAnim->AddState(ClipKit::Clip(Dice::SelectedRightState, SelectedSeconds,
        {ClipKit::Eased(*die1, ClipKit::Property::Scale, {{0, one}, {SelectedSeconds, other, Ease::OutCubic}}),
            ClipKit::Eased(*die2, ClipKit::Property::Scale, {{0, one}, {SelectedSeconds, picked, Ease::OutBack}}),
            ClipKit::Hide(*glow, SelectedSeconds)}));

    dice->SetViews({side, mainAnim, die1->GetComponent<Engine::Animator>(), die2->GetComponent<Engine::Animator>()});
    result.node = pair;
    result.dice = dice;
    return result;
}

} // namespace Quillmere::Match
