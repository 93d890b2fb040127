#include "client/match/hud/GameplayUiLayout.h"

#include "client/match/board/ClipKit.h"
#include "client/match/controller/BoardKit.h"
#include "client/match/hud/GameplayUi.h"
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

using namespace BoardKit;

GameplayUi* GameplayUiLayout::Build(Engine::Node& parent, Side side, Engine::Vec3 position,
    const Templates& templates) {
    const bool local = side == Side::Down;
    Engine::Node* root = Box(&parent, local ? DownName : UpName, position, {10, 2});
    GameplayUi::Views views;
    views.side = side;
    views.damagePopTemplate = templates.damagePop;
    views.healPopTemplate = templates.healPop;

    views.avatarImg = ColorBox(root, "Avatar", {-4.2f, 0, 0}, {1.4f, 1.4f}, Ui::Theme::Picture);
    views.usernameTxt = Label(root, "Username", {-1.8f, 0.55f, 0}, {3, 0.5f}, 0.4f);

    Engine::Node* health = Box(root, "Health", {-1.2f, -0.2f, 0}, {4, 0.4f});
    SpriteBox(health, "Track", {}, {4, 0.4f}, Ui::Theme::BarFrameSprite);
    views.healthFillDown = FillBar(health, "Trail", {}, {4, 0.4f}, Ui::Theme::Text);
    views.healthFill = FillBar(health, "Fill", {}, {4, 0.4f}, Ui::Theme::Button);
    views.healthTxt = Label(health, "Text", {}, {4, 0.4f}, 0.35f, "100");
    // The HUD stands on the grass; its texts are outlined to read on it and on their bars.
    Ui::Outlined(views.usernameTxt);
    Ui::Outlined(views.healthTxt);

    Engine::Node* nuke = Box(root, "Nuke", {1.9f, -0.2f, 0}, {1.6f, 0.4f});
    SpriteBox(nuke, "Track", {}, {1.6f, 0.4f}, Ui::Theme::BarFrameSprite);
    views.nukeFill = FillBar(nuke, "Fill", {}, {1.6f, 0.4f}, Ui::Theme::DangerButton);
    views.nukeFill->SetFillAmount(0);
    views.nukeTxt = Label(nuke, "Text", {}, {1.6f, 0.4f}, 0.35f, "0/3");
    Ui::Outlined(views.nukeTxt);
    if (local) {
        Engine::Image* fireImage = ColorBox(nuke, "FireButton", {0, 0.6f, 0}, {1.4f, 0.6f}, Ui::Theme::DangerButton);
        fireImage->SetSprite(Engine::MakeSprite(Ui::Theme::ButtonSprite));
        Engine::Node* fire = fireImage->GetNode();
        Label(fire, "Label", {}, {1.4f, 0.6f}, 0.3f)->GetNode()->AddComponent<Services::Localize>()->LocalizedString.key =
            "gameplay_nuke_button";
        fire->GetComponent<Engine::Image>()->SetRaycastTarget(true);
        auto* button = fire->AddComponent<Engine::Button>();
        auto* animator = fire->AddComponent<Engine::Animator>();
        // The button pops in when the nuke has a charge and shrinks away once it is fired, so that it never
        // offers a shot at 0/3.
        using Engine::Ease;
        const float t = FireButtonSeconds;
        animator->AddState(ClipKit::Clip("Booster_BTN_Activation", t,
            {ClipKit::Eased(*fire, ClipKit::Property::Scale, {{0, {0.6f, 0.6f, 1}}, {t, {1, 1, 1}, Ease::OutBack}})}));
        // Shown while it shrinks, hidden by the clip's last frame.
        animator->AddState(ClipKit::Clip("Booster_BTN_Outro", t,
            {ClipKit::Eased(*fire, ClipKit::Property::Scale, {{0, {1, 1, 1}}, {t, {0.2f, 0.2f, 1}, Ease::InQuad}}),
                ClipKit::ShowBetween(*fire, 0, t * 0.9f, t)}));
        views.nukeBtn = animator;
        fire->SetActive(false);
        button->OnClick().Subscribe([root] {
            if (auto* ui = root->GetComponent<GameplayUi>())
                ui->ShootNukeClicked();
        });
    }

    // The booster card: its picture on a backing, the die that charges it in a corner badge, and the charge
    // as a bar with its count along the bottom, clear of the picture.
    Engine::Node* card = Box(root, "BoosterCard", {3.9f, 0, 0}, {1.6f, 2});
    Engine::Image* backing = ColorBox(card, "Backing", {}, {1.7f, 2.1f}, Ui::Theme::Card);
    backing->SetSprite(Engine::MakeSprite(Ui::Theme::PanelSprite));
    backing->SetRaycastTarget(false);
    views.boosterImage = ColorBox(card, "Image", {0, 0.2f, 0}, {1.45f, 1.45f}, Ui::Theme::Picture);
    // Until the match tells which booster the side plays with.
    views.boosterInactiveSprite = Engine::MakeSprite("booster_inactive");
    views.boosterImage->SetSprite(views.boosterInactiveSprite);
    SpriteBox(card, "Track", {0, -0.72f, 0}, {1.5f, 0.36f}, Ui::Theme::BarFrameSprite)->SetRaycastTarget(false);
    views.boosterFill = FillBar(card, "Fill", {0, -0.72f, 0}, {1.5f, 0.36f}, Ui::Theme::Accent);
    views.boosterFill->SetFillAmount(0);
    views.boosterFill->SetRaycastTarget(false);
    // Dark figures with a light rim read on the yellow fill and on the dark empty track alike.
    views.boosterTxt = Label(card, "Text", {0, -0.72f, 0}, {1.5f, 0.36f}, 0.3f, "0/0");
    views.boosterTxt->SetColor(Ui::Theme::DarkText);
    views.boosterTxt->SetOutlineMaterial(Ui::Theme::LightTextOutline);
    views.boosterDiceImg = ColorBox(card, "Die", {-0.55f, 0.72f, 0}, {0.55f, 0.55f}, Ui::Theme::Text);
    views.boosterDiceImg->SetRaycastTarget(false);
    // Indexed by die value; there is no face 0.
    views.diceSprites.push_back(nullptr);
    for (int value = 1; value <= 6; ++value)
        views.diceSprites.push_back(Engine::MakeSprite("die_" + std::to_string(value)));
    auto* cardAnimator = card->AddComponent<Engine::Animator>();
    cardAnimator->SetKeepStateOnDisable(true);
    States(*cardAnimator, {"Booster_Charge", "Booster_Card_Ready", "Booster_Card_Empty"}, 0.4f);
    State(*cardAnimator, "Booster_Card_Activation", 1.0f);
    views.boosterAnim = cardAnimator;
    if (local) {
        views.boosterImage->SetRaycastTarget(true);
        views.boosterImage->GetNode()->AddComponent<Engine::Button>()->OnClick().Subscribe([root] {
            if (auto* ui = root->GetComponent<GameplayUi>())
                ui->BoosterClicked();
        });
    }

    views.x = SpriteBox(root, "X", {-4.2f, 0, -0.1f}, {0.5f, 0.5f}, "x_mark")->GetNode();
    views.x2 = SpriteBox(root, "X2", {-4.2f, 0, -0.1f}, {0.5f, 0.5f}, "x_mark")->GetNode();

    auto* ui = root->AddComponent<GameplayUi>();
    ui->SetViews(views);
    return ui;
}

} // namespace Quillmere::Match
