#include "client/match/dice/DiceLayout.h"

#include "client/match/board/ClipKit.h"
#include "client/match/controller/BoardKit.h"
#include "client/match/dice/Dice.h"
#include "client/match/dice/DiceSelect.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <string>

namespace Quillmere::Match {

namespace {

constexpr float PairY = -4.6f;
constexpr float DieOffsetX = 0.6f;
constexpr Engine::Vec2 DieSize{0.9f, 0.9f};
constexpr Engine::Vec2 FaceSize{0.84f, 0.84f};
// The share of a face clip during which the die tumbles through random-looking faces before it settles.
constexpr float TumbleShare = 0.7f;

// The die pictures of the front end ("die_1" .. "die_6"); a value without one draws as the placeholder.
std::string FaceSprite(int value) { return "die_" + std::to_string(value); }

// One die: body, face picture, tap target and a face state for every value.
Engine::Node* BuildDie(Engine::Node& pair, const char* name, float x, Dice& dice, int id) {
    Engine::Image* body = BoardKit::SpriteBox(&pair, name, {x, 0, 0}, DieSize, "dice_shadow");
    body->SetRaycastTarget(true);
    Engine::Node* die = body->GetNode();
    // The face is the whole die picture, untinted; it starts on one pip.
    Engine::Image* face = BoardKit::ColorBox(die, "Face", {0, 0, -0.05f}, FaceSize, Ui::Theme::Text);
    face->SetSprite(Engine::MakeSprite(FaceSprite(1)));

    auto* anim = die->AddComponent<Engine::Animator>();
    const float length = DiceLayout::FaceSeconds;
    for (int value = 1; value <= DiceLayout::MaxFace; ++value) {
        Engine::AnimationClip clip = ClipKit::Clip(Dice::FaceState(value), length,
            {ClipKit::Track(*die, ClipKit::Property::Rotation,
                {{0, {0, 0, 0}}, {length * TumbleShare, {0, 0, 540}}, {length, {0, 0, 720}}}),
                ClipKit::Track(*die, ClipKit::Property::Scale,
                    {{0, Engine::Vec3::One()}, {length * 0.35f, {1.2f, 1.2f, 1}}, {length, Engine::Vec3::One()}})});
        const Engine::Handle<Engine::Component> picture = face->GetHandle();
        clip.Apply = [picture, value, length](float time) {
            auto* image = static_cast<Engine::Image*>(picture.Get());
            if (!image)
                return;
            // Tumbling faces first, then the value; the clip ends on it.
            const int shown = time < length * TumbleShare ? 1 + static_cast<int>(time * 14) % DiceLayout::MaxFace : value;
            if (image->SpriteName() != FaceSprite(shown))
                image->SetSprite(Engine::MakeSprite(FaceSprite(shown)));
        };
        anim->AddState(std::move(clip));
    }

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
    Engine::Image* glowImage = BoardKit::ColorBox(pair, "Glow", {0, 0, 0.05f}, {2.4f, 1.2f}, Ui::Theme::BoardTileHighlight);
    glowImage->SetSprite(Engine::MakeSprite("glow"));
    Engine::Node* glow = glowImage->GetNode();
    glow->SetActive(false);
    auto* mainAnim = pair->AddComponent<Engine::Animator>();
    auto* dice = pair->AddComponent<Dice>();
    Engine::Node* die1 = BuildDie(*pair, Dice1Path, -DieOffsetX, *dice, 0);
    Engine::Node* die2 = BuildDie(*pair, Dice2Path, DieOffsetX, *dice, 1);

    const Engine::Vec3 one = Engine::Vec3::One();
    mainAnim->AddState(ClipKit::Clip(Dice::RestState, 0.1f,
        {ClipKit::Track(*die1, ClipKit::Property::Scale, {{0, one}}), ClipKit::Track(*die2, ClipKit::Property::Scale, {{0, one}}),
            ClipKit::Hide(*glow, 0.1f)}));
    mainAnim->AddState(ClipKit::Clip(Dice::RollState, RollSeconds,
        {ClipKit::Track(*pair, ClipKit::Property::Position, {{0, {0, y, -1}}, {RollSeconds * 0.3f, {0, y + 0.4f, -1}}, {RollSeconds, {0, y, -1}}})},
        {ClipKit::Event(RollSeconds, Dice::EndRollEvent, [dice] { dice->EndRoll(); })}));
    mainAnim->AddState(ClipKit::Clip(Dice::SelectableState, SelectableSeconds,
        {ClipKit::ShowBetween(*glow, 0, SelectableSeconds * 0.5f, SelectableSeconds)}, {}, true));
    mainAnim->AddState(ClipKit::Clip(Dice::SelectedLeftState, SelectedSeconds,
        {ClipKit::Track(*die1, ClipKit::Property::Scale, {{0, one}, {SelectedSeconds, {1.2f, 1.2f, 1}}}),
            ClipKit::Track(*die2, ClipKit::Property::Scale, {{0, one}, {SelectedSeconds, {0.8f, 0.8f, 1}}}),
            ClipKit::Hide(*glow, SelectedSeconds)}));
    mainAnim->AddState(ClipKit::Clip(Dice::SelectedRightState, SelectedSeconds,
        {ClipKit::Track(*die1, ClipKit::Property::Scale, {{0, one}, {SelectedSeconds, {0.8f, 0.8f, 1}}}),
            ClipKit::Track(*die2, ClipKit::Property::Scale, {{0, one}, {SelectedSeconds, {1.2f, 1.2f, 1}}}),
            ClipKit::Hide(*glow, SelectedSeconds)}));

    dice->SetViews({side, mainAnim, die1->GetComponent<Engine::Animator>(), die2->GetComponent<Engine::Animator>()});
    result.node = pair;
    result.dice = dice;
    return result;
}

} // namespace Quillmere::Match
