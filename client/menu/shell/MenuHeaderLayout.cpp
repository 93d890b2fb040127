/*
 * Builds the header bar and the layer for flying icons, collects the nodes in
 * MenuHeaderManager::Views and starts the manager last. The bar's items are placed by offsets from
 * its centre, and the row is handed to MirrorRowInFarsi once they all exist. The two flying icons
 * made here are inactive templates; the manager copies them into the effects layer when an amount
 * rises. Avatar and menu button are bound to the manager here, while the coin counter gets a
 * button without a handler, to be connected from outside.
 */
#include "client/menu/shell/MenuHeaderLayout.h"

#include "client/menu/shell/Coin_PrizeItem_VFX.h"
#include "client/menu/shell/MenuHeaderManager.h"
#include "client/services/audio/AudioLayout.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <utility>

namespace Quillmere::Menu {
namespace {

using Engine::Node;
using Engine::RectTransform;
using Engine::Vec2;
namespace Theme = Ui::Theme;

// A counter: its icon (the holder the flying icons bump) and its label.
Node* Counter(Node* bar, const char* name, const char* sprite, float x, Engine::TextLabel** label, Node** icon) {
    // The icon sits 100 left of the counter's centre; the 190 wide label centred at 45 spans -50
    // to 140, inside the panel's right edge at 150.
    Node* counter = Ui::Panel(bar, name, RectTransform::Centered({300, 110}, {x, 0}), Theme::Panel);
    *icon = Ui::Panel(counter, "Icon", RectTransform::Centered(Theme::IconSize, {-100, 0}), Theme::Text);
    (*icon)->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(sprite));
    *label = Ui::Text(counter, "Label", RectTransform::Centered({190, 100}, {45, 0}), Theme::BodyFont);
    Ui::MirrorRowInFarsi(counter);
    return counter;
}

// Makes a hidden icon for MenuHeaderManager to copy. The root node does the flying and the child
// "Icon" carries the picture, so both references must be set before any copy is taken.
Coin_PrizeItem_VFX* FlyingIconTemplate(Node* effects, const char* name, const char* sprite) {
    Node* node = effects->CreateChild(name);
    node->Rect() = RectTransform::Centered(Theme::IconSize);
    auto* vfx = node->AddComponent<Coin_PrizeItem_VFX>();
    Node* icon = Ui::Panel(node, "Icon", RectTransform::Stretch(), Theme::Text);
    icon->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(sprite));
    // Icons fly over the whole screen and must not catch presses meant for the buttons under them.
    icon->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    vfx->icon = icon;
    vfx->animator = node->AddComponent<Engine::Animator>();
    // Replaces the component's defaults, which are tiny in layout units: an arc bound of 1 becomes
    // 120.
    vfx->jumpPower1 = MenuHeaderLayout::JumpPowerLow;
    vfx->JumpPower2 = MenuHeaderLayout::JumpPowerHigh;
    vfx->cycleLength1 = MenuHeaderLayout::FlightSecondsLow;
    vfx->cycleLength2 = MenuHeaderLayout::FlightSecondsHigh;
    vfx->scatterRadius = MenuHeaderLayout::ScatterRadius;
    // Left inactive so the template itself is not shown; GenerateVfx switches on its copies.
    node->SetActive(false);
    return vfx;
}

} // namespace

MenuHeaderManager* MenuHeaderLayout::Build(Node& parent, std::function<void()> closeProgressionRoad) {
    Node* holder = parent.CreateChild("Header");
    holder->Rect() = RectTransform::Stretch();
    Node* bar = Ui::Panel(holder, "Bar", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, Theme::HeaderHeight}}, Theme::HeaderBar);

    MenuHeaderManager::Views views;
    // The screen's left edge measured from the bar's centre. Adding the margin and half the
    // avatar's width leaves exactly one margin between edge and avatar.
    const float left = -Theme::ScreenSize.x / 2;
    Node* avatar = Ui::Panel(bar, "Avatar", RectTransform::Centered(Theme::AvatarSize, {left + Theme::Margin + Theme::AvatarSize.x / 2, 0}),
                             Theme::Picture);
    avatar->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::HeaderAvatarSprite));
    views.AvatarView = avatar;
    // Inside the box's gold rim, a little above its middle: the box's lip is at its bottom.
    views.Avatar = Ui::Panel(avatar, "Picture", RectTransform::Centered(Theme::AvatarSize - Vec2{30, 30}, {0, 4}), Theme::Text)
                       ->GetComponent<Engine::Image>();
    views.Avatar->SetRaycastTarget(false);
    // Counters are 300 wide: coins cover -245 to 55 and trophies 75 to 375, which leaves a gap of
    // 20. Widening one means moving the other.
    Node* coins = Counter(bar, "Coins", "coin", -95, &views.CoinLabel, &views.CoinHolder);
    coins->AddComponent<Engine::Button>();
    Services::AudioLayout::AddClickSound(*coins);
    Counter(bar, "Trophies", "trophy", 225, &views.TrophyLabel, &views.TrophyHolder);
    // The icons fly to the same node they bump on landing, though the manager takes the two
    // separately.
    views.CoinTarget = views.CoinHolder;
    views.TrophyTarget = views.TrophyHolder;
    Node* burger = Ui::Panel(bar, "BurgerButton",
                             RectTransform::Centered(Theme::CloseButtonSize + Vec2{20, 20}, {-left - Theme::Margin - 55, 0}),
                             Theme::Picture);
    burger->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::MenuButtonSprite));
    burger->AddComponent<Engine::Button>();
    Services::AudioLayout::AddClickSound(*burger);
    Ui::MirrorRowInFarsi(bar);

    Node* effects = holder->CreateChild("Effects");
    effects->Rect() = RectTransform::Stretch();
    views.EffectsParent = effects;
    views.CloseProgressionRoad = std::move(closeProgressionRoad);
    views.CoinVfx = FlyingIconTemplate(effects, "CoinIconTemplate", "coin");
    views.TrophyVfx = FlyingIconTemplate(effects, "TrophyIconTemplate", "trophy");

    Node* managerNode = holder->CreateChild("MenuHeaderManager");
    // Inactive until SetViews has run, because the manager's Start uses the avatar views straight
    // away.
    managerNode->SetActive(false);
    auto* manager = managerNode->AddComponent<MenuHeaderManager>();
    manager->SetViews(views);
    // The handlers hold a plain pointer to the manager, so it must live as long as these buttons
    // can be clicked.
    avatar->AddComponent<Engine::Button>()->OnClick().Subscribe([manager] { manager->OnMyAvatarClicked(); });
    Services::AudioLayout::AddClickSound(*avatar);
    burger->GetComponent<Engine::Button>()->OnClick().Subscribe([manager] { manager->OnBurgerBtnClicked(); });
    managerNode->SetActive(true);
    return manager;
}

} // namespace Quillmere::Menu
